/*
 * Implements small settings objects that controls expose as nested properties: distances for the
 * four sides, a size and a position, and an icon choice. The classes list their properties by name
 * on top of the base class's list, and FXAssignPersistent copies objects through such a list. The
 * side values and the icon choice report edits through an optional OnChange, on which a control
 * such as the check box can hang its relayout. Their AssignTo copies between two objects of the
 * same class and leaves other targets to the base class.
 */
#include "Vantrel.Classes.h"

#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"

#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TPersistent;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

/// The glyph a new icon choice starts with.
const QString DefaultGlyph = QString(QChar(0xE734));

} // namespace

// ---- FXPersistent

const TPropertyList& FXPersistent::PublishedProperties() const
{
    // Set once by the constructor: readable by name, never copied or written.
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        {QStringLiteral("Owner"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant::fromValue(static_cast<const FXPersistent&>(o).Owner()); },
         nullptr},
    });
    return list;
}

// ---- FXAssignPersistent

void FXAssignPersistent::Assign(const TPersistent& Source)
{
    // Copying by published property needs a source of this same family; any other source is left
    // to TPersistent.
    if (!dynamic_cast<const FXAssignPersistent*>(&Source)) {
        TPersistent::Assign(Source);
        return;
    }
    AssignPublishedProperties(Source);
}

// ---- FXSideValues

const TPropertyList& FXSideValues::PublishedProperties() const
{
    static const TPropertyList list(FXPersistent::PublishedProperties(), {
        PublishProperty<FXSideValues, int>(QStringLiteral("Top"), TPropertyKind::Integer, &FXSideValues::Top, &FXSideValues::SetTop),
        PublishProperty<FXSideValues, int>(QStringLiteral("Left"), TPropertyKind::Integer, &FXSideValues::Left, &FXSideValues::SetLeft),
        PublishProperty<FXSideValues, int>(QStringLiteral("Bottom"), TPropertyKind::Integer, &FXSideValues::Bottom, &FXSideValues::SetBottom),
        PublishProperty<FXSideValues, int>(QStringLiteral("Right"), TPropertyKind::Integer, &FXSideValues::Right, &FXSideValues::SetRight),
        PublishProperty<FXSideValues, int>(QStringLiteral("Around"), TPropertyKind::Integer, &FXSideValues::Around, &FXSideValues::SetAround),
        PublishProperty<FXSideValues, int>(QStringLiteral("Horizontal"), TPropertyKind::Integer, &FXSideValues::Horizontal, &FXSideValues::SetHorizontal),
        PublishProperty<FXSideValues, int>(QStringLiteral("Vertical"), TPropertyKind::Integer, &FXSideValues::Vertical, &FXSideValues::SetVertical),
    });
    return list;
}

Platform::TRect FXSideValues::RectangleExpand(const Platform::TRect& R) const
{
    return {R.Left - AbsoluteLeft(), R.Top - AbsoluteTop(), R.Right + AbsoluteRight(), R.Bottom + AbsoluteBottom()};
}

Platform::TRect FXSideValues::RectangleInflate(const Platform::TRect& R) const
{
    // Despite the name this shrinks: 10, 10, 50, 30 with 5 on each side becomes 15, 15, 45, 25,
    // while RectangleExpand gives 5, 5, 55, 35. Nothing is clamped, so sides that add up to more
    // than the width leave Right smaller than Left.
    return {R.Left + AbsoluteLeft(), R.Top + AbsoluteTop(), R.Right - AbsoluteRight(), R.Bottom - AbsoluteBottom()};
}

void FXSideValues::ScaleChanged(float Scaling)
{
    // Truncates toward zero, so 5 at 1.5 becomes 7 and -5 becomes -7. The fraction is lost on each
    // call: scaling that 7 back by 1 / 1.5 gives 4. The fields are written directly, so the seven
    // changes raise one notice.
    for (int* value : {&FLeft, &FTop, &FRight, &FBottom, &FAround, &FHorizontal, &FVertical})
        *value = static_cast<int>(std::trunc(static_cast<float>(*value) * Scaling));
    Changed();
}

void FXSideValues::Changed()
{
    if (OnChange)
        OnChange();
}

void FXSideValues::AssignTo(TPersistent& Dest) const
{
    auto* other = dynamic_cast<FXSideValues*>(&Dest);
    if (!other) {
        FXPersistent::AssignTo(Dest);
        return;
    }
    // Written past the setters, so the target raises one notice after all fields are in place
    // instead of one per field. It does so even when nothing differs.
    other->FLeft = FLeft;
    other->FTop = FTop;
    other->FRight = FRight;
    other->FBottom = FBottom;
    other->FAround = FAround;
    other->FHorizontal = FHorizontal;
    other->FVertical = FVertical;
    other->Changed();
}

