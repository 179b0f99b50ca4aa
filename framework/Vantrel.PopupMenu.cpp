/*
 * Runs a multi-level popup menu: a tree of items, a borderless window for each opened level, and
 * the drawing, mouse, keyboard and accessibility handling of that window. Opening goes from
 * PopupAtPoint through ShowAt, which creates the window on first use, to FormShow and
 * StartAnimation. DrawItems is both the measuring and the painting pass and leaves each item's
 * bounds for hit testing. FHoverOver is the one selection shared by mouse, keys and accessibility.
 * Levels are linked by FParentPopup, one step up, and FParentMenu, the root, which OpenItemSubmenu
 * sets before it shows a submenu.
 */
#include "Vantrel.PopupMenu.h"

#include "Accessible.h"
#include "Exception.h"
#include "Bitmap.h"
#include "Form.h"
#include "Keys.h"
#include "PersistentStream.h"
#include "ScreenCapture.h"
#include "Vantrel.BlurMaterial.h"
#include "Vantrel.GDI.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QCursor>
#include <QImage>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TCanvas;
using Platform::TForm;
using Platform::TPropertyKind;
using Platform::TPropertyList;
using Platform::TTextFormats;

namespace {

// First width of a new window, in effect while DrawItems measures it. StartAnimation later applies
// the measured FNormalWidth.
constexpr int WindowWidth = 215;
// Floor for FNormalWidth: rows needing 100 pixels still give a menu of 215, rows needing 280 give
// 280.
constexpr int MinimumWidth = 215;
constexpr int Padding = 5;
constexpr int ItemHeight = 35;
constexpr int ItemIndent = 20;
// Room that a check or icon column takes in front of the text. The glyph or icon fills only
// CellWidth of it, which leaves 15 pixels free.
constexpr int ColumnWidth = 35;
constexpr int CellWidth = 20;
constexpr int EndGap = 20;
constexpr int HoverInset = 10;
constexpr int HoverCorner = 15;
constexpr int SeparatorAlpha = 100;
// The two tints swap roles with the theme: a press raises the tint from 20 to 40 in a light theme
// and lowers it from 40 to 20 in a dark one.
constexpr std::uint8_t HoverAlpha = 20;
constexpr std::uint8_t PressedHoverAlpha = 40;
// Corner sizes 0 to 28 are painted in KeyColor and size 29 carries the border, so the border runs
// just inside the cleared area.
constexpr int TransparentCorners = 29;
constexpr int SubmenuOverlap = 10;
/// The window's see-through colour: RGB(0x83, 0x00, 0xFF).
constexpr TColor KeyColor = 0xFF0083;
constexpr TColor DisabledColor = 0x808080;
// The three glyphs are private-use code points, which mean something only in the font that
// ThemeManager->IconFont() names. The drawing code switches to that font before it draws one.
constexpr char16_t CheckGlyph = 0xE73E;
constexpr char16_t RadioGlyph = 0xE915;
constexpr char16_t SubmenuGlyph = 0xE76C;
// A font size of 12 gives 10 for the shortcut text and, with ArrowScale, 11.2 rounded to 11 for
// the submenu arrow.
constexpr double ShortcutScale = 2.5 / 3;
constexpr double ArrowScale = 2.8 / 3;
constexpr int GrowSteps = 10;
constexpr std::uint32_t GrowDuration = 10;
// Width that the Square animation counts from; the rest is added in proportion to the height
// reached.
constexpr int SquareMinimumWidth = 50;
const QString WindowCaption = QStringLiteral("Popup Menu");
const QString ItemClass = QStringLiteral("FXPopupItem");

/// The popup's window: a plain borderless form whose arrow and Tab keys reach the menu instead of
/// moving the focus.
class TPopupWindow : public TForm {
public:
    using TForm::TForm;

    bool IsDialogKey(std::uint16_t, Platform::TShiftState) const override { return false; }
    QAccessibleInterface* CreateAccessible() override;
};

const Platform::TTextFormat CentredLine{TTextFormats::tfCenter, TTextFormats::tfVerticalCenter, TTextFormats::tfSingleLine};
const Platform::TTextFormat RightLine{TTextFormats::tfRight, TTextFormats::tfVerticalCenter, TTextFormats::tfSingleLine};

void DrawLine(TCanvas& Canvas, const TRect& Cell, const QString& Text, Platform::TTextFormat Format)
{
    TRect box = Cell;
    Canvas.TextRect(box, Text, Format);
}

// Rounds to the nearest whole size instead of cutting off; in the default rounding mode exact
// halves go to the even number.
int ScaledSize(int Size, double Scale)
{
    return static_cast<int>(std::nearbyint(Size * Scale));
}

// An item with a submenu does not count as checkable, even when Checked is set, so it gets no
// mark. A plain item that is merely Checked does count, without AutoCheck.
bool IsCheckable(const FXPopupItem& Item)
{
    return Item.GetMenuItemCount() == 0 && (Item.AutoCheck() || Item.Checked() || Item.RadioItem());
}

} // namespace

// ---- FXPopupItems

FXPopupItems::FXPopupItems(FXPopupContainer& AOwner) : FXPersistent(&AOwner), FContainer(AOwner) {}

// The valid range is 0 to Count() - 1, so an empty list rejects every index.
void FXPopupItems::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

FXPopupItem* FXPopupItems::Item(int Index) const
{
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

// Linear search for an exact, case-sensitive match. Among duplicate texts the first one wins, and
// no match gives -1.
int FXPopupItems::IndexOf(const QString& AText) const
{
    const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const FXPopupItem* item) { return item->Text() == AText; });
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

// Takes the item over: it leaves its former list and owner and goes to the end of this list.
// Adding an item that is already here moves it to the end. Null is ignored.
void FXPopupItems::Add(FXPopupItem* AItem)
{
    if (!AItem)
        return;
    // Walks from this container up through its owners. An item found on that path would become its
    // own descendant and turn the ownership tree into a loop.
    for (const TComponent* c = &FContainer; c; c = c->Owner())
        if (c == AItem)
            throw Platform::Exception(QStringLiteral("A popup item cannot hold itself"));
    // One list at a time: the old container would otherwise free an item it no longer owns.
    if (auto* previous = dynamic_cast<FXPopupContainer*>(AItem->Owner())) {
        auto& list = previous->Items().FItems;
        list.erase(std::remove(list.begin(), list.end(), AItem), list.end());
    }
    // An item made by AddNew already has this owner, so only its list entry is missing.
    if (AItem->Owner() != &FContainer) {
        if (AItem->Owner())
            AItem->Owner()->RemoveComponent(AItem);
        FContainer.InsertComponent(AItem);
    }
    FItems.push_back(AItem);
}

