/*
 * Checks dialogs at two levels: layout arithmetic on dialogs that are never run, and real runs
 * with a window on screen. A run blocks in its Execute call, so the input has to come from timers
 * that fire inside the modal loop. TDialogAnswer supplies that input and must exist before the
 * blocking call starts; ExecuteAndAnswer pairs the two. Form() is usable only while a run lasts,
 * so callbacks read the controls there and hand copies out for later checks. The tests share
 * ThemeManager, the clipboard and the screen's form list, so what one leaves set or open can reach
 * the next.
 */
#include "Vantrel.Dialogs.h"

#include "Vantrel.Button.h"
#include "EventLoop.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.StandardIcons.h"
#include "Vantrel.TextBox.h"
#include "Vantrel.ThemeManager.h"

#include "Bitmap.h"
#include "Application.h"
#include "Exception.h"
#include "Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TMsgDlgBtn;
using Platform::TMsgDlgButtons;

namespace {

/// The buttons of a running dialog's window, in the order they were added.
std::vector<FXButton*> DialogButtons(const FXBaseDialog& Dialog)
{
    std::vector<FXButton*> buttons;
    // Walks the whole ownership tree, because a button may belong to a nested component instead of
    // the form itself. Being recursive, the lambda needs a named std::function that it can capture
    // by reference.
    std::function<void(Platform::TComponent&)> collect = [&](Platform::TComponent& owner) {
        for (Platform::TComponent* component : owner.ComponentList()) {
            if (auto* button = dynamic_cast<FXButton*>(component))
                buttons.push_back(button);
            collect(*component);
        }
    };
    // Form() is dereferenced unchecked, so this works only during a run; after one, Form() is
    // null.
    collect(*Dialog.Form());
    // The order comes from Tag, not from the tree walk, and callers index the result by position.
    // std::sort is not stable, so buttons with equal tags would come out in no particular order.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->Tag() < b->Tag(); });
    return buttons;
}

/// Presses the button as a user does: a left click in its middle.
void Press(FXButton* Button)
{
    // Dividing by 2.0 keeps half pixels: a width of 25 gives 12.5. The point is in the button's
    // own coordinates and is mapped to the screen separately for the event.
    const QPointF middle(Button->Width() / 2.0, Button->Height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, Button->Handle()->mapToGlobal(middle),
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once instead of queueing, so the button's handlers have run when
        // it returns. The button is used again for the second event and therefore has to survive
        // the first.
        QCoreApplication::sendEvent(Button->Handle(), &event);
    }
}

// Looks only at the form's direct components and keeps their list order, unlike DialogButtons,
// which descends and sorts. Tests rely on that order: the title is text box 0 and the text is text
// box 1.
template <class T>
std::vector<T*> ControlsOf(const FXBaseDialog& Dialog)
{
    std::vector<T*> controls;
    for (Platform::TComponent* component : Dialog.Form()->ComponentList())
        if (auto* control = dynamic_cast<T*>(component))
            controls.push_back(control);
    return controls;
}

/// Answers the next dialog window that shows, from inside its modal loop; a window still open
/// after ten seconds is closed, so that no test hangs.
class TDialogAnswer {
public:
    // Both timers start here, so the object has to be built before the call that blocks, and the
    // ten seconds count from construction, not from the moment a window shows. The poll captures
    // this, so the object must stay where it is until its timers are destroyed with it.
    explicit TDialogAnswer(std::function<void(FXBaseDialog&)> Answer)
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this, Answer] {
            if (FAnswered)
                return;
            // Until a dialog window is visible the poll does nothing and tries again at the next
            // tick, five milliseconds later.
            if (FXDialogComponentForm* window = ShownDialog()) {
                // Set before the callback runs: if the callback serves events itself, another poll
                // tick could arrive and would otherwise answer a second time.
                FAnswered = true;
                Answer(window->Dialog());
            }
        });
        // Repeats every ten seconds and closes one window per tick. It leaves FAnswered alone, so
        // a run ended this way without an answer is still reported as unanswered.
        QObject::connect(&FWatchdog, &QTimer::timeout, [] {
            if (FXDialogComponentForm* window = ShownDialog())
                window->Close();
            else if (QWidget* box = QApplication::activeModalWidget())
                box->close(); // a failing dialog's fallback message
        });
        FPoll.start(5);
        FWatchdog.start(10'000);
    }
    bool Answered() const { return FAnswered; }

