/*
 * Builds the main window in code, control by control, and fills it with the statistics of one
 * chat. The constructor lays out the sections at fixed pixel positions, keeps pointers to the
 * controls that change, and registers the four value tables in FValueTables. Opening, loading and
 * closing a chat go through functions outside the class, which receive FState and a set of
 * callbacks from ChatUI. LoadToUI is the one place where FState is turned into captions, colours
 * and bar widths, and it ends by fitting the value boxes to their new figures. The two paint boxes
 * read FState themselves when they are painted, so LoadToUI just invalidates them.
 */
#include "MainUI.h"

#include "ChatParser.h"
#include "DashboardGraphs.h"
#include "Dialogs.h"
#include "Bitmap.h"
#include "Image.h"
#include "ValueFormats.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Parlix {

namespace {

using Platform::RGB;
using Platform::TColor;

constexpr TColor WindowColor = RGB(41, 26, 43);
constexpr TColor YouColor = RGB(9, 131, 254);
constexpr TColor ThemColor = RGB(98, 231, 226);
constexpr TColor BalanceRedColor = RGB(255, 0, 0);
constexpr TColor BalanceGreenColor = RGB(89, 210, 46);
constexpr TColor ValueBoxColor = RGB(44, 43, 61);
constexpr TColor BetterColor = RGB(0, 255, 0);
constexpr TColor WorseColor = RGB(255, 0, 0);
constexpr TColor ChartPenColor = RGB(17, 86, 142);

const QString UiFont = QStringLiteral("Segoe UI");
const QString SemiboldFont = QStringLiteral("Segoe UI Semibold");
const QString BoldFont = QStringLiteral("Segoe UI Bold");
const QString EmojiFont = QStringLiteral("Segoe UI Emoji");
const QString IconFont = QStringLiteral("Segoe Fluent Icons");

// The window as designed.
constexpr int FormWidth = 1250;
// The content reaches down to 846 (the word boxes, 776 + 70), so a client area shorter than that
// depends on the form's scroll bar.
constexpr int FormHeight = 889;
constexpr int FormMinHeight = 500;
constexpr int DefaultFontHeight = 16;
// Divides the wheel delta into pixels: the usual 120 of one notch scrolls by 24.
constexpr int WheelDivisor = 5;

// Header.
constexpr int IconLeft = 21, IconTop = 18, IconSize = 48;
// The thickness of the ring in the program's picture: 14 on each side leaves a hole of 48 - 28 =
// 20 across.
constexpr int IconRing = 14;
constexpr int TitleLeft = 75;
constexpr int HeadingLeft = 21;
// 21 + 1190 = 1211, which is also the right edge of the open button (999 + 212) and of the growth
// graph; change them together.
constexpr int HeadingWidth = 1190;
constexpr int OpenButtonLeft = 999, CloseButtonLeft = 826, ButtonTop = 16;
constexpr int OpenButtonWidth = 212, CloseButtonWidth = 149, ButtonHeight = 41;
constexpr int MinButtonGap = 8;

// Sections: the icon, the heading right of it, the description below.
constexpr int SectionIconHeight = 21;
constexpr int SectionHeadingIndent = 26;
constexpr int SectionHeadingHeight = 16;
constexpr int DescriptionTop = 24;
constexpr int DescriptionLineHeight = 20;
constexpr int DescriptionFontHeight = 15;
constexpr int SideCaptionFontHeight = 13;

// Balance.
constexpr int BalanceLeft = 21, BalanceRight = 371, PointsTop = 360;
// BalanceLeft + BarWidth must equal BalanceRight (21 + 350 = 371), because the bars are placed
// from the left while "Them" and its points are aligned to the right edge.
constexpr int BarTop = 383, BarWidth = 350, BarHeight = 26;
constexpr int SideLabelWidth = 175;

// Direction of conversation.
constexpr int ChartLeft = 504, ChartTop = 329, ChartSize = 225, ChartRingWidth = 35;
constexpr int FocusLeft = 437, FocusRight = 783;
constexpr int FocusCaptionTop = 343, FocusMeTop = 366, FocusThemBottom = 514;
constexpr int FocusBoxWidth = 120, FocusBoxHeight = 64;
// Half of the ring for each side, shown while no chat is loaded.
constexpr int NeutralChartPosition = 50;

// Value tables.
constexpr int RowWidth = 356, RowHeight = 30, RowStep = 31;
constexpr int RowIconWidth = 25;
constexpr int RowIconHeight = 19;
// At this width the two boxes and their gap take 75 + 6 + 75 = 156 of a row's 356, which leaves
// 356 - 156 - 25 = 175 for the caption after the icon.
constexpr int ValueBoxWidth = 75, ValueBoxHeight = 26, ValueBoxGap = 6;
constexpr int ValueFontHeight = 16;
/// The least font height a figure shrinks to when its box cannot grow enough.
constexpr int MinValueFontHeight = 10;
/// The space kept on each side of a figure, and between a row's caption and its first box.
constexpr int ValueBoxPadding = 4;
constexpr int CaptionGap = 8;
// How far "You" and "Them" stand above a table's first row. For the message table that is 601 - 22
// = 579, just 5 below the top of its heading at 574, which is why MaxValueBoxWidth has to check
// for a collision.
constexpr int ColumnCaptionRise = 22;

// Heat map frame: captions of the slots on the left, of the days on top.
constexpr int HeatFrameLeft = 21, HeatFrameTop = 538;
constexpr int SlotCaptionWidth = 90, HeaderHeight = 25;
// A heat map cell is a caption's size with the margin on both sides, so columns are 36 + 2 = 38
// apart and rows 23 + 2 = 25. The day and slot captions and PaintBox1Paint derive their steps from
// these same constants and stay aligned through them.
constexpr int DayCaptionWidth = 36, CaptionHeight = 23, CaptionMargin = 1;
// Must hold the whole grid: 7 days of 38 need 266 in width and 5 slots of 25 need 125 in height.
constexpr int HeatMapBoxWidth = 273, HeatMapBoxHeight = 133;

// Top words.
constexpr int WordBoxMeLeft = 472, WordBoxThemLeft = 616, WordBoxTop = 776;
constexpr int WordBoxWidth = 125, WordBoxHeight = 70;

const QString NoData = QStringLiteral("NO DATA");

// Sets all three font properties at once, so a caller that leaves out the color gets white.
// Heights are passed as positive numbers and negated here; by the Windows font convention a
// negative height measures the characters and not the whole line cell.
void SetFont(Platform::TFont& font, const QString& name, int height, TColor color = Platform::clWhite)
{
    font.SetName(name);
    font.SetHeight(-height);
    font.SetColor(color);
}

/// The font of a row's icon: icon-font glyphs are private-use code points, anything else is an emoji.
const QString& RowIconFont(const QString& icon)
{
    // The icon must not be empty, since front() needs a first character. Emoji beyond U+FFFF begin
    // with a surrogate in UTF-16, whose category is not private use, so they fall to the emoji
    // font. The returned reference is to a constant of this namespace and stays valid while the
    // program runs.
    return icon.front().category() == QChar::Other_PrivateUse ? IconFont : EmojiFont;
}

/// The program's picture: a small ring of the two sides' colours, on the window colour.
std::unique_ptr<Platform::TBitmap> ProgramPicture()
{
    // The layers are painted over each other, so their order matters: the background, a full disc
    // for Them, a half disc for You, and last a smaller disc in the window colour that turns the
    // whole into a ring.
    auto picture = std::make_unique<Platform::TBitmap>(IconSize, IconSize);
    Platform::TCanvas& canvas = picture->Canvas();
    canvas.Brush().SetColor(WindowColor);
    canvas.FillRect(Platform::Rect(0, 0, IconSize, IconSize));
    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    canvas.Brush().SetColor(ThemColor);
    canvas.Ellipse(0, 0, IconSize, IconSize);
    canvas.Brush().SetColor(YouColor);
    // The last four numbers are two points, (48, 0) and (0, 48). They lie on opposite sides of the
    // centre, so the slice between them is exactly half of the disc.
    canvas.Pie(0, 0, IconSize, IconSize, IconSize, 0, 0, IconSize);
    canvas.Brush().SetColor(WindowColor);
    canvas.Ellipse(IconRing, IconRing, IconSize - IconRing, IconSize - IconRing);
    canvas.Release();
    return picture;
}

/// The width of the box's caption in the box's font.
int CaptionWidth(Platform::TPanel& box)
{
    // The box's font is assigned to the canvas before measuring, so the width follows the height
    // that FitValueColumns has just set on the box.
    Platform::TCanvas& canvas = box.Canvas();
    canvas.Font().Assign(box.Font());
    return canvas.TextWidth(box.Caption());
}

/// How wide the value boxes of the table at left may grow: to the left until they reach its
/// widest row caption, and while "You" above them keeps clear of a section heading on its line.
int MaxValueBoxWidth(int left, int widestCaption, const Platform::TLabel& you, const Platform::TLabel& heading)
{
    // Splits what the icon, the widest caption and the gaps leave between the two boxes, but never
    // goes below the designed width. With a widest caption of 121 the room is 356 - 25 - 121 - 8 -
    // 6 = 196, so each box may grow to 98.
    const int valueRoom = RowWidth - RowIconWidth - widestCaption - CaptionGap - ValueBoxGap;
    int width = std::max(ValueBoxWidth, valueRoom / 2);
    // True when the vertical extents of the two labels overlap; otherwise the heading cannot be in
    // the way and the width stays as computed.
    const bool besideHeading = you.Top() < heading.Top() + heading.Height() && heading.Top() < you.Top() + you.Height();
    // Where "You" would start if it were centred over the left box at the current width. It
    // repeats the placement of PlaceValueColumns, so both must change together. For left 437, a
    // label 24 wide and width 98 it gives 437 + 356 - 196 - 6 + 37 = 628.
    const auto youLeft = [&] { return left + RowWidth - 2 * width - ValueBoxGap + (width - you.Width()) / 2; };
    // Narrower boxes move "You" to the right, so the width shrinks until the label clears the
    // heading or the designed width is reached. If the heading ends at 623, the label must start
    // at 631 or later: width 98 gives 628, 97 gives 629 and 96 gives 631, where the loop stops.
    while (besideHeading && width > ValueBoxWidth && youLeft() < heading.Left() + heading.Width() + CaptionGap)
        --width;
    return width;
}

/// One word per line, as the word boxes show them.
QString JoinLines(const std::vector<QString>& words)
{
    return QStringList(words.begin(), words.end()).join(u'\r');
}

} // namespace

