/*
 * Checks the objects that hold a control's theme colours: their defaults, how a light and dark
 * pair is resolved to one theme, how sets copy each other, and when an owner is told. Expected
 * colours are lists of property name and number, read through GetPropertyValue, so the published
 * names are tested together with the values. TCountingOwner takes the place of a control and
 * counts the updates requested from it.
 */
#include "Vantrel.Colors.h"

#include "Component.h"
#include "Exception.h"
#include "Graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Vantrel;
using Values = std::vector<std::pair<const char*, qint64>>;

/// Reads every named published property of the set; Enabled as 0 or 1.
void ExpectValues(const FXPersistentColor& set, const Values& expected, const char* what)
{
    // Only the names listed are read, so a property left out of the list goes unchecked.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(set.GetPropertyValue(QString::fromLatin1(name)).toLongLong(), value) << what << ": " << name;
}

/// An owner that counts the theme updates its colour sets ask for.
class TCountingOwner : public Platform::TComponent, public IFXComponent {
public:
    TCountingOwner() : TComponent(nullptr) {}
    // A request that leaves out the children fails the test that caused it, besides being counted.
    void UpdateTheme(bool UpdateChildren) override
    {
        EXPECT_TRUE(UpdateChildren);
        ++Updates;
    }
    using TComponent::BeginLoading;
    int Updates = 0;
};

TEST(VantrelColorSets, Defaults)
{
    TCountingOwner owner;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<FXPersistentColor>()> make;
        Values expected;
    };
    const Values plainSets{{"Enabled", 0},          {"Accent", 0xD47800},        {"LightBackGround", 0xF3F3F3},
                           {"LightForeGround", 0x1B1B1A}, {"DarkBackGround", 0x202020}, {"DarkForeGround", 0xFFFFFF}};
    // Only the two backgrounds that differ from the plain defaults are listed.
    const Values focusSets{{"LightBackGround", 0xFBFBFB}, {"DarkBackGround", 0x2B2B2B}};
    const Values completeSets{{"Enabled", 0},
                              {"Accent", 0xD47800},
                              {"LightForeGround", 0x1B1B1A},
                              {"LightBackGround", 0xF3F3F3},
                              {"LightBackGroundInterior", 0xFBFBFB},
                              {"DarkForeGround", 0xFFFFFF},
                              {"DarkBackGround", 0x202020},
                              {"DarkBackGroundInterior", 0x2B2B2B}};
    const Values greyStates{{"Enabled", 0},          {"Accent", 0xD47800},   {"LightNone", 0x8B8B8B},
                            {"LightHover", 0x9F9F9F}, {"LightPress", 0x757575}, {"DarkNone", 0xA29F9D},
                            {"DarkHover", 0xB7B5B3},  {"DarkPress", 0x8D8987}};
    const Values buttonStates{
        {"Enabled", 0},
        {"Accent", 0xD47800},
        {"LightBackgroundNone", 0x8B8B8B},
        {"LightBackgroundHover", 0x9F9F9F},
        {"LightBackgroundPress", 0x757575},
        {"LightForeGroundNone", 0x1B1B1B},
        {"LightForeGroundHover", 0x1B1B1B},
        {"LightForeGroundPress", 0x878787},
        {"DarkBackGroundNone", 0xA29F9D},
        {"DarkBackGroundHover", 0xB7B5B3},
        {"DarkBackGroundPress", 0x8D8987},
        {"DarkForeGroundNone", 0xFFFFFF},
        {"DarkForeGroundHover", 0xFFFFFF},
        {"DarkForeGroundPress", 0xCECECE},
    };
    // Keeps the property names and expects 0 for each, Enabled and Accent included. State sets
    // built with an owner start this way, while those built without one start with the grey
    // defaults.
    const auto allBlack = [](const Values& defaults) {
        Values zeros;
        for (const auto& [name, value] : defaults)
            zeros.emplace_back(name, 0);
        return zeros;
    };
    // Each case holds a factory, so a set is built only when its turn comes. The cases with an
    // owner all share the one above, and its single counter therefore covers them together.
    const Case cases[] = {
        {"colour sets", [] { return std::make_unique<FXColorSets>(); }, plainSets},
        {"colour sets of a focusable control", [] { return std::make_unique<FXColorSets>(true); }, focusSets},
        {"owned colour sets keep their defaults", [&] { return std::make_unique<FXColorSets>(&owner); }, plainSets},
        {"owned focus colour sets", [&] { return std::make_unique<FXColorSets>(&owner, true); }, focusSets},
        {"complete colour sets", [] { return std::make_unique<FXCompleteColorSets>(); }, completeSets},
        {"owned complete colour sets", [&] { return std::make_unique<FXCompleteColorSets>(&owner); }, completeSets},
        {"grey state sets", [] { return std::make_unique<FXSingleColorStateSets>(); }, greyStates},
        {"owned state sets start black", [&] { return std::make_unique<FXSingleColorStateSets>(&owner); },
         allBlack(greyStates)},
        {"button state sets", [] { return std::make_unique<FXColorStateSets>(); }, buttonStates},
        {"owned button state sets start black", [&] { return std::make_unique<FXColorStateSets>(&owner); },
         allBlack(buttonStates)},
        {"a resolved set has only its accent", [] { return std::make_unique<FXColorSet>(); },
         {{"Accent", 0xD47800}, {"BackGround", 0}, {"ForeGround", 0}}},
    };
    for (const Case& c : cases)
        ExpectValues(*c.make(), c.expected, c.what);
    EXPECT_EQ(owner.Updates, 0) << "construction tells the owner nothing";
}

