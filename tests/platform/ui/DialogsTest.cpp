/*
 * Drives the blocking dialog functions without a user. Each such call is preceded by OnNextDialog,
 * which queues an action that runs inside the dialog's own event loop and closes it, so the call
 * returns an answer to compare. The filter conversion needs no dialog and is checked directly.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// Runs action on the next modal dialog once it is up.
void OnNextDialog(std::function<void(QWidget*)> action)
{
    // Must be queued before the blocking call, as nothing after that call runs until the dialog
    // closes. If no modal dialog is up after 10 ms, the function queues itself again with the same
    // action.
    QTimer::singleShot(10, [action] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            action(dialog);
            return;
        }
        OnNextDialog(action);
    });
}

} // namespace

TEST(Dialogs, FilterStringsBecomeNameFilters)
{
    struct Case {
        const char* Filter;
        QStringList Expected;
    };
    // Descriptions and patterns alternate between the bars. Semicolons become spaces and *.*
    // becomes *, while a pattern already written in the description stays, hence the doubled
    // (*.zip) (*.zip).
    const Case cases[] = {
        {"Zipped Folders (*.zip)|*.zip|All Files (*.*)|*.*", {"Zipped Folders (*.zip) (*.zip)", "All Files (*.*) (*)"}},
        {"Text|*.txt;*.log", {"Text (*.txt *.log)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOpenDialog::NameFilters(QString::fromLatin1(c.Filter)), c.Expected) << c.Filter;
}

TEST(Dialogs, InputQueryChangesTheValueOnlyWhenConfirmed)
{
    QString value = QStringLiteral("old");
    OnNextDialog([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        input->setTextValue(QStringLiteral("Alice"));
        input->accept();
    });
    EXPECT_TRUE(InputQuery(QStringLiteral("Chat partner"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, QStringLiteral("Alice"));

    // The value still holds "Alice" from the confirmed round, so a rejected dialog must leave
    // exactly that.
    OnNextDialog([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->reject(); });
    EXPECT_FALSE(InputQuery(QStringLiteral("Chat partner"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, QStringLiteral("Alice"));
}

TEST(Dialogs, MessageBoxesAnswerWithThePressedButton)
{
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    OnNextDialog([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Title and icon are copied out before the click, because the click ends the box.
        // Capturing locals by reference works here since the caller is still blocked in
        // ShowMessageBox.
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Delete?"), QStringLiteral("Parlix"), MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(caption, QStringLiteral("Parlix"));
    EXPECT_EQ(icon, QMessageBox::Question);

    OnNextDialog([](QWidget* dialog) { qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(MessageDlg(QStringLiteral("Failed"), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel}), mrRetry);

    OnNextDialog([](QWidget* dialog) {
        // QMessageBox has no standard button for a plain All, so it is found by its text, mnemonic
        // included. The exact comparison keeps the yes-to-all button from matching.
        for (QAbstractButton* button : qobject_cast<QMessageBox*>(dialog)->buttons())
            if (button->text() == QStringLiteral("&All"))
                button->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Replace?"), TMsgDlgType::mtConfirmation,
                         {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbAll, TMsgDlgBtn::mbYesToAll}),
              mrAll);
}