// Each section has to be created before the final LoadToUI, which dereferences the stored control
// pointers without checking them. The controls get the form as their owner, and the code here
// keeps plain pointers to them.
TForm1::TForm1(Platform::TComponent* AOwner)
    : Platform::TForm(AOwner)
{
    SetCaption(QStringLiteral("Parlix"));
    SetPosition(Platform::TPosition::poScreenCenter);
    SetColor(WindowColor);
    SetFont(Font(), UiFont, DefaultFontHeight);
    // Equal minimum and maximum widths fix the width, so the user can change just the height.
    Constraints().SetMinWidth(FormWidth);
    Constraints().SetMaxWidth(FormWidth);
    Constraints().SetMinHeight(FormMinHeight);
    SetClientWidth(FormWidth);
    SetClientHeight(FormHeight);
    SetAutoScroll(true);

    AddHeader();
    AddGrowthSection();
    AddBalanceSection();
    AddTimesSection();
    AddDirectionSection();
    AddTopWordsSection();

    // The same pointer is reused for each table's heading. AddValueTable reads the heading's
    // position and size during the call, so it must be the heading that belongs to that table.
    const Platform::TLabel* heading = AddSection(437, 574, u'\uEA54', QStringLiteral("MESSAGE ANALYSIS"), {});
    // The captions and icons are matched to the rows by index, and LoadToUI lists its statistics
    // in the same order. Both lists need exactly as many entries as the template argument: a
    // longer one does not compile, but a shorter one does and leaves null pointers, which would
    // hand RowIconFont an empty string.
    AddValueTable<4>(MessageRows, *heading, 437, 601, {"Messages", "Words", "Unique Words", "Characters"},
                     {"\uE8BD", "\uE736", "\uEE56", "\uEDA7"});
    heading = AddSection(21, 703, u'\uE917', QStringLiteral("RESPONDING ANALYSIS"), {});
    AddValueTable<3>(RespondingRows, *heading, 21, 730, {"Immediate replies", "First response time", "Average response time"},
                     {"\uE8BD", "\uE736", "\uEE56"});
    heading = AddSection(854, 256, u'\uE8F2', QStringLiteral("CONVERSATION ANALYSIS"), {});
    AddValueTable<5>(ConversationRows, *heading, 854, 303, {"Started", "Ended", "Top contributor", "Double messages", "Ignored"},
                     {"\U0001F590\U0001F3FB", "\U0001F92B", "\U0001F3C5", "\U0001F62C", "\U0001FAE3"});
    heading = AddSection(854, 493, u'\uECCD', QStringLiteral("CONTENT ANALYSIS"), {});
    AddValueTable<7>(ContentRows, *heading, 854, 526,
                     {"Laughs", "Apologies", "Questions", "Encouragement", "Smilies", "URLs", "Attachments"},
                     {"\U0001F602", "\U0001F64F\U0001F3FB", "\uE897", "\uE11D", "\uED59", "\uE71B", "\uE8E5"});

    OnCreate = [this](Platform::TComponent* Sender) { FormCreate(Sender); };
    OnMouseWheel = [this](Platform::TComponent* Sender, Platform::TShiftState Shift, int WheelDelta,
                          Platform::TPoint MousePos, bool& Handled) {
        FormMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    };
    // Shows the initial state, and must stay last because it writes to controls from all the
    // sections above.
    LoadToUI();
}

