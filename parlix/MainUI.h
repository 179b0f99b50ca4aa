#pragma once

#include "ChatImport.h"
#include "ChatModel.h"
#include "Qor.Visual.Chart.h"
#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Shape.h"
#include "ValueRelationship.h"

#include <array>
#include <span>
#include <vector>

namespace Parlix {

/// One row of a value table: its caption and the value boxes of the two sides.
struct TValueRow {
    Platform::TLabel* Caption = nullptr;
    Platform::TPanel* Me = nullptr;
    Platform::TPanel* Them = nullptr;
};

/// Parlix's main window: the header with the two buttons and the dashboard of one chat.
/// FormCreate (run when the application creates the window) builds the data folder and shows the
/// chat stored last; a window that is only rendered skips it and is filled through State().
class TForm1 : public Platform::TForm {
public:
    explicit TForm1(Platform::TComponent* AOwner);
    ~TForm1() override;

    QString ClassName() const override { return QStringLiteral("TForm1"); }

    TChatState& State() { return FState; }

    void FormCreate(Platform::TComponent* Sender);
    void Button1Click(Platform::TComponent* Sender);
    void Button2Click(Platform::TComponent* Sender);
    void FormMouseWheel(Platform::TComponent* Sender, Platform::TShiftState Shift, int WheelDelta,
                        Platform::TPoint MousePos, bool& Handled);
    void PaintBox1Paint(Platform::TComponent* Sender);
    void PaintBox2Paint(Platform::TComponent* Sender);

    void OpenChat(const QString& ZipArchive);
    void LoadFromDatabaseEx();
    /// Copies the results of the state into the dashboard; the neutral state when no chat is loaded.
    void LoadToUI();

    void UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const QString& Me, const QString& Them,
                      Platform::TValueRelationship Relation);
    void UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, std::int64_t Me, std::int64_t Them);
    void UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, float Me, float Them);
    void UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const TInt64Pair& Pair);
    void UICompareSet(Platform::TControl& ComMe, Platform::TControl& ComThem, const TPairType<float>& Pair);
    void UICompareSetSeconds(Platform::TControl& ComMe, Platform::TControl& ComThem, std::int64_t Me, std::int64_t Them);
    void UICompareSetSeconds(Platform::TControl& ComMe, Platform::TControl& ComThem, const TInt64Pair& Pair);

    // The window's controls, as the dashboard code and the tests reach them.
    Platform::TLabel* Label1 = nullptr;  ///< chat heading
    Platform::TLabel* Label2 = nullptr;  ///< period
    Platform::TButton* Button1 = nullptr; ///< "Open whatsapp chat file"
    Platform::TButton* Button2 = nullptr; ///< "Close statistics"
    Platform::TPaintBox* PaintBox1 = nullptr; ///< heat map
    Platform::TPaintBox* PaintBox2 = nullptr; ///< growth graph
    Platform::TLabel* PointsMe = nullptr;
    Platform::TLabel* PointsThem = nullptr;
    Platform::TShape* BalanceRed = nullptr;
    Platform::TShape* BalanceGreen = nullptr;
    Qor::CChart* Chart = nullptr;
    Platform::TLabel* FocusMe = nullptr;
    Platform::TLabel* FocusThem = nullptr;
    Platform::TLabel* TopWordsMe = nullptr;
    Platform::TLabel* TopWordsThem = nullptr;
    std::array<TValueRow, 4> MessageRows;
    std::array<TValueRow, 3> RespondingRows;
    std::array<TValueRow, 5> ConversationRows;
    std::array<TValueRow, 7> ContentRows;

private:
    /// A value table's rows, the captions above its two value columns, and how wide its value
    /// boxes may grow before they would reach the row captions.
    struct TValueTable {
        int Left = 0;
        std::span<TValueRow> Rows;
        Platform::TLabel* MeCaption = nullptr;
        Platform::TLabel* ThemCaption = nullptr;
        int MaxBoxWidth = 0;
    };

    Platform::TLabel* AddLabel(int left, int top, const QString& caption, const QString& font, int height);
    /// Adds a section's icon, heading and description; returns the heading.
    Platform::TLabel* AddSection(int left, int top, char16_t icon, const QString& heading, const QStringList& description);
    void AddSideCaptions(int meLeft, int themRight, int top);
    template <std::size_t N>
    void AddValueTable(std::array<TValueRow, N>& rows, const Platform::TLabel& heading, int left, int top,
                       const std::array<const char*, N>& captions, const std::array<const char*, N>& icons);
    void AddHeader();
    void AddGrowthSection();
    void AddBalanceSection();
    void AddTimesSection();
    void AddDirectionSection();
    void AddTopWordsSection();
    /// Lays the table's value boxes out boxWidth wide, flush with the rows' right end.
    void PlaceValueColumns(const TValueTable& table, int boxWidth);
    /// Widens the table's value boxes to their widest figure, within the room the captions
    /// leave, and gives a figure that still does not fit a smaller font.
    void FitValueColumns(const TValueTable& table);
    void FitValueTables();
    TChatUI ChatUI();

    TChatState FState;
    std::vector<TValueTable> FValueTables;
};

} // namespace Parlix
