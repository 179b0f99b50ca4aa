/*
 * Runs an integer animation against a real panel and checks which values it writes, which events
 * it raises and how it ends. The fixture ties the controller to the panel's Left and records every
 * step; tests that need other events replace its handlers. A worker hands the steps to the test's
 * thread, so after a start each test has to process events, either until a condition holds or for
 * a fixed time that would let a wrong late step show up. The later tests free or restart objects,
 * or throw, while a run is under way.
 */
#include "EventLoop.h"
#include "Vantrel.Animation.Component.h"

#include "Application.h"
#include "Form.h"
#include "Panel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Vantrel;
using Platform::TForm;
using Platform::TPanel;

namespace {

/// A form with a panel, and an animation of the panel's Left from 0 to 100 in 5 short steps.
class AnimationComponent : public testing::Test {
protected:
    AnimationComponent()
    {
        Panel->SetParent(&Form);
        // Left begins at 30, neither end of the animation, so a first recorded value of 0 proves
        // that the run wrote its start value.
        Panel->SetBounds(30, 0, 20, 20);
        Anim->SetComponent(Panel);
        Anim->SetPropertyName(QStringLiteral("Left"));
        Anim->SetEndValue(100);
        // Five steps are numbered 0 to 4 and include both ends, so step i puts Left at 100 * i /
        // 4: 0, 25, 50, 75, 100.
        Anim->SetSteps(5);
        Anim->SetDuration(0.02f);
        // The property is written before the event is raised, so reading Left here gives the value
        // of this very step.
        Anim->OnStep = [this](Platform::TComponent*, int step, int total) {
            Steps.push_back(step);
            Lefts.push_back(Panel->Left());
            Total = total;
        };
        Anim->OnFinish = [this](Platform::TComponent*) { ++Finished; };
    }

    // The status is also Stopped when a start was refused, so success here does not prove that a
    // run took place; the tests check the recorded steps or events for that.
    bool RunToEnd() { return ProcessUntil([this] { return Anim->Status() == FXTaskStatus::Stopped; }); }

    // Declared before the panel and the controller because both are constructed with its address,
    // and members are initialized in the order of declaration.
    TForm Form{nullptr};
    TPanel* Panel = new TPanel(&Form);
    FXIntAnim* Anim = new FXIntAnim(&Form);
    std::vector<int> Steps;
    std::vector<int> Lefts;
    int Total = 0;
    int Finished = 0;
};

} // namespace

TEST_F(AnimationComponent, AnimatesAPublishedPropertyOfARealControl)
{
    Anim->Start();
    EXPECT_TRUE(Anim->Running());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lefts, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(Steps, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Total, 5);
    EXPECT_EQ(Panel->Left(), 100);
    EXPECT_EQ(Anim->CurrentValue(), 100);
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Anim->Percent(), 1.0);
}

TEST_F(AnimationComponent, FollowsANestedPathAndCanStartFromTheCurrentValue)
{
    Panel->Margins().SetLeft(60);
    Anim->SetPropertyName(QStringLiteral("margins.left")); // names are case-insensitive
    Anim->SetStartFromCurrent(true);
    // From the margin's current 60 to 20 in five steps is 10 less each time. The run also stores
    // the 60 it read as its start value, which the last check reads back.
    Anim->SetEndValue(20);
    std::vector<int> margins;
    // This replaces the fixture's handler, so Steps and Lefts stay empty in this test.
    Anim->OnStep = [&](Platform::TComponent*, int, int) { margins.push_back(Panel->Margins().Left()); };
    Anim->Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(margins, (std::vector<int>{60, 50, 40, 30, 20}));
    EXPECT_EQ(Anim->StartValue(), 60);
}

TEST_F(AnimationComponent, RefusesToStartWhatItCannotAnimate)
{
    struct Case {
        const char* Path;
        bool StartFromCurrent;
        bool WithTarget;
    };
    const Case cases[] = {
        {"", false, true},
        {"Nope", false, true},
        {"Hint", false, true},         // a string
        {"Visible", false, true},      // a boolean
        {"Margins", false, true},      // an object
        {"Margins.Nope", false, true},
        {"Left.Top", false, true},     // an integer has no properties
        {"Left", true, false},         // nothing to read the current value from
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // Each pass sets path, start mode and target anew, so no case depends on what the one
        // before it left behind.
        Anim->SetPropertyName(QString::fromLatin1(c.Path));
        Anim->SetStartFromCurrent(c.StartFromCurrent);
        Anim->SetComponent(c.WithTarget ? Panel : nullptr);
        Anim->Start();
        EXPECT_EQ(Anim->Status(), FXTaskStatus::Stopped);
    }
    // A refused start must leave no worker either; a step from one would arrive while events are
    // processed here.
    ProcessFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(Steps.empty());
}