TForm1::~TForm1() = default;

// The basis for nearly all text in the window. The label starts out white and sizes itself to its
// caption; callers that need a fixed box, centring or wrapping turn auto-size off and set the
// bounds afterwards.
Platform::TLabel* TForm1::AddLabel(int left, int top, const QString& caption, const QString& font, int height)
{
    auto* label = new Platform::TLabel(this);
    label->SetParent(this);
    label->SetTransparent(true);
    SetFont(label->Font(), font, height);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

// Returns the heading label so that a value table can keep its column captions clear of it. Each
// description line is a label of its own, 20 apart: for a section at 256 they stand at 280, 300
// and 320. An empty description adds none.
Platform::TLabel* TForm1::AddSection(int left, int top, char16_t icon, const QString& heading, const QStringList& description)
{
    AddLabel(left, top, QString(QChar(icon)), IconFont, SectionIconHeight);
    Platform::TLabel* headingLabel = AddLabel(left + SectionHeadingIndent, top, heading, SemiboldFont, SectionHeadingHeight);
    for (qsizetype i = 0; i < description.size(); ++i)
        AddLabel(left, top + DescriptionTop + static_cast<int>(i) * DescriptionLineHeight, description[i], UiFont,
                 DescriptionFontHeight);
    return headingLabel;
}

// "Them" is created at 0 and moved afterwards, because its width, needed to align its right edge
// with themRight, is known only once its font and caption are set.
void TForm1::AddSideCaptions(int meLeft, int themRight, int top)
{
    AddLabel(meLeft, top, QStringLiteral("You"), SemiboldFont, SideCaptionFontHeight)->Font().SetColor(YouColor);
    Platform::TLabel* them = AddLabel(0, top, QStringLiteral("Them"), SemiboldFont, SideCaptionFontHeight);
    them->Font().SetColor(ThemColor);
    them->SetLeft(themRight - them->Width());
}

// Creates the controls of one table and registers it for later fitting. Horizontal positions are
// provisional here: boxes start at 0, and PlaceValueColumns sets the final columns once all rows
// exist.
template <std::size_t N>
void TForm1::AddValueTable(std::array<TValueRow, N>& rows, const Platform::TLabel& heading, int left, int top,
                           const std::array<const char*, N>& captions, const std::array<const char*, N>& icons)
{
    // The table is made before its rows are filled, yet it is used for placing them below and for
    // fitting them later. It therefore has to refer to the caller's array, which must live as long
    // as FValueTables.
    TValueTable table{left, rows};
    const auto columnCaption = [&](const QString& caption, TColor color) {
        Platform::TLabel* label = AddLabel(left, top - ColumnCaptionRise, caption, SemiboldFont, SideCaptionFontHeight);
        label->Font().SetColor(color);
        return label;
    };
    table.MeCaption = columnCaption(QStringLiteral("You"), YouColor);
    table.ThemCaption = columnCaption(QStringLiteral("Them"), ThemColor);
    const auto valueBox = [this](int boxTop) {
        auto* box = new Platform::TPanel(this);
        box->SetParent(this);
        box->SetBevelOuter(Platform::TBevelCut::bvNone);
        box->SetColor(ValueBoxColor);
        SetFont(box->Font(), BoldFont, ValueFontHeight);
        box->SetBounds(0, boxTop, ValueBoxWidth, ValueBoxHeight);
        return box;
    };
    int widestCaption = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const int rowTop = top + static_cast<int>(i) * RowStep;
        const QString iconText = QString::fromUtf8(icons[i]);
        Platform::TLabel* icon = AddLabel(left, rowTop, iconText, RowIconFont(iconText), RowIconHeight);
        icon->SetAutoSize(false);
        icon->SetBounds(left, rowTop, RowIconWidth, RowHeight);
        icon->SetAlignment(Platform::TAlignment::taCenter);
        icon->SetLayout(Platform::TTextLayout::tlCenter);
        TValueRow& row = rows[i];
        row.Caption = AddLabel(left + RowIconWidth, rowTop, QString::fromUtf8(captions[i]), UiFont, SideCaptionFontHeight);
        // Has to be measured while the label still sizes itself. After auto-size is off, the width
        // is whatever PlaceValueColumns sets and says nothing about the text.
        widestCaption = std::max(widestCaption, row.Caption->Width());
        row.Caption->SetAutoSize(false);
        row.Caption->SetLayout(Platform::TTextLayout::tlCenter);
        // Centres the box in the row: (30 - 26) / 2 = 2 below the row's top.
        row.Me = valueBox(rowTop + (RowHeight - ValueBoxHeight) / 2);
        row.Them = valueBox(row.Me->Top());
        // Read as "Messages, You: 210".
        row.Me->SetAccessibleName(row.Caption->Caption() + QStringLiteral(", You"));
        row.Them->SetAccessibleName(row.Caption->Caption() + QStringLiteral(", Them"));
    }
    // The limit is computed once, since the row captions and the heading do not change afterwards;
    // only the figures do.
    table.MaxBoxWidth = MaxValueBoxWidth(left, widestCaption, *table.MeCaption, heading);
    PlaceValueColumns(table, ValueBoxWidth);
    FValueTables.push_back(table);
}

