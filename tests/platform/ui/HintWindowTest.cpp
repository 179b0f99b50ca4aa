/*
 * Checks when and where hints are shown, with a recording window in place of a real one. The
 * fixture installs a factory for that window before each test and removes it afterwards; the hint
 * code creates the window through it, and the tests read the log it fills. Hints are triggered
 * either by events sent to a control or by calling ShowHintWindow with a pointer position.
 */
#include "HintWindow.h"

#include "Form.h"
#include "Panel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

/// A hint window that records what it was asked to show; the hint needs 100 x 30.
class TRecordingHint : public THintWindow {
public:
    // The log lives apart from the window because the factory hands the window over in a
    // unique_ptr; the fixture can read it without holding on to the window.
    struct TLog {
        std::vector<QString> Shown;
        std::vector<TRect> Places;
        int Released = 0;
    };
    explicit TRecordingHint(TLog& log) : FLog(log) {}
    TRect CalcHintRect(int, const QString&) override { return Bounds(0, 0, 100, 30); }
    void ActivateHint(const TRect& Rect, const QString& AHint) override
    {
        FLog.Shown.push_back(AHint);
        FLog.Places.push_back(Rect);
    }
    void ReleaseHint() override { ++FLog.Released; }

private:
    // The log must outlive the window that refers to it.
    TLog& FLog;
};

class HintWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetHintWindowClass([this] { return std::make_unique<TRecordingHint>(Log); });
    }
    // The factory captures the fixture, so it has to go before the fixture does; otherwise a later
    // hint would write into a destroyed log.
    void TearDown() override { SetHintWindowClass(nullptr); }

    TRecordingHint::TLog Log;
};

} // namespace

TEST_F(HintWindowTest, AControlsHintShowsInTheInstalledWindowAndGoesWhenTheMouseLeaves)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 80, 40);
    panel->SetHint(QStringLiteral("Removes the program"));
    panel->SetShowHint(true);
    form.Show();

    const QPoint local(20, 20);
    // Sends the tooltip request directly, so the test need not wait for the mouse to rest on the
    // control.
    QHelpEvent help(QEvent::ToolTip, local, panel->Handle()->mapToGlobal(local));
    EXPECT_TRUE(QCoreApplication::sendEvent(panel->Handle(), &help));
    EXPECT_EQ(Log.Shown, std::vector<QString>{QStringLiteral("Removes the program")});

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel->Handle(), &leave);
    // At least one release is required; the exact number is left open.
    EXPECT_GE(Log.Released, 1);
}

TEST_F(HintWindowTest, TheHintSitsBelowThePointerAndStaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint At;
        TRect Expected;
    };
    // The hint starts 20 pixels below the pointer, so 50 becomes 70. QRect::right() is the last
    // pixel inside, hence the + 1 before taking off the width of 100. Above the pointer, the
    // hint's lower edge touches it: the top is the pointer's y less the height of 30.
    const Case cases[] = {
        {area.topLeft() + QPoint(50, 50), Bounds(area.left() + 50, area.top() + 70, 100, 30)},
        // At the right edge the hint moves left to fit.
        {QPoint(area.right() - 10, area.top() + 50), Bounds(area.right() + 1 - 100, area.top() + 70, 100, 30)},
        // No room below: above the pointer.
        {QPoint(area.left() + 50, area.bottom() - 5), Bounds(area.left() + 50, area.bottom() - 5 - 30, 100, 30)},
    };
    for (const Case& c : cases) {
        // The log collects over the whole test, so it is emptied to leave one place per case.
        Log.Places.clear();
        ASSERT_TRUE(ShowHintWindow(c.At, QStringLiteral("Hint")));
        ASSERT_EQ(Log.Places.size(), 1U);
        EXPECT_EQ(Log.Places.front(), c.Expected) << c.At.x() << "," << c.At.y();
    }
}

TEST_F(HintWindowTest, WithoutAnInstalledClassTheWindowSystemShowsHints)
{
    // Undoes what SetUp installed. ShowHintWindow then reports false, and the recording window
    // must not have been used.
    SetHintWindowClass(nullptr);
    EXPECT_FALSE(HintWindowClassInstalled());
    EXPECT_FALSE(ShowHintWindow(QPoint(10, 10), QStringLiteral("Hint")));
    EXPECT_TRUE(Log.Shown.empty());
}
