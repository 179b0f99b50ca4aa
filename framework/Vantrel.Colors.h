#pragma once

#include "Vantrel.Types.h"

#include "Persistent.h"

#include <array>

/// The colour sets: light and dark colours per purpose, stored with a control or form, and the
/// colours resolved from them for one theme.
namespace Vantrel {

using Platform::TPersistent;
using Platform::TPropertyList;

/// Base of every colour set. A set with an owner that answers IFXComponent tells it about every
/// change made through a notifying setter, except while the owner is being read from a stream.
/// Assign copies every published property the two classes share, by name, through the setters.
class FXPersistentColor : public TPersistent {
public:
    FXPersistentColor() = default;
    explicit FXPersistentColor(TPersistent* AOwner) : FOwner(AOwner) {}
    FXPersistentColor(const FXPersistentColor&) = delete;
    FXPersistentColor& operator=(const FXPersistentColor&) = delete;

    QString ClassName() const override { return QStringLiteral("FXPersistentColor"); }
    const TPropertyList& PublishedProperties() const override;
    /// Another colour set is copied by property name; anything else is refused.
    void Assign(const TPersistent& Source) override;

    TPersistent* Owner() const { return FOwner; }
    /// For a set of custom colours: use these instead of the theme's.
    bool Enabled() const { return FEnable; }
    void SetEnabled(bool value);

protected:
    /// Tells the owner that the colours changed.
    void Updated();
    /// Stores value in field, then tells the owner.
    void StoreAndUpdate(TColor& field, TColor value);

private:
    TPersistent* FOwner = nullptr;
    bool FEnable = false;
};

/// The light and dark base colours of one control.
class FXColorSets : public FXPersistentColor {
public:
    /// A focusable control's backgrounds stand out a little from the form's.
    explicit FXColorSets(bool FocusControl = false);
    explicit FXColorSets(TPersistent* AOwner, bool FocusControl = false);

    QString ClassName() const override { return QStringLiteral("FXColorSets"); }
    const TPropertyList& PublishedProperties() const override;

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { StoreAndUpdate(FAccent, value); }
    TColor LightBackGround() const { return FLightBackGround; }
    void SetLightBackGround(TColor value) { StoreAndUpdate(FLightBackGround, value); }
    TColor LightForeGround() const { return FLightForeground; }
    void SetLightForeGround(TColor value) { StoreAndUpdate(FLightForeground, value); }
    TColor DarkBackGround() const { return FDarkBackGround; }
    void SetDarkBackGround(TColor value) { StoreAndUpdate(FDarkBackGround, value); }
    TColor DarkForeGround() const { return FDarkForeground; }
    void SetDarkForeGround(TColor value) { StoreAndUpdate(FDarkForeground, value); }

private:
    TColor FAccent;
    TColor FLightBackGround;
    TColor FLightForeground;
    TColor FDarkBackGround;
    TColor FDarkForeground;
};

/// Base colours plus the interior background of content areas, for both themes.
class FXCompleteColorSets : public FXColorSets {
public:
    FXCompleteColorSets();
    explicit FXCompleteColorSets(TPersistent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXCompleteColorSets"); }
    const TPropertyList& PublishedProperties() const override;

    TColor LightBackGroundInterior() const { return FLightBackGroundInterior; }
    void SetLightBackGroundInterior(TColor value) { StoreAndUpdate(FLightBackGroundInterior, value); }
    TColor DarkBackGroundInterior() const { return FDarkBackGroundInterior; }
    void SetDarkBackGroundInterior(TColor value) { StoreAndUpdate(FDarkBackGroundInterior, value); }

private:
    TColor FLightBackGroundInterior;
    TColor FDarkBackGroundInterior;
};

/// The base colours resolved for one theme.
class FXColorSet : public FXPersistentColor {
public:
    FXColorSet();
    explicit FXColorSet(TPersistent* AOwner);
    FXColorSet(const FXColorSets& Colors, bool DarkColor);
    FXColorSet(TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor);

    QString ClassName() const override { return QStringLiteral("FXColorSet"); }
    const TPropertyList& PublishedProperties() const override;

    /// Takes the accent and the chosen theme's background and foreground.
    void LoadFrom(const FXColorSets& Colors, bool DarkColor);

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { FAccent = value; }
    TColor BackGround() const { return FBackGround; }
    void SetBackGround(TColor value) { FBackGround = value; }
    TColor ForeGround() const { return FForeGround; }
    void SetForeGround(TColor value) { FForeGround = value; }

private:
    TColor FAccent;
    TColor FBackGround = 0;
    TColor FForeGround = 0;
};

/// The base colours and the interior background resolved for one theme.
class FXCompleteColorSet : public FXColorSet {
public:
    FXCompleteColorSet() = default;
    explicit FXCompleteColorSet(TPersistent* AOwner) : FXColorSet(AOwner) {}
    FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor);
    FXCompleteColorSet(TPersistent* AOwner, const FXCompleteColorSets& Colors, bool DarkColor);

    QString ClassName() const override { return QStringLiteral("FXCompleteColorSet"); }
    const TPropertyList& PublishedProperties() const override;

    using FXColorSet::LoadFrom;
    /// Also takes the chosen theme's interior background.
    void LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor);

    TColor BackGroundInterior() const { return FBackGroundInterior; }
    void SetBackGroundInterior(TColor value) { FBackGroundInterior = value; }

private:
    TColor FBackGroundInterior = 0;
};