// Lays the columns out from the right edge, so wider boxes take their space from the captions.
// With boxWidth 75, Them starts at left + 281, You at left + 200, and the caption keeps 175.
// Vertical positions are read back from the controls and left as they are.
void TForm1::PlaceValueColumns(const TValueTable& table, int boxWidth)
{
    const int themLeft = table.Left + RowWidth - boxWidth;
    const int meLeft = themLeft - ValueBoxGap - boxWidth;
    for (const TValueRow& row : table.Rows) {
        row.Caption->SetBounds(table.Left + RowIconWidth, row.Caption->Top(), meLeft - table.Left - RowIconWidth, RowHeight);
        row.Me->SetBounds(meLeft, row.Me->Top(), boxWidth, ValueBoxHeight);
        row.Them->SetBounds(themLeft, row.Them->Top(), boxWidth, ValueBoxHeight);
    }
    table.MeCaption->SetLeft(meLeft + (boxWidth - table.MeCaption->Width()) / 2);
    table.ThemCaption->SetLeft(themLeft + (boxWidth - table.ThemCaption->Width()) / 2);
}

// Works in two stages: one width for all boxes of the table, as wide as the widest figure needs up
// to MaxBoxWidth, and then a smaller font for those figures that still do not fit. Reads the
// captions, so it must run after they are set.
void TForm1::FitValueColumns(const TValueTable& table)
{
    int needed = ValueBoxWidth;
    for (const TValueRow& row : table.Rows)
        for (Platform::TPanel* box : {row.Me, row.Them}) {
            // An earlier, longer figure may have shrunk this font. Without the reset the box would
            // be measured at the small size and would never return to the normal one.
            box->Font().SetHeight(-ValueFontHeight);
            needed = std::max(needed, CaptionWidth(*box) + 2 * ValueBoxPadding);
        }
    // If the widest figure is 90, it needs 90 + 2 * 4 = 98. With a limit of 84 the boxes become 84
    // wide, and the loop below lowers that figure's font until its text is at most 76 wide or the
    // height is down to 10.
    const int boxWidth = std::min(needed, table.MaxBoxWidth);
    PlaceValueColumns(table, boxWidth);
    // A figure wider than the room the captions leave takes a smaller font.
    for (const TValueRow& row : table.Rows)
        for (Platform::TPanel* box : {row.Me, row.Them})
            for (int height = ValueFontHeight; height > MinValueFontHeight && CaptionWidth(*box) + 2 * ValueBoxPadding > boxWidth;)
                box->Font().SetHeight(-(--height));
}

void TForm1::AddHeader()
{
    auto* icon = new Platform::TImage(this);
    icon->SetParent(this);
    icon->SetBounds(IconLeft, IconTop, IconSize, IconSize);
    icon->SetProportional(true);
    icon->SetStretch(true);
    // The bitmap is a temporary that is destroyed at the end of this statement, so its pointer
    // must not be used after the call.
    icon->Picture().SetGraphic(ProgramPicture().get());

    AddLabel(TitleLeft, 18, QStringLiteral("PARLIX"), BoldFont, 24);
    AddLabel(TitleLeft, 45, QStringLiteral("MADE BY QUORVEL SOFTWARE"), UiFont, DefaultFontHeight);

    const Platform::TAnchors stretch{Platform::TAnchorKind::akLeft, Platform::TAnchorKind::akTop, Platform::TAnchorKind::akRight};
    // Auto-size goes off before the bounds are set, so the label keeps the full width and its text
    // stays centred in it, whatever caption LoadToUI assigns.
    const auto centred = [&](int top, int height, const QString& font, int fontHeight) {
        Platform::TLabel* label = AddLabel(HeadingLeft, top, QString(), font, fontHeight);
        label->SetAutoSize(false);
        label->SetAlignment(Platform::TAlignment::taCenter);
        label->SetBounds(HeadingLeft, top, HeadingWidth, height);
        label->SetAnchors(stretch);
        return label;
    };
    Label1 = centred(80, 32, SemiboldFont, 24);
    Label2 = centred(111, 19, UiFont, 13);

    const Platform::TAnchors topRight{Platform::TAnchorKind::akTop, Platform::TAnchorKind::akRight};
    const auto button = [&](int left, int width, const QString& caption) {
        auto* result = new Platform::TButton(this);
        result->SetParent(this);
        result->SetStyle(Platform::TButtonStyle::bsCommandLink);
        result->SetCaption(caption);
        result->SetBounds(left, ButtonTop, width, ButtonHeight);
        result->SetAnchors(topRight);
        return result;
    };
    Button1 = button(OpenButtonLeft, OpenButtonWidth, QStringLiteral("Open whatsapp chat file"));
    Button1->OnClick = [this](Platform::TComponent* Sender) { Button1Click(Sender); };
    // A substitute font may set the caption wider than the designed one: the button then grows
    // to the left, keeping its right edge and a gap to the close button.
    const int openRight = OpenButtonLeft + OpenButtonWidth;
    // The right edge is 1211 and the close button with its gap ends at 826 + 149 + 8 = 983, so the
    // width can range from 212 to 228. std::clamp requires the lower bound not to exceed the upper
    // one; keep that true when moving either button. The size hint depends on the caption and
    // style, which the lambda has already set.
    const int openWidth = std::clamp(Button1->Handle()->sizeHint().width(), OpenButtonWidth,
                                     openRight - (CloseButtonLeft + CloseButtonWidth + MinButtonGap));
    Button1->SetBounds(openRight - openWidth, ButtonTop, openWidth, ButtonHeight);
    Button2 = button(CloseButtonLeft, CloseButtonWidth, QStringLiteral("Close statistics"));
    Button2->OnClick = [this](Platform::TComponent* Sender) { Button2Click(Sender); };
}

