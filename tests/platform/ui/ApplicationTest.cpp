/*
 * Checks the application object: where an exception from an event handler ends up, which form
 * counts as the main one, and how closing that form ends Run. Errors are thrown from a timer
 * handler while ProcessMessages dispatches it. All tests share the one global Application, so they
 * clear the handler they set and free the forms they create. The closing test leaves Terminated()
 * true and stands last.
 */
#include "Application.h"
#include "Exception.h"
#include "Timer.h"

#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// Answers the next modal message box: notes its text and presses its default button.
void AnswerNextMessageBox(QString& text)
{
    // Has to be scheduled before the error is raised, because the box blocks its caller until it
    // is answered. If no box is up after 10 ms, the function schedules itself again, so text must
    // outlive the wait.
    QTimer::singleShot(10, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
            return;
        }
        AnswerNextMessageBox(text);
    });
}

/// Runs a timer whose handler raises, and waits until it did.
void RaiseFromATimer(const std::function<void()>& raise)
{
    TTimer timer(nullptr);
    timer.SetInterval(1);
    bool fired = false;
    timer.OnTimer = [&](TComponent*) {
        // Stopped first, so that the 1 ms timer cannot fire again while a message box runs its own
        // event loop. fired is set before raise(), as nothing after a throw would run.
        timer.SetEnabled(false);
        fired = true;
        raise();
    };
    while (!fired)
        Application->ProcessMessages();
}

} // namespace

TEST(Application, AnUncaughtErrorShowsItsTextInAMessageBox)
{
    ASSERT_NE(Application, nullptr);
    QString shown;
    AnswerNextMessageBox(shown);
    RaiseFromATimer([] { throw Exception(QStringLiteral("The archive is damaged")); });
    // A full stop is added where the text lacks one; the second message already has its stop and
    // stays as it is.
    EXPECT_EQ(shown, QStringLiteral("The archive is damaged."));

    AnswerNextMessageBox(shown);
    RaiseFromATimer([] { throw Exception(QStringLiteral("Already ends with a stop.")); });
    EXPECT_EQ(shown, QStringLiteral("Already ends with a stop."));
}

TEST(Application, OnExceptionReplacesTheDefaultDisplay)
{
    QString handled;
    TComponent* sender = nullptr;
    Application->OnException = [&](TComponent* s, const std::exception& e) {
        sender = s;
        handled = QString::fromUtf8(e.what());
    };
    RaiseFromATimer([] { throw std::runtime_error("plain failure"); });
    // The handler holds references to this test's locals, so it must be gone before they are.
    Application->OnException = nullptr;
    EXPECT_EQ(handled, QStringLiteral("plain failure"));
    EXPECT_NE(sender, nullptr);
}

TEST(Application, TheFirstCreatedFormIsTheMainForm)
{
    // The test relies on no main form being left over, since only then does the first form created
    // take that place.
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* first = Application->CreateForm<TForm>();
    TForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    TForm* freed = first;
    Free(freed);
    EXPECT_EQ(Application->MainForm(), nullptr);
    Free(second);
}

TEST(Application, ClosingTheMainFormEndsTheMessageLoop)
{
    TForm* form = Application->CreateForm<TForm>();
    // Queued before Run, which does not return until the message loop has ended.
    QTimer::singleShot(10, [form] { form->Close(); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(form->Visible());
    Free(form);
}
