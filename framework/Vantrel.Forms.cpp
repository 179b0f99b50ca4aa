/*
 * Gives windows a themed look and keeps it in step with the desktop. Colours are resolved from the
 * custom set or the theme manager, put on the window and its title bar, then passed on to owned
 * components; UpdateTheme is the centre of that path. The title bar is prepared on construction
 * and settled at the first showing, because panels may be added in between. A form owns its smoke
 * overlay, and the fade works on that overlay through a plain pointer, so the fade must end first.
 * The dialog ties its position and the smoke to a parent form, which it watches through free
 * notifications.
 */
#include "Vantrel.Forms.h"

#include "Vantrel.Animation.Main.h"
#include "Vantrel.Animations.h"
#include "Vantrel.Controls.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.TitlebarPanel.h"
#include "Vantrel.ToolTip.h"
#include "Vantrel.Utilities.h"

#include "ExceptionHandling.h"
#include "HintWindow.h"

#include <QEvent>

namespace Vantrel {

using Platform::TComponent;
using Platform::TControl;
using Platform::TForm;
using Platform::TFormBorderStyle;
using Platform::TPropertyKind;
using Platform::TPropertyList;
using Platform::TRect;

namespace {

/// Colour kinds of GetColorByKind.
constexpr int ForegroundKind = 1;
constexpr int BackgroundKind = 2;
constexpr int InteriorKind = 3;

/// The animated recolouring: a short exponential fade in few steps.
constexpr float ThemeFadeDuration = 0.2f;
constexpr int ThemeFadeSteps = 8;
constexpr int ThemeFadeEnd = 255;

/// Runs the inner work with the window's drawing held back, so that it shows at once.
template <class F>
void WithDrawingLocked(Platform::TWinControl& control, F work)
{
    control.LockDrawing();
    // The unlock sits in a destructor, so drawing resumes even when the work throws; otherwise the
    // window would stay locked.
    struct TUnlock {
        Platform::TWinControl& Control;
        ~TUnlock() { Control.UnlockDrawing(); }
    } unlock{control};
    work();
}

} // namespace

// Registers a factory rather than a window, so the choice applies to hint windows created
// afterwards. UpdateTheme calls it on every run to keep hints in the form's theme.
void InstallHintWindowClass(bool DarkTheme)
{
    if (DarkTheme)
        Platform::SetHintWindowClass([] { return std::make_unique<FXDarkTooltip>(nullptr); });
    else
        Platform::SetHintWindowClass([] { return std::make_unique<FXLightTooltip>(nullptr); });
}

// ---- FXForm

FXForm::FXForm(TComponent* AOwner)
    : TForm(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXColorSet>(*ThemeManager->SystemColorSet, ThemeManager->DarkTheme()))
{
    InitializeForm();
}

FXForm::~FXForm()
{
    // The fade must not reach the overlay once it is gone: stop it first, then free the overlay.
    SmokeAnimation.reset();
    Smoke.reset();
}

const TPropertyList& FXForm::PublishedProperties() const
{
    // Built once, on the first call, and shared by all forms; it extends the list inherited from
    // TForm.
    static const TPropertyList list(TForm::PublishedProperties(), {
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("MicaEffect"), TPropertyKind::Boolean, &FXForm::MicaEffect, &FXForm::SetMicaEffect),
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("SmokeEffect"), TPropertyKind::Boolean, &FXForm::SmokeEffect, &FXForm::SetSmokeEffect),
        Platform::PublishObjectProperty<FXForm, FXColorSets>(QStringLiteral("CustomColors"), &FXForm::CustomColors),
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("AllowThemeChangeAnimation"), TPropertyKind::Boolean, &FXForm::AllowThemeChangeAnimation, &FXForm::SetAllowThemeChangeAnimation),
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("FullScreen"), TPropertyKind::Boolean, &FXForm::FullScreen, &FXForm::SetFullScreen),
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("WindowUpdateLocked"), TPropertyKind::Boolean, &FXForm::WindowUpdateLocked, &FXForm::SetWindowUpdateLocked),
        Platform::PublishProperty<FXForm, bool>(QStringLiteral("DisableTitlebarAlign"), TPropertyKind::Boolean, &FXForm::DisableTitlebarAlign, &FXForm::SetDisableTitlebarAlign),
        Platform::PublishEnumProperty<FXForm, FXBackgroundColor>(QStringLiteral("BackgroundColor"), &FXForm::BackgroundColor, &FXForm::SetBackgroundColor),
    });
    return list;
}