// The graph is anchored on both sides, and its paint handler passes the box's current size instead
// of fixed numbers.
void TForm1::AddGrowthSection()
{
    AddSection(21, 136, u'\uE9D2', QStringLiteral("GROWTH OVER TIME"), {});
    PaintBox2 = new Platform::TPaintBox(this);
    PaintBox2->SetParent(this);
    PaintBox2->SetBounds(21, 160, 1190, 76);
    PaintBox2->SetAnchors({Platform::TAnchorKind::akLeft, Platform::TAnchorKind::akTop, Platform::TAnchorKind::akRight});
    PaintBox2->OnPaint = [this](Platform::TComponent* Sender) { PaintBox2Paint(Sender); };
    PaintBox2->SetAccessibleName(QStringLiteral("Growth over time"));
}

void TForm1::AddBalanceSection()
{
    AddSection(21, 256, u'\uE9E9', QStringLiteral("BALANCE"),
               {QStringLiteral("How is the relationship balanced in terms of each"),
                QStringLiteral("person's overall contribution? This is measured by the"),
                QStringLiteral("points awarded to each message sent.")});
    // This label grows to the right from the bar's left edge, while PointsThem gets a fixed box
    // with right-justified text, so its end stays on the bar's right edge however long the number
    // is.
    PointsMe = AddLabel(BalanceLeft, PointsTop, QString(), SemiboldFont, SideCaptionFontHeight);
    PointsThem = AddLabel(BalanceRight - SideLabelWidth, PointsTop, QString(), SemiboldFont, SideCaptionFontHeight);
    PointsMe->SetAccessibleName(QStringLiteral("Points, You"));
    PointsThem->SetAccessibleName(QStringLiteral("Points, Them"));
    PointsThem->SetAutoSize(false);
    PointsThem->SetAlignment(Platform::TAlignment::taRightJustify);
    PointsThem->SetBounds(BalanceRight - SideLabelWidth, PointsTop, SideLabelWidth, DescriptionLineHeight);

    const auto bar = [this](TColor color) {
        auto* shape = new Platform::TShape(this);
        shape->SetParent(this);
        shape->SetShape(Platform::TShapeType::stRoundRect);
        shape->Pen().SetStyle(Platform::TPenStyle::psClear);
        shape->Brush().SetColor(color);
        shape->SetBounds(BalanceLeft, BarTop, BarWidth, BarHeight);
        return shape;
    };
    // Both bars start with the same bounds. The red one keeps the full width as the background,
    // and the green one is created after it to lie on top; LoadToUI changes only the green width.
    BalanceRed = bar(BalanceRedColor);
    BalanceGreen = bar(BalanceGreenColor);
    AddSideCaptions(BalanceLeft, BalanceRight, BarTop + BarHeight + 3);
}

void TForm1::AddTimesSection()
{
    AddSection(21, 455, u'\uE787', QStringLiteral("MESSAGING TIMES"),
               {QStringLiteral("When during the week, and at what time of the day are"),
                QStringLiteral("the majority of your conversations happening.")});
    // Indexed by slot up to HeatMapSlots, and the day captions by day up to HeatMapDays, so each
    // array needs at least that many entries.
    const char* const slotCaptions[] = {"\U0001F304Earnly morn.", "\u2615Morning", "\u26C5Afternoon", "\U0001F377Evening",
                                 "\U0001F303Late night"};
    const char* const dayCaptions[] = {"Mon", "Tue", "Wen", "Thu", "Fri", "Sat", "Sun"};
    const auto caption = [this](int left, int top, int width, const char* text, Platform::TAlignment alignment) {
        Platform::TLabel* label = AddLabel(left, top, QString::fromUtf8(text), UiFont, SideCaptionFontHeight);
        label->SetAutoSize(false);
        label->SetAlignment(alignment);
        label->SetLayout(Platform::TTextLayout::tlCenter);
        label->SetBounds(left, top, width, CaptionHeight);
    };
    for (int slot = 0; slot < HeatMapSlots; ++slot)
        caption(HeatFrameLeft, HeatFrameTop + HeaderHeight + slot * (CaptionHeight + 2 * CaptionMargin) + CaptionMargin,
                SlotCaptionWidth, slotCaptions[slot], Platform::TAlignment::taLeftJustify);
    // The grid starts right of the slot captions at 21 + 90 = 111. Day 0 is then captioned at 112
    // and day 6 at 111 + 6 * 38 + 1 = 340.
    const int mapLeft = HeatFrameLeft + SlotCaptionWidth;
    for (int day = 0; day < HeatMapDays; ++day)
        caption(mapLeft + day * (DayCaptionWidth + 2 * CaptionMargin) + CaptionMargin, HeatFrameTop + CaptionMargin,
                DayCaptionWidth, dayCaptions[day], Platform::TAlignment::taCenter);
    PaintBox1 = new Platform::TPaintBox(this);
    PaintBox1->SetParent(this);
    PaintBox1->SetBounds(mapLeft, HeatFrameTop + HeaderHeight, HeatMapBoxWidth, HeatMapBoxHeight);
    PaintBox1->OnPaint = [this](Platform::TComponent* Sender) { PaintBox1Paint(Sender); };
    PaintBox1->SetAccessibleName(QStringLiteral("Messaging times"));
}

