/*
 * Runs TIntAni animations and records the values and the done call they hand to the main thread. A
 * TRecorder supplies both callbacks and keeps what they report. Because the values are handed over
 * to the main thread, a test has to serve them after Start, either with WaitFor or by running the
 * event loop through ProcessUntil. The last two tests cover lifetime: an animation freed in
 * mid-run and one that frees itself.
 */
#include "EventLoop.h"
#include "Vantrel.Animations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Vantrel;

namespace {

struct TRecorder {
    std::vector<int> Values;
    int Done = 0;
    // Stays false once a single value has arrived on another thread, as later calls only combine
    // with it.
    bool AllOnMainThread = true;

    TAniSyncProc Sync()
    {
        // The callback holds a pointer to this recorder, so the recorder must outlive the
        // animation. The tests declare it first for that reason.
        return [this](int value) {
            AllOnMainThread = AllOnMainThread && Platform::TThread::IsMainThread();
            Values.push_back(value);
        };
    }
    TAniDoneProc Finish()
    {
        return [this] { ++Done; };
    }
};

} // namespace

TEST(Animations, WalksFromStartToEndOnTheUIThreadAndEndsWithDone)
{
    TRecorder seen;
    // The numbers are start and distance, not start and end: 10 + 90 gives the end value 100.
    TIntAni ani(false, TAniKind::akIn, TAniFunctionKind::afkLinear, 10, 90, seen.Sync(), seen.Finish());
    ani.SetDuration(100);
    ani.Start();
    ani.Terminate(); // does not shorten the run
    ani.WaitFor();   // serves the hand-overs: no event loop needed
    ASSERT_EQ(seen.Values.size(), 26u); // 25 steps, then the last value once more
    EXPECT_EQ(seen.Values.front(), 14); // 10 + Round(90 / 25)
    EXPECT_EQ(seen.Values[24], 100);
    EXPECT_EQ(seen.Values.back(), 100);
    EXPECT_EQ(seen.Done, 1);
    EXPECT_TRUE(seen.AllOnMainThread);
    EXPECT_EQ(ani.EndValue(), 100);
    EXPECT_FALSE(ani.Running());
}

TEST(Animations, TheLastStepReachesTheEndWhateverDurationAndStepCount)
{
    struct Case {
        std::uint32_t Duration;
        std::uint8_t Step;
        TAniFunctionKind Function;
    };
    const Case cases[] = {
        {100, 30, TAniFunctionKind::afkLinear}, // 30 steps of 3 ms fall short of 100 ms
        {7, 3, TAniFunctionKind::afkCubic},
        {0, 25, TAniFunctionKind::afkBack},     // zero duration: no division by zero
        {10, 0, TAniFunctionKind::afkSine},     // no steps asked: one step
        {1, 200, TAniFunctionKind::afkBounce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Duration << " ms, " << int(c.Step) << " steps");
        TRecorder seen;
        // Starts at -50 and moves by 250, so each case must end at 200.
        TIntAni ani(false, TAniKind::akOut, c.Function, -50, 250, seen.Sync(), seen.Finish());
        ani.SetDuration(c.Duration);
        ani.SetStep(c.Step);
        ani.Start();
        ani.WaitFor();
        EXPECT_EQ(ani.Percent(), 1.0);
        EXPECT_EQ(ani.CurrentValue, 200);
        ASSERT_FALSE(seen.Values.empty());
        EXPECT_EQ(seen.Values.back(), 200);
        EXPECT_EQ(seen.Done, 1);
    }
}

TEST(Animations, AKindOutOfRangeRunsNothing)
{
    TRecorder seen;
    // 7 names no kind, so no curve can be chosen. Start and WaitFor must still return, without a
    // value or a done call.
    TIntAni ani(false, static_cast<TAniKind>(7), TAniFunctionKind::afkLinear, 0, 100, seen.Sync(), seen.Finish());
    EXPECT_FALSE(ani.UpdateFunction());
    ani.Start();
    ani.WaitFor();
    EXPECT_TRUE(seen.Values.empty());
    EXPECT_EQ(seen.Done, 0);
}

TEST(Animations, FreeingARunningAnimationEndsItWithoutFurtherCallbacks)
{
    TRecorder seen;
    auto ani = std::make_unique<TIntAni>(false, TAniKind::akIn, TAniFunctionKind::afkLinear, 0, 100, seen.Sync(),
                                         seen.Finish());
    ani->SetDuration(60'000);
    ani->Start();
    // Waits for a first value, so that the animation is freed in mid-run and not before it has
    // begun.
    ASSERT_TRUE(ProcessUntil([&] { return !seen.Values.empty(); }));
    ani.reset(); // returns at once instead of after a minute
    const std::size_t count = seen.Values.size();
    // Gives a hand-over that might still be queued the chance to run; without this the count could
    // not change.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.Values.size(), count);
    EXPECT_EQ(seen.Done, 0);
}

TEST(Animations, AnAnimationThatFreesItselfDoesSoAfterDone)
{
    /// Tells when the animation is freed.
    struct TWatched : TIntAni {
        // The leading true makes the animation free itself, where the other tests pass false and
        // keep ownership.
        TWatched(TRecorder& seen, bool& gone)
            : TIntAni(true, TAniKind::akInOut, TAniFunctionKind::afkQuadratic, 0, 10, seen.Sync(), seen.Finish()),
              Gone(gone)
        {
        }
        ~TWatched() override { Gone = true; }
        // Refers to a local of the test, since a flag inside the object could not be read after
        // its destruction.
        bool& Gone;
    };
    TRecorder seen;
    bool gone = false;
    // No delete follows: the object is gone once the flag is set, and the pointer must not be used
    // from then on.
    auto* ani = new TWatched(seen, gone);
    ani->SetDuration(5);
    ani->SetStep(5);
    ani->Start();
    ASSERT_TRUE(ProcessUntil([&] { return gone; }));
    EXPECT_EQ(seen.Done, 1);
    EXPECT_EQ(seen.Values.back(), 10);
}