void FXSideValues::SetValue(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    Changed();
}

// ---- FXPointGeneric and its two kinds

Platform::TPoint FXPointGeneric::GetPoint() const
{
    return {GetX(), GetY()};
}

void FXPointGeneric::SetPoint(Platform::TPoint Value)
{
    SetX(Value.x());
    SetY(Value.y());
}

const TPropertyList& FXControlSize::PublishedProperties() const
{
    static const TPropertyList list(FXPointGeneric::PublishedProperties(), {
        PublishProperty<FXControlSize, int>(QStringLiteral("X"), TPropertyKind::Integer, &FXControlSize::GetX, &FXControlSize::SetX),
        PublishProperty<FXControlSize, int>(QStringLiteral("Y"), TPropertyKind::Integer, &FXControlSize::GetY, &FXControlSize::SetY),
    });
    return list;
}

const TPropertyList& FXControlPosition::PublishedProperties() const
{
    // The Point entry casts without a check, so it must only be used on an FXControlPosition.
    // QVariant::toPoint gives (0, 0) for a value that is not a point.
    static const TPropertyList list(FXPointGeneric::PublishedProperties(), {
        PublishProperty<FXControlPosition, int>(QStringLiteral("X"), TPropertyKind::Integer, &FXControlPosition::GetX, &FXControlPosition::SetX),
        PublishProperty<FXControlPosition, int>(QStringLiteral("Y"), TPropertyKind::Integer, &FXControlPosition::GetY, &FXControlPosition::SetY),
        {QStringLiteral("Point"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant(static_cast<const FXControlPosition&>(o).GetPoint()); },
         [](TPersistent& o, const QVariant& v) { static_cast<FXControlPosition&>(o).SetPoint(v.toPoint()); }},
    });
    return list;
}

void FXControlPosition::SetPoint(Platform::TPoint Value)
{
    // One SetBounds call moves both coordinates at once and passes the current size back in, so
    // the control is not resized.
    FParent.SetBounds(Value.x(), Value.y(), FParent.Width(), FParent.Height());
}

// ---- FXIconSelect

FXIconSelect::FXIconSelect(TPersistent* AOwner)
    : FXPersistent(AOwner), FSegoeText(DefaultGlyph)
{
}

FXIconSelect::~FXIconSelect() = default;

const TPropertyList& FXIconSelect::PublishedProperties() const
{
    static const TPropertyList list(FXPersistent::PublishedProperties(), {
        PublishProperty<FXIconSelect, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean, &FXIconSelect::Enabled, &FXIconSelect::SetEnabled),
        PublishEnumProperty<FXIconSelect, FXIconType>(QStringLiteral("IconType"), &FXIconSelect::IconType, &FXIconSelect::SetIconType),
        PublishObjectProperty<FXIconSelect, Platform::TPicture>(QStringLiteral("SelectPicture"), &FXIconSelect::SelectPicture),
        PublishObjectProperty<FXIconSelect, Platform::TBitmap>(QStringLiteral("SelectBitmap"), &FXIconSelect::SelectBitmap),
        PublishProperty<FXIconSelect, QString>(QStringLiteral("SelectSegoe"), TPropertyKind::String, &FXIconSelect::SelectSegoe, &FXIconSelect::SetSelectSegoe),
        PublishProperty<FXIconSelect, int>(QStringLiteral("SelectImageIndex"), TPropertyKind::Integer, &FXIconSelect::SelectImageIndex, &FXIconSelect::SetSelectImageIndex),
    });
    return list;
}

void FXIconSelect::SetIconType(FXIconType Value)
{
    if (Value == FType)
        return;
    FType = Value;
    Changed();
}

void FXIconSelect::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    // Off is stored as the type None, with the previous type parked in FActiveType. A BitMap icon
    // switched off and on goes BitMap, None, BitMap.
    if (Value) {
        FType = FActiveType;
    } else {
        FActiveType = FType;
        FType = FXIconType::None;
    }
    Changed();
}

void FXIconSelect::SetTo(FXIconType AType, bool AEnabled)
{
    // The type goes first: SetEnabled(false) then parks AType for later, whereas the reverse order
    // would overwrite the None and leave the icon on.
    SetIconType(AType);
    SetEnabled(AEnabled);
}

Platform::TPicture& FXIconSelect::SelectPicture()
{
    // Created on first use, so even a plain read through this getter allocates it. Its edits reach
    // OnChange only while FType is Image.
    if (!FPicture) {
        FPicture = std::make_unique<Platform::TPicture>();
        FPicture->OnChange = [this] { ChangedWhen(FXIconType::Image); };
    }
    return *FPicture;
}

