#pragma once

#include "Wizard.h"

#include "Timer.h"
#include "Vantrel.Animation.Component.h"
#include "Vantrel.Button.h"
#include "Vantrel.Checkbox.h"
#include "Vantrel.Classes.h"
#include "Vantrel.Forms.h"
#include "Vantrel.IconView.h"
#include "Vantrel.Layouts.h"
#include "Vantrel.Lists.h"
#include "Vantrel.Progress.h"
#include "Vantrel.TextBox.h"
#include "Vantrel.Types.h"

#include "Qor.Visual.Image.h"

#include <array>

namespace Ravel {

struct TMainUnit;

/// The uninstall wizard: a cover picture beside five pages stacked in one container (welcome,
/// processes to close, progress, success, error) and one navigation button. Each new page slides
/// in from the right while the button is disabled; the uninstall page runs the three steps on
/// its timer. Closing the window, by any way, finishes the run once (exit code and
/// self-deletion). The page logic lives in TWizard; this class holds the controls.
class TUninstaller : public Vantrel::FXForm, private TWizardWindow {
public:
    TUninstaller(Platform::TComponent* AOwner, TMainUnit& Unit);
    ~TUninstaller() override;

    QString ClassName() const override { return QStringLiteral("TUninstaller"); }

    TWizard& Wizard() { return FWizard; }
    /// The page control whose Tag is Page; none for an unknown page.
    Vantrel::Layouts::FXLayout* PageByTag(std::uint8_t Page) const;

    Platform::TCustomTitleBarPanel* TitleBarPanel1;
    Qor::CImage* Cover_Image;
    Vantrel::Layouts::FXLayout* Main_Container;
    Vantrel::Layouts::FXLayout* Panels_Container;
    Vantrel::Layouts::FXLayout* Buttons_Container;
    Vantrel::FXButton* Navigation_Next;
    Platform::TTimer* UninstallTick;
    Vantrel::FXIntAnim* PanelAnimate;

    Vantrel::Layouts::FXLayout* Page_Welcome;
    Qor::CImage* Installer_Logo;
    Vantrel::FXTextBox* Program_title;
    Vantrel::FXTextBox* Program_Install_Description;
    Vantrel::FXCheckBox* Option_RemoveProgramData;

    Vantrel::Layouts::FXLayout* Page_Processes;
    Vantrel::FXLinearStringsList* Process_Names;
    Vantrel::FXButton* Navigation_Terminate;

    Vantrel::Layouts::FXLayout* Page_Uninstall;
    Vantrel::FXProgress* Uninstall_Progress;

    Vantrel::Layouts::FXLayout* Page_Success;
    Vantrel::Layouts::FXLayout* Page_Error;

    void FormCreate(Platform::TComponent* Sender);
    void FormCloseQuery(Platform::TComponent* Sender, bool& CanClose);
    void NavClicker(Platform::TComponent* Sender);
    void Navigation_TerminateClick(Platform::TComponent* Sender);
    void UninstallTickTimer(Platform::TComponent* Sender);
    void PanelAnimateStart(Platform::TComponent* Sender);
    void PanelAnimateFinish(Platform::TComponent* Sender);

private:
    void BuildFrame();
    void BuildWelcomePage();
    void BuildProcessesPage();
    void BuildUninstallPage();
    void BuildResultPage(Vantrel::Layouts::FXLayout* Page, const QStringList& Glyphs, const QString& Heading,
                         const QString& Text);
    Vantrel::Layouts::FXLayout* NewPage(std::uint8_t Tag);
    Vantrel::FXTextBox* NewText(Platform::TWinControl* Parent, const QString& Text, int FontHeight);

    // TWizardWindow
    void SetProcessNames(const QStringList& Names) override;
    bool RemoveDataChecked() const override;
    void SetRemoveDataChecked(bool Checked) override;
    void SetUninstallTimerEnabled(bool Enabled) override;
    void SetProgress(std::int32_t Percent) override;
    void SetNavigation(bool Visible, const QString& Caption) override;
    void SlidePage(std::uint8_t NewPage, std::uint8_t OldPage) override;
    bool IsShowing() const override;
    void CloseWindow() override;

    TMainUnit& FUnit;
    TWizard FWizard;
    std::array<Vantrel::Layouts::FXLayout*, 5> FPages{};
};

} // namespace Ravel
