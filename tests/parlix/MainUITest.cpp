/*
 * Builds the dashboard form in a sandbox and checks what it shows, both through the captions,
 * colours and geometry of its controls and through the pixels of a rendered picture. Several tests
 * write figures straight into the form's chat state, call LoadToUI to carry them to the controls,
 * and only then read captions or render. The last test instead goes through start, import, restart
 * and close with several forms on one sandbox, so that each form finds what the one before it
 * stored.
 */
#include "MainUI.h"

#include "../LinuxSandbox.h"
#include "IconFont.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

namespace Parlix {
namespace {

using Platform::RGB;
using Platform::TColor;

// In a value box, Lime marks the better side and both sides of a tie, and Red marks the worse
// side. Red is also the right part of the balance bar, whose left part is Green.
constexpr TColor Lime = RGB(0, 255, 0);
constexpr TColor Red = RGB(255, 0, 0);
constexpr TColor Green = RGB(89, 210, 46);
// The pixel row sampled across the balance bar: 383 + 13 = 396, in form coordinates.
constexpr int BarMiddleY = 383 + 13;

/// The window as the render mode builds it: no data folder, the chart without animation. The
/// sandbox keeps the chart's accent lookup away from the user's registry store.
class MainUITest : public ::testing::Test {
protected:
    // With animation on, a check made right after LoadToUI could meet the chart on its way to the
    // new value instead of at it.
    MainUITest() { Form.Chart->Animations().SetAnimations(false); }

    // Uses EXPECT rather than ASSERT, so one wrong box does not hide the others; `what` names the
    // row in the failure text because many rows pass through here.
    void ExpectBox(const Platform::TPanel& box, const QString& text, TColor color, const char* what) const
    {
        EXPECT_EQ(box.Caption(), text) << what;
        EXPECT_EQ(box.Font().Color(), color) << what;
    }