FXPopupItem* FXPopupItems::AddNew()
{
    auto* item = new FXPopupItem(&FContainer);
    Add(item);
    return item;
}

// Item() throws on a bad index before anything has changed. The entry is erased before the item is
// freed, so its destructor finds itself already gone from the list. With AndFree false only the
// entry goes, and the container is still the item's Owner.
void FXPopupItems::Delete(int Index, bool AndFree)
{
    FXPopupItem* item = Item(Index);
    FItems.erase(FItems.begin() + Index);
    if (AndFree)
        Platform::Free(item);
}

void FXPopupItems::Clear(bool AndFree)
{
    // Runs from back to front, so that a removal does not shift the indexes still to be visited.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i, AndFree);
}

// ---- FXPopupContainer

FXPopupContainer::FXPopupContainer(TComponent* AOwner)
    : TComponent(AOwner),
      FText(Name()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FItems(std::make_unique<FXPopupItems>(*this))
{
}

// The children are freed here, while FItems still exists, because each child's destructor casts
// its Owner to FXPopupContainer and edits that owner's list. The second half is that same step for
// this object, needed when it is freed directly and not through Delete.
FXPopupContainer::~FXPopupContainer()
{
    FItems->Clear(true);
    if (auto* owner = dynamic_cast<FXPopupContainer*>(Owner())) {
        auto& list = owner->FItems->FItems;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Checking a radio item clears its neighbours. During reading only the flag is stored, so loaded
// states stay as they were saved, whatever has been read before them.
void FXPopupContainer::SetChecked(bool Value)
{
    FChecked = Value;
    auto* owner = dynamic_cast<FXPopupContainer*>(Owner());
    if (!FRadioItem || !owner || ComponentState().Contains(Platform::TComponentStateFlag::csReading))
        return;
    const auto& list = owner->Items().List();
    const auto self = std::find(list.begin(), list.end(), this);
    if (self == list.end())
        return;
    // The group is the unbroken run of radio items around this one. With radio A, radio B, a plain
    // item and radio C, checking A clears B and leaves C alone. FChecked is written directly,
    // since SetChecked would start the same clearing again from the neighbour.
    for (auto it = self; it != list.begin() && (*std::prev(it))->RadioItem(); --it)
        (*std::prev(it))->FChecked = false;
    for (auto it = std::next(self); it != list.end() && (*it)->RadioItem(); ++it)
        (*it)->FChecked = false;
}

// No flag is kept here: true replaces the caption with the Separator text, and false leaves the
// text as it is.
void FXPopupContainer::SetIsSeparator(bool Value)
{
    if (Value)
        FText = Separator;
}

// QDataStream keeps its first error, so one status check after the whole tree has been written is
// enough. The byte order must match the one in LoadFromStream.
void FXPopupContainer::SaveToStream(QIODevice& AStream) const
{
    QDataStream stream(&AStream);
    stream.setByteOrder(QDataStream::LittleEndian);
    WriteTo(stream);
    if (stream.status() != QDataStream::Ok)
        throw Platform::Exception(QStringLiteral("Stream write error"));
}

void FXPopupContainer::LoadFromStream(QIODevice& AStream)
{
    QDataStream stream(&AStream);
    stream.setByteOrder(QDataStream::LittleEndian);
    ReadFrom(stream);
}

// The layout is signature, class name, published values, picture, bitmap, item count, then each
// item in this same layout. ReadFrom takes the parts in this order, so the two must change
// together.
void FXPopupContainer::WriteTo(QDataStream& Stream) const
{
    Platform::WriteStreamSignature(Stream);
    Platform::WriteString(Stream, ClassName());
    Platform::WritePublishedProperties(Stream, *this);
    // An icon's picture and bitmap are no published values: they travel as images.
    const Platform::TGraphic* picture = FImage->SelectPicture().Graphic();
    // Both images are written even when absent: a null image keeps the place, and ReadFrom then
    // leaves its target untouched.
    Stream << (picture ? picture->ToImage() : QImage()) << FImage->SelectBitmap().Image();
    Stream << static_cast<quint32>(FItems->Count());
    for (const FXPopupItem* item : FItems->List())
        item->WriteTo(Stream);
}

// Restores one level and calls itself for the items below. The class name in the stream must equal
// this object's own, or it throws. Items read are appended after those already held.
void FXPopupContainer::ReadFrom(QDataStream& Stream)
{
    Platform::ReadStreamSignature(Stream);
    const QString className = Platform::ReadString(Stream);
    if (className != ClassName())
        throw Platform::Exception(QStringLiteral("Cannot read a %1 into a %2").arg(className, ClassName()));
    const bool wasReading = ComponentState().Contains(Platform::TComponentStateFlag::csReading);
    SetComponentStateFlag(Platform::TComponentStateFlag::csReading, true);
    // Puts the former csReading value back on every way out, including an exception. While the
    // flag is set, SetChecked leaves the other radio items alone.
    struct TReadingEnd {
        FXPopupContainer& Container;
        bool Keep;
        ~TReadingEnd() { Container.SetComponentStateFlag(Platform::TComponentStateFlag::csReading, Keep); }
    } readingEnd{*this, wasReading};
    Platform::ReadPublishedProperties(Stream, *this);
    QImage picture, bitmap;
    Stream >> picture >> bitmap;
    Platform::CheckStream(Stream);
    if (!picture.isNull()) {
        Platform::TBitmap graphic;
        graphic.SetImage(picture);
        FImage->SelectPicture().SetGraphic(&graphic);
    }
    if (!bitmap.isNull())
        FImage->SelectBitmap().SetImage(bitmap);
    quint32 count = 0;
    Stream >> count;
    // Checked before the loop, so that a count left by a failed read does not drive it.
    Platform::CheckStream(Stream);
    // Whatever class the stream names, what it adds here is a popup item.
    for (quint32 i = 0; i < count; ++i)
        FItems->AddNew()->ReadFrom(Stream);
}

// ---- FXPopupComponent

FXPopupComponent::FXPopupComponent(TComponent* AOwner)
    : FXPopupContainer(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_shared<FXColorSet>())
{
    // An item created directly under a menu takes over its animation and custom colours at once.
    // Deeper items have another item as owner and get the animation from UpdateTheme when they
    // open.
    if (const auto* menu = dynamic_cast<const FXPopupMenu*>(AOwner)) {
        FAnimType = menu->FAnimType;
        FCustomColors->Assign(*menu->FCustomColors);
    }
}

FXPopupComponent::~FXPopupComponent()
{
    FAnim.reset();
    CloseMenu(true);
}

// A closed level may keep its window for the next ShowAt, so the existence of FForm alone does not
// mean open.
bool FXPopupComponent::IsOpen() const
{
    return FForm && FForm->Visible();
}

FXPopupComponent* FXPopupComponent::OpenSubmenu() const
{
    for (FXPopupItem* item : Items().List())
        if (item->IsOpen())
            return item;
    return nullptr;
}

// A finished FAnim stays allocated until the next StartAnimation or the release of the window, so
// the pointer alone does not tell.
bool FXPopupComponent::Animating() const
{
    return FAnim && !FAnim->Finished();
}

// Gives null for -1 and for an index past the end, so callers can pass FHoverOver as it is.
FXPopupItem* FXPopupComponent::ValidItem(int Index) const
{
    return ValidIndex(Index) ? Items().List()[static_cast<std::size_t>(Index)] : nullptr;
}

// Resolves colours from the top down. A level owned by another level takes over that owner's
// FDrawColors pointer, so both read one set; a level without such an owner fills the set itself.
// This is why children are updated last.
void FXPopupComponent::UpdateTheme(bool UpdateChildren)
{
    if (const auto* owner = dynamic_cast<const FXPopupComponent*>(Owner())) {
        FAnimType = owner->FAnimType;
        FDrawColors = owner->FDrawColors;
    } else if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
        if (FGlassBlur)
            FGlassBlur->SetCustomColors(*FCustomColors);
    } else {
        FDrawColors->SetBackGround(ThemeManager->SystemColor->BackGroundInterior());
        FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
        FDrawColors->SetAccent(ThemeManager->AccentColor());
    }
    if (FGlassBlur && !ComponentState().Contains(Platform::TComponentStateFlag::csReading))
        FGlassBlur->Redraw();
    // Items of a closed level are passed over here. OpenItemSubmenu updates an item just before it
    // opens.
    if (IsOpen() && UpdateChildren)
        for (FXPopupItem* item : Items().List())
            item->UpdateTheme(UpdateChildren);
}

// ---- windows

void FXPopupComponent::CloseMenu(bool FreeMem)
{
    if (FreeMem && FForm) {
        // The animation writes to the form through a reference, so it must end before the form is
        // freed. FGlassBlur is owned by the form and goes with it, so only the pointer is cleared.
        FAnim.reset();
        FGlassBlur = nullptr;
        // Freeing a window that has the focus deactivates it; this level no longer listens.
        FForm->OnDeactivate = nullptr;
        FForm->OnActivate = nullptr;
        Platform::Free(FForm);
    }
    if (IsOpen())
        FForm->Close();
}

// Closes this level and then the ones above it, up to the root. Levels below are left alone, which
// is why FormDeactivate starts from the deepest open one.
void FXPopupComponent::CloseWindowsBackwards()
{
    CloseMenu(false);
    if (FParentPopup)
        FParentPopup->CloseWindowsBackwards();
}

// Closes the deeper levels, and this one too when CloseSelf is true. The next level is found
// through the items' own windows, so the chain can still be followed after this window has closed.
void FXPopupComponent::CloseWindowsForward(bool CloseSelf)
{
    if (CloseSelf)
        CloseMenu(false);
    if (FXPopupComponent* open = OpenSubmenu())
        open->CloseWindowsForward(true);
}

// The drop point is stored first because FormShow reads it for the position and the animation's
// direction. The window is built once and reused. One that is already visible is placed and
// animated again by calling FormShow directly.
void FXPopupComponent::ShowAt(TPoint P)
{
    FDropPoint = P;
    if (!FForm)
        CreateWindow();
    if (FForm->Visible())
        FormShow();
    else
        FForm->Show();
}

// Builds the window and its drawing surface, then measures the items. Width and font must be set
// on the form before the closing DrawItems call, which reads them and fills FNormalWidth and
// FNormalHeight for the first showing.
void FXPopupComponent::CreateWindow()
{
    FForm = new TPopupWindow(this);
    FForm->SetPosition(Platform::TPosition::poDesigned);
    FForm->SetAlphaBlend(true);
    FForm->SetCaption(WindowCaption);
    FForm->SetBorderStyle(Platform::TFormBorderStyle::bsNone);
    FForm->SetTransparentColorValue(KeyColor);
    FForm->SetTransparentColor(true);
    FForm->SetFormStyle(Platform::TFormStyle::fsStayOnTop);
    FForm->SetAutoScroll(false);
    FForm->Font().SetName(ThemeManager->FormFont());
    FForm->Font().SetHeight(ThemeManager->FormFontHeight());
    FForm->SetWidth(WindowWidth);
    FForm->OnShow = [this](TComponent*) { FormShow(); };
    FForm->OnActivate = [this](TComponent*) { FormActivate(); };
    FForm->OnDeactivate = [this](TComponent*) { FormDeactivate(); };
    const auto keyDown = [this](TComponent*, std::uint16_t& Key, Platform::TShiftState) { FormKeyDown(Key); };
    FForm->OnKeyDown = keyDown;
    FNormalHeight = FNormalWidth = 0;

    // Submenus take flat mode and custom colours from the root; a level without FParentMenu serves
    // as its own root.
    const FXPopupComponent& root = FParentMenu ? *FParentMenu : *this;
    FGlassBlur = new FXBlurMaterial(FForm);
    FGlassBlur->SetParent(FForm);
    FGlassBlur->SetAlign(Platform::TAlign::alClient);
    FGlassBlur->SetVersion(root.FFlatMenu ? FXBlurVersion::None : FXBlurVersion::Screenshot);
    FGlassBlur->SetCustomColors(*root.FCustomColors);
    FGlassBlur->UpdateTheme(false);
    FGlassBlur->SetRefreshMode(FXGlassRefreshMode::Manual);
    // The surface keeps the arrow keys when it holds the focus after a click.
    FGlassBlur->SetFocusFlags({FXFocusFlag::CatchTab, FXFocusFlag::CatchLeft, FXFocusFlag::CatchUp,
                               FXFocusFlag::CatchRight, FXFocusFlag::CatchDown});
    FGlassBlur->OnKeyDown = keyDown;
    FGlassBlur->OnPaintBuffer = [this](TComponent*) {
        // Painting also refreshes the item bounds and the natural size, so a changed item list
        // shows up here as a different height. The queued call below is tied to the form's widget
        // and is dropped if that widget is destroyed first.
        const int height = DrawItems(FGlassBlur->Buffer());
        // Resizing the window inside its own painting would paint again at once: it waits for the
        // event loop, and for the opening animation to end.
        if (FForm->Height() != height && !Animating())
            QMetaObject::invokeMethod(FForm->Handle(), [this, height] { FForm->SetHeight(height); }, Qt::QueuedConnection);
    };
    FGlassBlur->OnMouseDown = [this](TComponent*, Platform::TMouseButton, Platform::TShiftState, int, int) { SurfaceMouseDown(); };
    FGlassBlur->OnMouseUp = [this](TComponent*, Platform::TMouseButton, Platform::TShiftState, int, int) { SurfaceMouseUp(); };
    FGlassBlur->OnMouseMove = [this](TComponent*, Platform::TShiftState, int X, int Y) { SurfaceMouseMove(X, Y); };
    FGlassBlur->OnMouseEnter = [this](TComponent*) { SurfaceMouseEnter(); };

    // The background is taken once per window; the natural size is known before the first showing.
    FGlassBlur->SyncroniseImage();
    // A throwaway bitmap stands in for the surface, because the size is needed before the first
    // paint.
    Platform::TBitmap measure;
    measure.SetSize(FForm->Width(), std::max(1, FForm->Height()));
    FForm->SetHeight(DrawItems(measure.Canvas()));
}

void FXPopupComponent::RequestRepaint()
{
    if (FGlassBlur)
        FGlassBlur->Redraw();
}

// With the desktop's right edge at 1920, a drop point at x 1800 and a width of 215, the menu would
// end at 2015, so left becomes 1800 - 215 = 1585. The final step keeps the top left corner on the
// desktop, even if a large menu then runs past the far edge.
TPoint FXPopupComponent::FitToDesktop(TPoint TopLeft) const
{
    const TRect desktop = Platform::ScreenArea(Platform::VirtualDesktopIndex);
    int left = TopLeft.x(), top = TopLeft.y();
    // A menu that would leave the desktop opens on the other side of its own drop point.
    if (left + FNormalWidth > desktop.Right)
        left = FDropPoint.x() - FNormalWidth;
    if (top + FNormalHeight > desktop.Bottom)
        top = FDropPoint.y() - FNormalHeight;
    return TPoint(std::max(left, desktop.Left), std::max(top, desktop.Top));
}

// The position is fitted by the natural size and not by the form's present one, which may still be
// that of an earlier animation step. StartAnimation brings the form to its final size.
void FXPopupComponent::FormShow()
{
    const TPoint at = FitToDesktop(FDropPoint);
    FForm->SetBounds(at.x(), at.y(), FForm->Width(), FForm->Height());
    StartAnimation();
}

// Ends a running animation, then brings the window to FNormalWidth by FNormalHeight. In the
// growing kinds a window placed above its drop point grows upwards with its bottom edge held
// there; otherwise its top stays put.
void FXPopupComponent::StartAnimation()
{
    FAnim.reset();
    TForm& form = *FForm;
    const int height = FNormalHeight, width = FNormalWidth;
    const TPoint drop = FDropPoint;
    const bool upwards = form.Top() < drop.y();
    switch (FAnimType) {
    case FXAnimateSelection::Instant:
        form.SetAlphaBlendValue(255);
        form.SetBounds(form.Left(), form.Top(), width, height);
        // Leaves the method here, because Instant creates no FAnim for the shared setup after the
        // switch.
        return;
    case FXAnimateSelection::Opacity:
        form.SetBounds(form.Left(), form.Top(), width, height);
        FAnim = std::make_unique<TIntAni>();
        FAnim->SetStartValue(0);
        FAnim->SetDeltaValue(255);
        FAnim->OnSync = [&form](int V) { form.SetAlphaBlendValue(static_cast<std::uint8_t>(V)); };
        form.SetAlphaBlendValue(0);
        break;
    case FXAnimateSelection::Linear:
    case FXAnimateSelection::Square: {
        form.SetAlphaBlendValue(255);
        const bool square = FAnimType == FXAnimateSelection::Square;
        if (!square)
            form.SetWidth(width);
        FAnim = std::make_unique<TIntAni>();
        FAnim->SetStep(GrowSteps);
        FAnim->SetDuration(GrowDuration);
        // For a height of 200 and a width of 215, growth starts at 200 / 8 = 25. Square then
        // begins with a width of 25 / 200 * 165, cut to 20, plus 50, which is 70, and reaches 215
        // at full height.
        FAnim->SetStartValue(height / 8);
        FAnim->SetEndValue(height);
        FAnim->OnSync = [&form, height, width, drop, upwards, square](int V) {
            const int newWidth = square ? static_cast<int>(static_cast<double>(V) / height * (width - SquareMinimumWidth)) + SquareMinimumWidth
                                        : form.Width();
            form.SetBounds(form.Left(), upwards ? drop.y() - V : form.Top(), newWidth, V);
        };
        break;
    }
    }
    FAnim->SetAniKind(TAniKind::akIn);
    FAnim->SetAniFunctionKind(TAniFunctionKind::afkQuadratic);
    FAnim->Start();
}

// ---- drawing

int FXPopupComponent::DrawItems(TCanvas& Canvas)
{
    // Lays out and paints in one pass from top to bottom and returns the height used. It also
    // writes the items' FBounds, FNormalWidth and FNormalHeight, so calling it has effects beyond
    // the canvas. Three rows and one separator give 5 + 3 * 35 + 1 + 5 = 116.
    const FXColorSet& colors = *FDrawColors;
    const TColor fore = colors.ForeGround();
    const int windowWidth = FForm->Width();
    Platform::TFont font;
    font.Assign(FForm->Font());
    font.SetColor(fore);
    Canvas.Pen().SetColor(fore);
    Canvas.Brush().SetColor(fore);
    Canvas.Font().Assign(font);
    std::uint8_t hoverAlpha = FItemPressed ? PressedHoverAlpha : HoverAlpha;
    if (ThemeManager->DarkTheme())
        hoverAlpha = FItemPressed ? HoverAlpha : PressedHoverAlpha;

    const auto& items = Items().List();
    // Both answers are needed before the first row is drawn, since one checkable item further down
    // shifts the text of the rows above it as well.
    const bool anyIcon = std::any_of(items.begin(), items.end(), [](const FXPopupItem* i) { return i->Image().Enabled(); });
    const bool anyCheck = std::any_of(items.begin(), items.end(), [](const FXPopupItem* i) { return IsCheckable(*i); });

    int y = Padding;
    int widest = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        FXPopupItem& item = *items[index];
        // Hidden items and separators keep this empty rectangle, so the mouse cannot hit them at a
        // position from an earlier pass.
        item.FBounds = TRect{};
        if (!item.Visible())
            continue;
        if (item.IsSeparator()) {
            FillRectAlpha(Canvas, Platform::Rect(HoverInset, y, windowWidth - HoverInset, y + 1), fore, SeparatorAlpha);
            y += 1;
            continue;
        }
        const TColor textColor = item.Enabled() ? fore : DisabledColor;
        const bool hasSubmenu = item.GetMenuItemCount() > 0;
        int x = ItemIndent;
        // Glyphs and text go on top of the hover box, so the brush must not fill the area behind
        // them.
        Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);

        // Drawn before the row's contents, which would otherwise be covered. In the first row y is
        // 5 and the box runs from 7 to 38.
        if (static_cast<int>(index) == FHoverOver)
            DrawRoundedRect(Canvas, TRoundedRect(Platform::Rect(HoverInset, y + 2, windowWidth - HoverInset, y + ItemHeight - 2), HoverCorner),
                            SolidBrush(ColorToArgb(fore, hoverAlpha)), std::nullopt);

        if (IsCheckable(item) && item.Checked()) {
            const QString glyph{QChar(item.RadioItem() ? RadioGlyph : CheckGlyph)};
            // Each part of a row starts again from the base font, because the part before it may
            // have changed the canvas font's name, size or style.
            Canvas.Font().Assign(font);
            Canvas.Font().SetName(ThemeManager->IconFont());
            Canvas.Font().SetColor(textColor);
            FitFontHeight(Canvas, glyph, CellWidth, ItemHeight);
            DrawLine(Canvas, Platform::Rect(x, y, x + CellWidth, y + ItemHeight), glyph, CentredLine);
        }
        if (anyCheck)
            x += ColumnWidth;

        const bool hasIcon = item.Image().Enabled();
        if (hasIcon) {
            Canvas.Font().Assign(font);
            Canvas.Font().SetColor(textColor);
            item.Image().DrawIcon(Canvas, Platform::Rect(x, y, x + CellWidth, y + ItemHeight));
        }
        // Without a check column, one icon in the menu makes every row leave icon room, so the
        // texts line up. With a check column, only rows that have an icon move further: their text
        // starts at 20 + 35 + 35 = 90.
        if (hasIcon || (anyIcon && !anyCheck))
            x += ColumnWidth;

        Canvas.Font().Assign(font);
        Canvas.Font().SetColor(textColor);
        if (item.IsDefault())
            Canvas.Font().SetStyle(Platform::TFontStyles{Platform::TFontStyle::fsBold});
        const int textWidth = Canvas.TextWidth(item.Text());
        DrawLine(Canvas, Platform::Rect(x, y, x + textWidth, y + ItemHeight), item.Text(), CentredLine);
        x += textWidth + EndGap;

        // The shortcut is left out for an item with a submenu, because the arrow takes the same
        // place at the right edge.
        if (!item.ShortCut().isEmpty() && !hasSubmenu) {
            Canvas.Font().Assign(font);
            Canvas.Font().SetColor(textColor);
            Canvas.Font().SetSize(ScaledSize(font.Size(), ShortcutScale));
            const int width = Canvas.TextWidth(item.ShortCut());
            DrawLine(Canvas, Platform::Rect(windowWidth - EndGap - width, y, windowWidth - EndGap, y + ItemHeight), item.ShortCut(), RightLine);
            // The shortcut is drawn from the right edge, yet its width is added to x so that the
            // menu becomes wide enough for both. A text of 180 and a shortcut of 40 need 20 + 180
            // + 20 + 40 + 20 = 280.
            x += width + EndGap;
        }
        if (hasSubmenu) {
            const QString glyph{QChar(SubmenuGlyph)};
            Canvas.Font().Assign(font);
            Canvas.Font().SetName(ThemeManager->IconFont());
            Canvas.Font().SetSize(ScaledSize(font.Size(), ArrowScale));
            const int width = Canvas.TextWidth(glyph);
            DrawLine(Canvas, Platform::Rect(windowWidth - EndGap - width, y, windowWidth - EndGap, y + ItemHeight), glyph, RightLine);
            x += width + EndGap;
        }
        widest = std::max(widest, x);
        // The bounds keep the hover inset, so the outer 10 pixels on the left and right belong to
        // no item.
        item.FBounds = Platform::Rect(HoverInset, y, windowWidth - HoverInset, y + ItemHeight);
        y += ItemHeight;
    }
    y += Padding;
    // This pass has drawn to the window's present width; the new natural width is applied by the
    // next StartAnimation.
    FNormalWidth = std::max(widest, MinimumWidth);
    FNormalHeight = y;
    DrawCorners(Canvas);
    return y;
}