TEST_F(AnimationComponent, InverseRunsBackAndStartInverseFlipsEveryTime)
{
    // Each StartInverse flips the direction first and then starts. The first run therefore goes
    // from 100 down to 0, and the second, flipped back, from 0 up to 100.
    Anim->StartInverse();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lefts, (std::vector<int>{100, 75, 50, 25, 0}));

    Lefts.clear();
    Anim->StartInverse();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lefts, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST_F(AnimationComponent, ARunningControllerIgnoresStart)
{
    Anim->Start();
    // If the second start were obeyed, its steps or its finish event would add to the counts
    // checked below.
    Anim->Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Steps.size(), 5u);
    EXPECT_EQ(Finished, 1);
}

TEST_F(AnimationComponent, LoopsBackAndForthUntilStopped)
{
    Anim->SetLoop(true);
    Anim->SetLoopInverse(true);
    int loops = 0;
    Anim->OnLoop = [&](Platform::TComponent*) {
        // The loop event comes at the end of each pass, so stopping at the second one leaves one
        // pass forward and one back. The value 100 is recorded twice in a row, as the last step of
        // the first pass and the first step of the second. Neither a loop nor a stop raises the
        // finish event.
        if (++loops == 2)
            Anim->Stop();
    };
    Anim->Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(Lefts, (std::vector<int>{0, 25, 50, 75, 100, 100, 75, 50, 25, 0}));
    EXPECT_FALSE(Anim->Inverse()); // flipped twice
}

TEST_F(AnimationComponent, APausedRunHoldsUntilResumed)
{
    // The pause is asked for from inside the event of step 1, so the test waits for two recorded
    // steps and then expects no third until it resumes.
    Anim->OnStep = [this](Platform::TComponent*, int step, int) {
        Steps.push_back(step);
        if (step == 1)
            Anim->SetPaused(true);
    };
    Anim->Start();
    ASSERT_TRUE(ProcessUntil([this] { return Steps.size() == 2; }));
    // Longer than the fixture's whole run, so a run that was not held would have delivered its
    // remaining steps by now.
    ProcessFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Steps.size(), 2u);
    EXPECT_EQ(Anim->Status(), FXTaskStatus::Paused);
    Anim->SetPaused(false);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Steps, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AnimationComponent, ARestartLeavesNoWorkerBehind)
{
    Anim->SetSteps(20);
    Anim->OnStep = [this](Platform::TComponent*, int step, int) {
        Steps.push_back(step);
        // Step 10 is the eleventh entry only in the first run; in the second it is the
        // twenty-second. The size check thus keeps the restart from repeating for ever.
        if (step == 10 && Finished == 0 && Steps.size() == 11)
            Anim->Restart();
    };
    Anim->Start();
    ASSERT_TRUE(RunToEnd());
    ProcessFor(std::chrono::milliseconds(30));
    // The first run's steps 0 to 10, then the second run's, with none of the first run after it.
    ASSERT_EQ(Steps.size(), 31u);
    // Entries 0 to 10 belong to the first run, so the second starts at index 11 and 11 + 20 makes
    // 31. The single finish event shows that the abandoned run raised none.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Steps[11 + static_cast<std::size_t>(i)], i);
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Panel->Left(), 100);
}

TEST_F(AnimationComponent, AStartFromTheFinishEventRunsAgain)
{
    Anim->OnFinish = [this](Platform::TComponent*) {
        if (++Finished == 1)
            Anim->StartInverse();
    };
    Anim->Start();
    // Waits for the second finish and not for the first stop, since the run started inside the
    // event has to end too. That run is inverse, so Left finishes at 0.
    ASSERT_TRUE(ProcessUntil([this] { return Finished == 2; }));
    EXPECT_EQ(Panel->Left(), 0);
}