void FXIconSelect::SetSelectPicture(const Platform::TPicture& Value)
{
    // The picture's own change notice tells OnChange.
    SelectPicture().Assign(Value);
}

Platform::TBitmap& FXIconSelect::SelectBitmap()
{
    if (!FBitMap) {
        FBitMap = std::make_unique<Platform::TBitmap>();
        FBitMap->OnChange = [this] { ChangedWhen(FXIconType::BitMap); };
    }
    return *FBitMap;
}

void FXIconSelect::SetSelectBitmap(const Platform::TBitmap& Value)
{
    // The bitmap's own change notice tells OnChange.
    SelectBitmap().Assign(Value);
}

void FXIconSelect::SetSelectSegoe(const QString& Value)
{
    FSegoeText = Value;
    ChangedWhen(FXIconType::SegoeIcon);
}

void FXIconSelect::SetSelectImageIndex(int Value)
{
    FImageIndex = Value;
    ChangedWhen(FXIconType::ImageList);
}

void FXIconSelect::DrawIcon(Platform::TCanvas& Canvas, const Platform::TRect& ARectangle) const
{
    switch (FType) {
    case FXIconType::Image:
        // The picture may not exist yet, since this const method reads the field and not the
        // creating getter.
        if (FPicture && FPicture->Graphic())
            DrawGraphicInRect(Canvas, ARectangle, FPicture->Graphic(), Qor::TDrawMode::CenterFit);
        break;
    case FXIconType::BitMap:
        if (FBitMap)
            DrawGraphicInRect(Canvas, ARectangle, FBitMap.get(), Qor::TDrawMode::CenterFit);
        break;
    case FXIconType::SegoeIcon: {
        if (FSegoeText.isEmpty())
            break;
        Platform::TFont saved;
        saved.Assign(Canvas.Font());
        const Platform::TBrushStyle savedBrush = Canvas.Brush().Style();
        // A filled text background would wipe the glyphs drawn before.
        Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
        Canvas.Font().SetName(ThemeManager->IconFont());
        // UTF-32 keeps a character beyond U+FFFF as one glyph, where QString holds it as two
        // units.
        const QList<uint> glyphs = FSegoeText.toUcs4();
        const auto glyphText = [](uint glyph) { return QString::fromUcs4(reinterpret_cast<const char32_t*>(&glyph), 1); };
        // The size is fitted to the first glyph and reused for the rest, so all layers share one
        // scale.
        FitFontHeight(Canvas, glyphText(glyphs.front()), ARectangle.Width(), ARectangle.Height());
        // Several glyphs overlay on one spot into one icon.
        for (const uint glyph : glyphs) {
            // A fresh copy for each glyph, so changes TextRect makes to its rectangle cannot shift
            // the next layer.
            Platform::TRect box = ARectangle;
            Canvas.TextRect(box, glyphText(glyph),
                            {Platform::TTextFormats::tfCenter, Platform::TTextFormats::tfVerticalCenter,
                             Platform::TTextFormats::tfSingleLine});
        }
        Canvas.Font().Assign(saved);
        Canvas.Brush().SetStyle(savedBrush);
        break;
    }
    case FXIconType::ImageList:
    case FXIconType::None:
        break;
    }
}

void FXIconSelect::FreeUnusedAssets()
{
    // An asset goes only when another type is selected and it holds something. While the icon is
    // off the type is None, so both kinds go, and references obtained from the getters end with
    // them.
    if (FType != FXIconType::Image && FPicture && FPicture->Graphic() && !FPicture->Graphic()->Empty())
        FPicture.reset();
    if (FType != FXIconType::BitMap && FBitMap && !FBitMap->Empty())
        FBitMap.reset();
}

void FXIconSelect::AssignTo(TPersistent& Dest) const
{
    auto* other = dynamic_cast<FXIconSelect*>(&Dest);
    if (!other) {
        FXPersistent::AssignTo(Dest);
        return;
    }
    // Written first, so notices from the picture and bitmap below are judged against the new type.
    other->FType = FType;
    // SelectPicture creates the target's picture if needed; a missing source picture clears it,
    // and a missing bitmap becomes 0 by 0.
    other->SelectPicture().SetGraphic(FPicture ? FPicture->Graphic() : nullptr);
    if (FBitMap)
        other->SelectBitmap().Assign(*FBitMap);
    else
        other->SelectBitmap().SetSize(0, 0);
    other->FSegoeText = FSegoeText;
    other->FImageIndex = FImageIndex;
    other->Changed();
}

void FXIconSelect::Changed()
{
    if (OnChange)
        OnChange();
}

void FXIconSelect::ChangedWhen(FXIconType kind)
{
    // Filters out edits to an asset that is not the selected type and so is not drawn.
    if (FType == kind)
        Changed();
}

} // namespace Vantrel