// Clears the corners by drawing outlines, from square up to a corner size of 28, in the colour the
// window shows as transparent. It must follow the rows, and the accent border must follow the
// outlines, or it would be painted over. Without FEnableRadius no border is drawn either.
void FXPopupComponent::DrawCorners(TCanvas& Canvas)
{
    if (!FEnableRadius)
        return;
    const TRect whole = Canvas.ClipRect();
    Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(KeyColor);
    for (int corner = 0; corner < TransparentCorners; ++corner)
        Canvas.RoundRect(whole, corner, corner);
    if (FEnableBorder) {
        Canvas.Pen().SetColor(FDrawColors->Accent());
        Canvas.RoundRect(whole, TransparentCorners, TransparentCorners);
    }
}

// ---- mouse and keys

void FXPopupComponent::SurfaceMouseMove(int X, int Y)
{
    // Disabled items do not match, so moving onto one clears the hover. The index counts the full
    // item list, hidden items and separators included, as it does wherever FHoverOver is used.
    const auto& items = Items().List();
    const auto found = std::find_if(items.begin(), items.end(), [X, Y](const FXPopupItem* item) {
        return item->Enabled() && item->Bounds().Contains(TPoint(X, Y));
    });
    const int hover = found == items.end() ? -1 : static_cast<int>(found - items.begin());
    const bool changed = hover != FHoverOver;
    FHoverOver = hover;
    if (changed)
        NotifyHover();
    // Runs only when the pointer reaches another item, not on each move inside one. The order
    // matters: this level takes the focus, the old submenu chain closes, and only then may the new
    // item's submenu open, so two chains are not open side by side.
    if (changed && hover != -1) {
        FForm->Handle()->activateWindow();
        // Deeper levels go with the submenu they belong to.
        if (FXPopupComponent* open = OpenSubmenu())
            open->CloseWindowsForward(true);
        FXPopupItem* item = items[static_cast<std::size_t>(hover)];
        if (item->OnHover)
            item->OnHover(item);
        if (item->GetMenuItemCount() > 0 && !item->IsOpen())
            OpenItemSubmenu(hover);
    }
    RequestRepaint();
}

