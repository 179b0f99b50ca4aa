#pragma once

#include "Component.h"
#include "Control.h"
#include "Vantrel.Animations.h"
#include "Vantrel.Classes.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"
#include "Vantrel.Types.h"

#include <QIODevice>

#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class TForm;
}

/// Popup menus: items with check and radio marks, icons, shortcut texts and submenus, each level
/// shown in a borderless stay-on-top window that opens with an animation and fits on the desktop.
namespace Vantrel {

class FXBlurMaterial;
class FXPopupComponent;
class FXPopupContainer;
class FXPopupItem;
class FXPopupMenu;

using TOnItemClick = std::function<void(TComponent* Sender, FXPopupComponent* Item, int Index)>;
using TOnBeforePopup = std::function<void(TComponent* Sender, bool& CanPopup, TPoint Point)>;

/// The sub-items of a container, in display order. Index arguments are checked: an index outside
/// 0 .. Count - 1 raises "List index out of bounds (N)".
class FXPopupItems : public FXPersistent {
public:
    explicit FXPopupItems(FXPopupContainer& AOwner);

    QString ClassName() const override { return QStringLiteral("FXPopupItems"); }

    int Count() const { return static_cast<int>(FItems.size()); }
    FXPopupItem* Item(int Index) const;
    const std::vector<FXPopupItem*>& List() const { return FItems; }
    /// The first item whose text is exactly AText; -1 when none is.
    int IndexOf(const QString& AText) const;
    /// Appends AItem; the container becomes its owner.
    void Add(FXPopupItem* AItem);
    /// A new item owned by the container, appended.
    FXPopupItem* AddNew();
    /// Removes the entry; AndFree also frees the item, otherwise it stays with its owner.
    void Delete(int Index, bool AndFree);
    /// Empties the list, last entry first; AndFree also frees the items.
    void Clear(bool AndFree);

private:
    friend class FXPopupContainer;
    void CheckIndex(int Index) const;

    FXPopupContainer& FContainer;
    std::vector<FXPopupItem*> FItems;
};

/// What every menu level and item has: the texts, the check, radio and enabled states, the icon
/// and the sub-items. A text of "-" makes a separator.
class FXPopupContainer : public TComponent {
public:
    explicit FXPopupContainer(TComponent* AOwner);
    ~FXPopupContainer() override;

