/*
 * Runs a job on a std::thread and passes procedures back to the UI thread. Run calls Execute, then
 * OnTerminate through Synchronize, and then sets the finish flag and wakes the waiters.
 * Synchronize queues a pointer to a request on its own stack and sleeps until CheckSynchronize has
 * run it and marked it done. One mutex and condition variable guard the queue and the finish flags
 * of all threads.
 */
#include "Thread.h"

#include "Exception.h"
#include "ExceptionHandling.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Platform {

namespace {

struct TSyncRequest {
    const std::function<void()>* Method;
    std::exception_ptr Error;
    bool Done = false;
};

/// The hand-overs waiting for the UI thread, and the finish flags of all threads, share one lock,
/// so that a UI thread waiting for a worker wakes for either.
struct TSyncState {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TSyncRequest*> Pending;
};

TSyncState& SyncState()
{
    static TSyncState state;
    return state;
}

} // namespace

TThread::TThread() = default;

TThread::~TThread()
{
    if (FStarted && !Finished()) {
        Terminate();
        WaitFor();
    }
    // A finished thread still has to be joined, because destroying a joinable std::thread ends the
    // program.
    if (FThread.joinable())
        FThread.join();
}

bool TThread::IsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void TThread::Start()
{
    // FStarted is never reset, so an object runs once; a second Start throws even after Execute
    // has returned.
    if (FStarted)
        throw Exception(QStringLiteral("Cannot call Start on a running or suspended thread"));
    FStarted = true;
    FThread = std::thread([this] { Run(); });
}

bool TThread::Finished() const
{
    TSyncState& state = SyncState();
    const std::lock_guard lock(state.Mutex);
    return FFinished;
}

void TThread::Run()
{
    try {
        Execute();
    } catch (...) {
        // An exception leaving a std::thread's function would end the program, so it is kept for
        // FatalException.
        FFatalException = std::current_exception();
    }
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
            // The error from Execute came first and is kept over one from OnTerminate.
            if (!FFatalException)
                FFatalException = std::current_exception();
        }
    }
    // Once finished is set, the owner may free the object: read what is still needed first.
    const bool freeSelf = FreeOnTerminate;
    TSyncState& state = SyncState();
    {
        const std::lock_guard lock(state.Mutex);
        FFinished = true;
    }
    state.Changed.notify_all();
    if (freeSelf && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

int TThread::WaitFor()
{
    if (!FStarted)
        return FReturnValue;
    if (FThread.get_id() == std::this_thread::get_id())
        throw Exception(QStringLiteral("Thread cannot wait for itself"));
    TSyncState& state = SyncState();
    const bool mainThread = IsMainThread();
    {
        std::unique_lock lock(state.Mutex);
        while (!FFinished) {
            if (mainThread && !state.Pending.empty()) {
                // CheckSynchronize takes the same mutex, which is not recursive, so the lock is
                // released around the call. The loop then looks at both conditions again.
                lock.unlock();
                CheckSynchronize();
                lock.lock();
                continue;
            }
            state.Changed.wait(lock);
        }
    }
    // The finish flag is set shortly before Run returns; joining waits for that last stretch.
    if (FThread.joinable())
        FThread.join();
    return FReturnValue;
}

void TThread::Synchronize(const std::function<void()>& method)
{
    if (IsMainThread()) {
        method();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Exception(QStringLiteral("Synchronize needs a running application"));
    TSyncState& state = SyncState();
    TSyncRequest request{&method, nullptr, false};
    {
        const std::lock_guard lock(state.Mutex);
        state.Pending.push_back(&request);
    }
    state.Changed.notify_all();
    // The notification wakes a UI thread sleeping in WaitFor, and this event reaches one in its
    // event loop. Whichever comes second finds the queue empty and does nothing.
    QMetaObject::invokeMethod(app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
    {
        std::unique_lock lock(state.Mutex);
        state.Changed.wait(lock, [&request] { return request.Done; });
    }
    if (request.Error)
        std::rethrow_exception(request.Error);
}

bool TThread::CheckSynchronize()
{
    TSyncState& state = SyncState();
    bool ran = false;
    for (;;) {
        TSyncRequest* request = nullptr;
        {
            const std::lock_guard lock(state.Mutex);
            if (state.Pending.empty())
                return ran;
            request = state.Pending.front();
            state.Pending.pop_front();
        }
        try {
            (*request->Method)();
        } catch (...) {
            // Carried back to the thread that asked, where Synchronize raises it again.
            request->Error = std::current_exception();
        }
        {
            const std::lock_guard lock(state.Mutex);
            // Once this is set and the lock released, the waiting thread may return and its
            // request is gone, so the request must not be touched after this block.
            request->Done = true;
        }
        state.Changed.notify_all();
        ran = true;
    }
}

} // namespace Platform
