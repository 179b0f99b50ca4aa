/*
 * Builds the colours that controls draw with: two-theme sets hold light and dark values with their
 * defaults, and one-theme sets copy out the half that a caller asks for. An edit to a two-theme
 * set usually stores the value first and then notifies the owner, which can refresh its theme. The
 * loading methods write fields directly and notify nobody, so a resolved set is a snapshot that
 * must be loaded again after its source changes. The property lists extend the parent class's
 * list, and their names are what copying between different set classes relies on. State colours
 * sit in arrays indexed by the numeric value of FXControlState.
 */
#include "Vantrel.Colors.h"

#include "Component.h"

namespace Vantrel {

namespace {

using Platform::PublishProperty;
using Platform::TComponentStateFlag;
using Platform::TPropertyInfo;
using Platform::TPropertyKind;

// One accent serves both themes, so the LoadFrom methods copy it whichever theme is chosen.
constexpr TColor DefaultAccent = 0xD47800;
// The interior shade has two uses: the background of a set made with FocusControl, and the
// separate interior colour of FXCompleteColorSets. The dark pair below works the same way.
constexpr TColor LightBackGroundColor = 0xF3F3F3;
constexpr TColor LightBackGroundInteriorColor = 0xFBFBFB;
constexpr TColor LightForeGroundColor = 0x1B1B1A;
constexpr TColor DarkBackGroundColor = 0x202020;
constexpr TColor DarkBackGroundInteriorColor = 0x2B2B2B;
constexpr TColor DarkForeGroundColor = 0xFFFFFF;

// Grey state colours (None, Hover, Press) of both themes.
constexpr std::array<TColor, 3> LightGreyStates{0x8B8B8B, 0x9F9F9F, 0x757575};
constexpr std::array<TColor, 3> DarkGreyStates{0xA29F9D, 0xB7B5B3, 0x8D8987};
constexpr std::array<TColor, 3> LightTextStates{0x1B1B1B, 0x1B1B1B, 0x878787};
constexpr std::array<TColor, 3> DarkTextStates{0xFFFFFF, 0xFFFFFF, 0xCECECE};

constexpr int StateCount = 3;
// FXColorStateSets' colour indices: groups of three states.
constexpr int LightBackgroundGroup = 0;
// Each group starts StateCount after the one before it. The order must match the name table in
// FXColorStateSets::PublishedProperties, or a property would read and write another state's
// colour.
constexpr int LightForegroundGroup = 3;
constexpr int DarkBackgroundGroup = 6;
constexpr int DarkForegroundGroup = 9;

// Getter and setter must be members of the same class, because C is deduced from both. The name is
// the key by which Assign pairs properties of two sets.
template <class C>
TPropertyInfo ColorProperty(const char* name, TColor (C::*getter)() const, void (C::*setter)(TColor))
{
    return PublishProperty<C, TColor>(QString::fromLatin1(name), TPropertyKind::Color, getter, setter);
}

// The arrays rely on None, Hover and Press having the values 0, 1 and 2. Reordering the
// enumeration would mix up the colours without a compile error.
int StateIndex(FXControlState State)
{
    return static_cast<int>(State);
}

// Dark theme, foreground, Hover gives 9 + 1 = 10; light theme, background, Press gives 0 + 2 = 2.
int StateSetsIndex(bool DarkTheme, bool Foreground, FXControlState State)
{
    const int group = DarkTheme ? (Foreground ? DarkForegroundGroup : DarkBackgroundGroup)
                                : (Foreground ? LightForegroundGroup : LightBackgroundGroup);
    return group + StateIndex(State);
}

} // namespace

// ---- FXPersistentColor

const TPropertyList& FXPersistentColor::PublishedProperties() const
{
    // Built once, on the first call, and shared by all instances. The parent's list is requested
    // with a qualified name because a plain virtual call would come back to the most derived class
    // and re-enter its unfinished static initialisation.
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<FXPersistentColor, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean,
                                                 &FXPersistentColor::Enabled, &FXPersistentColor::SetEnabled),
    });
    return list;
}