    QString ClassName() const override { return QStringLiteral("FXPopupContainer"); }

    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    /// Display only: the menu binds no key to it.
    const QString& ShortCut() const { return FShortCut; }
    void SetShortCut(const QString& Value) { FShortCut = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    bool Checked() const { return FChecked; }
    /// For a radio item, either value also unchecks the radio items adjacent to it in its owner's
    /// list (up to the first item on each side that is no radio item).
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool IsDefault() const { return FDefault; }
    void SetIsDefault(bool Value) { FDefault = Value; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool IsSeparator() const { return FText == Separator; }
    /// True makes the item a separator; False leaves it as it is.
    void SetIsSeparator(bool Value);
    FXIconSelect& Image() { return *FImage; }
    const FXIconSelect& Image() const { return *FImage; }
    FXPopupItems& Items() { return *FItems; }
    const FXPopupItems& Items() const { return *FItems; }
    /// Where the item was last drawn in its level's window; empty for separators and hidden items.
    TRect Bounds() const { return FBounds; }

    int GetMenuItemCount() const { return FItems->Count(); }
    /// Raises for an index outside the sub-items.
    FXPopupItem* GetMenuItem(int Index) const { return FItems->Item(Index); }

    /// Writes the stream signature, then this component: its published properties, its icon's
    /// picture and bitmap, and its sub-items, each as its own SaveToStream output.
    void SaveToStream(QIODevice& AStream) const;
    /// Reads what SaveToStream wrote into this component; the sub-items read are appended as new
    /// popup items. Raises on anything else, with the items read so far kept.
    void LoadFromStream(QIODevice& AStream);

    Platform::TNotifyEvent OnClick;
    Platform::TNotifyEvent OnHover;
    Platform::TNotifyEvent OnCheck;

    static inline const QString Separator = QStringLiteral("-");

protected:
    TRect FBounds;

private:
    void WriteTo(QDataStream& Stream) const;
    void ReadFrom(QDataStream& Stream);

    QString FText;
    QString FHint;
    QString FShortCut;
    bool FAutoCheck = false;
    bool FChecked = false;
    bool FEnabled = true;
    bool FDefault = false;
    bool FRadioItem = false;
    bool FVisible = true;
    std::unique_ptr<FXIconSelect> FImage;
    std::unique_ptr<FXPopupItems> FItems;
};

/// A menu level: the root menu or an item with sub-items. Each level owns one window, made at its
/// first showing and afterwards only hidden and shown; the items are drawn in it, the mouse and
/// the keys choose and run them, and submenus open beside it.
class FXPopupComponent : public FXPopupContainer, public IFXComponent {
public:
    explicit FXPopupComponent(TComponent* AOwner);
    ~FXPopupComponent() override;

    QString ClassName() const override { return QStringLiteral("FXPopupComponent"); }

    bool IsContainer() const { return true; }
    /// The background the items are drawn for.
    TColor Background() const { return FDrawColors->BackGround(); }
    void UpdateTheme(bool UpdateChildren) override;

    /// FreeMem frees the window; otherwise an open window is hidden, kept for the next showing.
    void CloseMenu(bool FreeMem);
    /// Closes this level and every level that opened it.
    void CloseWindowsBackwards();
    /// Closes the open levels below this one, and this one too with CloseSelf.
    void CloseWindowsForward(bool CloseSelf);

    FXAnimateSelection AnimationType() const { return FAnimType; }
    void SetAnimationType(FXAnimateSelection Value) { FAnimType = Value; }
    FXColorSets& CustomColors() { return *FCustomColors; }
    void SetCustomColors(const FXColorSets& Value) { FCustomColors->Assign(Value); }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    bool FlatMenu() const { return FFlatMenu; }
    void SetFlatMenu(bool Value) { FFlatMenu = Value; }
    bool EnableRadius() const { return FEnableRadius; }
    void SetEnableRadius(bool Value) { FEnableRadius = Value; }
    bool EnableBorder() const { return FEnableBorder; }
    void SetEnableBorder(bool Value) { FEnableBorder = Value; }

    /// The highlighted item's index, -1 for none; kept between showings.
    int HoverOver() const { return FHoverOver; }
    FXPopupComponent* ParentPopup() const { return FParentPopup; }
    FXPopupMenu* ParentMenu() const { return FParentMenu; }
    /// The level's window; none before the first showing.
    Platform::TForm* Form() const { return FForm; }
    /// The blurred background the items are drawn on; none before the first showing.
    FXBlurMaterial* Surface() const { return FGlassBlur; }
    /// The window exists and shows.
    bool IsOpen() const;
    /// The open window of one of the sub-items, if any.
    FXPopupComponent* OpenSubmenu() const;
    int NormalWidth() const { return FNormalWidth; }
    int NormalHeight() const { return FNormalHeight; }
    TPoint DropPoint() const { return FDropPoint; }
    /// The opening animation is running.
    bool Animating() const;

protected:
    /// Shows the level's window at P (screen coordinates), making it on first use.
    void ShowAt(TPoint P);

private:
    friend class FXPopupMenu;
    friend class FXPopupAccessible;

    void CreateWindow();
    /// The item at index when it is one of this level's items, else none.
    FXPopupItem* ValidItem(int Index) const;
    bool ValidIndex(int Index) const { return Index >= 0 && Index < GetMenuItemCount(); }
    void RequestRepaint();
    void StartAnimation();
    TPoint FitToDesktop(TPoint TopLeft) const;
    /// Draws the items and answers the height they need; sets the natural size and the bounds.
    int DrawItems(Platform::TCanvas& Canvas);
    void DrawCorners(Platform::TCanvas& Canvas);
    void OpenItemSubmenu(int Index);
    void ExecuteItem(int Index);
    void StepHover(int Delta);
    /// Tells assistive technology which item is highlighted now.
    void NotifyHover() const;

    // Window and surface events
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormKeyDown(std::uint16_t& Key);
    void SurfaceMouseMove(int X, int Y);
    void SurfaceMouseDown();
    void SurfaceMouseUp();
    void SurfaceMouseEnter();

    std::unique_ptr<TIntAni> FAnim;
    FXAnimateSelection FAnimType = FXAnimateSelection::Instant;
    FXPopupComponent* FParentPopup = nullptr;
    FXPopupMenu* FParentMenu = nullptr;
    int FNormalHeight = 0;
    int FNormalWidth = 0;
    TPoint FDropPoint;
    Platform::TForm* FForm = nullptr;
    FXBlurMaterial* FGlassBlur = nullptr;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::shared_ptr<FXColorSet> FDrawColors;
    int FHoverOver = 0;
    bool FItemPressed = false;
    bool FFlatMenu = false;
    bool FEnableRadius = true;
    bool FEnableBorder = true;
};

/// One entry of a menu; with sub-items it opens a submenu of its own.
class FXPopupItem : public FXPopupComponent {
public:
    explicit FXPopupItem(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXPopupItem"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    /// The item's position among its owner's items; -1 when the owner is no menu container or does
    /// not list it.
    int MenuIndex() const;
};

/// A popup menu. A control's right click opens the menu set as its popup menu; PopupAtPoint and its
/// variants open it anywhere. OnItemClick hears of every executed item at any level, before the
/// item's own OnClick. The Close settings decide whether running an item closes the menu.
class FXPopupMenu : public FXPopupComponent {
public:
    explicit FXPopupMenu(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXPopupMenu"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    /// OnBeforePopup may refuse; otherwise the menu shows at Point (screen coordinates) and OnPopup fires.
    void PopupAtPoint(TPoint Point);
    void Popup(int X, int Y) { PopupAtPoint(TPoint(X, Y)); }
    void PopupAtCursor();

    bool CloseOnCheck() const { return FCloseOnCheck; }
    void SetCloseOnCheck(bool Value) { FCloseOnCheck = Value; }
    bool CloseOnExecute() const { return FCloseOnExecute; }
    void SetCloseOnExecute(bool Value) { FCloseOnExecute = Value; }
    bool CloseOnNoExecuteClick() const { return FCloseOnNoExecuteClick; }
    void SetCloseOnNoExecuteClick(bool Value) { FCloseOnNoExecuteClick = Value; }

    Platform::TNotifyEvent OnPopup;
    TOnBeforePopup OnBeforePopup;
    TOnItemClick OnItemClick;

private:
    bool FCloseOnCheck = false;
    bool FCloseOnExecute = true;
    bool FCloseOnNoExecuteClick = true;
};

} // namespace Vantrel