// Builds the form's parts in the order they depend on each other: the title bar panel must exist
// before the closing UpdateTheme, which colours the bar along with the form.
void FXForm::InitializeForm()
{
    FDisableTitlebarAlign = false;
    Font().SetName(ThemeManager->FormFont());
    Font().SetHeight(ThemeManager->FormFontHeight());
    SetMicaEffect(true);
    CreateSmokeOverlay();
    FAllowThemeChangeAnim = false;
    // Left false so that SetUpTitleBar makes the final choice of panel at the first showing.
    FTitlebarInitialized = false;
    if (FEnableTitlebar) {
        // A failed cast writes null into TTlCtrl, so after the loop it is null exactly when no
        // child is a title bar panel.
        for (TControl* child : ControlList())
            if ((TTlCtrl = dynamic_cast<Platform::TCustomTitleBarPanel*>(child)))
                break;
        if (!TTlCtrl) {
            auto* panel = new FXTitleBarPanel(this);
            panel->SetParent(this);
            TTlCtrl = panel;
        }
        if (!CustomTitleBar().Control())
            CustomTitleBar().SetControl(TTlCtrl);
        // The bar wears the form's colours from the start, also when drawn before the first showing.
        CustomTitleBar().SetSystemColors(false);
        CustomTitleBar().SetSystemButtons(false);
    } else {
        FTitlebarInitialized = true;
    }
    CustomTitleBar().SetEnabled(FEnableTitlebar);
    UpdateTheme(true);
}

void FXForm::CreateSmokeOverlay()
{
    // A child window over the whole form, itself included its title bar; it stays hidden until needed.
    Smoke = std::make_unique<TForm>(nullptr);
    Smoke->SetParent(this);
    Smoke->SetBorderStyle(TFormBorderStyle::bsNone);
    Smoke->SetBorderIcons({});
    Smoke->SetCaption(QString());
    Smoke->SetBounds(0, 0, Width(), Height());
    Smoke->SetAnchors({Platform::TAnchorKind::akLeft, Platform::TAnchorKind::akTop, Platform::TAnchorKind::akRight,
                       Platform::TAnchorKind::akBottom});
    Smoke->SetAlphaBlend(true);
    Smoke->SetAlphaBlendValue(SmokeAlpha);
    Smoke->SetColor(Platform::clBlack);
    // Refuses to close the overlay while the smoke is on, so the user cannot dismiss it and reach
    // the form below.
    Smoke->OnCloseQuery = [this](TComponent*, bool& CanClose) { CanClose = !FSmokeEffect; };
}

void FXForm::SetUpTitleBar()
{
    if (FTitlebarInitialized)
        return;
    // A title bar panel the form's own code placed after construction wins over the one made for it.
    auto* made = dynamic_cast<FXTitleBarPanel*>(TTlCtrl);
    // A control assigned to the title bar explicitly has priority; failing that, the first child
    // panel other than the automatic one is taken. If neither exists, TTlCtrl keeps its present
    // panel.
    if (Platform::TCustomTitleBarPanel* chosen = CustomTitleBar().Control(); chosen && chosen != TTlCtrl)
        TTlCtrl = chosen;
    else
        for (TControl* child : ControlList())
            if (auto* panel = dynamic_cast<Platform::TCustomTitleBarPanel*>(child); panel && panel != made) {
                TTlCtrl = panel;
                break;
            }
    Platform::TTitleBar& bar = CustomTitleBar();
    bar.SetEnabled(true);
    bar.SetSystemButtons(false);
    bar.SetSystemColors(false);
    bar.SetSystemHeight(false);
    bar.SetHeight(TTlCtrl->Height());
    bar.SetControl(TTlCtrl);
    // The replaced panel is freed only now, after the bar and TTlCtrl have both moved to the other
    // one; earlier, the bar would still refer to a deleted control.
    if (made && made != TTlCtrl)
        delete made;
    FTitlebarInitialized = true;
    // Colours the bar in its final setup. The owned components are left out, since only the bar
    // has changed.
    UpdateTheme(false);
}

