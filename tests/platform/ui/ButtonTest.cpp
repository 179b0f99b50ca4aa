#include "Button.h"
#include "Form.h"
#include "Render.h"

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
