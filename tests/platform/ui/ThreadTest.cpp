/*
 * Checks how work passes from a worker thread to the UI thread. A worker's Execute calls
 * Synchronize, and the UI thread runs the handed-over function while it is inside WaitFor or
 * processing events. TStepper records its steps that way, and TFailing shows that an exception
 * thrown there comes back to the worker. Results are read once the worker has finished.
 */
#include "Exception.h"
#include "Thread.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Platform;

namespace {

/// Hands a number of steps to the UI thread, as the animation workers do.
class TStepper : public TThread {
public:
    TStepper(int steps, std::vector<int>& seen) : FSteps(steps), FSeen(seen) {}
    // Waits here rather than leaving it to the base class, because Execute uses this class's
    // members, which are gone by the time the base destructor runs. WaitFor must therefore accept
    // a second call after the one in a test.
    ~TStepper() override { WaitFor(); }
    std::atomic<bool> AllOnMainThread = true;

protected:
    void Execute() override
    {
        for (int i = 1; i <= FSteps; ++i)
            Synchronize([this, i] {
                AllOnMainThread = AllOnMainThread && IsMainThread();
                // Needs no lock: the worker only hands the push over, and the vector is touched on
                // the UI thread alone.
                FSeen.push_back(i);
            });
        SetReturnValue(FSteps);
    }

private:
    const int FSteps;
    std::vector<int>& FSeen;
};

class TFailing : public TThread {
public:
    ~TFailing() override { WaitFor(); }
    QString Caught;

protected:
    void Execute() override
    {
        try {
            // The lambda throws on the UI thread, so Synchronize has to rethrow in the worker for
            // the catch below to see it.
            Synchronize([] { throw Exception(QStringLiteral("refused")); });
        } catch (const Exception& e) {
            Caught = e.Message();
        }
    }
};

} // namespace

TEST(Thread, WaitForOnTheUIThreadServesTheWorkersHandOvers)
{
    std::vector<int> seen;
    TStepper stepper(25, seen);
    stepper.Start();
    // No event loop runs here: only WaitFor can serve the hand-overs.
    EXPECT_EQ(stepper.WaitFor(), 25);
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(seen.back(), 25);
    EXPECT_TRUE(stepper.AllOnMainThread);
    EXPECT_TRUE(stepper.Finished());
}

TEST(Thread, SynchronizeOnTheUIThreadIsADirectCall)
{
    bool ran = false;
    // No worker and no event loop are running, so the function must have run before Synchronize
    // returns for ran to be true.
    TThread::Synchronize([&] { ran = TThread::IsMainThread(); });
    EXPECT_TRUE(ran);
}

TEST(Thread, AnExceptionInAHandOverReachesTheWorker)
{
    TFailing failing;
    failing.Start();
    failing.WaitFor();
    EXPECT_EQ(failing.Caught, QStringLiteral("refused"));
}

TEST(Thread, OnTerminateRunsOnTheUIThreadAfterExecute)
{
    std::vector<int> seen;
    TStepper stepper(2, seen);
    bool terminatedOnMainThread = false;
    std::size_t stepsBefore = 0;
    stepper.OnTerminate = [&](TThread*) {
        terminatedOnMainThread = TThread::IsMainThread();
        // Both steps must already be recorded when the handler runs, hence the expected count of
        // 2.
        stepsBefore = seen.size();
    };
    stepper.Start();
    stepper.WaitFor();
    EXPECT_TRUE(terminatedOnMainThread);
    EXPECT_EQ(stepsBefore, 2u);
}

TEST(Thread, TheEventLoopServesHandOversToo)
{
    std::vector<int> seen;
    TStepper stepper(3, seen);
    stepper.Start();
    while (!stepper.Finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}
