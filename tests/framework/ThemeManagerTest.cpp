/*
 * Checks how the shared ThemeManager turns the desktop's settings into a theme and tells the open
 * forms about it. The tests write the registry store; the manager picks the change up at a tick of
 * its monitor timer or in an UpdateSettings call, resolves its colours and then calls UpdateTheme
 * on the forms, where TThemedForm notes what it saw. One manager serves the whole run, so the
 * fixture resets the theme around its tests and the dialog tests put their hooks back.
 */
#include "Vantrel.ThemeManager.h"

#include "Application.h"
#include "Exception.h"
#include "Form.h"
#include "Timer.h"

#include "ThemeSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace Vantrel;
using Platform::TColor;

using namespace ThemeSettings;

/// A form that answers the theme and notes what it saw.
class TThemedForm : public Platform::TForm, public IFXComponent {
public:
    TThemedForm() : TForm(nullptr) {}
    void UpdateTheme(bool UpdateChildren) override
    {
        EXPECT_TRUE(UpdateChildren);
        ++Updates;
        SawDark = ThemeManager->DarkTheme();
        SawBackground = ThemeManager->SystemColor->BackGround();
        if (OnUpdate)
            OnUpdate();
    }
    int Updates = 0;
    bool SawDark = false;
    TColor SawBackground = 0;
    // Runs as the last step of UpdateTheme, once the count and colours are noted, so that a test
    // can change the set of open forms in the middle of a notification.
    std::function<void()> OnUpdate;
};

/// Leaves the theme manager as the desktop (light) has it after each test.
class ThemeManagerTest : public testing::Test {
protected:
    // The order matters. Setting Auto alone does not reread the desktop, so a dark theme left
    // behind would stay until the next monitor tick; ForceLight recolours at once, and Auto then
    // keeps that light theme.
    void SetUp() override
    {
        ASSERT_NE(ThemeManager, nullptr);
        SetDesktopDark(false);
        ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
        ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
        ThemeManager->SetAutoAccentColor(true);
    }
    void TearDown() override { SetUp(); }

    /// Runs the event loop until the monitor has ticked Ticks times (at most five seconds, so
    /// that a stopped monitor fails the test instead of hanging it).
    static void WaitForMonitorTicks(int Ticks)
    {
        Platform::TTimer& monitor = ThemeManager->RegistryMonitor();
        const auto poll = monitor.OnTimer;
        int seen = 0;
        // Wraps the real handler instead of replacing it. The poll runs before the count goes up,
        // so once seen reaches Ticks the manager has finished reacting to that tick.
        monitor.OnTimer = [&](Platform::TComponent* Sender) {
            poll(Sender);
            ++seen;
        };
        QElapsedTimer guard;
        guard.start();
        while (seen < Ticks && guard.elapsed() < 5000)
            Platform::Application->ProcessMessages();
        // The wrapper holds references to locals of this call, so the real handler must be back
        // before the function returns, also when the wait has timed out.
        monitor.OnTimer = poll;
        ASSERT_EQ(seen, Ticks) << "the monitor stopped ticking";
    }
};

