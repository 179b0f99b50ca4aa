/*
 * Checks that a timer fires repeatedly while enabled, stays silent while disabled and dies with
 * its owner. Ticks arrive through the event loop, so the tests process events themselves.
 */
#include "Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// Runs the event loop until done() or a generous limit.
template <class F>
void RunUntil(F done)
{
    QElapsedTimer clock;
    clock.start();
    // The limit of 5 seconds turns a timer that never fires into a failed expectation instead of
    // an endless loop.
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(Timer, FiresRepeatedlyWhileEnabled)
{
    TTimer timer(nullptr);
    timer.SetInterval(5);
    int ticks = 0;
    TComponent* sender = nullptr;
    timer.OnTimer = [&](TComponent* s) {
        sender = s;
        // Switching off from inside the handler must take effect at once, so the count stops at
        // exactly 3.
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    RunUntil([&] { return ticks >= 3; });
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(sender, &timer);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(ticks, 3) << "a disabled timer stays silent";
}

TEST(Timer, ADisabledTimerStartsWhenEnabled)
{
    TTimer timer(nullptr);
    // A new timer is enabled, as the test above relies on, so it is switched off before any events
    // are processed.
    timer.SetEnabled(false);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TComponent*) { ++ticks; };
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    RunUntil([&] { return ticks > 0; });
    EXPECT_GT(ticks, 0);
}

TEST(Timer, IsFreedWithItsOwner)
{
    auto* owner = new TComponent(nullptr);
    auto* timer = new TTimer(owner);
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = [&](TComponent*) { ++ticks; };
    // Deleting the owner deletes the timer too; one left running at 1 ms could still raise the
    // count below.
    delete owner;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ticks, 0);
}