// Otherwise only a release on this surface clears FItemPressed, and a press that ended elsewhere
// would keep the pressed tint.
void FXPopupComponent::SurfaceMouseEnter()
{
    FItemPressed = false;
    RequestRepaint();
}

void FXPopupComponent::SurfaceMouseDown()
{
    FItemPressed = true;
    RequestRepaint();
}

// Acts on the item under the pointer at release, wherever the press began. An item with a submenu
// only opens it; the others are run.
void FXPopupComponent::SurfaceMouseUp()
{
    FItemPressed = false;
    RequestRepaint();
    FXPopupItem* item = ValidItem(FHoverOver);
    if (!item)
        return;
    if (item->GetMenuItemCount() > 0) {
        if (!item->IsOpen())
            OpenItemSubmenu(FHoverOver);
        return;
    }
    ExecuteItem(FHoverOver);
}

// Setting Key to 0 marks the key as used. Cases that return are finished, while Escape and Left
// break out to the hand-over at the end, because they may have closed this level.
void FXPopupComponent::FormKeyDown(std::uint16_t& Key)
{
    switch (Key) {
    case Platform::VK_RETURN:
    case Platform::VK_SPACE:
        Key = 0;
        if (ValidIndex(FHoverOver))
            ExecuteItem(FHoverOver);
        return;
    case Platform::VK_ESCAPE:
        Key = 0;
        CloseMenu(false);
        break;
    case Platform::VK_LEFT:
        Key = 0;
        // The root has no FParentPopup, so Left leaves it open.
        if (FParentPopup)
            CloseMenu(false);
        break;
    case Platform::VK_RIGHT:
        Key = 0;
        if (ValidIndex(FHoverOver))
            OpenItemSubmenu(FHoverOver);
        return;
    case Platform::VK_UP:
    case Platform::VK_DOWN:
        // Key still has to hold its value here, as it picks the direction; it is cleared only
        // afterwards.
        StepHover(Key == Platform::VK_UP ? -1 : 1);
        Key = 0;
        return;
    default:
        return;
    }
    // A closed submenu hands the keys back to the level that opened it.
    if (FParentPopup && FParentPopup->IsOpen() && !IsOpen())
        FParentPopup->FForm->Handle()->activateWindow();
}