TEST_F(AnimationComponent, FreeingTheControllerMidRunWaitsWithoutDeadlockAndWritesNothingAfter)
{
    // With 1000 steps and a duration 3000 times the fixture's, the run is far from over once two
    // steps have arrived, so the controller is freed in the middle of it.
    Anim->SetSteps(1000);
    Anim->SetDuration(60);
    Anim->Start();
    ASSERT_TRUE(ProcessUntil([this] { return Steps.size() >= 2; }));
    // No event loop runs while the controller waits for its worker, which hands steps to this thread.
    Platform::Free(Anim);
    // Taken after the controller is gone; any change while events are processed would be a step
    // that outlived it.
    const int left = Panel->Left();
    ProcessFor(std::chrono::milliseconds(30));
    EXPECT_EQ(Panel->Left(), left);
    EXPECT_EQ(Finished, 0);
}

TEST_F(AnimationComponent, FreeingTheTargetMidRunStopsTheController)
{
    Anim->SetSteps(1000);
    Anim->SetDuration(60);
    Anim->Start();
    ASSERT_TRUE(ProcessUntil([this] { return Steps.size() >= 2; }));
    Platform::Free(Panel);
    // Checked before any events are processed, so the controller has to stop and let go of its
    // target within the freeing of the panel itself. The fixture's step handler reads the panel,
    // so no further step may reach it.
    EXPECT_EQ(Anim->Status(), FXTaskStatus::Stopped);
    EXPECT_EQ(Anim->Component(), nullptr);
    const std::size_t steps = Steps.size();
    ProcessFor(std::chrono::milliseconds(30));
    EXPECT_EQ(Steps.size(), steps);
}

TEST_F(AnimationComponent, TheControllerMayFreeItselfInItsOwnEvent)
{
    Anim->OnStep = [this](Platform::TComponent*, int step, int) {
        Steps.push_back(step);
        if (step == 2)
            Platform::Free(Anim);
    };
    Anim->Start();
    // Freeing sets the pointer to null, which is the sign to wait for. The status cannot be used
    // here, because there is no controller left to ask.
    ASSERT_TRUE(ProcessUntil([this] { return Anim == nullptr; }));
    ProcessFor(std::chrono::milliseconds(200)); // the worker ends and frees itself
    EXPECT_EQ(Steps, (std::vector<int>{0, 1, 2}));
    // Step 2 of 0 to 4 had written 100 * 2 / 4 = 50 before its event freed the controller, and
    // nothing moves the panel afterwards.
    EXPECT_EQ(Panel->Left(), 50);
}

TEST_F(AnimationComponent, AnExceptionInAnEventStopsTheRunAndReachesTheErrorHandler)
{
    Anim->OnStep = [this](Platform::TComponent*, int step, int) {
        Steps.push_back(step);
        if (step == 1)
            throw std::runtime_error("step refused");
    };
    QString shown;
    const Platform::TExceptionEvent handler = Platform::Application->OnException;
    Platform::Application->OnException = [&](Platform::TComponent* Sender, const std::exception& E) {
        EXPECT_EQ(Sender, Anim);
        shown = QString::fromUtf8(E.what());
    };
    Anim->Start();
    ASSERT_TRUE(RunToEnd());
    // Gives a step that came after the exception the time to be recorded; the list below must
    // still end with the step that threw.
    ProcessFor(std::chrono::milliseconds(30));
    Platform::Application->OnException = handler;
    EXPECT_EQ(Steps, (std::vector<int>{0, 1}));
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(shown, QStringLiteral("step refused"));
}

TEST(AnimationComponentProperties, AreSetByName)
{
    FXIntAnim anim(nullptr);
    anim.SetPropertyValue(u"Duration", 0.5f);
    anim.SetPropertyValue(u"EndValue", 40);
    anim.SetPropertyValue(u"Kind", static_cast<int>(FXAnimationKind::Pulse));
    // A negative count is dropped without an error and leaves the property as it was, so Steps
    // still reads 0 until the valid 12 is set.
    anim.SetPropertyValue(u"Steps", -3); // ignored
    EXPECT_EQ(anim.Duration(), 0.5f);
    EXPECT_EQ(anim.EndValue(), 40);
    EXPECT_EQ(anim.Kind(), FXAnimationKind::Pulse);
    EXPECT_EQ(anim.Steps(), 0);
    anim.SetPropertyValue(u"Steps", 12);
    EXPECT_EQ(anim.GetPropertyValue(u"Steps").toInt(), 12);
    EXPECT_EQ(anim.GetPropertyValue(u"Duration").toFloat(), 0.5f);
    EXPECT_EQ(anim.GetPropertyValue(u"Kind").toInt(), static_cast<int>(FXAnimationKind::Pulse));
}