/// One colour per interaction state for each theme. Made for an owner, a set starts all black.
class FXSingleColorStateSets : public FXPersistentColor {
public:
    FXSingleColorStateSets();
    explicit FXSingleColorStateSets(TPersistent* AOwner) : FXPersistentColor(AOwner) {}

    QString ClassName() const override { return QStringLiteral("FXSingleColorStateSets"); }
    const TPropertyList& PublishedProperties() const override;

    TColor GetColor(bool DarkTheme, FXControlState State) const;
    /// Sets one theme's three state colours at once, telling the owner once.
    void SetLightColor(TColor None, TColor Hover, TColor Press);
    void SetDarkColor(TColor None, TColor Hover, TColor Press);

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { FAccent = value; }
    TColor LightNone() const { return FLight[0]; }
    void SetLightNone(TColor value) { StoreAndUpdate(FLight[0], value); }
    TColor LightHover() const { return FLight[1]; }
    void SetLightHover(TColor value) { StoreAndUpdate(FLight[1], value); }
    TColor LightPress() const { return FLight[2]; }
    void SetLightPress(TColor value) { StoreAndUpdate(FLight[2], value); }
    TColor DarkNone() const { return FDark[0]; }
    void SetDarkNone(TColor value) { StoreAndUpdate(FDark[0], value); }
    TColor DarkHover() const { return FDark[1]; }
    void SetDarkHover(TColor value) { StoreAndUpdate(FDark[1], value); }
    TColor DarkPress() const { return FDark[2]; }
    void SetDarkPress(TColor value) { StoreAndUpdate(FDark[2], value); }

private:
    TColor FAccent = 0;
    TColor FLight[3] = {};
    TColor FDark[3] = {};
};

/// One colour per interaction state resolved for one theme.
class FXSingleColorStateSet : public FXPersistentColor {
public:
    FXSingleColorStateSet() = default;
    FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress);
    FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme);

    QString ClassName() const override { return QStringLiteral("FXSingleColorStateSet"); }
    const TPropertyList& PublishedProperties() const override;

    void LoadColors(TColor ANone, TColor AHover, TColor APress);
    /// Takes the chosen theme's three state colours; the accent stays.
    void LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme);
    TColor GetColor(FXControlState AState) const;
    /// Takes the accent and the three state colours.
    void CopyFrom(const FXSingleColorStateSet& FromSet);

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { FAccent = value; }
    TColor None() const { return FNone; }
    void SetNone(TColor value) { FNone = value; }
    TColor Hover() const { return FHover; }
    void SetHover(TColor value) { FHover = value; }
    TColor Press() const { return FPress; }
    void SetPress(TColor value) { FPress = value; }

private:
    TColor FAccent = 0;
    TColor FNone = 0;
    TColor FHover = 0;
    TColor FPress = 0;
};

/// Background and foreground per interaction state for each theme (a button's custom colours).
/// Made for an owner, a set starts all black.
class FXColorStateSets : public FXPersistentColor {
public:
    FXColorStateSets();
    explicit FXColorStateSets(TPersistent* AOwner) : FXPersistentColor(AOwner) {}

    QString ClassName() const override { return QStringLiteral("FXColorStateSets"); }
    const TPropertyList& PublishedProperties() const override;

    TColor GetColor(bool DarkTheme, bool Foreground, FXControlState State) const;

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { FAccent = value; }
    /// The twelve state colours by index: light background, light foreground, dark background,
    /// dark foreground, each for None, Hover and Press.
    TColor StateColor(int Index) const { return FColors.at(static_cast<std::size_t>(Index)); }
    void SetStateColor(int Index, TColor value) { StoreAndUpdate(FColors.at(static_cast<std::size_t>(Index)), value); }

private:
    TColor FAccent = 0;
    std::array<TColor, 12> FColors = {};
};

/// Background and foreground per interaction state resolved for one theme.
class FXColorStateSet : public FXPersistentColor {
public:
    FXColorStateSet() = default;
    FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor);

    QString ClassName() const override { return QStringLiteral("FXColorStateSet"); }
    const TPropertyList& PublishedProperties() const override;

    void LoadFrom(const FXColorStateSets& AFrom, bool DarkColor);
    TColor GetColor(bool Foreground, FXControlState State) const;

    TColor Accent() const { return FAccent; }
    void SetAccent(TColor value) { FAccent = value; }
    TColor BackgroundNone() const { return FBackground[0]; }
    void SetBackgroundNone(TColor value) { FBackground[0] = value; }
    TColor BackgroundHover() const { return FBackground[1]; }
    void SetBackgroundHover(TColor value) { FBackground[1] = value; }
    TColor BackgroundPress() const { return FBackground[2]; }
    void SetBackgroundPress(TColor value) { FBackground[2] = value; }
    TColor ForeGroundNone() const { return FForeground[0]; }
    void SetForeGroundNone(TColor value) { FForeground[0] = value; }
    TColor ForeGroundHover() const { return FForeground[1]; }
    void SetForeGroundHover(TColor value) { FForeground[1] = value; }
    TColor ForeGroundPress() const { return FForeground[2]; }
    void SetForeGroundPress(TColor value) { FForeground[2] = value; }

private:
    TColor FAccent = 0;
    TColor FBackground[3] = {};
    TColor FForeground[3] = {};
};

} // namespace Vantrel
