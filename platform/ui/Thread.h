#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace Platform {

/// A worker thread: Start runs Execute on a thread of its own.
///
/// Synchronize hands a procedure to the UI thread and waits until it ran (a direct call on the UI
/// thread). WaitFor on the UI thread keeps serving the worker's hand-overs while it waits, so a worker
/// that synchronises never deadlocks against a UI thread waiting for it.
/// The destructor terminates and waits for a running thread; a derived class whose Execute uses its
/// own members calls WaitFor in its own destructor, before those members go.
class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    /// Asks Execute to end; Execute looks at Terminated.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Started() const { return FStarted; }
    bool Finished() const;
    /// Waits until Execute (and OnTerminate) returned; gives ReturnValue.
    int WaitFor();
    int ReturnValue() const { return FReturnValue; }
    /// The exception that ended Execute, if one did.
    std::exception_ptr FatalException() const { return FFatalException; }

    /// The thread frees itself (on the UI thread) once it finished.
    bool FreeOnTerminate = false;
    /// Runs on the UI thread after Execute returned.
    std::function<void(TThread* Sender)> OnTerminate;

    /// Runs method on the UI thread and waits for it; an exception it raises is raised again here.
    static void Synchronize(const std::function<void()>& method);
    /// Runs the hand-overs waiting for the UI thread; true when there were any. UI thread only.
    static bool CheckSynchronize();
    static bool IsMainThread();

protected:
    virtual void Execute() = 0;
    void SetReturnValue(int value) { FReturnValue = value; }

private:
    void Run();

    std::thread FThread;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FStarted = false;
    bool FFinished = false;
    std::atomic<int> FReturnValue = 0;
    std::exception_ptr FFatalException;
};

} // namespace Platform