void TForm1::AddDirectionSection()
{
    AddSection(437, 256, u'\uEA54', QStringLiteral("DIRECTION OF CONVERSATION"), {});
    Platform::TLabel* description = AddLabel(437, 256 + DescriptionTop, QString(), UiFont, DescriptionFontHeight);
    // The wrapping width is fixed before the text is assigned: 783 - 437 = 346, with a height for
    // three lines of 20.
    description->SetAutoSize(false);
    description->SetWordWrap(true);
    description->SetBounds(437, 256 + DescriptionTop, FocusRight - 437, 3 * DescriptionLineHeight);
    description->SetCaption(QStringLiteral("How much of the conversation is focused on talking about your life vs "
                                           "their life, vs the lives of others."));

    Chart = new Qor::CChart(this);
    Chart->SetParent(this);
    Chart->SetAccentColor(Qor::CAccentColor::None);
    // The chart took its outline from the accent colour while it followed it.
    Chart->SetPenColor(ChartPenColor);
    // The filled part of the ring stands for You and the rest for Them, so the position set in
    // LoadToUI is You's percentage.
    Chart->SetColor(YouColor);
    Chart->SetColorEmpty(ThemColor);
    Chart->SetColorEmptyEnable(true);
    Chart->SetChartWidth(ChartRingWidth);
    Chart->SetAccessibleName(QStringLiteral("Chat focus"));
    Chart->SetBounds(ChartLeft, ChartTop, ChartSize, ChartSize);

    // Centred over the chart and created after it. The ring leaves a hole of 225 - 2 * 35 = 155,
    // and the box's diagonal is about 136, so its corners do not cover the ring.
    auto* focusBox = new Platform::TPanel(this);
    focusBox->SetParent(this);
    focusBox->SetBevelOuter(Platform::TBevelCut::bvNone);
    focusBox->SetShowCaption(false);
    focusBox->SetColor(WindowColor);
    focusBox->SetBounds(ChartLeft + (ChartSize - FocusBoxWidth) / 2, ChartTop + (ChartSize - FocusBoxHeight) / 2,
                        FocusBoxWidth, FocusBoxHeight);
    auto* focusText = new Platform::TLabel(this);
    // The panel is the parent, so alClient makes the text fill the panel and not the form.
    focusText->SetParent(focusBox);
    SetFont(focusText->Font(), SemiboldFont, 21);
    focusText->SetAutoSize(false);
    focusText->SetWordWrap(true);
    focusText->SetAlignment(Platform::TAlignment::taCenter);
    focusText->SetLayout(Platform::TTextLayout::tlCenter);
    focusText->SetAlign(Platform::TAlign::alClient);
    focusText->SetCaption(QStringLiteral("CHAT FOCUS"));

    AddLabel(FocusLeft, FocusCaptionTop, QStringLiteral("You"), SemiboldFont, SideCaptionFontHeight)->Font().SetColor(YouColor);
    FocusMe = AddLabel(FocusLeft, FocusMeTop, QString(), BoldFont, 16);
    FocusThem = AddLabel(FocusRight - SideLabelWidth, FocusThemBottom - DescriptionLineHeight, QString(), BoldFont, 16);
    FocusMe->SetAccessibleName(QStringLiteral("Chat focus, You"));
    FocusThem->SetAccessibleName(QStringLiteral("Chat focus, Them"));
    FocusThem->SetAutoSize(false);
    FocusThem->SetAlignment(Platform::TAlignment::taRightJustify);
    FocusThem->SetBounds(FocusRight - SideLabelWidth, FocusThemBottom - DescriptionLineHeight, SideLabelWidth,
                         DescriptionLineHeight);
    Platform::TLabel* them = AddLabel(0, FocusThemBottom, QStringLiteral("Them"), SemiboldFont, SideCaptionFontHeight);
    them->Font().SetColor(ThemColor);
    them->SetLeft(FocusRight - them->Width());
}

void TForm1::AddTopWordsSection()
{
    AddSection(435, 749, u'\uE734', QStringLiteral("TOP 3 MOST USED WORD"), {});
    const auto box = [this](int left, Platform::TAlignment alignment) {
        Platform::TLabel* label = AddLabel(left, WordBoxTop, QString(), BoldFont, 13);
        label->SetAutoSize(false);
        label->SetAlignment(alignment);
        label->SetBounds(left, WordBoxTop, WordBoxWidth, WordBoxHeight);
        return label;
    };
    // Both boxes hold one word per line and are justified towards their own side's caption: You
    // stands left of the first box, Them right of the second.
    TopWordsMe = box(WordBoxMeLeft, Platform::TAlignment::taLeftJustify);
    TopWordsThem = box(WordBoxThemLeft, Platform::TAlignment::taRightJustify);
    TopWordsMe->SetAccessibleName(QStringLiteral("Top words, You"));
    TopWordsThem->SetAccessibleName(QStringLiteral("Top words, Them"));
    Platform::TLabel* you = AddLabel(0, WordBoxTop, QStringLiteral("You"), SemiboldFont, SideCaptionFontHeight);
    you->Font().SetColor(YouColor);
    you->SetLeft(WordBoxMeLeft - you->Width() - 4);
    AddLabel(WordBoxThemLeft + WordBoxWidth + 4, WordBoxTop, QStringLiteral("Them"), SemiboldFont, SideCaptionFontHeight)
        ->Font().SetColor(ThemColor);
}