void FXForm::DoShow()
{
    TForm::DoShow();
    SetUpTitleBar();
}

void FXForm::Redraw(bool)
{
    Invalidate();
}

int FXForm::GetTitlebarHeight() const
{
    return CustomTitleBarShown() ? CustomTitleBar().Height() : 0;
}

bool FXForm::SmokeFading() const
{
    return SmokeAnimation && SmokeAnimation->Running();
}

// Fills FDrawColors, which the rest of the theme update reads. An enabled custom set replaces the
// theme manager's colours completely; the two sources are not mixed.
void FXForm::ResolveDrawColors()
{
    const FXPersistentColor& source = FCustomColors->Enabled() ? static_cast<const FXPersistentColor&>(*FCustomColors)
                                                               : *ThemeManager->SystemColor;
    // A plain custom set has no interior colour: the content background then is its background.
    const int kind = FBackground == FXBackgroundColor::Content && !FCustomColors->Enabled() ? InteriorKind : BackgroundKind;
    FDrawColors->SetBackGround(GetColorByKind(source, kind));
    FDrawColors->SetForeGround(GetColorByKind(source, ForegroundKind));
}

// Sets the form and its title bar together, so they also match at each intermediate step of a
// fade. The foreground comes from FDrawColors, which therefore has to be resolved beforehand.
void FXForm::ApplyFormColor(TColor Value)
{
    SetColor(Value);
    Invalidate();
    if (FEnableTitlebar)
        ApplyTitleBarColors(*this, Value, FDrawColors->ForeGround());
}

void FXForm::UpdateChildrenTheme(bool UpdateChildren)
{
    if (!IsContainer() || !UpdateChildren)
        return;
    // Every framework component the form owns, in the order they were created.
    const std::vector<TComponent*> owned = ComponentList();
    for (TComponent* component : owned)
        if (auto* themed = dynamic_cast<IFXComponent*>(component))
            themed->UpdateTheme(UpdateChildren);
}

// Resolves the new colours, optionally fades towards them, then applies the final state once. The
// last block runs with or without a fade, so the exact target colour, the font colour and
// OnThemeChange do not depend on the animation.
void FXForm::UpdateTheme(bool UpdateChildren)
{
    ResolveDrawColors();
    // Remembered before FDestColor is overwritten: it is the start of the fade, and comparing it
    // later tells a real colour change from a plain redraw.
    const TColor previous = FDestColor;
    InstallHintWindowClass(ThemeManager->DarkTheme());
    FDestColor = FDrawColors->BackGround();
    if (Showing() && FAllowThemeChangeAnim) {
        // Each step shows at once; the fade runs to its end here, on this thread.
        FXAsyncIntAnim fade;
        fade.SetDuration(ThemeFadeDuration);
        fade.SetKind(FXAnimationKind::Exponential);
        fade.SetSteps(ThemeFadeSteps);
        fade.SetStartValue(0);
        fade.SetEndValue(ThemeFadeEnd);
        // The value runs from 0 to 255 and is the blend weight between the old and new background.
        // Steps that give the colour already shown are skipped, which saves repainting the
        // children; with equal old and new colours there is nothing to fade.
        fade.OnValue = [this, previous, UpdateChildren](int value) {
            const TColor step = BlendColors(previous, FDestColor, static_cast<std::uint8_t>(value));
            if (step == Color())
                return;
            WithDrawingLocked(*this, [&] {
                ApplyFormColor(step);
                UpdateChildrenTheme(UpdateChildren);
            });
            // Called after the lock is released, because the step has to be painted before the
            // next one follows.
            Update();
        };
        fade.Start();
    }
    WithDrawingLocked(*this, [&] {
        ApplyFormColor(FDestColor);
        Font().SetColor(FDrawColors->ForeGround());
        UpdateChildrenTheme(UpdateChildren);
        // Fired while drawing is still locked, so changes a handler makes to this window appear
        // together with the new colours.
        if (OnThemeChange)
            OnThemeChange(this, previous == FDestColor ? FXThemeType::Redraw : FXThemeType::AppTheme,
                          ThemeManager->DarkTheme(), ThemeManager->AccentColor());
    });
}