TEST(VantrelColorSets, ResolvedSetsTakeTheChosenTheme)
{
    FXCompleteColorSets sets;
    sets.SetAccent(0x123456);
    // The flag picks the theme: false takes the Light values and true the Dark ones, while the
    // accent is common to both.
    const FXCompleteColorSet light(sets, false);
    const FXCompleteColorSet dark(sets, true);
    ExpectValues(light, {{"Accent", 0x123456}, {"BackGround", 0xF3F3F3}, {"ForeGround", 0x1B1B1A},
                         {"BackGroundInterior", 0xFBFBFB}}, "light");
    ExpectValues(dark, {{"Accent", 0x123456}, {"BackGround", 0x202020}, {"ForeGround", 0xFFFFFF},
                        {"BackGroundInterior", 0x2B2B2B}}, "dark");

    const FXColorStateSets buttons;
    const FXColorStateSet pressedDark(buttons, true);
    // True asks for the foreground and false for the background, so these two read
    // DarkForeGroundPress and DarkBackGroundHover.
    EXPECT_EQ(pressedDark.GetColor(true, FXControlState::Press), 0xCECECEu);
    EXPECT_EQ(pressedDark.GetColor(false, FXControlState::Hover), 0xB7B5B3u);
    // The unresolved sets need the theme as well, and it comes first: not dark, foreground,
    // pressed is LightForeGroundPress.
    EXPECT_EQ(buttons.GetColor(false, true, FXControlState::Press), 0x878787u);

    FXSingleColorStateSet grey(FXSingleColorStateSets(), false);
    // The source has the default accent 0xD47800, so 0 shows that the constructor leaves it
    // behind. CopyFrom below does carry the accent over.
    EXPECT_EQ(grey.Accent(), 0u) << "the accent is not taken";
    EXPECT_EQ(grey.GetColor(FXControlState::Hover), 0x9F9F9Fu);
    FXSingleColorStateSet copy;
    grey.SetAccent(0x010203);
    copy.CopyFrom(grey);
    ExpectValues(copy, {{"Accent", 0x010203}, {"None", 0x8B8B8B}, {"Hover", 0x9F9F9F}, {"Press", 0x757575}}, "copy");
}

TEST(VantrelColorSets, AssignCopiesTheSharedPropertiesByName)
{
    FXColorSet plain;
    plain.SetAccent(0x0000FF);
    plain.SetBackGround(0x00FF00);
    plain.SetForeGround(0xFF0000);
    plain.SetEnabled(true);
    FXCompleteColorSet complete;
    // The plain set has no interior colour, so this value must survive the assignment untouched.
    complete.SetBackGroundInterior(0xABCDEF);
    complete.Assign(plain);
    ExpectValues(complete, {{"Enabled", 1}, {"Accent", 0x0000FF}, {"BackGround", 0x00FF00}, {"ForeGround", 0xFF0000},
                            {"BackGroundInterior", 0xABCDEF}}, "complete set from a plain one");

    FXCompleteColorSets source;
    source.SetDarkBackGroundInterior(0x111111);
    source.SetLightForeGround(0x222222);
    FXColorSets target;
    // The other direction: the source's interior colour has no counterpart in the plain sets and
    // is passed over, while the shared names are copied.
    target.Assign(source);
    ExpectValues(target, {{"LightForeGround", 0x222222}, {"DarkBackGround", 0x202020}}, "plain sets from complete");

    FXSingleColorStateSet states;
    // The three arguments are None, Hover and Press, in that order.
    states.Assign(FXSingleColorStateSet(1, 2, 3));
    ExpectValues(states, {{"None", 1}, {"Hover", 2}, {"Press", 3}}, "state set");
}

// A font is persistent too but no colour set, so Assign must throw instead of quietly copying
// nothing.
TEST(VantrelColorSets, AssignFromAnotherKindIsRefused)
{
    FXColorSets sets;
    const Platform::TFont font;
    EXPECT_THROW(sets.Assign(font), Platform::Exception);
}

TEST(VantrelColorSets, OwnerHearsOfEveryChangeUnlessItIsBeingRead)
{
    TCountingOwner owner;
    FXCompleteColorSets sets(&owner);
    sets.SetAccent(0x010101);
    sets.SetAccent(0x010101);
    EXPECT_EQ(owner.Updates, 2) << "colour setters notify even without a change";
    // Enabled is already false by default, so this call changes nothing.
    sets.SetEnabled(false);
    EXPECT_EQ(owner.Updates, 2) << "Enabled notifies only on a change";
    sets.SetEnabled(true);
    EXPECT_EQ(owner.Updates, 3);

    owner.Updates = 0;
    // Enabled goes from true back to false for one update; the accent and the light and dark
    // background and foreground add five. The two interior colours are not in the source and add
    // none.
    sets.Assign(FXColorSets());
    EXPECT_EQ(owner.Updates, 6) << "Enabled changed and five colours were written";

    FXColorStateSets buttons(&owner);
    owner.Updates = 0;
    // The index runs over the state colours as buttonStates lists them after Enabled and Accent,
    // from 0: three light backgrounds, then LightForeGroundNone at 3 and LightForeGroundHover at
    // 4.
    buttons.SetStateColor(4, 0x123456);
    EXPECT_EQ(owner.Updates, 1);
    EXPECT_EQ(buttons.GetPropertyValue(u"LightForeGroundHover").toUInt(), 0x123456u);

    // Loading is not ended again in this test, so nothing that expects a notification may follow
    // it.
    owner.BeginLoading();
    owner.Updates = 0;
    sets.SetDarkForeGround(0);
    buttons.SetStateColor(0, 1);
    EXPECT_EQ(owner.Updates, 0) << "an owner being read from its stream is not told";
}

} // namespace