// Bundles what the chat functions need from the window: a text prompt, a warning box and a
// refresh. The refresh captures this, so the callbacks must not be called after the form is gone.
TChatUI TForm1::ChatUI()
{
    return {
        [](const QString& caption, const QString& prompt, QString& value) { return Platform::InputQuery(caption, prompt, value); },
        [](const QString& message) {
            Platform::MessageDlg(message, Platform::TMsgDlgType::mtWarning, Platform::TMsgDlgButtons{Platform::TMsgDlgBtn::mbOK});
        },
        [this] { LoadToUI(); },
    };
}

void TForm1::FormCreate(Platform::TComponent*)
{
    // The folders come first because loading works on the same FState; Button2Click later takes
    // the folder to delete from it too.
    FState.SetFolders(MakeAppDataFolder());
    LoadFromDatabaseEx();
    SetDarkTitleBarHint(true);
}

void TForm1::Button1Click(Platform::TComponent*)
{
    Platform::TOpenDialog dialog(nullptr);
    dialog.SetFilter(QStringLiteral("Zipped Folders (*.zip)|*.zip|All Files (*.*)|*.*"));
    dialog.SetDefaultExt(QStringLiteral("*"));
    dialog.SetFilterIndex(1);
    if (dialog.Execute())
        OpenChat(dialog.FileName());
}

// Closing a chat means deleting its stored data and then running the ordinary load again, which
// now starts without that folder. The folder is removed with all its contents.
void TForm1::Button2Click(Platform::TComponent*)
{
    QDir database(FState.DatabaseFolder);
    if (database.exists())
        database.removeRecursively();
    LoadFromDatabaseEx();
}

void TForm1::FormMouseWheel(Platform::TComponent*, Platform::TShiftState, int WheelDelta, Platform::TPoint, bool&)
{
    // A positive delta, the wheel turned away from the user, lowers the position and so scrolls
    // up.
    VertScrollBar().SetPosition(VertScrollBar().Position() - WheelDelta / WheelDivisor);
}

void TForm1::PaintBox1Paint(Platform::TComponent*)
{
    // The four numbers are the cell size, 36 by 23, and the distance from one cell to the next, 38
    // by 25. They must match the steps of the captions placed in AddTimesSection.
    PaintHeatMap(PaintBox1->Canvas(), FState.WeekHeatMap,
                 {DayCaptionWidth, CaptionHeight, DayCaptionWidth + 2 * CaptionMargin, CaptionHeight + 2 * CaptionMargin});
}

void TForm1::PaintBox2Paint(Platform::TComponent*)
{
    PaintGrowthGraph(PaintBox2->Canvas(), PaintBox2->Width(), PaintBox2->Height(), FState, Color());
}

void TForm1::OpenChat(const QString& ZipArchive)
{
    Parlix::OpenChat(FState, ZipArchive, ChatUI());
}

void TForm1::LoadFromDatabaseEx()
{
    Parlix::LoadFromDatabaseEx(FState, ChatUI());
}

// All the other overloads end here. Relation tells how Me compares with Them in merit, not
// necessarily in size. The better side turns green and the other red; at a tie both conditions
// hold and both turn green.
void TForm1::UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const QString& Me, const QString& Them,
                          Platform::TValueRelationship Relation)
{
    ComMe.SetCaption(Me);
    ComThem.SetCaption(Them);
    ComMe.Font().SetColor(Relation >= Platform::EqualsValue ? BetterColor : WorseColor);
    ComThem.Font().SetColor(Relation <= Platform::EqualsValue ? BetterColor : WorseColor);
}

void TForm1::UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, std::int64_t Me, std::int64_t Them)
{
    // The difference of the two comparisons gives 1, 0 or -1 and cannot overflow, as Me - Them
    // could. For 210 against 180 it is 1, so Me is green and Them red.
    UICompareSet(ComMe, ComThem, FormatCount(Me), FormatCount(Them), (Me > Them) - (Me < Them));
}

void TForm1::UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, float Me, float Them)
{
    // Two shares count as equal within a relative tolerance, so rounding noise shows no winner.
    constexpr double Tolerance = 0.0001;
    const double me = Me, them = Them;
    // The fixed minimum matters near zero, where a purely relative tolerance would vanish. For 50
    // and 50.004 the allowed difference is 0.0001 * 50 = 0.005, so they count as equal; for 0 and
    // 0.00005 the minimum of 0.0001 decides, with the same result.
    const double allowed = std::max(Tolerance, Tolerance * std::min(std::abs(me), std::abs(them)));
    const Platform::TValueRelationship relation = std::abs(me - them) <= allowed ? Platform::EqualsValue
                                                  : me < them                    ? Platform::LessThanValue
                                                                                 : Platform::GreaterThanValue;
    UICompareSet(ComMe, ComThem, FormatPercentage(Me), FormatPercentage(Them), relation);
}

void TForm1::UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const TInt64Pair& Pair)
{
    UICompareSet(ComMe, ComThem, Pair.Me, Pair.Them);
}

void TForm1::UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const TPairType<float>& Pair)
{
    UICompareSet(ComMe, ComThem, Pair.Me, Pair.Them);
}

// The operands are swapped against the count version, so 30 seconds against 90 gives 1 and Me is
// green. The comparison uses the full 64-bit values; only the displayed text is made from 32 bits.
void TForm1::UICompareSetSeconds(Platform::TControl& ComMe, Platform::TControl& ComThem, std::int64_t Me, std::int64_t Them)
{
    // The shorter time is the better one.
    UICompareSet(ComMe, ComThem, FormatDuration(static_cast<std::uint32_t>(Me)), FormatDuration(static_cast<std::uint32_t>(Them)),
                 (Them > Me) - (Them < Me));
}

void TForm1::UICompareSetSeconds(Platform::TControl& ComMe, Platform::TControl& ComThem, const TInt64Pair& Pair)
{
    UICompareSetSeconds(ComMe, ComThem, Pair.Me, Pair.Them);
}