private:
    static FXDialogComponentForm* ShownDialog()
    {
        // Takes the first visible dialog window in the screen's list, whichever dialog it belongs
        // to. A dialog left open by an earlier step could therefore be answered in place of the
        // intended one.
        for (Platform::TForm* form : Platform::Screen().FormList())
            if (auto* window = dynamic_cast<FXDialogComponentForm*>(form); window && window->Visible())
                return window;
        return nullptr;
    }

    QTimer FPoll;
    QTimer FWatchdog;
    bool FAnswered = false;
};

/// Runs the dialog and answers it with Answer once its window shows.
template <class Dialog>
auto ExecuteAndAnswer(Dialog& dialog, const std::function<void()>& Answer)
{
    // Lives until the function returns, so the timers cover the whole of Execute. If Execute
    // throws, unwinding destroys them and the check below is skipped, leaving the caller to deal
    // with the exception.
    const TDialogAnswer answer([&](FXBaseDialog&) { Answer(); });
    const auto result = dialog.Execute();
    EXPECT_TRUE(answer.Answered()) << "the dialog never showed";
    return result;
}

/// Words enough for a text of about Characters characters.
QString Words(int Characters)
{
    // Whole 18-character chunks are appended, so the result can overshoot: Words(20) builds 36
    // characters and trims the last space to give 35, and Words(10) gives 17.
    QString text;
    while (text.size() < Characters)
        text += QStringLiteral("lorem ipsum dolor ");
    return text.trimmed();
}

} // namespace

TEST(FXDialogs, EachStandardButtonHasItsLabelAndModalResult)
{
    struct Case {
        TMsgDlgBtn Button;
        const char* Label;
        Platform::TModalResult Result;
    };
    // The expected results are written out because they do not follow the button's ordinal: Yes is
    // 6 while OK is 1.
    const Case cases[] = {
        {TMsgDlgBtn::mbYes, "Yes", 6},        {TMsgDlgBtn::mbNo, "No", 7},
        {TMsgDlgBtn::mbOK, "Ok", 1},          {TMsgDlgBtn::mbCancel, "Cancel", 2},
        {TMsgDlgBtn::mbAbort, "Abort", 3},    {TMsgDlgBtn::mbRetry, "Retry", 4},
        {TMsgDlgBtn::mbIgnore, "Ignore", 5},  {TMsgDlgBtn::mbAll, "All", 12},
        {TMsgDlgBtn::mbNoToAll, "No to All", 13}, {TMsgDlgBtn::mbYesToAll, "Yes to All", 14},
        {TMsgDlgBtn::mbHelp, "Help", 9},      {TMsgDlgBtn::mbClose, "Close", 8},
    };
    for (const Case& c : cases) {
        const int ordinal = static_cast<int>(c.Button);
        // The ordinal is also the index into the label table, so reordering the enumeration
        // without the table would show up here.
        EXPECT_EQ(DefaultButtonLabels()[static_cast<std::size_t>(ordinal)], QString::fromUtf8(c.Label));
        EXPECT_EQ(ButtonModalResult(ordinal), c.Result) << c.Label;
    }
    // With twelve buttons, 12 is the first ordinal past the end and -1 the last one before the
    // start; both have to give 0, the result that stands for no button.
    for (const int outside : {-1, 12, 255})
        EXPECT_EQ(ButtonModalResult(outside), 0) << outside;
}

