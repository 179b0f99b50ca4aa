/*
 * These tests build the real wizard window offscreen and check its layout, texts, pictures and
 * reaction to clicks. Pages slide in over time, so the event loop has to run before positions are
 * final or the navigation button accepts a click. TWindow prepares the unit and the data folder
 * first and then the form that works on them. Clicks are sent to the widget as mouse events, so
 * they pass through the control's own handling.
 */
#include "Uninstaller.h"

#include "MainUnit.h"

#include "../LinuxSandbox.h"
#include "../framework/EventLoop.h"

#include <QDir>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

/// The wizard window for an application named "Demo", offscreen.
struct TWindow {
    // The data folder is created before the form, so the form finds it from the start. Passing
    // false for WaitForFirstPage hands the window over in the middle of the first slide.
    explicit TWindow(const TLinuxSandbox& Sandbox, bool DataFolder = true, bool WaitForFirstPage = true)
    {
        Unit.AppInfo.AppName = QStringLiteral("Demo");
        Unit.AppInfo.AppDataPath = Sandbox.Path(QStringLiteral("data/Demo"));
        Unit.AppInfo.RemoveProgramData = true;
        if (DataFolder)
            QDir().mkpath(Unit.AppInfo.AppDataPath);
        Form = std::make_unique<TUninstaller>(nullptr, Unit);
        Form->AfterConstruction();
        Form->Show();
        // The first page slides in.
        if (WaitForFirstPage)
            ProcessFor(std::chrono::milliseconds(700));
    }

    // Members are destroyed in reverse order, so the form goes first, while the unit it was given
    // still exists. Keep this order.
    TMainUnit Unit;
    std::unique_ptr<TUninstaller> Form;
};

/// A left click in the middle of a control, as the window system hands it over.
void Click(Platform::TWinControl* Control)
{
    // The events are delivered at once by sendEvent, which is why they can live on the stack. The
    // release names the left button as its cause but reports no button as still held. A disabled
    // widget ignores both.
    const QPoint at(Control->Width() / 2, Control->Height() / 2);
    QWidget* widget = Control->Handle();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

/// A control's bounds relative to an ancestor.
Platform::TRect BoundsIn(const Platform::TControl* Control, const Platform::TWinControl* Ancestor)
{
    // The parents' offsets are added up until Ancestor is reached, which is not added itself. A
    // control at 5 inside a panel at 12 is at 17 within the panel's parent. If Ancestor is not
    // among the parents, every offset up to the top is included.
    Platform::TRect bounds = Control->BoundsRect();
    for (const Platform::TWinControl* parent = Control->Parent(); parent && parent != Ancestor; parent = parent->Parent())
        bounds = bounds.Offset(parent->Left(), parent->Top());
    return bounds;
}

} // namespace

TEST(Uninstaller, LaysOutTheControlsAsDesigned)
{
    const TLinuxSandbox sandbox;
    const TWindow window(sandbox);
    const TUninstaller& form = *window.Form;
    EXPECT_EQ(form.ClientWidth(), 734);
    EXPECT_EQ(form.ClientHeight(), 461);
    struct Case {
        const char* Name;
        const Platform::TControl* Control;
        const Platform::TWinControl* Within;
        Platform::TRect Bounds;
    };
    // The four numbers are left, top, width and height, relative to the control in Within.
    const Case cases[] = {
        {"cover", form.Cover_Image, &form, Platform::Bounds(8, 25, 225, 433)},
        {"page container", form.Panels_Container, &form, Platform::Bounds(256, 42, 458, 359)},
        {"navigation button", form.Navigation_Next, &form, Platform::Bounds(574, 406, 140, 35)},
        // A shown page keeps a padding of 5 around its rows.
        {"logo", form.Installer_Logo, form.Page_Welcome, Platform::Bounds(5, 5, 80, 70)},
        {"progress bar", form.Uninstall_Progress, form.Page_Uninstall, Platform::Bounds(17, 206, 423, 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundsIn(c.Control, c.Within), c.Bounds) << c.Name;
}

TEST(Uninstaller, ShowsTheApplicationsNameAndItsOwnPictures)
{
    const TLinuxSandbox sandbox;
    const TWindow window(sandbox);
    EXPECT_EQ(window.Form->Caption(), QStringLiteral("Demo Uninstaller"));
    EXPECT_EQ(window.Form->Program_title->Text(), QStringLiteral("Welcome to Demo installer"));
    EXPECT_EQ(window.Form->Navigation_Next->Text(), QStringLiteral("Uninstall"));
    EXPECT_TRUE(window.Form->Navigation_Terminate->Image().Enabled()) << "the terminate button shows its glyph";
    // The picture sizes equal the sizes of their controls in the layout test, so a change to one
    // side needs a change to the other.
    EXPECT_EQ(window.Form->Cover_Image->Picture().Width(), 225);
    EXPECT_EQ(window.Form->Cover_Image->Picture().Height(), 433);
    EXPECT_EQ(window.Form->Installer_Logo->Picture().Width(), 80);
    EXPECT_EQ(window.Form->Installer_Logo->Picture().Height(), 70);
}

TEST(Uninstaller, OffersTheDataOptionOnlyWithADataFolder)
{
    const TLinuxSandbox sandbox;
    for (const bool dataFolder : {true, false}) {
        const TWindow window(sandbox, dataFolder);
        EXPECT_EQ(window.Form->Option_RemoveProgramData->Visible(), dataFolder);
        // The box is checked in both rounds, even when it is hidden, because the unit asks for the
        // data to be removed.
        EXPECT_TRUE(window.Form->Option_RemoveProgramData->Checked());
        // Both rounds share one sandbox, so the folder must go before the round that expects none.
        QDir(window.Unit.AppInfo.AppDataPath).removeRecursively();
    }
}

TEST(Uninstaller, TheNavigationButtonTakesNoClickWhileAPageSlides)
{
    const TLinuxSandbox sandbox;
    // The window is taken without waiting, so the first slide is still under way.
    TWindow window(sandbox, true, false);
    TUninstaller& form = *window.Form;
    // The welcome page is sliding in: a click now would turn to the uninstall page.
    EXPECT_FALSE(form.Navigation_Next->Enabled());
    Click(form.Navigation_Next);
    EXPECT_EQ(form.Wizard().CurrentPage(), WelcomePage);

    ASSERT_TRUE(ProcessUntil([&] { return form.Navigation_Next->Enabled(); })) << "the slide ended";
    // The same click that had no effect before now turns the page, which shows that the slide
    // alone held it back.
    Click(form.Navigation_Next);
    EXPECT_EQ(form.Wizard().CurrentPage(), UninstallPage);
    form.Close();
}