void FXForm::SetMicaEffect(bool Value)
{
    // Also protects the saved blend settings: switching on twice would otherwise store the
    // effect's own values as the ones to restore.
    if (Value == FMicaEffect)
        return;
    FMicaEffect = Value;
    if (Value) {
        FPostMicaBlend = AlphaBlend();
        FPostMicaBlendValue = AlphaBlendValue();
        SetAlphaBlend(true);
        SetAlphaBlendValue(MicaAlpha);
    } else {
        // Puts back what was in force before the effect. A form that had blending off with value
        // 255 goes to on with 251, then back to 255 and off.
        SetAlphaBlendValue(FPostMicaBlendValue);
        SetAlphaBlend(FPostMicaBlend);
    }
}

// Switching on takes effect at once and may be repeated, which fits the overlay to the client area
// again. Switching off releases the size limits at once, while the overlay goes only when its fade
// is over.
void FXForm::SetSmokeEffect(bool Value)
{
    const bool changed = Value != FSmokeEffect;
    FSmokeEffect = Value;
    // A fade still running would go on lowering the alpha, and its end would hide the overlay just
    // shown, so it is stopped and waited for before anything else is touched.
    if (SmokeAnimation && SmokeAnimation->Running()) {
        SmokeAnimation->Terminate();
        SmokeAnimation->WaitFor();
    }
    // Only on a real change: freezing twice would save the frozen limits as the original ones and
    // leave the form unsizable.
    if (changed)
        FreezeSize(Value);
    if (Value) {
        Smoke->SetBounds(0, 0, ClientWidth(), ClientHeight());
        Smoke->BringToFront();
        Smoke->Show();
        // An interrupted fade may have left a lower alpha, so the full value is set again.
        Smoke->SetAlphaBlendValue(SmokeAlpha);
        return;
    }
    if (!Smoke->Visible())
        return;
    // Starts from the present alpha, so a fade that was cut short goes on without a jump. From 150
    // the change is -150; from 60 it is -60, both ending at 0.
    const int start = Smoke->AlphaBlendValue();
    // The callbacks hold this plain pointer; it stays valid because the destructor drops the
    // animation before the overlay.
    Platform::TForm* overlay = Smoke.get();
    SmokeAnimation = std::make_unique<TIntAni>(
        false, TAniKind::akIn, TAniFunctionKind::afkLinear, start, -start,
        [overlay](int value) { overlay->SetAlphaBlendValue(static_cast<std::uint8_t>(std::clamp(value, 0, 255))); },
        [overlay] { overlay->Hide(); });
    SmokeAnimation->SetDuration(SmokeFadeDuration);
    SmokeAnimation->Start();
}

void FXForm::FreezeSize(bool Frozen)
{
    // While smoked, the form keeps its size: both size limits become the current size.
    Platform::TSizeConstraints& limits = Constraints();
    if (Frozen) {
        // The rectangle only carries four numbers here: minimum width and height in Left and Top,
        // maximum width and height in Right and Bottom. A form of 800 by 600 then gets 800 and 600
        // as both limits.
        FFrozenConstraints = Platform::Rect(limits.MinWidth(), limits.MinHeight(), limits.MaxWidth(), limits.MaxHeight());
        limits.SetMinWidth(Width());
        limits.SetMinHeight(Height());
        limits.SetMaxWidth(Width());
        limits.SetMaxHeight(Height());
        return;
    }
    limits.SetMinWidth(FFrozenConstraints.Left);
    limits.SetMinHeight(FFrozenConstraints.Top);
    limits.SetMaxWidth(FFrozenConstraints.Right);
    limits.SetMaxHeight(FFrozenConstraints.Bottom);
}

