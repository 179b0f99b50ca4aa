#pragma once

#include "Bitmap.h"
#include "Control.h"
#include "Picture.h"
#include "Rect.h"
#include "Vantrel.Types.h"

#include <functional>
#include <memory>

/// The small persistent classes that framework controls publish: margins, icon choices and the
/// size and position of a control as one point.
namespace Vantrel {

/// Base of the framework's settings sub-objects: remembers the object that holds it.
class FXPersistent : public Platform::TPersistent {
public:
    explicit FXPersistent(Platform::TPersistent* AOwner = nullptr) : FOwner(AOwner) {}

    QString ClassName() const override { return QStringLiteral("FXPersistent"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    Platform::TPersistent* Owner() const { return FOwner; }

private:
    Platform::TPersistent* FOwner;
};

/// A settings sub-object that copies itself from another one by published property name.
class FXAssignPersistent : public FXPersistent {
public:
    using FXPersistent::FXPersistent;

    QString ClassName() const override { return QStringLiteral("FXAssignPersistent"); }
    /// From another FXAssignPersistent: every published property this class also publishes and may
    /// write; any other source is refused as the base refuses it.
    void Assign(const Platform::TPersistent& Source) override;
};

/// Seven distances that add up to four sides: each side plus Around, the left and right ones plus
/// Horizontal, the top and bottom ones plus Vertical.
class FXSideValues : public FXPersistent {
public:
    using FXPersistent::FXPersistent;

    QString ClassName() const override { return QStringLiteral("FXSideValues"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    int Around() const { return FAround; }
    int Horizontal() const { return FHorizontal; }
    int Vertical() const { return FVertical; }
    void SetLeft(int value) { SetValue(FLeft, value); }
    void SetTop(int value) { SetValue(FTop, value); }
    void SetRight(int value) { SetValue(FRight, value); }
    void SetBottom(int value) { SetValue(FBottom, value); }
    void SetAround(int value) { SetValue(FAround, value); }
    void SetHorizontal(int value) { SetValue(FHorizontal, value); }
    void SetVertical(int value) { SetValue(FVertical, value); }

    int AbsoluteLeft() const { return FLeft + FHorizontal + FAround; }
    int AbsoluteTop() const { return FTop + FVertical + FAround; }
    int AbsoluteRight() const { return FRight + FHorizontal + FAround; }
    int AbsoluteBottom() const { return FBottom + FVertical + FAround; }
    /// Both sides together; Horizontal and Around count once, not once per side.
    int AbsoluteHorizontal() const { return FLeft + FRight + FHorizontal + FAround; }
    int AbsoluteVertical() const { return FTop + FBottom + FVertical + FAround; }
    /// The rectangle grown outward by the four absolute sides.
    Platform::TRect RectangleExpand(const Platform::TRect& R) const;
    /// The rectangle shrunk inward by the four absolute sides.
    Platform::TRect RectangleInflate(const Platform::TRect& R) const;

    /// Scales every value (dropping the fraction), then tells OnChange once.
    void ScaleChanged(float Scaling);

    std::function<void()> OnChange;

protected:
    virtual void Changed();
    void AssignTo(Platform::TPersistent& Dest) const override;

private:
    void SetValue(int& field, int value);

    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0, FAround = 0, FHorizontal = 0, FVertical = 0;
};

/// A point (X, Y) read from and written to something else.
class FXPointGeneric : public FXAssignPersistent {
public:
    using FXAssignPersistent::FXAssignPersistent;

    QString ClassName() const override { return QStringLiteral("FXPointGeneric"); }

    virtual Platform::TPoint GetPoint() const;
    virtual void SetPoint(Platform::TPoint Value);
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual void SetX(int Value) = 0;
    virtual void SetY(int Value) = 0;
};

/// A control's size as a point: X is its width, Y its height.
class FXControlSize : public FXPointGeneric {
public:
    explicit FXControlSize(Platform::TControl& AParent) : FXPointGeneric(&AParent), FParent(AParent) {}

    QString ClassName() const override { return QStringLiteral("FXControlSize"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    int GetX() const override { return FParent.Width(); }
    int GetY() const override { return FParent.Height(); }
    void SetX(int Value) override { FParent.SetWidth(Value); }
    void SetY(int Value) override { FParent.SetHeight(Value); }

private:
    Platform::TControl& FParent;
};

/// A control's position as a point: X is its left edge, Y its top edge.
class FXControlPosition : public FXPointGeneric {
public:
    explicit FXControlPosition(Platform::TControl& AParent) : FXPointGeneric(&AParent), FParent(AParent) {}

    QString ClassName() const override { return QStringLiteral("FXControlPosition"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    int GetX() const override { return FParent.Left(); }
    int GetY() const override { return FParent.Top(); }
    void SetX(int Value) override { FParent.SetLeft(Value); }
    void SetY(int Value) override { FParent.SetTop(Value); }
    /// Both at once: one move instead of two.
    void SetPoint(Platform::TPoint Value) override;

private:
    Platform::TControl& FParent;
};

/// A choice of icon: a picture, a bitmap, an image-list index or glyphs of the icon font.
/// Disabling remembers the kind so that enabling again restores it; a new choice starts disabled
/// with the glyph kind remembered, so enabling it alone gives a glyph icon.
class FXIconSelect : public FXPersistent {
public:
    explicit FXIconSelect(Platform::TPersistent* AOwner = nullptr);
    ~FXIconSelect() override;

    QString ClassName() const override { return QStringLiteral("FXIconSelect"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    FXIconType IconType() const { return FType; }
    void SetIconType(FXIconType Value);
    bool Enabled() const { return FType != FXIconType::None; }
    void SetEnabled(bool Value);
    void SetTo(FXIconType AType, bool AEnabled);

    /// The picture and bitmap are made on first use and after FreeUnusedAssets.
    Platform::TPicture& SelectPicture();
    void SetSelectPicture(const Platform::TPicture& Value);
    Platform::TBitmap& SelectBitmap();
    void SetSelectBitmap(const Platform::TBitmap& Value);
    const QString& SelectSegoe() const { return FSegoeText; }
    void SetSelectSegoe(const QString& Value);
    int SelectImageIndex() const { return FImageIndex; }
    void SetSelectImageIndex(int Value);

    /// Draws the chosen icon into ARectangle: a picture or bitmap fitted and centred; glyphs at the
    /// largest height at which the first fits, all on one spot, in the canvas font's colour.
    void DrawIcon(Platform::TCanvas& Canvas, const Platform::TRect& ARectangle) const;

    /// Frees the picture unless it is the chosen kind, and the bitmap likewise.
    void FreeUnusedAssets();

    std::function<void()> OnChange;

protected:
    void AssignTo(Platform::TPersistent& Dest) const override;

private:
    void Changed();
    void ChangedWhen(FXIconType kind);

    FXIconType FType = FXIconType::None;
    std::unique_ptr<Platform::TPicture> FPicture;
    std::unique_ptr<Platform::TBitmap> FBitMap;
    QString FSegoeText;
    int FImageIndex = 0;
    FXIconType FActiveType = FXIconType::SegoeIcon;
};

} // namespace Vantrel