// Moves the selection past separators and stops at the ends without wrapping. With an item, a
// separator and an item, Down from 0 tries 1, skips it and lands on 2. With nothing selected, Down
// goes from -1 to 0, while Up gives -2 and changes nothing.
void FXPopupComponent::StepHover(int Delta)
{
    int index = FHoverOver + Delta;
    while (ValidItem(index) && ValidItem(index)->IsSeparator())
        index += Delta;
    if (ValidIndex(index) && index != FHoverOver) {
        FHoverOver = index;
        NotifyHover();
    }
    RequestRepaint();
}

// The part number sent is the item index, the same number FXPopupAccessible answers for. Nothing
// is sent when the hover was cleared or when accessibility is not active, so no accessible object
// is asked for in vain.
void FXPopupComponent::NotifyHover() const
{
    if (!FForm || FHoverOver < 0 || !QAccessible::isActive())
        return;
    if (auto* menu = dynamic_cast<Platform::TAccessibleControl*>(Platform::AccessibleOf(*FForm)))
        menu->NotifyPart(FHoverOver, QAccessible::Focus);
}

// When the focus comes back to a level with an open submenu, the levels below close and this one
// stays.
void FXPopupComponent::FormActivate()
{
    if (OpenSubmenu())
        CloseWindowsForward(false);
}