TEST_F(ThemeManagerTest, StartsWithTheDesktopsThemeAndItsLighterAccent)
{
    EXPECT_FALSE(ThemeManager->DarkTheme());
    EXPECT_EQ(ThemeManager->DarkThemeMode(), FXDarkSetting::Auto);
    EXPECT_EQ(ThemeManager->RegistryMonitor().Interval(), 100u);
    EXPECT_TRUE(ThemeManager->RegistryMonitor().Enabled());
    EXPECT_EQ(ThemeManager->FormFont(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(ThemeManager->FormFontHeight(), 22);
    // 0xD77800 plus 50 on each channel: 0xD7 + 50 = 265 is capped at 0xFF, 0x78 becomes 0xAA and
    // 0x00 becomes 0x32.
    EXPECT_EQ(ThemeManager->AccentColor(), 0xFFAA32u) << "the default accent 0xD77800, made lighter";
    EXPECT_EQ(ThemeManager->SystemColor->BackGround(), 0xF3F3F3u);
    EXPECT_EQ(ThemeManager->GetThemePrimaryColor(), Platform::clWhite);
}

TEST_F(ThemeManagerTest, ADesktopSwitchReachesEveryOpenFormAtTheNextMonitorTick)
{
    TThemedForm first;
    TThemedForm second;
    Platform::TForm plain(nullptr); // not a framework form: left alone
    SetDesktopDark(true);
    WaitForMonitorTicks(1);
    for (const TThemedForm* form : {&first, &second}) {
        EXPECT_EQ(form->Updates, 1);
        EXPECT_TRUE(form->SawDark);
        EXPECT_EQ(form->SawBackground, 0x202020u) << "the colours are resolved before the forms hear of it";
    }

    WaitForMonitorTicks(2);
    EXPECT_EQ(first.Updates, 1) << "an unchanged setting updates nothing";
    EXPECT_EQ(ThemeManager->GetThemePrimaryColor(), Platform::clBlack);
}

TEST_F(ThemeManagerTest, AForcedThemeIgnoresTheDesktop)
{
    TThemedForm form;
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    SetDesktopDark(true);
    WaitForMonitorTicks(2);
    EXPECT_EQ(form.Updates, 0);
    EXPECT_FALSE(ThemeManager->DarkTheme());

    // The desktop goes back to light first, so that the return to Auto below has a difference to
    // find: the theme stays dark until a tick reads the light value, which brings the second
    // update.
    SetDesktopDark(false);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_EQ(form.Updates, 1) << "forcing recolours at once";
    EXPECT_TRUE(form.SawDark);

    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
    EXPECT_TRUE(ThemeManager->DarkTheme()) << "Auto waits for the monitor";
    WaitForMonitorTicks(1);
    EXPECT_FALSE(ThemeManager->DarkTheme());
    EXPECT_EQ(form.Updates, 2);
}

TEST_F(ThemeManagerTest, AChosenAccentStopsFollowingTheDesktopUntilAutoIsBack)
{
    // The top byte is dropped and each channel of 0x0063B1 gains 50, giving 0x3295E3. The hover
    // colour lies 25 above that on each channel (0x32 to 0x4B) and the pressed one 25 below it
    // (0x32 to 0x19).
    SetDesktopAccent(0xFF0063B1);
    ThemeManager->UpdateSettings();
    EXPECT_EQ(ThemeManager->AccentColor(), 0x3295E3u);
    EXPECT_EQ(ThemeManager->SystemColor->Accent(), 0x3295E3u);
    EXPECT_EQ(ThemeManager->SystemColorSet->Accent(), 0x3295E3u);
    EXPECT_EQ(ThemeManager->SystemAccentInteractStates->GetColor(FXControlState::Hover), 0x4BAEFCu);
    EXPECT_EQ(ThemeManager->SystemAccentInteractStates->GetColor(FXControlState::Press), 0x197CCAu);

    ThemeManager->SetAccentColor(0x112233);
    EXPECT_FALSE(ThemeManager->AutoAccentColor());
    // Following this black accent would give 0x323232, so 0x112233 has to survive UpdateSettings.
    // Turning auto back on rereads the desktop at once, without an UpdateSettings call.
    SetDesktopAccent(0xFF000000);
    ThemeManager->UpdateSettings();
    EXPECT_EQ(ThemeManager->AccentColor(), 0x112233u);
    EXPECT_EQ(ThemeManager->SystemColor->Accent(), 0x112233u);

    ThemeManager->SetAutoAccentColor(true);
    EXPECT_EQ(ThemeManager->AccentColor(), 0x323232u);
}

TEST_F(ThemeManagerTest, ColourisationNoticesWithinASecondCauseOneUpdate)
{
    TThemedForm form;
    // Backdating the stamp puts the first call outside the window even if the theme has just been
    // updated; the second call then falls inside it. No setting differs here, so the update comes
    // from the call itself.
    ThemeManager->LastUpdate -= std::chrono::seconds(2);
    ThemeManager->MeasuredUpdateSettings();
    ThemeManager->MeasuredUpdateSettings();
    EXPECT_EQ(form.Updates, 1);
}

TEST_F(ThemeManagerTest, AFormFreedByAnotherFormsUpdateIsNotCalled)
{
    auto first = std::make_unique<TThemedForm>();
    // A raw pointer, because the first form's callback deletes this one while NotifyUpdate is
    // still at work. A list of forms taken beforehand would then hold a dangling entry.
    auto* second = new TThemedForm();
    first->OnUpdate = [&] {
        delete second;
        second = nullptr;
    };
    ThemeManager->NotifyUpdate();
    EXPECT_EQ(first->Updates, 1);
    EXPECT_EQ(second, nullptr);
}

TEST_F(ThemeManagerTest, LoadColorSetCopiesTheThemesColours)
{
    // Dark is forced first because a resolved set holds one theme's colours, those in force when
    // it is loaded.
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
    FXCompleteColorSet resolved;
    ThemeManager->LoadColorSet(resolved);
    EXPECT_EQ(resolved.BackGround(), 0x202020u);
    EXPECT_EQ(resolved.BackGroundInterior(), 0x2B2B2Bu);
    FXColorSets sets;
    ThemeManager->LoadColorSet(sets);
    EXPECT_EQ(sets.Accent(), ThemeManager->AccentColor());
    EXPECT_EQ(sets.DarkBackGround(), 0x202020u);
}

TEST_F(ThemeManagerTest, ColourByKind)
{
    FXCompleteColorSets complete;
    complete.SetAccent(0x000001);
    FXColorSets plain;
    const FXCompleteColorSet resolvedComplete(complete, true);
    const FXColorSet resolvedPlain(plain, true);
    struct Case {
        const char* what;
        const FXPersistentColor& set;
        int kind;
        bool dark;
        TColor expected;
    };
    // Kind 0 is the accent, 1 the foreground, 2 the background and 3 the interior; a kind the set
    // lacks gives 0. The temporary in the last row lives as long as the array, because brace
    // initialisation of an aggregate extends it.
    const Case cases[] = {
        {"accent of a set", complete, 0, false, 0x000001},
        {"light foreground", complete, 1, false, 0x1B1B1A},
        {"dark background", complete, 2, true, 0x202020},
        {"light interior", complete, 3, false, 0xFBFBFB},
        {"dark interior", complete, 3, true, 0x2B2B2B},
        {"no interior in plain sets", plain, 3, true, 0},
        {"resolved interior", resolvedComplete, 3, false, 0x2B2B2B},
        {"resolved foreground ignores the theme", resolvedComplete, 1, false, 0xFFFFFF},
        {"no interior in a plain resolved set", resolvedPlain, 3, false, 0},
        {"an unknown kind", complete, 4, false, 0},
        {"a state set has no such colours", FXSingleColorStateSets(), 0, false, 0},
    };
    for (const Case& c : cases) {
        ThemeManager->SetDarkThemeMode(c.dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        EXPECT_EQ(GetColorByKind(c.set, c.kind), c.expected) << c.what;
    }
}

/// Installs an error dialog that answers Pressed and notes what it was asked to show.
struct TErrorDialogProbe {
    // Pressed is the index of the answered button: 0 for Close, 1 for Copy, 2 for Halt. The hook
    // captures this, so the probe must stay in place until its destructor puts the previous hook
    // back.
    explicit TErrorDialogProbe(int Pressed) : Previous(ThemeManager->ErrorDialog)
    {
        ThemeManager->ErrorDialog = [this, Pressed](const QString& Title, const QString& Text,
                                                    const std::vector<FXDialogButton>& Buttons) {
            this->Title = Title;
            this->Text = Text;
            for (const FXDialogButton& button : Buttons)
                Captions.append(button.Caption);
            return Pressed;
        };
    }
    ~TErrorDialogProbe() { ThemeManager->ErrorDialog = Previous; }
    const FXErrorDialogHook Previous;
    QString Title;
    QString Text;
    QStringList Captions;
};

TEST_F(ThemeManagerTest, TheErrorDialogOffersHaltOnlyWhenAllowedAndCopiesTheMessage)
{
    ThemeManager->SetExceptionDisplayHalt(false);
    {
        const TErrorDialogProbe probe(1);
        ThemeManager->ShowException(Platform::Exception(QStringLiteral("The disk is full")));
        EXPECT_EQ(probe.Title, QStringLiteral("Application error"));
        EXPECT_EQ(probe.Text, QStringLiteral("The disk is full"));
        EXPECT_EQ(probe.Captions, QStringList({QStringLiteral("Close"), QStringLiteral("Copy")}));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("The disk is full"));

    ThemeManager->SetExceptionDisplayHalt(true);
    const TErrorDialogProbe probe(0);
    Platform::Application->OnException(nullptr, std::runtime_error("from an event"));
    EXPECT_EQ(probe.Captions, QStringList({QStringLiteral("Close"), QStringLiteral("Copy"), QStringLiteral("Halt")}));
    EXPECT_EQ(probe.Text, QStringLiteral("from an event")) << "the application's errors reach the dialog";
}

TEST_F(ThemeManagerTest, HaltNeedsAConfirmation)
{
    const TErrorDialogProbe probe(2);
    const FXQuestionDialogHook previous = ThemeManager->QuestionDialog;
    QString asked;
    ThemeManager->QuestionDialog = [&](Platform::TForm*, const QString& Title, const QString& Text) {
        asked = Title + QLatin1Char('|') + Text;
        // Answers no, so the halt is not carried out and the test process lives on.
        return false;
    };
    ThemeManager->ShowException(Platform::Exception(QStringLiteral("Broken")));
    ThemeManager->QuestionDialog = previous;
    EXPECT_EQ(asked, QStringLiteral("Are you sure?|Are you sure you want to halt the application? Data may be lost "
                                    "or corrupted."));
}

TEST_F(ThemeManagerTest, ADialogThatFailsFallsBackToThePlatformsErrorBox)
{
    // The probe's own hook is replaced on the next line; it is here for its destructor, which
    // restores the hook that was set before the test.
    const TErrorDialogProbe probe(0);
    ThemeManager->ErrorDialog = [](const QString&, const QString&, const std::vector<FXDialogButton>&) -> int {
        throw Platform::Exception(QStringLiteral("No icon font"));
    };
    QString shown;
    // ShowException does not return while the modal box is open, so a timer closes it from inside
    // the box's event loop, trying again every 10 ms until the box is up. The function refers to
    // itself, hence a named std::function.
    std::function<void()> answer = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
            return;
        }
        QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(10, answer);
    ThemeManager->ShowException(Platform::Exception(QStringLiteral("Broken")));
    // The box reports why the dialog failed, with a full stop added, and not the original message.
    EXPECT_EQ(shown, QStringLiteral("Could not display error.\nNo icon font."));
}

} // namespace
