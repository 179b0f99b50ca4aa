/*
 * Checks buttons both as controls and as the Qt widgets behind them. Clicks and keys go in on the
 * Qt side, through click() or a sent key event, and the results are read on the control side from
 * OnClick or the modal result. Looks are checked by rendering the whole form to an image and
 * probing pixels inside and outside the buttons. The form owns its buttons, so they go with it.
 */
#include "Button.h"
#include "Form.h"
#include "Render.h"
#include "../../ImageProbes.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TButton* AddButton(TForm& form, const QString& caption)
{
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetCaption(caption);
    return button;
}

} // namespace

TEST(Button, CommandLinkShowsCaptionAndNote)
{
    TForm form(nullptr);
    TButton* button = AddButton(form, QStringLiteral("Open whatsapp chat file"));
    button->SetStyle(TButtonStyle::bsCommandLink);
    button->SetCommandLinkHint(QStringLiteral("Pick an exported archive"));
    auto* link = qobject_cast<QCommandLinkButton*>(button->Handle());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Open whatsapp chat file"));
    EXPECT_EQ(link->description(), QStringLiteral("Pick an exported archive"));
    EXPECT_EQ(link->parentWidget(), form.Handle());

    // The new style needs another kind of widget, so Handle() is asked again and link is not used
    // after this point. QCommandLinkButton is itself a QPushButton, which is why the cast to the
    // command link must fail before the cast to QPushButton proves anything. The caption has to
    // carry over.
    button->SetStyle(TButtonStyle::bsPushButton);
    EXPECT_EQ(qobject_cast<QCommandLinkButton*>(button->Handle()), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(button->Handle())->text(), QStringLiteral("Open whatsapp chat file"));
}

TEST(Button, ClickingFiresOnClickOnlyWhenEnabled)
{
    TForm form(nullptr);
    TButton* button = AddButton(form, QStringLiteral("Close statistics"));
    int clicks = 0;
    button->OnClick = [&](TComponent*) { ++clicks; };
    form.Show();
    auto* widget = qobject_cast<QPushButton*>(button->Handle());
    widget->click();
    button->SetEnabled(false);
    // Qt's click() does nothing on a disabled button, so the count stays at 1.
    widget->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widget->isEnabled());
}

TEST(Button, AModalResultButtonEndsTheModalLoop)
{
    TForm form(nullptr);
    TButton* ok = AddButton(form, QStringLiteral("OK"));
    ok->SetModalResult(mrOk);
    // ShowModal blocks until the form has a result, so the click is queued first and arrives
    // inside the modal loop.
    QTimer::singleShot(10, [ok] { qobject_cast<QPushButton*>(ok->Handle())->click(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST(Button, EnterAndEscapeReachTheDefaultAndCancelButtons)
{
    TForm form(nullptr);
    TButton* yes = AddButton(form, QStringLiteral("Yes"));
    TButton* no = AddButton(form, QStringLiteral("No"));
    yes->SetDefault(true);
    no->SetCancel(true);
    QStringList log;
    yes->OnClick = [&](TComponent*) { log << "yes"; };
    no->OnClick = [&](TComponent*) { log << "no"; };
    form.Show();
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The keys go to the form's widget and not to a button, so the form has to pass Return to
        // the default button and Escape to the cancel button.
        QCoreApplication::sendEvent(form.Handle(), &press);
    }
    EXPECT_EQ(log, (QStringList{"yes", "no"}));
}

TEST(Button, RendersOffscreen)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 120, 60);
    form.SetColor(clFuchsia);
    TButton* button = AddButton(form, QStringLiteral("Go"));
    button->SetBounds(10, 10, 100, 40);
    const QImage image = RenderControl(form);
    // The button covers columns 10 to 109 and rows 10 to 49. Point (5, 5) is therefore bare form
    // and (60, 30) is the middle of the button.
    EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clFuchsia);
    EXPECT_NE(FromQColor(image.pixelColor(60, 30)), clFuchsia) << "the button paints its own face";
}

/// A dark form with white text, as Parlix's window is, holding two command links side by side.
class CommandLinkTest : public ::testing::Test {
protected:
    static constexpr TColor Dark = RGB(41, 26, 43);

    CommandLinkTest()
    {
        Form.SetBounds(0, 0, 460, 60);
        Form.SetColor(Dark);
        Form.Font().SetColor(clWhite);
        // Left and Right already exist here, because members are initialised before the
        // constructor's body runs.
        for (TButton* button : {Left, Right})
            button->SetStyle(TButtonStyle::bsCommandLink);
        Left->SetBounds(10, 10, 212, 41);
        Right->SetBounds(240, 10, 212, 41);
    }

    /// The caption's place, right of the link's arrow.
    static QRect CaptionOf(const TButton& button)
    {
        // For Left, at (10, 10) and 212 by 41, this gives x 50, y 15, width 162 and height 31.
        return {button.Left() + 40, button.Top() + 5, button.Width() - 50, button.Height() - 10};
    }

    // Must be declared before the buttons: members are initialised in this order, and AddButton
    // needs a finished form.
    TForm Form{nullptr};
    TButton* Left = AddButton(Form, QStringLiteral("Close statistics"));
    TButton* Right = AddButton(Form, QStringLiteral("Open whatsapp chat file"));
};

TEST_F(CommandLinkTest, WritesInItsFontColourOnItsParentsBackground)
{
    Left->SetEnabled(false);
    const QImage image = RenderControl(Form);
    // The corners show the form.
    EXPECT_EQ(FromQColor(image.pixelColor(Left->Left() + 2, Left->Top() + 2)), Dark);
    EXPECT_EQ(FromQColor(image.pixelColor(Right->Left() + 2, Right->Top() + 2)), Dark);
    // Brightness is compared as the sum of the three colour channels, so 3 * 255 is pure white.
    EXPECT_EQ(Brightest(image, CaptionOf(*Right)), 3 * 255) << "the enabled caption in the form's white";
    const int disabled = Brightest(image, CaptionOf(*Left));
    // The limits are 600 and 360. The background sums to 41 + 26 + 43 = 110, so a disabled caption
    // that was missing or almost as dark as the form would fail the lower one.
    EXPECT_LT(disabled, 3 * 200) << "the disabled caption is dimmer than the enabled one";
    EXPECT_GT(disabled, 3 * 120) << "and still readable on the dark form";
}

TEST_F(CommandLinkTest, FramesTheFocusTheKeyboardGaveIt)
{
    Form.Show();
    // Qt gives a widget the keyboard focus only inside the active window; without this the
    // hasFocus() check below could fail.
    QApplication::setActiveWindow(Form.Handle());
    // A point on the frame's left edge, halfway down.
    const auto framed = [&](const TButton& button) {
        // Renders the form anew on each call, so it sees the present focus. For Left the probe is
        // at (13, 30), and the frame is recognised by the form's white font colour.
        return FromQColor(RenderControl(Form).pixelColor(button.Left() + 3, button.Top() + button.Height() / 2)) == clWhite;
    };

    EXPECT_FALSE(framed(*Left)) << "no focus, no frame";
    Left->SetFocus(); // as the window's Tab key moves it
    ASSERT_TRUE(Left->Handle()->hasFocus());
    EXPECT_TRUE(framed(*Left));
    EXPECT_FALSE(framed(*Right));
    // Goes to the Qt widget directly, because the focus reason has to be given: a mouse reason
    // moves the focus away from Left but must not draw a frame on Right.
    Right->Handle()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(framed(*Left)) << "the frame follows the focus";
    EXPECT_FALSE(framed(*Right)) << "a click gives no frame";
    Form.Hide();
}
