#pragma once

#include "Form.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Types.h"

#include <functional>
#include <memory>

namespace Platform {
class TCustomTitleBarPanel;
}

/// The framework's windows: the themed form and the dialog form.
namespace Vantrel {

class TIntAni;

using FXFormProcedure = std::function<void(Platform::TComponent* Sender)>;

/// Sent down a form's control tree (first parameter 0, second the form) after the window moved.
constexpr std::uint32_t FXFormMovedMessage = 1537;
/// Sent down a form's control tree after the window was resized.
constexpr std::uint32_t FXFormResizedMessage = 1538;

/// Shows the application's hints in the framework's tooltip of the dark or light theme.
void InstallHintWindowClass(bool DarkTheme);

/// The base of every framework window. Its colours follow the theme manager (or CustomColors), and
/// each theme update reaches every framework component the form owns, optionally with a short colour
/// fade. The window has its own title bar, coloured like the form, with a title bar panel (the first
/// one among its children, or an FXTitleBarPanel it creates). SmokeEffect darkens the form under a
/// dialog and keeps it from being used or sized; FullScreen covers the form's monitor. Moves and
/// resizes are announced to the control tree (FXFormMovedMessage, FXFormResizedMessage).
class FXForm : public Platform::TForm, public IFXControl, public IFXComponent {
public:
    /// Alpha-blending value while MicaEffect is on.
    static constexpr std::uint8_t MicaAlpha = 251;
    /// Alpha of the smoke overlay while the smoke effect is on.
    static constexpr std::uint8_t SmokeAlpha = 150;
    /// How long the smoke takes to fade out, in milliseconds.
    static constexpr std::uint32_t SmokeFadeDuration = 100;

    explicit FXForm(Platform::TComponent* AOwner);
    ~FXForm() override;

    QString ClassName() const override { return QStringLiteral("FXForm"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    // IFXControl, IFXComponent
    bool IsContainer() const override { return true; }
    TColor Background() const override { return Color(); }
    void Redraw(bool RedrawAbove) override;
    void UpdateTheme(bool UpdateChildren) override;
    void Redraw() { Redraw(true); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    /// The background and foreground resolved at the last theme update.
    const FXColorSet& DrawColors() const { return *FDrawColors; }

    bool MicaEffect() const { return FMicaEffect; }
    void SetMicaEffect(bool Value);
    bool SmokeEffect() const { return FSmokeEffect; }
    /// On: the overlay darkens the form at once. Off: it fades out over SmokeFadeDuration.
    void SetSmokeEffect(bool Value);
    bool AllowThemeChangeAnimation() const { return FAllowThemeChangeAnim; }
    void SetAllowThemeChangeAnimation(bool Value) { FAllowThemeChangeAnim = Value; }
    bool FullScreen() const { return FFullScreen; }
    /// Entering covers the form's monitor without title bar or border; leaving restores both and the bounds.
    void SetFullScreen(bool Value);
    bool WindowUpdateLocked() const { return FWindowUpdateLock; }
    /// True holds back all drawing of the window until it is set False again.
    void SetWindowUpdateLocked(bool Value);
    bool DisableTitlebarAlign() const { return FDisableTitlebarAlign; }
    /// True lets aligned children reach up under the title bar.
    void SetDisableTitlebarAlign(bool Value);
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);

    /// The own title bar's height while it is shown, else 0.
    int GetTitlebarHeight() const;
    /// The panel shown in the title bar (owned by the form).
    Platform::TCustomTitleBarPanel* TitleBarPanel() const { return TTlCtrl; }
    /// The overlay that darkens the form while SmokeEffect is on.
    Platform::TForm& SmokeOverlay() const { return *Smoke; }
    /// The fade of the smoke is under way.
    bool SmokeFading() const;

    FXFormProcedure OnMove;
    FXThemeChange OnThemeChange;

protected:
    /// Fires OnMove; runs after the window moved, before the move notice.
    virtual void DoMove();
    /// Called with the new client size before a resize is applied; an override may change it.
    virtual void ClientResizing(int& Width, int& Height);

    void DoShow() override;
    void AdjustClientRect(Platform::TRect& Rect) override;
    bool CanResize(int& newWidth, int& newHeight) override;
    void Moved() override;
    void Resize() override;
    bool HandleWidgetEvent(QEvent* event) override;

private:
    void InitializeForm();
    void CreateSmokeOverlay();
    void SetUpTitleBar();
    /// The background and foreground for the current theme, from CustomColors or the theme manager.
    void ResolveDrawColors();
    void ApplyFormColor(TColor Color);
    void UpdateChildrenTheme(bool UpdateChildren);
    void FreezeSize(bool Frozen);

    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    std::unique_ptr<Platform::TForm> Smoke;
    std::unique_ptr<TIntAni> SmokeAnimation;
    bool FWindowUpdateLock = false;
    bool FFullScreen = false;
    Platform::TRect FRestoredPosition;
    Platform::TFormBorderStyle FRestoredBorder = Platform::TFormBorderStyle::bsSizeable;
    bool FMicaEffect = false;
    bool FSmokeEffect = false;
    bool FAllowThemeChangeAnim = false;
    TColor FDestColor = 0;
    bool FTitlebarInitialized = false;
    /// The platform offers the own title bar; it always does here.
    bool FEnableTitlebar = true;
    Platform::TCustomTitleBarPanel* TTlCtrl = nullptr;
    bool FDisableTitlebarAlign = false;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    bool FPostMicaBlend = false;
    std::uint8_t FPostMicaBlendValue = 255;
    /// The size limits in force before the smoke froze the size.
    Platform::TRect FFrozenConstraints;
};

/// The window of the framework's dialogs. It centres itself over ParentForm (the owning form unless
/// set), drags that form along while it is on screen and moved, and darkens it (SmokeEffect) while
/// shown modally.
class FXDialogForm : public FXForm {
public:
    explicit FXDialogForm(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXDialogForm"); }

    bool AutoCenter() const { return FAutoCenter; }
    void SetAutoCenter(bool Value) { FAutoCenter = Value; }
    bool AutoSmoke() const { return FAutoSmoke; }
    void SetAutoSmoke(bool Value) { FAutoSmoke = Value; }
    bool AutoMoveParent() const { return FAutoMoveParent; }
    void SetAutoMoveParent(bool Value) { FAutoMoveParent = Value; }
    Platform::TForm* ParentForm() const { return FParentForm; }
    void SetParentForm(Platform::TForm* Value);

    /// Runs the dialog modally over ParentForm (smoked when it is a framework form) or in the screen's
    /// centre without one; the parent's smoke goes when the loop ends, also through an exception.
    Platform::TModalResult ShowModal();

protected:
    void DoShow() override;
    void DoMove() override;
    void Resize() override;
    void VisibleChanged() override;
    void Notification(Platform::TComponent* component, Platform::TOperation operation) override;

private:
    /// Centring and dragging apply: visible, AutoMoveParent, showing, AutoCenter and a parent.
    bool FollowsParent() const;
    void CenterOverParent();

    bool FAutoCenter = true;
    bool FAutoSmoke = true;
    bool FAutoMoveParent = true;
    Platform::TForm* FParentForm = nullptr;
    bool FCanMoveParent = false;
};

} // namespace Vantrel