TEST(FXDialogs, TheFirstOfYesOkRetryAllAndYesToAllIsHighlighted)
{
    struct Case {
        TMsgDlgButtons Buttons;
        // Empty when none of the five candidates is in the set, as with No and Cancel.
        std::optional<TMsgDlgBtn> Highlighted;
    };
    const Case cases[] = {
        {{TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, TMsgDlgBtn::mbYes},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, std::nullopt},
        {{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbYes}, TMsgDlgBtn::mbYes}, // Yes comes first whatever the order
        {{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore}, TMsgDlgBtn::mbRetry},
        {{TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbAll}, TMsgDlgBtn::mbAll},
        {{TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbNoToAll}, TMsgDlgBtn::mbYesToAll},
        {{TMsgDlgBtn::mbHelp, TMsgDlgBtn::mbClose}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighlightedButton(c.Buttons), c.Highlighted);
}

TEST(FXDialogs, TheButtonRowSetsTheWidthWhenItIsWiderThanTheContent)
{
    struct Case {
        int Buttons;
        bool Dynamic;
        int RowWidth;
        int ContentWidth;
    };
    // At fixed size a row takes 120 pixels per button plus 10 more, so four buttons need 4 x 120 +
    // 10 = 490. With dynamic sizing the extra 10 is absent, and three buttons at the least width
    // need 3 x 120 = 360.
    const Case cases[] = {
        {0, false, 10, 400},  // the spacing alone
        {1, false, 130, 400},
        {3, false, 370, 400}, // 3 x (110 + 10) + 10
        {4, false, 490, 490},
        {6, false, 730, 730},
        {3, true, 360, 400},  // short captions: each at the least width, plus its spacing
    };
    for (const Case& c : cases) {
        FXModalDialog dialog;
        dialog.SetTitle(QStringLiteral("Title"));
        dialog.SetText(QStringLiteral("Short text."));
        dialog.SetButtonDynamicSizing(c.Dynamic);
        for (int i = 0; i < c.Buttons; ++i)
            dialog.AddButton(QStringLiteral("B%1").arg(i), QString(), false, 0);
        EXPECT_EQ(dialog.RowWidth(), c.RowWidth) << c.Buttons << (c.Dynamic ? " dynamic" : "");
        // The content is as wide as the row but at least 400: a row of 370 still gives 400, while
        // one of 490 gives 490.
        EXPECT_EQ(dialog.GetContentSize().width(), c.ContentWidth) << c.Buttons << (c.Dynamic ? " dynamic" : "");
    }
}

TEST(FXDialogs, ADynamicButtonFitsItsCaptionAndGlyph)
{
    FXIconDialog dialog;
    dialog.SetButtonDynamicSizing(true);
    const QString caption = QStringLiteral("Remove every leftover file");
    // A one-pixel bitmap is enough, since its canvas only measures text. Name and height must be
    // set to the theme's form font before measuring, or the expected widths would belong to
    // another font.
    Platform::TBitmap scratch(1, 1);
    scratch.Canvas().Font().SetName(ThemeManager->FormFont());
    scratch.Canvas().Font().SetHeight(ThemeManager->FormFontHeight());
    const int textWidth = scratch.Canvas().TextWidth(caption);
    // A glyph's room is one and a quarter text heights, rounded to a whole pixel: a height of 16
    // gives 20. lrint sends halves to the even number by default, so a height of 18 gives 22.5 and
    // then 22.
    const int glyphRoom = static_cast<int>(std::lrint(scratch.Canvas().TextHeight(QStringLiteral("Aa.")) * 1.25));
    // Were the caption narrower, the 110-pixel minimum would hide its real width and the
    // comparisons below would fail for the wrong reason. The assertion stops the test with a clear
    // message instead.
    ASSERT_GT(textWidth + 20, 110) << "the caption must be wider than the least width";

    EXPECT_EQ(dialog.ButtonWidthOf({caption, QString(), false, 0}), textWidth + 20);
    EXPECT_EQ(dialog.ButtonWidthOf({caption, QStringLiteral("\uE8C8"), false, 0}), textWidth + glyphRoom + 25);
    EXPECT_EQ(dialog.ButtonWidthOf({QStringLiteral("Ok"), QString(), false, 0}), 110);
    dialog.AddButton(caption, QString(), false, 0);
    dialog.AddButton(QStringLiteral("Ok"), QString(), false, 0);
    // Each button brings its own width plus 10 pixels of spacing; the short second caption counts
    // with the minimum of 110.
    EXPECT_EQ(dialog.RowWidth(), textWidth + 20 + 10 + 110 + 10);
}

TEST(FXDialogs, ALongTextWidensTheDialogInFiftyPixelStepsUpToAThousand)
{
    Platform::TBitmap scratch(1, 1);
    int previous = 0;
    // The lengths must stay in ascending order, because each width is compared with the one before
    // it.
    for (const int characters : {20, 300, 600, 1000, 1600, 2500, 4000, 8000}) {
        FXIconDialog dialog;
        dialog.SetKind(FXDialogKind::None);
        dialog.AddButton(QStringLiteral("Ok"), QString(), true, 0); // a row of 130 pixels
        dialog.SetText(Words(characters));
        const int width = dialog.GetContentSize().width();
        SCOPED_TRACE(characters);
        EXPECT_GE(width, previous);
        EXPECT_LE(width, 1000);
        // Widths between the two limits start from the 130-pixel row and grow by 50, so the first
        // step above 400 is 130 + 6 x 50 = 430 and the last below 1000 is 980. The limits
        // themselves need not lie on a step.
        EXPECT_TRUE(width == 400 || width == 1000 || (width - 130) % 50 == 0) << width;

        // Wrapping depends on the font, so the lines are counted with the dialog's own text font,
        // which is separate from its title font.
        scratch.Canvas().Font().Assign(dialog.TextFont());
        const int lineHeight = scratch.Canvas().TextHeight(QStringLiteral("Abc."));
        const auto linesAt = [&](int w) {
            return static_cast<int>(WrapTextLines(scratch.Canvas(), dialog.Text(), Platform::Bounds(0, 0, w, 0)).size());
        };
        // Strictly between the limits, the width must be the first step at which the text is no
        // taller than a third of it. With 16-pixel lines, 12 lines (192) fit at 580, whose third
        // is 193; if 530 needs 13 lines (208), that exceeds its third, 176. At 400 or 1000 a limit
        // decides instead, so the rule is not checked there.
        if (width > 400 && width < 1000) {
            EXPECT_LE(linesAt(width) * lineHeight, width / 3) << "wide enough";
            EXPECT_GT(linesAt(width - 50) * lineHeight, (width - 50) / 3) << "but no wider than needed";
        }
        // Room for every line at the width the text gets, below the button row's 55 pixels.
        EXPECT_GE(dialog.GetContentSize().height(), 55 + linesAt(width) * lineHeight + 25) << width;
        previous = width;
    }
    // The longest text has to reach the upper limit, otherwise the loop would never have tested
    // it.
    EXPECT_EQ(previous, 1000);
}

TEST(FXDialogs, TheIconTakesRoomLeftOfTheContentOnlyWhenThereIsOne)
{
    struct Case {
        FXDialogKind Kind;
        int Left;
    };
    // With an icon the content starts at 80: 20 of margin, 50 of icon and 10 of gap. Without one
    // only the margin remains.
    const Case cases[] = {
        {FXDialogKind::Success, 20 + 50 + 10},
        {FXDialogKind::Error, 20 + 50 + 10},
        {FXDialogKind::None, 20},
    };
    for (const Case& c : cases) {
        FXIconDialog dialog;
        dialog.SetTitle(QStringLiteral("Done"));
        dialog.AddButton(QStringLiteral("Close"), QString(), true, 0);
        dialog.SetKind(c.Kind);
        const TRect bounds = dialog.GetContentBounds();
        EXPECT_EQ(bounds.Left, c.Left);
        EXPECT_EQ(bounds.Top, 5);
        EXPECT_EQ(bounds.Width(), 400) << "the icon beside a short title and text fits in the least width";
        if (c.Kind != FXDialogKind::None) {
            // No text is set, so the icon keeps the content at least 115 pixels high.
            EXPECT_GE(bounds.Height(), 55 + 60);
        }
    }
}

TEST(FXDialogs, ButtonIndexesOutsideTheListAreRefused)
{
    FXIconDialog dialog;
    dialog.AddButton(QStringLiteral("One"), QString(), false, 7);
    // With one button only index 0 is valid, so 1 tests the first index past the end and -1 the
    // one before the start.
    EXPECT_THROW(dialog.GetButton(1), Platform::Exception);
    EXPECT_THROW(dialog.GetButton(-1), Platform::Exception);
    EXPECT_THROW(dialog.SetButton(3, {}), Platform::Exception);
    EXPECT_THROW(dialog.RemoveButton(1), Platform::Exception);
    // The refused calls must leave the list as it was, so the single button still carries its tag
    // of 7.
    EXPECT_EQ(dialog.GetButton(0).Tag, 7);
    dialog.RemoveButton(0);
    EXPECT_EQ(dialog.ButtonCount(), 0);
}

TEST(FXModalDialog, AnswersTheModalResultOfThePressedButton)
{
    struct Case {
        TMsgDlgButtons Buttons;
        QStringList Captions;
        int Highlighted; // index among the captions, -1 for none
        int Press;
        Platform::TModalResult Result;
    };
    // The second case lists No before Yes yet expects Yes first: the buttons follow a fixed order,
    // not the order in which the caller names them. Press is an index into that displayed order.
    const Case cases[] = {
        {{TMsgDlgBtn::mbOK}, {QStringLiteral("Ok")}, 0, 0, 1},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes}, {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 0, 6},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1, 7},
        {{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}, {QStringLiteral("No"), QStringLiteral("Cancel")}, -1, 1, 2},
        {{TMsgDlgBtn::mbHelp, TMsgDlgBtn::mbClose}, {QStringLiteral("Help"), QStringLiteral("Close")}, -1, 0, 9},
    };
    for (const Case& c : cases) {
        FXModalDialog dialog;
        dialog.SetTitle(QStringLiteral("Question"));
        dialog.SetText(QStringLiteral("Go on?"));
        dialog.SetButtons(c.Buttons);
        // Filled inside the callback and compared afterwards, because the buttons are gone once
        // the run ends.
        QStringList captions;
        int highlighted = -1;
        const Platform::TModalResult result = ExecuteAndAnswer(dialog, [&] {
            const auto buttons = DialogButtons(dialog);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                captions << buttons[i]->Text();
                if (buttons[i]->ButtonKind() == FXButtonKind::Accent) {
                    EXPECT_EQ(highlighted, -1) << "one highlighted button at most";
                    highlighted = static_cast<int>(i);
                }
            }
            // Guards the unchecked index. If too few buttons appear, nothing is pressed, the
            // watchdog ends the run, and the caption comparison reports the mismatch.
            if (static_cast<std::size_t>(c.Press) < buttons.size())
                Press(buttons[static_cast<std::size_t>(c.Press)]);
        });
        EXPECT_EQ(captions, c.Captions);
        EXPECT_EQ(highlighted, c.Highlighted);
        EXPECT_EQ(result, c.Result) << c.Captions.join(u',').toStdString();
        EXPECT_EQ(dialog.Form(), nullptr) << "the window goes with the run";
    }
}