void FXPersistentColor::Assign(const TPersistent& Source)
{
    // The cast accepts any colour set, not just the same class. Copying an FXColorSets into an
    // FXColorSet therefore carries over just Enabled and Accent, the names both publish; use
    // LoadFrom to pick a theme's background and foreground.
    const auto* source = dynamic_cast<const FXPersistentColor*>(&Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    AssignPublishedProperties(*source);
}

void FXPersistentColor::SetEnabled(bool value)
{
    // An unchanged value causes no notification here, whereas StoreAndUpdate notifies even when
    // the colour stays the same.
    if (value == FEnable)
        return;
    FEnable = value;
    Updated();
}

void FXPersistentColor::Updated()
{
    // Casting a null owner gives null, so this one test covers both a set without an owner and an
    // owner that does not implement the interface.
    auto* component = dynamic_cast<IFXComponent*>(FOwner);
    if (!component)
        return;
    // The owner may implement IFXComponent without being a TComponent; it then has no reading
    // state to check and is notified at once. During streaming, properties arrive one by one, so
    // notifying would act on a half-loaded set.
    const auto* owner = dynamic_cast<const Platform::TComponent*>(FOwner);
    if (owner && owner->ComponentState().Contains(TComponentStateFlag::csReading))
        return;
    component->UpdateTheme(true);
}

void FXPersistentColor::StoreAndUpdate(TColor& field, TColor value)
{
    // The store must come before the notification, since the owner may read the colour back while
    // updating its theme.
    field = value;
    Updated();
}

// ---- FXColorSets

FXColorSets::FXColorSets(bool FocusControl)
    : FXColorSets(nullptr, FocusControl)
{
}

// The fields are initialised directly rather than through the setters, so an owner that is still
// being constructed is not called back. With FocusControl the light background starts as 0xFBFBFB
// instead of 0xF3F3F3; accent and foregrounds do not depend on it.
FXColorSets::FXColorSets(TPersistent* AOwner, bool FocusControl)
    : FXPersistentColor(AOwner)
    , FAccent(DefaultAccent)
    , FLightBackGround(FocusControl ? LightBackGroundInteriorColor : LightBackGroundColor)
    , FLightForeground(LightForeGroundColor)
    , FDarkBackGround(FocusControl ? DarkBackGroundInteriorColor : DarkBackGroundColor)
    , FDarkForeground(DarkForeGroundColor)
{
}

const TPropertyList& FXColorSets::PublishedProperties() const
{
    // Enabled comes from the parent's list, so these five entries are just the colours this class
    // adds.
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), {
        ColorProperty("Accent", &FXColorSets::Accent, &FXColorSets::SetAccent),
        ColorProperty("LightBackGround", &FXColorSets::LightBackGround, &FXColorSets::SetLightBackGround),
        ColorProperty("LightForeGround", &FXColorSets::LightForeGround, &FXColorSets::SetLightForeGround),
        ColorProperty("DarkBackGround", &FXColorSets::DarkBackGround, &FXColorSets::SetDarkBackGround),
        ColorProperty("DarkForeGround", &FXColorSets::DarkForeGround, &FXColorSets::SetDarkForeGround),
    });
    return list;
}

// ---- FXCompleteColorSets

FXCompleteColorSets::FXCompleteColorSets()
    : FXCompleteColorSets(nullptr)
{
}

// Passing false keeps the ordinary background at the form shade, so that it differs from the
// interior shade set here.
FXCompleteColorSets::FXCompleteColorSets(TPersistent* AOwner)
    : FXColorSets(AOwner, false)
    , FLightBackGroundInterior(LightBackGroundInteriorColor)
    , FDarkBackGroundInterior(DarkBackGroundInteriorColor)
{
}

const TPropertyList& FXCompleteColorSets::PublishedProperties() const
{
    static const TPropertyList list(FXColorSets::PublishedProperties(), {
        ColorProperty("LightBackGroundInterior", &FXCompleteColorSets::LightBackGroundInterior,
                      &FXCompleteColorSets::SetLightBackGroundInterior),
        ColorProperty("DarkBackGroundInterior", &FXCompleteColorSets::DarkBackGroundInterior,
                      &FXCompleteColorSets::SetDarkBackGroundInterior),
    });
    return list;
}