void FXForm::SetFullScreen(bool Value)
{
    if (Value == FFullScreen)
        return;
    FFullScreen = Value;
    if (Value) {
        // Bounds and border are saved before anything changes, since the next steps overwrite
        // both. The early return above keeps a second call from saving the full-screen state.
        FRestoredPosition = BoundsRect();
        FRestoredBorder = BorderStyle();
        CustomTitleBar().SetEnabled(false);
        SetBorderStyle(TFormBorderStyle::bsNone);
        SetBoundsRect(MonitorBounds());
        return;
    }
    CustomTitleBar().SetEnabled(true);
    SetBorderStyle(FRestoredBorder);
    // The bounds come last, when title bar and border are back, so the saved rectangle is applied
    // to the final frame.
    SetBoundsRect(FRestoredPosition);
}

void FXForm::SetWindowUpdateLocked(bool Value)
{
    if (Value == FWindowUpdateLock)
        return;
    FWindowUpdateLock = Value;
    if (Value)
        LockDrawing();
    else
        UnlockDrawing();
}

void FXForm::SetDisableTitlebarAlign(bool Value)
{
    if (Value == FDisableTitlebarAlign)
        return;
    FDisableTitlebarAlign = Value;
    Realign();
}

void FXForm::SetBackgroundColor(FXBackgroundColor Value)
{
    if (Value == FBackground)
        return;
    FBackground = Value;
    Invalidate();
    UpdateTheme(true);
}

void FXForm::AdjustClientRect(TRect& Rect)
{
    TForm::AdjustClientRect(Rect);
    // Moves the top edge of the alignment area up by the bar's height: a top of 32 under a bar of
    // 32 becomes 0. With the bar not shown the height is 0 and nothing moves.
    if (FDisableTitlebarAlign)
        Rect.Top -= GetTitlebarHeight();
}

void FXForm::DoMove()
{
    if (OnMove)
        OnMove(this);
}

void FXForm::ClientResizing(int&, int&) {}

bool FXForm::CanResize(int& newWidth, int& newHeight)
{
    // Both sizes are passed by reference, so what an override changes here is what the inherited
    // check then sees.
    ClientResizing(newWidth, newHeight);
    return TForm::CanResize(newWidth, newHeight);
}

void FXForm::Moved()
{
    TForm::Moved();
    // Runs before the broadcast, so a dialog has already brought its parent along when its own
    // controls hear of the move.
    DoMove();
    Platform::TMessage notice{FXFormMovedMessage, 0, reinterpret_cast<std::intptr_t>(this)};
    Broadcast(notice);
}

void FXForm::Resize()
{
    TForm::Resize();
    Platform::TMessage notice{FXFormResizedMessage, 0, reinterpret_cast<std::intptr_t>(this)};
    Broadcast(notice);
}

bool FXForm::HandleWidgetEvent(QEvent* event)
{
    // Only for a form without a parent; one embedded in another control leaves activation and
    // theme changes to the inherited handling.
    if (!Parent()) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            // A smoked form hands the focus to its overlay, so nothing below it can be used.
            if (Smoke->Visible() && Smoke->HandleAllocated())
                Smoke->Handle()->setFocus(Qt::ActiveWindowFocusReason);
            break;
        case QEvent::ThemeChange:
            // The desktop's colours changed: the theme manager looks again, and this form follows.
            Platform::CallProtected(this, [this] {
                // The settings must be refreshed first, because UpdateTheme resolves its colours
                // from the theme manager.
                ThemeManager->MeasuredUpdateSettings();
                UpdateTheme(true);
            });
            break;
        default:
            break;
        }
    }
    return TForm::HandleWidgetEvent(event);
}

