#include "Button.h"
#include "Form.h"
#include "Render.h"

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
    widget->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widget->isEnabled());
}

TEST(Button, AModalResultButtonEndsTheModalLoop)
{
    TForm form(nullptr);
    TButton* ok = AddButton(form, QStringLiteral("OK"));
    ok->SetModalResult(mrOk);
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
    EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clFuchsia);
    EXPECT_NE(FromQColor(image.pixelColor(60, 30)), clFuchsia) << "the button paints its own face";
}

namespace {

/// The brightest channel sum inside rect of image: how light the lightest stroke there is.
int Brightest(const QImage& image, const QRect& rect)
{
    int brightest = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            brightest = std::max(brightest, c.red() + c.green() + c.blue());
        }
    return brightest;
}

} // namespace

TEST(Button, CommandLinkWritesInItsFontColourOnItsParentsBackground)
{
    constexpr TColor Dark = RGB(41, 26, 43);
    TForm form(nullptr);
    form.SetBounds(0, 0, 460, 60);
    form.SetColor(Dark);
    form.Font().SetColor(clWhite);
    TButton* open = AddButton(form, QStringLiteral("Open whatsapp chat file"));
    TButton* close = AddButton(form, QStringLiteral("Close statistics"));
    for (TButton* button : {open, close})
        button->SetStyle(TButtonStyle::bsCommandLink);
    open->SetBounds(240, 10, 212, 41);
    close->SetBounds(10, 10, 212, 41);
    close->SetEnabled(false);

    const QImage image = RenderControl(form);
    // The caption lies right of the link's arrow; the corners show the form.
    const QRect openCaption(open->Left() + 40, open->Top() + 5, open->Width() - 50, open->Height() - 10);
    const QRect closeCaption(close->Left() + 40, close->Top() + 5, close->Width() - 50, close->Height() - 10);
    EXPECT_EQ(FromQColor(image.pixelColor(open->Left() + 2, open->Top() + 2)), Dark);
    EXPECT_EQ(FromQColor(image.pixelColor(close->Left() + 2, close->Top() + 2)), Dark);
    EXPECT_EQ(Brightest(image, openCaption), 3 * 255) << "the enabled caption in the form's white";
    const int disabled = Brightest(image, closeCaption);
    EXPECT_LT(disabled, 3 * 200) << "the disabled caption is dimmer than the enabled one";
    EXPECT_GT(disabled, 3 * 120) << "and still readable on the dark form";
}

TEST(Button, CommandLinkFramesTheFocusTheKeyboardGaveIt)
{
    constexpr TColor Dark = RGB(41, 26, 43);
    TForm form(nullptr);
    form.SetBounds(0, 0, 460, 60);
    form.SetColor(Dark);
    form.Font().SetColor(clWhite);
    TButton* first = AddButton(form, QStringLiteral("First"));
    TButton* second = AddButton(form, QStringLiteral("Second"));
    for (TButton* button : {first, second})
        button->SetStyle(TButtonStyle::bsCommandLink);
    first->SetBounds(10, 10, 212, 41);
    second->SetBounds(240, 10, 212, 41);
    form.Show();
    QApplication::setActiveWindow(form.Handle());
    // A point on the frame's left edge, halfway down.
    const auto framed = [&](const TButton& button) {
        return FromQColor(RenderControl(form).pixelColor(button.Left() + 3, button.Top() + button.Height() / 2)) == clWhite;
    };

    EXPECT_FALSE(framed(*first)) << "no focus, no frame";
    first->SetFocus(); // as the window's Tab key moves it
    ASSERT_TRUE(first->Handle()->hasFocus());
    EXPECT_TRUE(framed(*first));
    EXPECT_FALSE(framed(*second));
    second->Handle()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(framed(*first)) << "the frame follows the focus";
    EXPECT_FALSE(framed(*second)) << "a click gives no frame";
    form.Hide();
}