// ---- FXColorSet

FXColorSet::FXColorSet()
    : FXColorSet(static_cast<TPersistent*>(nullptr))
{
}

// Background and foreground stay 0 until LoadFrom or a setter fills them; the accent alone gets a
// real default.
FXColorSet::FXColorSet(TPersistent* AOwner)
    : FXPersistentColor(AOwner)
    , FAccent(DefaultAccent)
{
}

FXColorSet::FXColorSet(const FXColorSets& Colors, bool DarkColor)
    : FXColorSet(nullptr, Colors, DarkColor)
{
}

FXColorSet::FXColorSet(TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor)
    : FXColorSet(AOwner)
{
    // Replaces the default accent that the delegated constructor has just stored.
    LoadFrom(Colors, DarkColor);
}

const TPropertyList& FXColorSet::PublishedProperties() const
{
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), {
        ColorProperty("Accent", &FXColorSet::Accent, &FXColorSet::SetAccent),
        ColorProperty("BackGround", &FXColorSet::BackGround, &FXColorSet::SetBackGround),
        ColorProperty("ForeGround", &FXColorSet::ForeGround, &FXColorSet::SetForeGround),
    });
    return list;
}

// Enabled is not copied, and the owner is not told. The colour setters of this class are silent
// too, so whoever changes a resolved set must trigger any repaint.
void FXColorSet::LoadFrom(const FXColorSets& Colors, bool DarkColor)
{
    FAccent = Colors.Accent();
    FBackGround = DarkColor ? Colors.DarkBackGround() : Colors.LightBackGround();
    FForeGround = DarkColor ? Colors.DarkForeGround() : Colors.LightForeGround();
}

// ---- FXCompleteColorSet

FXCompleteColorSet::FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor)
    : FXCompleteColorSet(nullptr, Colors, DarkColor)
{
}

// Colors is not passed on to the base constructor, because LoadFrom below already loads the base
// colours as well.
FXCompleteColorSet::FXCompleteColorSet(TPersistent* AOwner, const FXCompleteColorSets& Colors, bool DarkColor)
    : FXColorSet(AOwner)
{
    LoadFrom(Colors, DarkColor);
}

const TPropertyList& FXCompleteColorSet::PublishedProperties() const
{
    static const TPropertyList list(FXColorSet::PublishedProperties(), {
        ColorProperty("BackGroundInterior", &FXCompleteColorSet::BackGroundInterior,
                      &FXCompleteColorSet::SetBackGroundInterior),
    });
    return list;
}

// This overloads the base LoadFrom and does not override it. A call through an FXColorSet
// reference, or with a source typed as FXColorSets, runs the base version and leaves the interior
// colour as it was.
void FXCompleteColorSet::LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor)
{
    // The qualification is essential: an unqualified call would match this same overload and
    // recurse without end.
    FXColorSet::LoadFrom(Colors, DarkColor);
    FBackGroundInterior = DarkColor ? Colors.DarkBackGroundInterior() : Colors.LightBackGroundInterior();
}

// ---- FXSingleColorStateSets

FXSingleColorStateSets::FXSingleColorStateSets()
    : FAccent(DefaultAccent)
{
    // Each source array has three entries and fills its destination exactly. The constructor that
    // takes an owner does not run this code.
    std::copy(LightGreyStates.begin(), LightGreyStates.end(), FLight);
    std::copy(DarkGreyStates.begin(), DarkGreyStates.end(), FDark);
}