    // Must stay declared before Form: members are constructed in order and destroyed in reverse,
    // so the sandbox is in place for the form's whole life.
    TLinuxSandbox Sandbox;
    TForm1 Form{nullptr};
};

TEST_F(MainUITest, NeutralDashboard)
{
    // The state is untouched here, so these are the values shown with no chat loaded.
    Form.LoadToUI();
    EXPECT_FALSE(Form.Button2->Enabled());
    EXPECT_EQ(Form.Label1->Caption(), QStringLiteral("Select a chat"));
    EXPECT_EQ(Form.Label2->Caption(), QStringLiteral("No time period specified"));
    EXPECT_EQ(Form.PointsMe->Caption(), QStringLiteral("0 pts"));
    EXPECT_EQ(Form.PointsThem->Caption(), QStringLiteral("0 pts"));
    // With no messages on either side the bar is split evenly, 350 / 2 = 175, and the chart stands
    // at 50, although the two focus captions below say 0% and not 50%.
    EXPECT_EQ(Form.BalanceGreen->Width(), 175);
    EXPECT_EQ(Form.Chart->Position(), 50);
    EXPECT_EQ(Form.FocusMe->Caption(), QStringLiteral("0%"));
    EXPECT_EQ(Form.FocusThem->Caption(), QStringLiteral("0%"));
    // A tie of 0 and 0 counts as good for both sides, so neither box turns red.
    for (const TValueRow& row : Form.MessageRows) {
        ExpectBox(*row.Me, QStringLiteral("0"), Lime, "count");
        ExpectBox(*row.Them, QStringLiteral("0"), Lime, "count");
    }
    ExpectBox(*Form.RespondingRows[0].Me, QStringLiteral("0%"), Lime, "immediate replies");
    ExpectBox(*Form.RespondingRows[1].Them, QStringLiteral("00:00"), Lime, "first response");
    EXPECT_EQ(Form.TopWordsMe->Caption(), QStringLiteral("NO DATA"));
    EXPECT_EQ(Form.TopWordsThem->Caption(), QStringLiteral("NO DATA"));
}

// Fills the statistics by hand without adding any message, so only the step from state to controls
// is tested, not the analysis. Pairs hold the user's figure first and the partner's second.
TEST_F(MainUITest, LoadedChatFillsEverySection)
{
    TChatState& state = Form.State();
    state.ChatLoaded = true;
    state.ChatPartner = QStringLiteral("Ann");
    state.StatPoints = {120, 45};
    state.StatMessages = {3, 1};
    state.StatWords = {7, 5};
    state.StatChatFocus = 0.125f;
    // Response times are in seconds: 90 shows as 01:30, and 3725 = 3600 + 2 x 60 + 5 shows as
    // 01:02:05, the hours appearing only when there are some.
    state.StatFirstResponse = {90, 45};
    state.StatAverageResponse = {3725, 0};
    // The two shares differ by 0.00004 and both show as 50%. Such a difference must count as a
    // tie, or one of two equal captions would be red.
    state.StatImmediateReplies = {0.5f, 0.50004f};
    state.StatLaughs = {2, 9};
    state.TopWordsMe = {QStringLiteral("hello"), QStringLiteral("you")};
    Form.LoadToUI();

    EXPECT_TRUE(Form.Button2->Enabled());
    EXPECT_EQ(Form.Label1->Caption(), QStringLiteral("Your chat with Ann"));
    EXPECT_EQ(Form.Label2->Caption(), QStringLiteral("No time period specified")) << "a chat without messages";
    EXPECT_EQ(Form.PointsMe->Caption(), QStringLiteral("120 pts"));
    EXPECT_EQ(Form.PointsThem->Caption(), QStringLiteral("45 pts"));
    EXPECT_EQ(Form.BalanceGreen->Width(), 262) << "Round(3 / 4 x 350)";
    // The focus 0.125 gives 12.5, which becomes 12 for the chart and for the user's caption; the
    // partner gets 88, so the two captions add up to 100.
    EXPECT_EQ(Form.Chart->Position(), 12);
    EXPECT_EQ(Form.FocusMe->Caption(), QStringLiteral("12%")) << "12.5 rounds to the even 12";
    EXPECT_EQ(Form.FocusThem->Caption(), QStringLiteral("88%"));

    struct Case {
        const char* what;
        const TValueRow& row;
        QString me, them;
        TColor meColor, themColor;
    };
    // For counts the larger figure is lime, as with 3 against 1. For response times the smaller
    // one wins, so 90 seconds against 45 gives red for the user and lime for the partner.
    const Case cases[] = {
        {"messages", Form.MessageRows[0], QStringLiteral("3"), QStringLiteral("1"), Lime, Red},
        {"words", Form.MessageRows[1], QStringLiteral("7"), QStringLiteral("5"), Lime, Red},
        {"equal counts", Form.MessageRows[2], QStringLiteral("0"), QStringLiteral("0"), Lime, Lime},
        {"laughs", Form.ContentRows[0], QStringLiteral("2"), QStringLiteral("9"), Red, Lime},
        {"immediate replies", Form.RespondingRows[0], QStringLiteral("50%"), QStringLiteral("50%"), Lime, Lime},
        {"first response", Form.RespondingRows[1], QStringLiteral("01:30"), QStringLiteral("00:45"), Red, Lime},
        {"average response", Form.RespondingRows[2], QStringLiteral("01:02:05"), QStringLiteral("00:00"), Red, Lime},
    };
    for (const Case& c : cases) {
        ExpectBox(*c.row.Me, c.me, c.meColor, c.what);
        ExpectBox(*c.row.Them, c.them, c.themColor, c.what);
    }
    // Words are separated by a carriage return, one per line. The partner's list is empty, and in
    // a loaded chat that leaves the caption blank instead of NO DATA.
    EXPECT_EQ(Form.TopWordsMe->Caption(), QStringLiteral("hello\ryou"));
    EXPECT_EQ(Form.TopWordsThem->Caption(), QString());
}

// Checks the painted result, since a correct width or font colour on a control does not prove that
// it is drawn that way.
TEST_F(MainUITest, BalanceBarAndValueColoursInThePicture)
{
    TChatState& state = Form.State();
    state.ChatLoaded = true;
    state.StatMessages = {3, 1};
    state.StatWords = {7, 5};
    Form.LoadToUI();
    const QImage image = Platform::RenderControl(Form);
    const auto pixel = [&](int x, int y) { return Platform::FromQColor(image.pixelColor(x, y)); };
    // The bar starts at x = 21 and 3 of 4 messages make the green part 262 pixels wide, so green
    // covers offsets 0 to 261 and red starts at offset 262. The middle two samples sit on either
    // side of that border and catch a shift of one pixel.
    EXPECT_EQ(pixel(21 + 130, BarMiddleY), Green);
    EXPECT_EQ(pixel(21 + 261, BarMiddleY), Green);
    EXPECT_EQ(pixel(21 + 262, BarMiddleY), Red);
    EXPECT_EQ(pixel(21 + 345, BarMiddleY), Red);

    // Text of one colour inside a value box: the words row, 7 in lime and 5 in red.
    const auto countInBox = [&](const Platform::TPanel& box, TColor color) {
        int count = 0;
        for (int y = box.Top(); y < box.Top() + box.Height(); ++y)
            for (int x = box.Left(); x < box.Left() + box.Width(); ++x)
                count += pixel(x, y) == color ? 1 : 0;
        return count;
    };
    // Smoothed glyph edges blend with the background, so only some pixels have the exact text
    // colour. A small lower limit is therefore used instead of an exact count.
    EXPECT_GT(countInBox(*Form.MessageRows[1].Me, Lime), 5);
    EXPECT_EQ(countInBox(*Form.MessageRows[1].Me, Red), 0);
    EXPECT_GT(countInBox(*Form.MessageRows[1].Them, Red), 5);
}

TEST_F(MainUITest, TheLargestFiguresOfAHugeChatShowWhole)
{
    // What a chat of 4 million messages gives at most, and the widest count a box can show at all.
    TChatState& state = Form.State();
    state.ChatLoaded = true;
    state.StatMessages = {3'999'999, 2'876'543};
    state.StatWords = {17'565'140, 39'999'999};
    state.StatUniqueWords = {1'048'576, 987'654};
    state.StatCharacters = {240'000'000, 2'147'483'647};
    // Pointers are listed so that the assignment reaches the state's own fields; a list of values
    // would only change copies.
    for (TInt64Pair* pair : {&state.StatLaughs, &state.StatApologies, &state.StatQuestions, &state.StatEncouragement,
                             &state.StatSmilies, &state.StatURLs, &state.StatAttachments})
        *pair = {3'999'999, 3'999'998};
    for (TInt64Pair* pair : {&state.StatStarted, &state.StatEnded, &state.StatTopContributor, &state.StatDoubleMessages,
                             &state.StatIgnored})
        *pair = {1'999'999, 1'888'888};
    state.StatImmediateReplies = {1.0f, 0.0f};
    state.StatFirstResponse = {3'599'999, 359'999}; // 999:59:59 and 99:59:59
    state.StatAverageResponse = {3'599'999, 0};
    Form.LoadToUI();
    // The measurements below mean something only if the large figures have reached the boxes, so
    // the test stops here otherwise.
    ASSERT_EQ(Form.MessageRows[1].Me->Caption(), QStringLiteral("17,565,140"));

    const QImage image = Platform::RenderControl(Form);
    // The figure's ink: every pixel of the box that is not its background.
    const auto ink = [&](const Platform::TPanel& box) {
        QRect bounds;
        for (int y = box.Top(); y < box.Top() + box.Height(); ++y)
            for (int x = box.Left(); x < box.Left() + box.Width(); ++x)
                if (Platform::FromQColor(image.pixelColor(x, y)) != RGB(44, 43, 61))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    };
    // Copies each table into a vector so that one loop can take them all; the copied rows still
    // point at the form's own controls.
    const auto table = [](const auto& rows) { return std::vector<TValueRow>(rows.begin(), rows.end()); };
    for (const std::vector<TValueRow>& rows : {table(Form.MessageRows), table(Form.RespondingRows), table(Form.ConversationRows),
                                               table(Form.ContentRows)}) {
        for (const TValueRow& row : rows) {
            const std::string what = row.Caption->Caption().toStdString();
            // Boxes widen to the left: the right edges of the partner's column stay aligned with
            // the first row, the gap between the two boxes stays 6 pixels, and the user's box may
            // not reach back over the caption.
            EXPECT_LE(row.Caption->Left() + row.Caption->Width(), row.Me->Left()) << what << ": the caption stays clear";
            EXPECT_EQ(row.Me->Left() + row.Me->Width() + 6, row.Them->Left()) << what;
            EXPECT_EQ(row.Them->Left() + row.Them->Width(), rows[0].Them->Left() + rows[0].Them->Width()) << what;
            for (const Platform::TPanel* box : {row.Me, row.Them}) {
                const QRect figure = ink(*box);
                const std::string shown = what + " " + box->Caption().toStdString();
                EXPECT_GE(box->Width(), 75) << shown;
                // A cut figure runs into the box's edges; a whole one keeps clear of them.
                EXPECT_GT(figure.left(), box->Left() + 1) << shown;
                // QRect::right() is the last column inside the rectangle. For a box at 100 with
                // width 75, columns 100 to 174, the ink must lie within 102 to 172, leaving two
                // columns free on each side.
                EXPECT_LT(figure.right(), box->Left() + box->Width() - 2) << shown;
                EXPECT_GT(figure.top(), box->Top()) << shown;
                EXPECT_LT(figure.bottom(), box->Top() + box->Height() - 1) << shown;
                EXPECT_GE(figure.height(), 9) << shown << ": still readable";
            }
        }
    }
    // The captions above the widened columns keep clear of every other text.
    std::vector<const Platform::TLabel*> labels;
    // The component list mixes control types, so the cast picks out the labels; those without text
    // cannot collide visibly and are skipped.
    for (const Platform::TComponent* component : Form.ComponentList())
        if (const auto* label = dynamic_cast<const Platform::TLabel*>(component); label && !label->Caption().isEmpty())
            labels.push_back(label);
    const auto bounds = [](const Platform::TLabel* label) { return QRect(label->Left(), label->Top(), label->Width(), label->Height()); };
    for (const Platform::TLabel* caption : labels) {
        if (caption->Caption() != QStringLiteral("You") && caption->Caption() != QStringLiteral("Them"))
            continue;
        // A caption always intersects itself, so that pair is excepted. Label bounds are compared,
        // not ink, which is the stricter test.
        for (const Platform::TLabel* other : labels)
            EXPECT_TRUE(other == caption || !bounds(caption).intersects(bounds(other)))
                << caption->Caption().toStdString() << " at " << caption->Left() << "," << caption->Top() << " meets "
                << other->Caption().toStdString();
    }

    // Small figures keep the designed boxes.
    state.StatMessages = {210, 190};
    state.StatWords = {1'834, 1'524};
    state.StatUniqueWords = {317, 315};
    state.StatCharacters = {8'507, 7'246};
    Form.LoadToUI();
    for (const TValueRow& row : Form.MessageRows)
        EXPECT_EQ(row.Them->Width(), 75) << row.Caption->Caption().toStdString();
}

TEST_F(MainUITest, SectionAndRowIconsAreDrawnInWhite)
{
    struct Case {
        const char* What;
        int Left, Top, Width, Height;
    };
    // Areas are in form coordinates. The questions row is the third of its table, two row steps of
    // 31 below the first: 526 + 62 = 588.
    const Case cases[] = {
        {"growth over time", 21, 136, 21, 26},
        {"balance", 21, 256, 21, 26},
        {"messaging times", 21, 455, 21, 26},
        {"direction of conversation", 437, 256, 21, 26},
        {"message analysis", 437, 574, 21, 26},
        {"top words", 435, 749, 21, 26},
        {"responding analysis", 21, 703, 21, 26},
        {"conversation analysis", 854, 256, 21, 26},
        {"content analysis", 854, 493, 21, 26},
        {"messages row", 437, 601, 25, 30},
        {"questions row", 854, 526 + 2 * 31, 25, 30},
    };
    const QImage image = Platform::RenderControl(Form);
    for (const Case& c : cases) {
        int white = 0;
        for (int y = c.Top; y < c.Top + c.Height; ++y)
            for (int x = c.Left; x < c.Left + c.Width; ++x)
                white += Platform::FromQColor(image.pixelColor(x, y)) == Platform::clWhite ? 1 : 0;
        // More than 10 pure white pixels show that a glyph was drawn in the area; an icon missing
        // or in another colour leaves too few.
        EXPECT_GT(white, 10) << c.What;
    }
}

TEST_F(MainUITest, EveryIconGlyphHasAnInstalledCounterpart)
{
    int iconLabels = 0;
    for (const Platform::TComponent* component : Form.ComponentList()) {
        const auto* label = dynamic_cast<const Platform::TLabel*>(component);
        if (!label || !Platform::IsIconFont(label->Font().Name()))
            continue;
        ++iconLabels;
        for (const QChar c : label->Caption())
            EXPECT_TRUE(Platform::IconGlyph(c.unicode()).has_value()) << std::hex << int{c.unicode()};
    }
    // Without this the test would pass without checking a single glyph if no label were recognised
    // as using an icon font.
    EXPECT_GT(iconLabels, 0);
}

TEST_F(MainUITest, WheelNotchScrolls24Pixels)
{
    // The window is made shorter than its content so that there is a range to scroll.
    Form.SetClientHeight(500);
    Form.Show();
    bool handled = false;
    // The handler is called directly with -120, one notch downwards, and must leave `handled`
    // false.
    Form.FormMouseWheel(&Form, {}, -120, {}, handled);
    EXPECT_EQ(Form.VertScrollBar().Position(), 24);
    EXPECT_FALSE(handled);
    Form.Hide();
}

TEST_F(MainUITest, DesignedGeometryAndColours)
{
    EXPECT_EQ(Form.PaintBox1->Width(), 273);
    EXPECT_EQ(Form.PaintBox1->Height(), 133);
    Form.LoadToUI();
    const QImage image = Platform::RenderControl(Form);
    int outline = 0;
    // Counts exact matches in the 225 by 225 square at (504, 329); smoothed edge pixels do not
    // count, hence a lower limit.
    for (int y = 329; y < 329 + 225; ++y)
        for (int x = 504; x < 504 + 225; ++x)
            outline += Platform::FromQColor(image.pixelColor(x, y)) == RGB(17, 86, 142);
    EXPECT_GT(outline, 100) << "the donut's outline in its designed colour";
    // The open button's caption fits: the button is at least as wide as it asks to be.
    const QWidget* open = Form.Button1->Handle();
    // The size hint depends on the font actually found on the machine, so the failure text names
    // its family.
    EXPECT_LE(open->sizeHint().width(), Form.Button1->Width()) << open->font().family().toStdString();
}

TEST_F(MainUITest, WidthIsFixed)
{
    // Any other width goes back to 1250, while the height may vary but not fall below 500.
    Form.SetWidth(900);
    EXPECT_EQ(Form.Width(), 1250);
    Form.SetHeight(300);
    EXPECT_EQ(Form.Height(), 500);
}

TEST(MainWindow, ImportedChatShowsAgainAtTheNextStartUntilClosed)
{
    // Outlives all three forms, which is what lets stored data pass from one to the next.
    TLinuxSandbox sandbox;
    {
        // The inner block destroys the first form before the second starts, as when the program is
        // closed and started again.
        TForm1 form(nullptr);
        form.FormCreate(&form);
        EXPECT_FALSE(form.Button2->Enabled());
        form.OpenChat(QStringLiteral(SAMPLE_ARCHIVE));
        EXPECT_TRUE(form.Button2->Enabled());
        EXPECT_EQ(form.Label1->Caption(), QStringLiteral("Your chat with Ann"));
    }
    TForm1 restarted(nullptr);
    restarted.FormCreate(&restarted);
    EXPECT_EQ(restarted.Label1->Caption(), QStringLiteral("Your chat with Ann"));
    EXPECT_TRUE(restarted.Button2->Enabled());
    // A count other than 0 shows that the messages were restored too, not just the partner's name.
    EXPECT_NE(restarted.MessageRows[0].Me->Caption(), QStringLiteral("0"));

    restarted.Button2Click(restarted.Button2);
    EXPECT_FALSE(QDir(restarted.State().DatabaseFolder).exists());
    EXPECT_FALSE(restarted.Button2->Enabled());
    EXPECT_EQ(restarted.Label1->Caption(), QStringLiteral("Select a chat"));
    EXPECT_EQ(restarted.MessageRows[0].Me->Caption(), QStringLiteral("0"));

    // A third start shows that closing the chat is lasting: the stored data is gone, not just the
    // display.
    TForm1 afterClose(nullptr);
    afterClose.FormCreate(&afterClose);
    EXPECT_EQ(afterClose.Label1->Caption(), QStringLiteral("Select a chat"));
}

} // namespace
} // namespace Parlix