// A level with an open submenu returns early, since opening the submenu is what took its focus.
// Otherwise the levels from the root down are asked for the focus, and if none has it the whole
// chain closes, deepest level first.
void FXPopupComponent::FormDeactivate()
{
    if (OpenSubmenu() || !FParentMenu)
        return;
    FXPopupComponent* deepest = FParentMenu;
    bool focused = false;
    for (FXPopupComponent* level = FParentMenu; level; level = level->OpenSubmenu()) {
        deepest = level;
        focused = focused || (level->FForm && level->FForm->Active());
    }
    if (!focused)
        deepest->CloseWindowsBackwards();
}

// ---- submenus and running items

void FXPopupComponent::OpenItemSubmenu(int Index)
{
    // Look settings, colours and both parent links are set before ShowAt, because the first ShowAt
    // builds and measures the window from them. An item without items of its own gets the look
    // settings only.
    FXPopupItem* item = ValidItem(Index);
    if (!item)
        return;
    item->FEnableRadius = FEnableRadius;
    item->FEnableBorder = FEnableBorder;
    if (item->GetMenuItemCount() == 0)
        return;
    item->UpdateTheme(false);
    item->FParentPopup = this;
    item->FParentMenu = FParentMenu;
    const int top = FGlassBlur->ClientToScreen(TPoint(0, item->Bounds().Top)).y();
    // With the parent window at 100 and 215 wide, the submenu's drop point is at 100 + 215 - 10 =
    // 305, level with the top of the item's row.
    item->ShowAt(TPoint(FForm->Left() + FForm->Width() - SubmenuOverlap, top));
}