const TPropertyList& FXSingleColorStateSets::PublishedProperties() const
{
    using C = FXSingleColorStateSets;
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), {
        ColorProperty("Accent", &C::Accent, &C::SetAccent),
        ColorProperty("LightNone", &C::LightNone, &C::SetLightNone),
        ColorProperty("LightHover", &C::LightHover, &C::SetLightHover),
        ColorProperty("LightPress", &C::LightPress, &C::SetLightPress),
        ColorProperty("DarkNone", &C::DarkNone, &C::SetDarkNone),
        ColorProperty("DarkHover", &C::DarkHover, &C::SetDarkHover),
        ColorProperty("DarkPress", &C::DarkPress, &C::SetDarkPress),
    });
    return list;
}

// With the default colours, dark theme and Press read FDark[2], which is 0x8D8987. State is used
// as an index without a range check.
TColor FXSingleColorStateSets::GetColor(bool DarkTheme, FXControlState State) const
{
    return (DarkTheme ? FDark : FLight)[StateIndex(State)];
}

// All three values are in place before the single notification, so the owner does not see a mix of
// old and new states, as it could with three separate setter calls.
void FXSingleColorStateSets::SetLightColor(TColor None, TColor Hover, TColor Press)
{
    FLight[0] = None;
    FLight[1] = Hover;
    FLight[2] = Press;
    Updated();
}

void FXSingleColorStateSets::SetDarkColor(TColor None, TColor Hover, TColor Press)
{
    FDark[0] = None;
    FDark[1] = Hover;
    FDark[2] = Press;
    Updated();
}

// ---- FXSingleColorStateSet

FXSingleColorStateSet::FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress)
{
    // The accent is not among the arguments and stays 0 until SetAccent, CopyFrom or Assign
    // supplies one.
    LoadColors(ANone, AHover, APress);
}

FXSingleColorStateSet::FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme)
{
    LoadColors(Colors, DarkTheme);
}

const TPropertyList& FXSingleColorStateSet::PublishedProperties() const
{
    using C = FXSingleColorStateSet;
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), {
        ColorProperty("Accent", &C::Accent, &C::SetAccent),
        ColorProperty("None", &C::None, &C::SetNone),
        ColorProperty("Hover", &C::Hover, &C::SetHover),
        ColorProperty("Press", &C::Press, &C::SetPress),
    });
    return list;
}

// Writes without notifying; the other overload, both constructors and CopyFrom all end up here.
void FXSingleColorStateSet::LoadColors(TColor ANone, TColor AHover, TColor APress)
{
    FNone = ANone;
    FHover = AHover;
    FPress = APress;
}

void FXSingleColorStateSet::LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme)
{
    LoadColors(Colors.GetColor(DarkTheme, FXControlState::None), Colors.GetColor(DarkTheme, FXControlState::Hover),
               Colors.GetColor(DarkTheme, FXControlState::Press));
}

TColor FXSingleColorStateSet::GetColor(FXControlState AState) const
{
    // A value outside the three states falls through to the None colour, unlike the array-based
    // lookups in the other state sets.
    switch (AState) {
    case FXControlState::Hover:
        return FHover;
    case FXControlState::Press:
        return FPress;
    case FXControlState::None:
        break;
    }
    return FNone;
}

// Enabled and the owner are left alone. Assign, in contrast, copies Enabled as well and goes
// through the setters.
void FXSingleColorStateSet::CopyFrom(const FXSingleColorStateSet& FromSet)
{
    FAccent = FromSet.FAccent;
    LoadColors(FromSet.FNone, FromSet.FHover, FromSet.FPress);
}

// ---- FXColorStateSets

FXColorStateSets::FXColorStateSets()
    : FAccent(DefaultAccent)
{
    // Copies three states to the group's offset. The last group starts at 9 and ends at index 11,
    // so the four calls together fill all twelve slots.
    const auto place = [this](int group, const std::array<TColor, 3>& states) {
        std::copy(states.begin(), states.end(), FColors.begin() + group);
    };
    place(LightBackgroundGroup, LightGreyStates);
    place(LightForegroundGroup, LightTextStates);
    place(DarkBackgroundGroup, DarkGreyStates);
    place(DarkForegroundGroup, DarkTextStates);
}

