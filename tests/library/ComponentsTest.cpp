/*
 * Copies settings between persistent objects through the properties they publish by name. Two
 * small classes publish an Interval each and differ in the rest, so assigning one to the other
 * shows which values cross over. The remaining tests cover the owner, which assignment leaves
 * alone, and a source that is not a TMPersistent, which ends in an exception.
 */
#include "Qor.Components.h"

#include "Exception.h"

#include <gtest/gtest.h>

using namespace Qor;
using Platform::PublishProperty;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

/// A chart's animation settings.
class TAnimationSettings : public TMPersistent {
public:
    using TMPersistent::TMPersistent;

    QString ClassName() const override { return QStringLiteral("TAnimationSettings"); }
    const TPropertyList& PublishedProperties() const override
    {
        // Built once, on the first call, and shared by every instance. It starts from the base
        // class's list, so inherited properties such as Owner stay published beside the three
        // added here.
        static const TPropertyList list(TMPersistent::PublishedProperties(),
                                        {PublishProperty("Animations", TPropertyKind::Boolean, &TAnimationSettings::Animations,
                                                         &TAnimationSettings::SetAnimations),
                                         PublishProperty("Interval", TPropertyKind::Integer, &TAnimationSettings::Interval,
                                                         &TAnimationSettings::SetInterval),
                                         PublishProperty("Step", TPropertyKind::Integer, &TAnimationSettings::Step,
                                                         &TAnimationSettings::SetStep)});
        return list;
    }

    bool Animations() const { return FAnimations; }
    void SetAnimations(bool value) { FAnimations = value; }
    int Interval() const { return FInterval; }
    void SetInterval(int value) { FInterval = value; }
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }

private:
    bool FAnimations{true};
    int FInterval{1};
    // The defaults matter to the tests: a Step still at 2 after an assignment shows that it was
    // not touched.
    int FStep{2};
};

/// Settings that share Interval with the animations and add one of their own.
class TGifSettings : public TMPersistent {
public:
    using TMPersistent::TMPersistent;

    QString ClassName() const override { return QStringLiteral("TGifSettings"); }
    const TPropertyList& PublishedProperties() const override
    {
        // Interval has the same name and kind as in TAnimationSettings, which lets it cross
        // between the classes. Loop has no counterpart there.
        static const TPropertyList list(TMPersistent::PublishedProperties(),
                                        {PublishProperty("Interval", TPropertyKind::Integer, &TGifSettings::Interval,
                                                         &TGifSettings::SetInterval),
                                         PublishProperty("Loop", TPropertyKind::String, &TGifSettings::Loop,
                                                         &TGifSettings::SetLoop)});
        return list;
    }

    int Interval() const { return FInterval; }
    void SetInterval(int value) { FInterval = value; }
    QString Loop() const { return FLoop; }
    void SetLoop(QString value) { FLoop = std::move(value); }

private:
    int FInterval{40};
    QString FLoop{QStringLiteral("forever")};
};

} // namespace

TEST(TMPersistent, AssignCopiesEveryPropertyAndKeepsItsOwner)
{
    // Two different owners, so that a copied owner would show up in the check on target.
    Platform::TPersistent firstChart, secondChart;
    TAnimationSettings source(&firstChart);
    source.SetAnimations(false);
    source.SetInterval(25);
    source.SetStep(7);
    TAnimationSettings target(&secondChart);

    target.Assign(source);

    EXPECT_FALSE(target.Animations());
    EXPECT_EQ(target.Interval(), 25);
    EXPECT_EQ(target.Step(), 7);
    EXPECT_EQ(target.Owner(), &secondChart);
    // A later change of the source must not reach the target: the values are copied once, not
    // linked.
    source.SetStep(9);
    EXPECT_EQ(target.Step(), 7);
}

TEST(TMPersistent, AssignSkipsPropertiesTheOtherSideLacks)
{
    TGifSettings gif(nullptr);
    gif.SetInterval(80);
    TAnimationSettings animations(nullptr);

    animations.Assign(gif);
    // Only Interval is published by both classes, so 80 arrives while Animations and Step keep
    // their defaults.
    EXPECT_EQ(animations.Interval(), 80);
    EXPECT_TRUE(animations.Animations());
    EXPECT_EQ(animations.Step(), 2);

    animations.SetInterval(15);
    gif.Assign(animations);
    // The same holds the other way round: 15 arrives, and Loop keeps its text because the source
    // publishes no such property.
    EXPECT_EQ(gif.Interval(), 15);
    EXPECT_EQ(gif.Loop(), QStringLiteral("forever"));
}

TEST(TMPersistent, OtherSourcesGetTheClassLibrarysAssignment)
{
    TAnimationSettings settings(nullptr);
    const Platform::TPersistent plain;
    try {
        settings.Assign(plain);
        // Reached only when Assign returns normally; FAIL then records the failure and leaves the
        // test.
        FAIL() << "assigned a plain persistent";
    } catch (const Platform::Exception& failure) {
        EXPECT_EQ(failure.Message(), QStringLiteral("Cannot assign a TPersistent to a TAnimationSettings"));
    }
}

TEST(TMPersistent, PublishesItsOwner)
{
    Platform::TPersistent chart;
    const TAnimationSettings settings(&chart);
    // Reads the owner by property name, which works only while PublishedProperties includes the
    // base class's list.
    EXPECT_EQ(settings.GetPropertyValue(u"Owner").value<Platform::TPersistent*>(), &chart);
}