// Runs an item that has no submenu: first the check state and OnCheck, then the closing, then the
// click handlers. The click handlers thus see the new check state and a menu that is already
// closed, where its options ask for that.
void FXPopupComponent::ExecuteItem(int Index)
{
    FXPopupItem* item = ValidItem(Index);
    // Disabled items do nothing, whether reached by the mouse or the keys.
    if (!item || item->GetMenuItemCount() > 0 || !item->Enabled())
        return;
    // A radio item that is already checked is not toggled, so clicking it cannot leave its group
    // without a choice; OnCheck does not fire then.
    if (item->AutoCheck() && !(item->RadioItem() && item->Checked())) {
        item->SetChecked(!item->Checked());
        if (item->OnCheck)
            item->OnCheck(item);
    }
    FXPopupMenu* root = FParentMenu;
    if (!root)
        return;
    // One of three root options decides. An item with OnClick goes by CloseOnExecute even if it
    // also has AutoCheck, an item with AutoCheck alone by CloseOnCheck, and the rest by
    // CloseOnNoExecuteClick.
    const bool close = item->OnClick ? root->CloseOnExecute()
                       : item->AutoCheck() ? root->CloseOnCheck()
                                           : root->CloseOnNoExecuteClick();
    if (close)
        CloseWindowsBackwards();
    // Either handler may free the menu: both run from copies.
    const TOnItemClick onItemClick = root->OnItemClick;
    const Platform::TNotifyEvent onClick = item->OnClick;
    if (onItemClick)
        onItemClick(root, item, Index);
    if (onClick)
        onClick(item);
}

// ---- FXPopupItem

FXPopupItem::FXPopupItem(TComponent* AOwner) : FXPopupComponent(AOwner) {}

// Searched on each call, because Add and Delete shift positions. Gives -1 without a container as
// owner, or when the item has been taken off the list but not freed.
int FXPopupItem::MenuIndex() const
{
    const auto* owner = dynamic_cast<const FXPopupContainer*>(Owner());
    if (!owner)
        return -1;
    const auto& list = owner->Items().List();
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

const TPropertyList& FXPopupItem::PublishedProperties() const
{
    // Built on the first call and shared by all items. WriteTo and ReadFrom store what is
    // published here, so a change to this list changes what a saved menu holds.
    static const TPropertyList list(TComponent::PublishedProperties(), {
        PublishProperty<FXPopupContainer, QString>(QStringLiteral("Text"), TPropertyKind::String, &FXPopupContainer::Text, &FXPopupContainer::SetText),
        PublishProperty<FXPopupContainer, QString>(QStringLiteral("Hint"), TPropertyKind::String, &FXPopupContainer::Hint, &FXPopupContainer::SetHint),
        {QStringLiteral("Image"), TPropertyKind::Object,
         [](const Platform::TPersistent& o) {
             // Hands out the item's own image object; the variant carries a non-const pointer,
             // hence the cast.
             return QVariant::fromValue(static_cast<Platform::TPersistent*>(&const_cast<FXPopupItem&>(static_cast<const FXPopupItem&>(o)).Image()));
         },
         [](Platform::TPersistent& o, const QVariant& v) {
             // Copies the contents into the item's own image and does not keep the source. A value
             // that holds no such object gives null and is ignored.
             if (auto* source = v.value<Platform::TPersistent*>())
                 static_cast<FXPopupItem&>(o).Image().Assign(*source);
         }},
        PublishProperty<FXPopupContainer, QString>(QStringLiteral("Shortcut"), TPropertyKind::String, &FXPopupContainer::ShortCut, &FXPopupContainer::SetShortCut),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean, &FXPopupContainer::Enabled, &FXPopupContainer::SetEnabled),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("Checked"), TPropertyKind::Boolean, &FXPopupContainer::Checked, &FXPopupContainer::SetChecked),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("AutoCheck"), TPropertyKind::Boolean, &FXPopupContainer::AutoCheck, &FXPopupContainer::SetAutoCheck),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("RadioItem"), TPropertyKind::Boolean, &FXPopupContainer::RadioItem, &FXPopupContainer::SetRadioItem),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("IsDefault"), TPropertyKind::Boolean, &FXPopupContainer::IsDefault, &FXPopupContainer::SetIsDefault),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("Visible"), TPropertyKind::Boolean, &FXPopupContainer::Visible, &FXPopupContainer::SetVisible),
        PublishProperty<FXPopupContainer, bool>(QStringLiteral("IsSeparator"), TPropertyKind::Boolean, &FXPopupContainer::IsSeparator, &FXPopupContainer::SetIsSeparator),
        {QStringLiteral("MenuIndex"), TPropertyKind::Integer,
         [](const Platform::TPersistent& o) { return QVariant(static_cast<const FXPopupItem&>(o).MenuIndex()); }, {}},
    });
    return list;
}

// ---- FXPopupMenu