const TPropertyList& FXColorStateSets::PublishedProperties() const
{
    // The lambda runs immediately, which lets a loop generate the twelve similar entries while the
    // list is still built just once.
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), [] {
        // The position in this table is the index passed to StateColor, so entries must keep the
        // group and state order of StateSetsIndex: entry 10, DarkForeGroundHover, is 9 + 1.
        static constexpr std::array<const char*, 12> names{
            "LightBackgroundNone", "LightBackgroundHover", "LightBackgroundPress",
            "LightForeGroundNone", "LightForeGroundHover", "LightForeGroundPress",
            "DarkBackGroundNone",  "DarkBackGroundHover",  "DarkBackGroundPress",
            "DarkForeGroundNone",  "DarkForeGroundHover",  "DarkForeGroundPress",
        };
        std::vector<TPropertyInfo> own{ColorProperty("Accent", &FXColorStateSets::Accent, &FXColorStateSets::SetAccent)};
        // The index must be captured by value, because the accessors live as long as the static
        // list and the loop variable does not. Their static casts check nothing, so they must be
        // given an FXColorStateSets object.
        for (int index = 0; index < static_cast<int>(names.size()); ++index)
            own.push_back({QString::fromLatin1(names[static_cast<std::size_t>(index)]), TPropertyKind::Color,
                           [index](const TPersistent& o) {
                               return QVariant::fromValue(static_cast<const FXColorStateSets&>(o).StateColor(index));
                           },
                           [index](TPersistent& o, const QVariant& v) {
                               // Going through SetStateColor means that setting the property also
                               // notifies the owner. A variant that cannot be converted yields a
                               // default-constructed TColor.
                               static_cast<FXColorStateSets&>(o).SetStateColor(index, v.value<TColor>());
                           }});
        return own;
    }());
    return list;
}

// StateColor reads with at(), which throws std::out_of_range for an index beyond 11.
TColor FXColorStateSets::GetColor(bool DarkTheme, bool Foreground, FXControlState State) const
{
    return StateColor(StateSetsIndex(DarkTheme, Foreground, State));
}

// ---- FXColorStateSet

FXColorStateSet::FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor)
{
    LoadFrom(AFrom, DarkColor);
}

const TPropertyList& FXColorStateSet::PublishedProperties() const
{
    using C = FXColorStateSet;
    static const TPropertyList list(FXPersistentColor::PublishedProperties(), {
        ColorProperty("Accent", &C::Accent, &C::SetAccent),
        ColorProperty("BackgroundNone", &C::BackgroundNone, &C::SetBackgroundNone),
        ColorProperty("BackgroundHover", &C::BackgroundHover, &C::SetBackgroundHover),
        ColorProperty("BackgroundPress", &C::BackgroundPress, &C::SetBackgroundPress),
        ColorProperty("ForeGroundNone", &C::ForeGroundNone, &C::SetForeGroundNone),
        ColorProperty("ForeGroundHover", &C::ForeGroundHover, &C::SetForeGroundHover),
        ColorProperty("ForeGroundPress", &C::ForeGroundPress, &C::SetForeGroundPress),
    });
    return list;
}

// Takes a snapshot like the other resolved sets: Enabled is not copied, no owner is told, and
// later edits to AFrom do not show up here.
void FXColorStateSet::LoadFrom(const FXColorStateSets& AFrom, bool DarkColor)
{
    FAccent = AFrom.Accent();
    for (int state = 0; state < StateCount; ++state) {
        // Reverses StateIndex. For the dark theme, state 1 is Hover and reads indices 7 and 10 of
        // the source, by default 0xB7B5B3 for the background and 0xFFFFFF for the foreground.
        const auto s = static_cast<FXControlState>(state);
        FBackground[state] = AFrom.GetColor(DarkColor, false, s);
        FForeground[state] = AFrom.GetColor(DarkColor, true, s);
    }
}

// The theme was settled by LoadFrom, so just the layer and the state remain to choose: foreground
// with Press reads FForeground[2].
TColor FXColorStateSet::GetColor(bool Foreground, FXControlState State) const
{
    return (Foreground ? FForeground : FBackground)[StateIndex(State)];
}

} // namespace Vantrel