TEST(FXDialogs, ClosingTheWindowWithoutAButtonAnswersNone)
{
    FXModalDialog modal;
    modal.SetButtons({TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
    EXPECT_EQ(ExecuteAndAnswer(modal, [&] { modal.Form()->Close(); }), 0);

    FXIconDialog icon;
    icon.AddButton(QStringLiteral("Close"), QString(), true, 0);
    // The icon dialog answers with a button index, so 0 already means its first button and -1 has
    // to stand for none. The modal dialog answers with a modal result, where 0 is free for that.
    EXPECT_EQ(ExecuteAndAnswer(icon, [&] { icon.Form()->Close(); }), -1);
    EXPECT_EQ(icon.ClickedButton(), -1);
}

TEST(FXIconDialog, AnswersTheIndexOfThePressedButtonAndItsTag)
{
    FXIconDialog dialog;
    dialog.SetTitle(QStringLiteral("Application error"));
    dialog.SetText(QStringLiteral("The disk is full"));
    dialog.SetKind(FXDialogKind::Error);
    dialog.AddButton(QStringLiteral("Close"), QString(), true, 10);
    dialog.AddButton(QStringLiteral("Copy"), QStringLiteral("\uE8C8"), false, 20);
    dialog.AddButton(QStringLiteral("Halt"), QStringLiteral("\uECE4"), false, 30);
    // One dialog object runs three times, and the presses jump about so that an answer left over
    // from the previous run would be noticed. Tags follow the index: press 2 expects 30.
    for (const int press : {2, 0, 1}) {
        const int answer = ExecuteAndAnswer(dialog, [&] { Press(DialogButtons(dialog)[static_cast<std::size_t>(press)]); });
        EXPECT_EQ(answer, press);
        EXPECT_EQ(dialog.ClickedButtonTag(), (press + 1) * 10);
    }
}

TEST(FXIconDialog, TheIconStandsLeftOfTheTitleTenPixelsFromTheText)
{
    struct Case {
        FXDialogKind Kind;
        FXStandardIconType Icon;
    };
    const Case cases[] = {
        {FXDialogKind::Success, FXStandardIconType::Checkmark}, {FXDialogKind::Error, FXStandardIconType::Error},
        {FXDialogKind::Information, FXStandardIconType::Information},
        {FXDialogKind::Question, FXStandardIconType::Question}, {FXDialogKind::Warning, FXStandardIconType::Warning},
        {FXDialogKind::Star, FXStandardIconType::Star},
    };
    for (const Case& c : cases) {
        FXIconDialog dialog;
        dialog.SetTitle(QStringLiteral("Removed"));
        dialog.SetText(QStringLiteral("The application was removed."));
        dialog.SetKind(c.Kind);
        dialog.AddButton(QStringLiteral("Close"), QString(), true, 0);
        ExecuteAndAnswer(dialog, [&] {
            const auto icons = ControlsOf<FXStandardIcon>(dialog);
            const auto texts = ControlsOf<FXTextBox>(dialog);
            // A failed ASSERT leaves only this lambda, skipping the Close at its end; the window
            // then stays open until the watchdog closes it.
            ASSERT_EQ(icons.size(), 1U);
            ASSERT_EQ(texts.size(), 2U);
            EXPECT_EQ(icons[0]->SelectedIcon(), c.Icon);
            EXPECT_EQ(icons[0]->Width(), 50);
            EXPECT_EQ(icons[0]->Height(), 50);
            EXPECT_EQ(icons[0]->Top(), texts[0]->Top());
            EXPECT_EQ(texts[0]->Left() - (icons[0]->Left() + icons[0]->Width()), 10);
            EXPECT_EQ(texts[0]->Text(), QStringLiteral("Removed"));
            EXPECT_EQ(texts[1]->Left(), texts[0]->Left());
            // The text starts 8 pixels below the bottom of the title and shares its left edge, so
            // the icon shifts both alike.
            EXPECT_EQ(texts[1]->Top(), texts[0]->Top() + texts[0]->Height() + 8);
            dialog.Form()->Close();
        });
    }

    FXIconDialog plain;
    plain.SetTitle(QStringLiteral("Removed"));
    plain.SetKind(FXDialogKind::None);
    ExecuteAndAnswer(plain, [&] {
        EXPECT_TRUE(ControlsOf<FXStandardIcon>(plain).empty());
        EXPECT_EQ(ControlsOf<FXTextBox>(plain).at(0)->Left(), 20);
        plain.Form()->Close();
    });
}

namespace {

/// A dialog whose run fails once its window shows.
class TFailingDialog : public FXIconDialog {
protected:
    // Throws while Execute is under way, so the exception has to pass through the dialog's own
    // cleanup before it reaches the test.
    void AfterShow() override { throw Platform::Exception(QStringLiteral("Lost the window")); }
};

} // namespace

TEST(FXDialogs, AFailingRunStillFreesItsWindowAndCanRunAgain)
{
    // Declared before the dialog, so it is destroyed after it and the dialog's parent pointer
    // stays valid throughout.
    Platform::TForm owner(nullptr);
    TFailingDialog dialog;
    dialog.SetParent(&owner);
    dialog.AddButton(QStringLiteral("Close"), QString(), true, 0);
    // The second pass shows that a failed run leaves the dialog reusable; window, parent link and
    // the parent's component list are checked after each.
    for (int run = 0; run < 2; ++run) {
        EXPECT_THROW(ExecuteAndAnswer(dialog, [&] { Press(DialogButtons(dialog).at(0)); }), Platform::Exception);
        EXPECT_EQ(dialog.Form(), nullptr);
        EXPECT_EQ(dialog.ActualParent(), nullptr);
        EXPECT_TRUE(owner.ComponentList().empty()) << "the parent keeps nothing of the run";
    }
}

TEST(FXDialogs, WithoutAParentTheActiveFormOrTheMainFormIsTaken)
{
    Platform::TForm active(nullptr);
    active.SetBounds(100, 100, 300, 200);
    active.Show();
    // Activation arrives through the event loop, so it is awaited before any dialog runs. Without
    // an active form the first case could not find its expected parent.
    ASSERT_TRUE(ProcessUntil([&] { return active.Active(); }));

    struct Case {
        FXDialogFlags Flags;
        Platform::TForm* Parent;
    };
    // The middle case expects no parent although a form is active: a parent is looked up only when
    // a flag asks for it.
    const Case cases[] = {
        {{FXDialogFlag::ParentCenter, FXDialogFlag::GetParentActive}, &active},
        {{FXDialogFlag::ParentCenter}, nullptr},
        {{FXDialogFlag::ParentCenter, FXDialogFlag::GetParentMain}, Platform::Application->MainForm()},
    };
    for (const Case& c : cases) {
        FXModalDialog dialog;
        dialog.SetFlags(c.Flags);
        Platform::TForm* parent = nullptr;
        // Starts at a value that neither outcome uses, so a callback that never ran cannot pass
        // for a correct position.
        Platform::TPosition position = Platform::TPosition::poDefault;
        ExecuteAndAnswer(dialog, [&] {
            parent = dialog.ActualParent();
            position = dialog.Form()->Position();
            dialog.Form()->Close();
        });
        EXPECT_EQ(parent, c.Parent);
        // Centred over the parent, or on the screen without one.
        EXPECT_EQ(position, parent ? Platform::TPosition::poDesigned : Platform::TPosition::poScreenCenter);
    }
}

TEST(FXDialogs, TheThemeManagersErrorDisplayIsAnErrorIconDialog)
{
    struct Case {
        bool Halt;
        QStringList Captions;
        int Press;
    };
    const Case cases[] = {
        {false, {QStringLiteral("Close"), QStringLiteral("Copy")}, 1},
        {true, {QStringLiteral("Close"), QStringLiteral("Copy"), QStringLiteral("Halt")}, 0},
    };
    // Emptied first, so the text found at the end can only have been put there during this test.
    // The first case presses Copy, and the second presses Close, which must leave the clipboard
    // alone.
    QApplication::clipboard()->clear();
    for (const Case& c : cases) {
        ThemeManager->SetExceptionDisplayHalt(c.Halt);
        QStringList captions;
        QString title;
        FXStandardIconType icon = FXStandardIconType::None;
        // ShowException builds its dialog itself, so there is no object to pass to
        // ExecuteAndAnswer. The answer object is set up directly and receives the dialog as the
        // callback's argument.
        const TDialogAnswer answer([&](FXBaseDialog& dialog) {
            const auto buttons = DialogButtons(dialog);
            for (auto* button : buttons)
                captions << button->Text();
            title = ControlsOf<FXTextBox>(dialog).at(0)->Text();
            icon = ControlsOf<FXStandardIcon>(dialog).at(0)->SelectedIcon();
            Press(buttons.at(static_cast<std::size_t>(c.Press)));
        });
        ThemeManager->ShowException(Platform::Exception(QStringLiteral("The disk is full")));
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(captions, c.Captions);
        EXPECT_EQ(title, QStringLiteral("Application error"));
        EXPECT_EQ(icon, FXStandardIconType::Error);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("The disk is full")) << "Copy put the message there";
    // ThemeManager outlives the test, so the setting is put to true for the tests that follow,
    // whichever case ran last.
    ThemeManager->SetExceptionDisplayHalt(true);
}

TEST(FXDialogs, TheHaltQuestionIsAYesNoDialog)
{
    struct Case {
        int Press;
        bool Answer;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        QStringList captions;
        // Built anew for each case, since one answer object serves a single dialog. Button 0 is
        // Yes and must return true, button 1 is No and must return false.
        const TDialogAnswer answer([&](FXBaseDialog& dialog) {
            const auto buttons = DialogButtons(dialog);
            for (auto* button : buttons)
                captions << button->Text();
            Press(buttons.at(static_cast<std::size_t>(c.Press)));
        });
        EXPECT_EQ(ThemeManager->QuestionDialog(nullptr, QStringLiteral("Are you sure?"), QStringLiteral("Halt?")), c.Answer);
        EXPECT_EQ(captions, QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
    }
}

TEST(FXDialogs, TheWindowHoldsTheContentBelowItsTitleBar)
{
    FXIconDialog dialog;
    dialog.SetTitlebarText(QStringLiteral("Removal"));
    dialog.SetTitle(QStringLiteral("Removed"));
    dialog.SetKind(FXDialogKind::Success);
    dialog.AddButton(QStringLiteral("Close"), QString(), true, 0);
    // Measured before the run; the window built later must agree with this size.
    const QSize content = dialog.GetContentSize();
    ExecuteAndAnswer(dialog, [&] {
        FXDialogComponentForm& form = *dialog.Form();
        EXPECT_EQ(form.Caption(), QStringLiteral("Removal"));
        EXPECT_EQ(form.GetTitlebarHeight(), 35);
        // The 80 pixels taken by margin and icon on the left are matched on the right: content 400
        // wide gives a client width of 560.
        EXPECT_EQ(form.ClientWidth(), content.width() + 2 * (20 + 60));
        // Five pixels above and below the content plus the 35-pixel title bar: a content height of
        // 115 gives 160.
        EXPECT_EQ(form.ClientHeight(), content.height() + 2 * 5 + 35);
        EXPECT_EQ(ControlsOf<FXTextBox>(dialog).at(0)->Top(), 35 + 5) << "the title right under the title bar";
        EXPECT_EQ(form.BackgroundColor(), FXBackgroundColor::Content);
        form.Close();
    });
}

TEST(FXDialogs, TheFlagsDecideHowTheDialogBehavesOverItsParent)
{
    using Flag = FXDialogFlag;
    struct Case {
        FXDialogFlags Flags;
        bool Smoke, Center, MoveParent;
    };
    const Case cases[] = {
        {{Flag::ParentCenter, Flag::ParentSmoke, Flag::MoveParent, Flag::GetParentActive}, true, true, true},
        {{Flag::ParentCenter}, false, true, false},
        {{Flag::ParentSmoke, Flag::ScreenCenter}, true, false, false},
    };
    FXForm parent(nullptr);
    parent.SetBounds(100, 100, 600, 400);
    // A framework form may own components from the start, so later counts are compared with this
    // baseline instead of with zero.
    const std::size_t parentsOwn = parent.ComponentList().size();
    for (const Case& c : cases) {
        FXModalDialog dialog(&parent);
        dialog.SetFlags(c.Flags);
        ExecuteAndAnswer(dialog, [&] {
            FXDialogComponentForm& form = *dialog.Form();
            // The parent given to the constructor wins, even in the first case, whose flags ask
            // for the active form.
            EXPECT_EQ(form.ParentForm(), &parent);
            EXPECT_EQ(parent.SmokeEffect(), c.Smoke);
            EXPECT_EQ(form.AutoCenter(), c.Center);
            EXPECT_EQ(form.AutoMoveParent(), c.MoveParent);
            form.Close();
        });
        // The dialog object is still in scope here, so the end of the run itself, not the
        // destructor, has to clear the effect and detach from the parent.
        EXPECT_FALSE(parent.SmokeEffect()) << "the smoke goes with the dialog";
        EXPECT_EQ(parent.ComponentList().size(), parentsOwn) << "the parent keeps nothing of the run";
    }
}

TEST(FXDialogs, TheCloseButtonOnlyWhenAsked)
{
    for (const bool close : {false, true}) {
        FXModalDialog dialog;
        dialog.SetTitlebarClose(close);
        ExecuteAndAnswer(dialog, [&] {
            // The close button is visible to the test as the system-menu entry among the window's
            // border icons, which must be present exactly when it was requested.
            EXPECT_EQ(dialog.Form()->BorderIcons().Contains(Platform::TBorderIcon::biSystemMenu), close);
            dialog.Form()->Close();
        });
    }
}

TEST(FXDialogs, ALongTitleWidensTheDialogUpToAThousand)
{
    Platform::TBitmap scratch(1, 1);
    for (const int characters : {10, 60, 400}) {
        FXIconDialog dialog;
        dialog.SetKind(FXDialogKind::None);
        dialog.SetTitle(Words(characters));
        scratch.Canvas().Font().Assign(dialog.TitleFont());
        const int titleWidth = scratch.Canvas().TextWidth(dialog.Title());
        // Unlike the text, a title sets the width to the pixel: 700 pixels of title give 700, not
        // the next 50-pixel step. Shorter titles give 400 and longer ones 1000. No buttons are
        // added, so the row cannot influence the result.
        EXPECT_EQ(dialog.GetContentSize().width(), std::clamp(titleWidth, 400, 1000)) << characters;
    }
}