FXPopupMenu::FXPopupMenu(TComponent* AOwner) : FXPopupComponent(AOwner)
{
    SetAnimationType(FXAnimateSelection::Linear);
    // The menu is its own root, so code that asks for FParentMenu works on the first level as on a
    // submenu. FParentPopup, empty at the root, is what tells them apart.
    FParentMenu = this;
    UpdateTheme(false);
    // The hook is shared by all menus: it is installed only while empty, and later menus leave it
    // as they find it. The cast makes it ignore components that are not menus of this kind.
    if (!OpenPopupMenuHook)
        OpenPopupMenuHook = [](TComponent& Menu, TPoint ScreenPoint) {
            if (auto* menu = dynamic_cast<FXPopupMenu*>(&Menu))
                menu->PopupAtPoint(ScreenPoint);
        };
}

const TPropertyList& FXPopupMenu::PublishedProperties() const
{
    // Colours, animation, flat mode and border options are published here and not on the items,
    // because a submenu takes them over from the root or from the level that opens it.
    static const TPropertyList list(TComponent::PublishedProperties(), {
        PublishProperty<FXPopupMenu, bool>(QStringLiteral("CloseOnCheck"), TPropertyKind::Boolean, &FXPopupMenu::CloseOnCheck, &FXPopupMenu::SetCloseOnCheck),
        PublishProperty<FXPopupMenu, bool>(QStringLiteral("CloseOnExecute"), TPropertyKind::Boolean, &FXPopupMenu::CloseOnExecute, &FXPopupMenu::SetCloseOnExecute),
        PublishProperty<FXPopupMenu, bool>(QStringLiteral("CloseOnNoExecuteClick"), TPropertyKind::Boolean, &FXPopupMenu::CloseOnNoExecuteClick, &FXPopupMenu::SetCloseOnNoExecuteClick),
        PublishObjectProperty<FXPopupComponent, FXColorSets>(QStringLiteral("CustomColors"), &FXPopupComponent::CustomColors),
        PublishProperty<FXPopupComponent, bool>(QStringLiteral("FlatMenu"), TPropertyKind::Boolean, &FXPopupComponent::FlatMenu, &FXPopupComponent::SetFlatMenu),
        PublishEnumProperty<FXPopupComponent, FXAnimateSelection>(QStringLiteral("AnimationType"), &FXPopupComponent::AnimationType, &FXPopupComponent::SetAnimationType),
        PublishProperty<FXPopupComponent, bool>(QStringLiteral("EnableBorder"), TPropertyKind::Boolean, &FXPopupComponent::EnableBorder, &FXPopupComponent::SetEnableBorder),
        PublishProperty<FXPopupComponent, bool>(QStringLiteral("EnableRadius"), TPropertyKind::Boolean, &FXPopupComponent::EnableRadius, &FXPopupComponent::SetEnableRadius),
    });
    return list;
}

// OnBeforePopup can refuse the popup through canPopup, and then nothing is shown and OnPopup does
// not fire. OnPopup comes after ShowAt, when the opening animation may still be running.
void FXPopupMenu::PopupAtPoint(TPoint Point)
{
    bool canPopup = true;
    if (OnBeforePopup)
        OnBeforePopup(this, canPopup, Point);
    if (!canPopup)
        return;
    ShowAt(Point);
    if (OnPopup)
        OnPopup(this);
}

void FXPopupMenu::PopupAtCursor()
{
    PopupAtPoint(QCursor::pos());
}

/// A menu level's window: a popup menu whose items are its parts, pressed as a click runs them.
class FXPopupAccessible : public Platform::TAccessibleControl {
public:
    FXPopupAccessible(TForm& Window, FXPopupComponent& Level)
        : TAccessibleControl(Window, QAccessible::PopupMenu), FLevel(Level)
    {
    }

protected:
    QString ShownText() const override { return FLevel.Text(); }
    // Hidden items and separators are counted too, which keeps part numbers equal to item indexes
    // and FHoverOver. PartState marks the hidden ones invisible.
    int PartCount() const override { return FLevel.GetMenuItemCount(); }
    QAccessible::Role PartRole(int Index) const override
    {
        return FLevel.GetMenuItem(Index)->IsSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QString PartName(int Index) const override
    {
        const FXPopupItem& item = *FLevel.GetMenuItem(Index);
        return item.IsSeparator() ? QString() : item.Text();
    }
    QRect PartRect(int Index) const override { return FLevel.GetMenuItem(Index)->Bounds().ToQRect(); }
    QAccessible::State PartState(int Index) const override
    {
        QAccessible::State state = TAccessibleControl::PartState(Index);
        const FXPopupItem& item = *FLevel.GetMenuItem(Index);
        state.invisible = state.invisible || !item.Visible();
        state.disabled = state.disabled || !item.Enabled();
        state.checkable = item.AutoCheck() || item.RadioItem();
        state.checked = item.Checked();
        state.hasPopup = item.GetMenuItemCount() > 0;
        state.focusable = !item.IsSeparator();
        // The hovered item is reported as focused, because the arrow keys move FHoverOver while
        // the keyboard focus stays with the window.
        state.focused = FLevel.HoverOver() == Index;
        return state;
    }
    QStringList PartActions(int Index) const override
    {
        return FLevel.GetMenuItem(Index)->IsSeparator() ? QStringList() : QStringList{QAccessibleActionInterface::pressAction()};
    }
    // The action name is not looked at, since press is the only action PartActions offers. The
    // split is that of a mouse release: open the submenu or run the item.
    void PerformPart(int Index, const QString&) override
    {
        if (FLevel.GetMenuItem(Index)->GetMenuItemCount() > 0)
            FLevel.OpenItemSubmenu(Index);
        else
            FLevel.ExecuteItem(Index);
    }

private:
    FXPopupComponent& FLevel;
};

namespace {

// Stands after FXPopupAccessible because it needs the complete class. CreateWindow makes the level
// the window's owner, which is how the level is found again here.
QAccessibleInterface* TPopupWindow::CreateAccessible()
{
    if (auto* level = dynamic_cast<FXPopupComponent*>(Owner()))
        return new FXPopupAccessible(*this, *level);
    return TForm::CreateAccessible();
}

} // namespace

} // namespace Vantrel
