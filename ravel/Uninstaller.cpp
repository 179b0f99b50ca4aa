/*
 * Builds the uninstall wizard's window in code and carries out what TWizard asks of it. The
 * constructor creates the frame, then the five pages, and last the form's own handlers; clicks,
 * timer ticks and the close query go on to FWizard. FWizard answers through the TWizardWindow
 * methods near the end, so the page order and the uninstall steps are not decided here. SlidePage
 * and PanelAnimateFinish work as a pair: the first takes the new page out of its alignment and
 * starts the slide, the second aligns it again, hides the old page and frees the button.
 */
#include "Uninstaller.h"

#include "MainUnit.h"


#include <QFileInfo>

namespace Ravel {

namespace {

using Platform::TAlign;
/// The layout container (the plain name TLayout is the alignment enumeration).
using TLayout = Vantrel::Layouts::FXLayout;

constexpr int FormWidth = 734;
constexpr int FormHeight = 461;
constexpr int TitleBarHeight = 22;
constexpr int CoverWidth = 225;
constexpr int CoverHeight = 433;
constexpr int CoverLeftMargin = 8;
constexpr int ContainerMargin = 20;
constexpr int ButtonRowHeight = 35;
constexpr int ButtonRowTopMargin = 5;
constexpr int NavigationWidth = 140;
constexpr int PagePadding = 5;
constexpr double SlideSeconds = 0.5;

constexpr int FormFontHeight = -16;
constexpr int TextFontHeight = 24;
constexpr int ButtonFontHeight = 21;
constexpr int CaptionFontHeight = -13;

constexpr int WelcomeRowHeight = 70;
constexpr int LogoWidth = 80;
constexpr int LogoHeight = 70;
constexpr int CheckBoxHeight = 30;
constexpr int CheckBoxTopMargin = 25;
constexpr int HeadingRowHeight = 50;
constexpr int ProcessListMargin = 10;
constexpr int ProcessItemWidth = 150;
constexpr int ProcessItemSpacing = 8;
constexpr int ProcessItemMargin = 5;
constexpr int ProcessFontHeight = 22;
constexpr int TerminateWidth = 208;
// The bottom-aligned button gets its width from these margins. Panels_Container is 734 - (8 + 225
// + 3) - 2 * 20 = 458 wide, and 458 - 2 * 125 = 208, which is TerminateWidth before the page
// padding is taken off.
constexpr int TerminateSideMargin = 125;
constexpr int TerminateBottomMargin = 50;
constexpr std::intptr_t TerminateTag = 5;
constexpr int UninstallIconRowHeight = 60;

/// The three step captions above the progress bar, where each step begins.
struct TStepCaption {
    const char16_t* Text;
    int Left;
    int Top;
};
// The positions are fixed pixels inside the uninstall page and belong with ProgressBounds: a third
// of the 423 pixel bar is 141, so the thirds begin at 17, 158 and 299, near the captions' left
// edges. Move the bar and the captions together.
constexpr TStepCaption StepCaptions[] = {
    {u"| Prepare", 16, 177},
    {u"| Delete Files", 153, 173},
    {u"| Remove Records", 305, 173},
};
constexpr int StepCaptionWidth = 140;
constexpr int StepCaptionHeight = 22;
const Platform::TRect ProgressBounds{17, 206, 17 + 423, 206 + 20};

const QString CoverPicture = QStringLiteral(":/ravel/cover.png");
const QString LogoPicture = QStringLiteral(":/ravel/logo.png");
const QString UiFont = QStringLiteral("Segoe UI");
const QString HeadingFont = QStringLiteral("Segoe UI Semibold");

/// Below every aligned control: top-aligned controls stack in the order they are aligned.
constexpr int BelowEverything = 1 << 20;

// Top has to be set before the alignment: the large value sorts the control after those already
// stacked. The order of the calls in the Build methods is therefore the order on the page.
void AlignBelowOthers(Platform::TControl* Control)
{
    Control->SetTop(BelowEverything);
    Control->SetAlign(TAlign::alTop);
}

// The margins count only while AlignWithMargins is on, so both are set together here.
void SetMargins(Platform::TControl* Control, int Left, int Top, int Right, int Bottom)
{
    Control->SetAlignWithMargins(true);
    Control->Margins().SetBounds(Left, Top, Right, Bottom);
}

void SetFont(Platform::TFont& Font, const QString& Name, int Height)
{
    Font.SetName(Name);
    Font.SetHeight(Height);
}

// The picture comes back owned but without a parent or alignment; the caller has to set both
// before it shows in the right place.
Qor::CImage* NewPicture(Platform::TComponent* Owner, const QString& File)
{
    auto* image = new Qor::CImage(Owner);
    Platform::TPicture picture;
    picture.LoadFromFile(File);
    image->SetPicture(picture);
    image->GifSettings().SetEnable(false);
    return image;
}

Vantrel::FXIconView* NewIcon(Platform::TComponent* Owner, Platform::TWinControl* Parent, const QString& Glyph)
{
    auto* icon = new Vantrel::FXIconView(Owner);
    icon->SetParent(Parent);
    icon->Image().SetSelectSegoe(Glyph);
    return icon;
}

} // namespace

// FWizard receives *this while the window is still being built. That works because the TWizard
// constructor only stores the reference and sets a callback; it must not call the window, whose
// page controls are created in the body below.
TUninstaller::TUninstaller(Platform::TComponent* AOwner, TMainUnit& Unit)
    : FXForm(AOwner), TitleBarPanel1(TitleBarPanel()), Cover_Image(NewPicture(this, CoverPicture)), Main_Container(new TLayout(this)),
      Panels_Container(new TLayout(this)), Buttons_Container(new TLayout(this)),
      Navigation_Next(new Vantrel::FXButton(this)), UninstallTick(new Platform::TTimer(this)),
      PanelAnimate(new Vantrel::FXIntAnim(this)), FUnit(Unit), FWizard(Unit, *this)
{
    // The %S stays in the caption until FormCreate replaces it with the application's name.
    SetCaption(QStringLiteral("%S Uninstaller"));
    // A border that cannot be dragged keeps the client area at its set size, which the fixed
    // positions on the uninstall page depend on.
    SetBorderStyle(Platform::TFormBorderStyle::bsSingle);
    SetBorderIcons({Platform::TBorderIcon::biSystemMenu});
    CustomTitleBar().SetSystemHeight(false);
    CustomTitleBar().SetHeight(TitleBarHeight);
    SetPosition(Platform::TPosition::poScreenCenter);
    SetClientWidth(FormWidth);
    SetClientHeight(FormHeight);
    SetFont(Font(), UiFont, FormFontHeight);
    BuildFrame();
    BuildWelcomePage();
    BuildProcessesPage();
    BuildUninstallPage();
    BuildResultPage(Page_Success = NewPage(SuccessPage), {QStringLiteral("\uEA3A"), QStringLiteral("\uE73E")},
                    QStringLiteral("The application was successfully uninstalled"),
                    QStringLiteral("The application has been successfully removed from your computer! You may now close "
                                   "this window"));
    BuildResultPage(Page_Error = NewPage(ErrorPage), {QStringLiteral("\uEA39")},
                    QStringLiteral("The uninstallation process has failed"),
                    QStringLiteral("Try checking if any of the files are open and close them if they are. Than retry the "
                                   "uninstall process. If that still doesn't work, please restart your computer and try "
                                   "again."));
    // Set after the pages are built, because FormCreate uses Program_title, Installer_Logo and
    // Option_RemoveProgramData.
    OnCreate = [this](TComponent* Sender) { FormCreate(Sender); };
    OnCloseQuery = [this](TComponent* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    UpdateTheme(true);
}

// FWizard is a member and so is destroyed before the form base. Its destructor clears the unit's
// OnCloseMainWindow, so that callback cannot reach a wizard that is gone. The unit must outlive
// this window.
TUninstaller::~TUninstaller() = default;

void TUninstaller::BuildFrame()
{
    Cover_Image->SetParent(this);
    Cover_Image->SetAlign(TAlign::alLeft);
    Cover_Image->SetWidth(CoverWidth);
    // Centres the cover below the title bar: (461 - 22 - 433) / 2 = 3 pixels above and below.
    const int coverMargin = (FormHeight - TitleBarHeight - CoverHeight) / 2;
    SetMargins(Cover_Image, CoverLeftMargin, coverMargin, coverMargin, coverMargin);

    Main_Container->SetParent(this);
    Main_Container->SetAlign(TAlign::alClient);
    SetMargins(Main_Container, ContainerMargin, ContainerMargin, ContainerMargin, ContainerMargin);

    Buttons_Container->SetParent(Main_Container);
    Buttons_Container->SetAlign(TAlign::alBottom);
    Buttons_Container->SetHeight(ButtonRowHeight);
    SetMargins(Buttons_Container, 0, ButtonRowTopMargin, 0, 0);

    Navigation_Next->SetParent(Buttons_Container);
    Navigation_Next->SetAlign(TAlign::alRight);
    Navigation_Next->SetWidth(NavigationWidth);
    // TWizard::NavClicker compares this tag and ignores a click that carries another one.
    Navigation_Next->SetTag(NavigationTag);
    Navigation_Next->SetText(QStringLiteral("Uninstall"));
    Navigation_Next->SetButtonKind(Vantrel::FXButtonKind::Accent);
    SetFont(Navigation_Next->TextFont(), UiFont, ButtonFontHeight);
    Navigation_Next->OnClick = [this](TComponent* Sender) { NavClicker(Sender); };

    Panels_Container->SetParent(Main_Container);
    Panels_Container->SetAlign(TAlign::alClient);

    // The timer stays off until TWizard::ChangePage opens the uninstall page; running earlier, it
    // would start deleting before the user agreed.
    UninstallTick->SetEnabled(false);
    UninstallTick->SetInterval(static_cast<unsigned>(UninstallTickInterval.count()));
    UninstallTick->OnTimer = [this](TComponent* Sender) { UninstallTickTimer(Sender); };

    PanelAnimate->SetPropertyName(QStringLiteral("Left"));
    PanelAnimate->SetDuration(SlideSeconds);
    PanelAnimate->SetKind(Vantrel::FXAnimationKind::ReverseExpo);
    // The slide begins at the Left that SlidePage has just given the page, and ends at 0, the
    // container's left edge.
    PanelAnimate->SetStartFromCurrent(true);
    PanelAnimate->SetStartValue(0);
    PanelAnimate->SetEndValue(0);
    PanelAnimate->OnStart = [this](TComponent* Sender) { PanelAnimateStart(Sender); };
    PanelAnimate->OnFinish = [this](TComponent* Sender) { PanelAnimateFinish(Sender); };
}

// Creates a hidden page that fills Panels_Container and files it in FPages under Tag - 1, where
// PageByTag looks it up. Tag must be 1 to 5, as the array has five slots and the index is not
// checked.
TLayout* TUninstaller::NewPage(std::uint8_t Tag)
{
    auto* page = new TLayout(this);
    page->SetParent(Panels_Container);
    page->SetAlign(TAlign::alClient);
    page->SetTag(Tag);
    page->SetVisible(false);
    FPages[Tag - 1] = page;
    return page;
}

// Wraps by default; a caller that needs a single line, such as the step captions, turns wrapping
// off afterwards.
Vantrel::FXTextBox* TUninstaller::NewText(Platform::TWinControl* Parent, const QString& Text, int FontHeight)
{
    auto* text = new Vantrel::FXTextBox(this);
    text->SetParent(Parent);
    text->SetText(Text);
    text->SetWordWrap(true);
    SetFont(text->TextFont(), UiFont, FontHeight);
    return text;
}

void TUninstaller::BuildWelcomePage()
{
    Page_Welcome = NewPage(WelcomePage);
    auto* row = new TLayout(this);
    row->SetParent(Page_Welcome);
    AlignBelowOthers(row);
    row->SetHeight(WelcomeRowHeight);
    Installer_Logo = NewPicture(this, LogoPicture);
    Installer_Logo->SetParent(row);
    Installer_Logo->SetAlign(TAlign::alLeft);
    Installer_Logo->SetBounds(0, 0, LogoWidth, LogoHeight);
    Program_title = NewText(row, QStringLiteral("Welcome to the %S uninstaller"), TextFontHeight);
    Program_title->SetAlign(TAlign::alClient);
    Program_title->SetLayoutVertical(Vantrel::FXLayout::Center);

    Program_Install_Description = NewText(
        Page_Welcome,
        QStringLiteral("This application will help you uninstall this program from your computer and automatically remove "
                       "any leftover files. To continue press uninstall."),
        TextFontHeight);
    AlignBelowOthers(Program_Install_Description);
    // The height follows the wrapped text, so the check box stacked below it moves down with a
    // longer description.
    Program_Install_Description->SetAutoSize(true);
    SetMargins(Program_Install_Description, 0, 5, 0, 0);

    Option_RemoveProgramData = new Vantrel::FXCheckBox(this);
    Option_RemoveProgramData->SetParent(Page_Welcome);
    AlignBelowOthers(Option_RemoveProgramData);
    Option_RemoveProgramData->SetHeight(CheckBoxHeight);
    SetMargins(Option_RemoveProgramData, 0, CheckBoxTopMargin, 0, 0);
    Option_RemoveProgramData->SetText(QStringLiteral("Remove leftover program data"));
    SetFont(Option_RemoveProgramData->TextFont(), UiFont, ButtonFontHeight);
    // Only a starting value: TWizard::FormCreate replaces it with the unit's RemoveProgramData
    // before the first page opens.
    Option_RemoveProgramData->SetChecked(true);
}

void TUninstaller::BuildProcessesPage()
{
    Page_Processes = NewPage(ProcessesPage);
    // Borrows the result page's heading row and text; the button and the process list then share
    // the space left under them.
    BuildResultPage(Page_Processes, {QStringLiteral("\uF259")}, QStringLiteral("The following processes need to be closed"),
                    QStringLiteral("The following processes are interrupting the installation. Please save any work you "
                                   "may have, and close the applications."));
    Navigation_Terminate = new Vantrel::FXButton(this);
    Navigation_Terminate->SetParent(Page_Processes);
    Navigation_Terminate->SetAlign(TAlign::alBottom);
    Navigation_Terminate->SetHeight(ButtonRowHeight);
    Navigation_Terminate->SetWidth(TerminateWidth);
    SetMargins(Navigation_Terminate, TerminateSideMargin, 0, TerminateSideMargin, TerminateBottomMargin);
    Navigation_Terminate->SetText(QStringLiteral("Terminate All"));
    Navigation_Terminate->Image().SetIconType(Vantrel::FXIconType::SegoeIcon);
    Navigation_Terminate->Image().SetSelectSegoe(QStringLiteral("\uEA39"));
    // Differs from NavigationTag, so even if this button's click were sent to NavClicker it would
    // not turn the page.
    Navigation_Terminate->SetTag(TerminateTag);
    Navigation_Terminate->OnClick = [this](TComponent* Sender) { Navigation_TerminateClick(Sender); };

    Process_Names = new Vantrel::FXLinearStringsList(this);
    Process_Names->SetParent(Page_Processes);
    Process_Names->SetAlign(TAlign::alClient);
    SetMargins(Process_Names, ProcessListMargin, ProcessListMargin, ProcessListMargin, ProcessListMargin);
    Process_Names->SetItemWidth(ProcessItemWidth);
    Process_Names->SetWrap(true);
    Process_Names->SetSpacingRow(ProcessItemSpacing);
    Process_Names->SetSpacingColumn(ProcessItemSpacing);
    Process_Names->ItemMargins().SetAround(ProcessItemMargin);
    SetFont(Process_Names->TextFont(), UiFont, ProcessFontHeight);
}

// Mixes two ways of placing: the icon and the text are stacked from the top, while the captions
// and the bar have fixed coordinates. A taller icon row or a longer text can therefore run into
// the captions, which begin at 173.
void TUninstaller::BuildUninstallPage()
{
    Page_Uninstall = NewPage(UninstallPage);
    auto* icon = NewIcon(this, Page_Uninstall, QStringLiteral("\uE107"));
    AlignBelowOthers(icon);
    icon->SetHeight(UninstallIconRowHeight);
    auto* text = NewText(Page_Uninstall, QStringLiteral("Uninstalling...."), TextFontHeight);
    AlignBelowOthers(text);
    text->SetAutoSize(true);
    text->SetLayoutHorizontal(Vantrel::FXLayout::Center);
    for (const TStepCaption& caption : StepCaptions) {
        auto* label = NewText(Page_Uninstall, QString::fromUtf16(caption.Text), CaptionFontHeight);
        label->SetWordWrap(false);
        label->SetBounds(caption.Left, caption.Top, StepCaptionWidth, StepCaptionHeight);
    }
    Uninstall_Progress = new Vantrel::FXProgress(this);
    Uninstall_Progress->SetParent(Page_Uninstall);
    Uninstall_Progress->SetBoundsRect(ProgressBounds);
    Uninstall_Progress->SetAccessibleName(QStringLiteral("Uninstall progress"));
}

// Fills an existing page with a heading row and, below it, a wrapped text. It neither creates nor
// registers the page, so NewPage has to come first.
void TUninstaller::BuildResultPage(TLayout* Page, const QStringList& Glyphs, const QString& Heading, const QString& Text)
{
    auto* row = new TLayout(this);
    row->SetParent(Page);
    AlignBelowOthers(row);
    row->SetHeight(HeadingRowHeight);
    // Glyphs drawn over each other make one icon.
    auto* iconHolder = new TLayout(this);
    iconHolder->SetParent(row);
    iconHolder->SetAlign(TAlign::alLeft);
    // The row's height is used as the width too, which gives the icon a square cell of 50 by 50.
    iconHolder->SetWidth(HeadingRowHeight);
    for (const QString& glyph : Glyphs) {
        auto* icon = NewIcon(this, iconHolder, glyph);
        icon->SetAlign(TAlign::alClient);
    }
    auto* heading = NewText(row, Heading, TextFontHeight);
    heading->SetAlign(TAlign::alClient);
    heading->SetLayoutVertical(Vantrel::FXLayout::Center);
    // Replaces only the font name that NewText has set; the height of 24 stays.
    heading->TextFont().SetName(HeadingFont);
    auto* text = NewText(Page, Text, TextFontHeight);
    AlignBelowOthers(text);
    text->SetAutoSize(true);
}

// A number outside the page range gives null. Callers that pass an old page must allow for that,
// since the first slide has none.
TLayout* TUninstaller::PageByTag(std::uint8_t Page) const
{
    return Page >= WelcomePage && Page <= ErrorPage ? FPages[Page - 1] : nullptr;
}

void TUninstaller::FormCreate(Platform::TComponent*)
{
    // The replacement works on a copy, because QString::replace changes the string it is called
    // on.
    SetCaption(QString(Caption()).replace(QStringLiteral("%S"), FUnit.AppInfo.AppName));
    Program_title->SetText(QStringLiteral("Welcome to %S installer").replace(QStringLiteral("%S"), FUnit.AppInfo.AppName));
    Installer_Logo->SetAccessibleName(FUnit.AppInfo.AppName);
    Option_RemoveProgramData->SetVisible(FWizard.ShowsRemoveDataOption());
    // Comes last because it opens the first page, which may be the uninstall page and then starts
    // the timer at once.
    FWizard.FormCreate();
}

// CanClose is left as it came: the wizard ends the run here but does not refuse the close.
void TUninstaller::FormCloseQuery(Platform::TComponent*, bool&)
{
    FWizard.FormCloseQuery();
}

void TUninstaller::NavClicker(Platform::TComponent* Sender)
{
    FWizard.NavClicker(static_cast<std::int32_t>(Sender->Tag()));
}

void TUninstaller::Navigation_TerminateClick(Platform::TComponent*)
{
    FWizard.Navigation_TerminateClick();
}

void TUninstaller::UninstallTickTimer(Platform::TComponent*)
{
    FWizard.UninstallTickTimer();
}

void TUninstaller::PanelAnimateStart(Platform::TComponent*)
{
    Navigation_Next->SetEnabled(false);
}

// Undoes what SlidePage set up. The old page is hidden only now, so it stays visible underneath
// while the new one moves over it; its number travels in the animation's Tag.
void TUninstaller::PanelAnimateFinish(Platform::TComponent*)
{
    Navigation_Next->SetEnabled(true);
    if (auto* page = dynamic_cast<Platform::TControl*>(PanelAnimate->Component()))
        page->SetAlign(TAlign::alClient);
    if (TLayout* old = PageByTag(static_cast<std::uint8_t>(PanelAnimate->Tag())))
        old->SetVisible(false);
}

void TUninstaller::SetProcessNames(const QStringList& Names)
{
    Process_Names->SetItems(Names);
}

bool TUninstaller::RemoveDataChecked() const
{
    return Option_RemoveProgramData->Checked();
}

void TUninstaller::SetRemoveDataChecked(bool Checked)
{
    Option_RemoveProgramData->SetChecked(Checked);
}

void TUninstaller::SetUninstallTimerEnabled(bool Enabled)
{
    UninstallTick->SetEnabled(Enabled);
}

void TUninstaller::SetProgress(std::int32_t Percent)
{
    Uninstall_Progress->SetValue(static_cast<Vantrel::FXPercent>(Percent));
}

void TUninstaller::SetNavigation(bool Visible, const QString& Caption)
{
    Navigation_Next->SetVisible(Visible);
    Navigation_Next->SetText(Caption);
}

// NewPage must be one of the five pages, as the result of the lookup is used without a test;
// OldPage may be unknown.
void TUninstaller::SlidePage(std::uint8_t NewPage, std::uint8_t OldPage)
{
    TLayout* page = PageByTag(NewPage);
    // Hides pages left visible by an earlier slide that was cut short before PanelAnimateFinish
    // could hide them.
    for (TLayout* other : FPages) {
        if (other != page && other != PageByTag(OldPage))
            other->SetVisible(false);
    }
    page->BringToFront();
    page->PaddingFill().SetAround(PagePadding);
    // With alClient still set, the layout would hold the page in place and Left could not be
    // animated.
    page->SetAlign(TAlign::alNone);
    // Starts just outside the right edge: in a container 458 wide, Left runs from 458 to 0. The
    // page is shown only after this, so it does not flash at its former place.
    page->SetBounds(Panels_Container->Width(), 0, Panels_Container->Width(), Panels_Container->Height());
    page->SetVisible(true);
    // Disabled at once: the animation's worker reports its start a little later.
    Navigation_Next->SetEnabled(false);
    // The running slide is stopped before Tag and Component change, because PanelAnimateFinish
    // reads both to know which page to align and which to hide.
    PanelAnimate->Stop();
    PanelAnimate->SetTag(OldPage);
    PanelAnimate->SetComponent(page);
    PanelAnimate->Start();
}

bool TUninstaller::IsShowing() const
{
    return Visible();
}

// Leads to OnCloseQuery and so back into TWizard::FormCloseQuery, which finishes the run.
void TUninstaller::CloseWindow()
{
    TForm::Close();
}

} // namespace Ravel