// Writes the neutral values first in every case and overwrites them when a chat is loaded. That
// way closing a chat clears the old figures, and a caption skipped further down still shows
// something sensible.
void TForm1::LoadToUI()
{
    Button2->SetEnabled(FState.ChatLoaded);

    Label1->SetCaption(QStringLiteral("Select a chat"));
    Label2->SetCaption(QStringLiteral("No time period specified"));
    PointsMe->SetCaption(FormatPoints(0));
    PointsThem->SetCaption(FormatPoints(0));
    BalanceGreen->SetWidth(BarWidth / 2);
    Chart->SetPosition(NeutralChartPosition);
    FocusMe->SetCaption(FormatPercent(0));
    FocusThem->SetCaption(FormatPercent(0));
    // The type is spelled out because a plain 0 converts equally well to std::int64_t and to
    // float, which would make the overloaded call ambiguous.
    for (TValueRow& row : MessageRows)
        UICompareSet(*row.Me, *row.Them, std::int64_t{0}, std::int64_t{0});
    for (TValueRow& row : ConversationRows)
        UICompareSet(*row.Me, *row.Them, std::int64_t{0}, std::int64_t{0});
    for (TValueRow& row : ContentRows)
        UICompareSet(*row.Me, *row.Them, std::int64_t{0}, std::int64_t{0});
    // These rows are not looped over because they differ in kind: the first is a share shown as a
    // percentage, the other two are durations where less is better.
    UICompareSet(*RespondingRows[0].Me, *RespondingRows[0].Them, 0.0f, 0.0f);
    UICompareSetSeconds(*RespondingRows[1].Me, *RespondingRows[1].Them, 0, 0);
    UICompareSetSeconds(*RespondingRows[2].Me, *RespondingRows[2].Them, 0, 0);
    TopWordsMe->SetCaption(NoData);
    TopWordsThem->SetCaption(NoData);

    // Done before the early return, so the heat map and the graph are also repainted, and their
    // hints renewed, when no chat is loaded.
    PaintBox1->Invalidate();
    PaintBox2->Invalidate();
    PaintBox1->SetHint(HeatMapDescription(FState.WeekHeatMap));
    PaintBox2->SetHint(GrowthGraphDescription(FState));
    if (!FState.ChatLoaded) {
        // The zeros need fitting too: boxes widened for an earlier chat go back to the width these
        // captions need.
        FitValueTables();
        return;
    }

    Label1->SetCaption(QStringLiteral("Your chat with ") + FState.ChatPartner);
    // A loaded chat without messages has no first and last date to show, so the neutral text set
    // above remains.
    if (!FState.ChatMessages.empty())
        Label2->SetCaption(FormatPeriod(FState.FirstDate, FState.LastDate));
    PointsMe->SetCaption(FormatPoints(FState.StatPoints.Me));
    PointsThem->SetCaption(FormatPoints(FState.StatPoints.Them));
    const std::int64_t total = FState.StatMessages.Total();
    // You's share of the messages, scaled to the red bar's full width: 210 of 300 messages give
    // 0.7 * 350 = 245. The check for zero avoids dividing by it in a chat without messages.
    BalanceGreen->SetWidth(total == 0 ? 0
                                      : static_cast<int>(Platform::Round(static_cast<double>(FState.StatMessages.Me) /
                                                                         static_cast<double>(total) * BalanceRed->Width())));
    // Them is derived as 100 minus this value and not rounded on its own, so the two captions
    // always add up to 100: 62% goes with 38%.
    const std::int64_t focus = FocusPercent(FState.StatChatFocus);
    Chart->SetPosition(static_cast<int>(focus));
    FocusMe->SetCaption(FormatPercent(focus));
    FocusThem->SetCaption(FormatPercent(100 - focus));
    Chart->SetHint(QStringLiteral("You %1, Them %2").arg(FocusMe->Caption(), FocusThem->Caption()));

    // The order must follow the captions given to AddValueTable in the constructor, since index i
    // picks both the row and the statistic. The loop runs over the rows, so an entry missing here
    // would be read past the end. The same holds for the two arrays below.
    const TInt64Pair* const messageStats[] = {&FState.StatMessages, &FState.StatWords, &FState.StatUniqueWords,
                                              &FState.StatCharacters};
    for (std::size_t i = 0; i < MessageRows.size(); ++i)
        UICompareSet(*MessageRows[i].Me, *MessageRows[i].Them, *messageStats[i]);
    TopWordsMe->SetCaption(JoinLines(FState.TopWordsMe));
    TopWordsThem->SetCaption(JoinLines(FState.TopWordsThem));
    const TInt64Pair* const contentStats[] = {&FState.StatLaughs, &FState.StatApologies, &FState.StatQuestions,
                                              &FState.StatEncouragement, &FState.StatSmilies, &FState.StatURLs,
                                              &FState.StatAttachments};
    for (std::size_t i = 0; i < ContentRows.size(); ++i)
        UICompareSet(*ContentRows[i].Me, *ContentRows[i].Them, *contentStats[i]);
    const TInt64Pair* const conversationStats[] = {&FState.StatStarted, &FState.StatEnded, &FState.StatTopContributor,
                                                   &FState.StatDoubleMessages, &FState.StatIgnored};
    for (std::size_t i = 0; i < ConversationRows.size(); ++i)
        UICompareSet(*ConversationRows[i].Me, *ConversationRows[i].Them, *conversationStats[i]);
    UICompareSet(*RespondingRows[0].Me, *RespondingRows[0].Them, FState.StatImmediateReplies);
    UICompareSetSeconds(*RespondingRows[1].Me, *RespondingRows[1].Them, FState.StatFirstResponse);
    UICompareSetSeconds(*RespondingRows[2].Me, *RespondingRows[2].Them, FState.StatAverageResponse);
    // Has to come last, because the box widths are measured from the captions set above.
    FitValueTables();
}

// Each table is fitted on its own, so a long figure in one does not widen the boxes of the others.
void TForm1::FitValueTables()
{
    for (const TValueTable& table : FValueTables)
        FitValueColumns(table);
}

} // namespace Parlix