// ---- FXDialogForm

FXDialogForm::FXDialogForm(TComponent* AOwner)
    : FXForm(AOwner)
{
    if (!FParentForm)
        SetParentForm(dynamic_cast<TForm*>(AOwner));
}

void FXDialogForm::SetParentForm(TForm* Value)
{
    if (Value == FParentForm)
        return;
    // The free notification moves along with the pointer. Notification relies on it to clear
    // FParentForm when the parent is destroyed, which keeps the pointer from dangling.
    if (FParentForm)
        RemoveFreeNotification(FParentForm);
    FParentForm = Value;
    if (FParentForm)
        FreeNotification(FParentForm);
}

void FXDialogForm::Notification(TComponent* component, Platform::TOperation operation)
{
    FXForm::Notification(component, operation);
    if (operation == Platform::TOperation::opRemove && component == FParentForm)
        FParentForm = nullptr;
}

bool FXDialogForm::FollowsParent() const
{
    return Visible() && FAutoMoveParent && FCanMoveParent && FAutoCenter && FParentForm;
}

void FXDialogForm::CenterOverParent()
{
    // Half the difference in size is the offset from the parent's corner: a parent at 100, 800
    // wide, puts a dialog 400 wide at 100 + 200 = 300.
    SetBounds(FParentForm->Left() + (FParentForm->Width() - Width()) / 2,
              FParentForm->Top() + (FParentForm->Height() - Height()) / 2, Width(), Height());
}

void FXDialogForm::DoShow()
{
    // The inherited part comes first, so the title bar is set up before the dialog is centred.
    FXForm::DoShow();
    if (FAutoCenter && FParentForm && Position() == Platform::TPosition::poDesigned)
        CenterOverParent();
}

void FXDialogForm::Resize()
{
    FXForm::Resize();
    // Growing or shrinking keeps the dialog centred on its parent.
    if (FollowsParent())
        CenterOverParent();
}

// The reverse of CenterOverParent: the dialog leads and the parent is placed around its centre. A
// dialog at 300, 400 wide, has its centre at 500, so a parent 800 wide goes to 100. When the
// parent is already there it is left alone, which spares it a needless move.
void FXDialogForm::DoMove()
{
    FXForm::DoMove();
    if (!FollowsParent())
        return;
    const int centerX = Left() + Width() / 2;
    const int centerY = Top() + Height() / 2;
    const int left = centerX - FParentForm->Width() / 2;
    const int top = centerY - FParentForm->Height() / 2;
    if (left != FParentForm->Left() || top != FParentForm->Top())
        FParentForm->SetBounds(left, top, FParentForm->Width(), FParentForm->Height());
}

void FXDialogForm::VisibleChanged()
{
    FXForm::VisibleChanged();
    // Moves made before this point, while the dialog is still being placed, do not drag the
    // parent.
    FCanMoveParent = Visible();
}

Platform::TModalResult FXDialogForm::ShowModal()
{
    auto* smoked = FAutoSmoke ? dynamic_cast<FXForm*>(FParentForm) : nullptr;
    // With a parent, the designed position is what lets DoShow do the centring; without one, the
    // platform centres the dialog on the screen.
    if (FAutoCenter)
        SetPosition(FParentForm ? Platform::TPosition::poDesigned : Platform::TPosition::poScreenCenter);
    if (smoked)
        smoked->SetSmokeEffect(true);
    // The parent's smoke goes however the loop ends; a parent freed meanwhile has nothing to clear.
    struct TClearSmoke {
        FXDialogForm& Dialog;
        FXForm* Smoked;
        ~TClearSmoke()
        {
            // Notification sets FParentForm to null when the parent is freed, so the comparison
            // fails and the old pointer is not used.
            if (Smoked && Dialog.FParentForm == Smoked)
                Smoked->SetSmokeEffect(false);
        }
    } clear{*this, smoked};
    return TForm::ShowModal();
}

} // namespace Vantrel
