/*
 * Builds the lobby's trade record section on the body that LobbySections gives for it. A
 * ClubTradeRecord on that body is handed the list, the row template and the panel; this builder
 * creates no rows itself. The headings and the row cells use the same x positions and widths,
 * which keeps the columns in line. Opening the section calls OnGetTrade on the record, through a
 * reference that is tested first.
 */
#include "client/scenes/lobby/TradeRecordsSection.h"

#include "client/clubs/ClubTradeRecord.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/ClubSectionPieces.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::Vector2 kRowSize{860, 48};
// Rows are 48 high, so a pitch of 54 leaves 6 units free between neighbours.
constexpr float kRowPitch = 54;

// Where each column sits in a row, and the headings over them.
constexpr float kFromX = -330, kToX = -60, kAmountX = 180, kDateX = 340;

// The cells must stay within the row's half width of 430 and clear of each other: From covers -420
// to -240, To -230 to 110, Amount 120 to 240 and Date 255 to 425. A wider cell needs its
// neighbours moved and its heading in Build given the same width.
engine::Template<TradeRecordItemList> TradeRow() {
    return B::RowTemplate<TradeRecordItemList>(
        "Trade", kRowSize, [](engine::GameObject& row, TradeRecordItemList& trade) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            const TextStyle style = {.fontSize = 18, .colour = Palette::kInk, .alignment = kLeft};
            trade.fromText = L::Value(&row, "From", style, {kFromX, 0}, {180, 40});
            trade.toText = L::Value(&row, "To", style, {kToX, 0}, {340, 40});
            trade.amountText = L::Value(&row, "Amount",
                                        {.fontSize = 18,
                                         .colour = Palette::kGreen,
                                         .fontStyle = engine::FontStyle::Bold,
                                         .alignment = engine::TextAnchor::MiddleRight},
                                        {kAmountX, 0}, {120, 40});
            trade.dateText = L::Value(&row, "Date", {.fontSize = 16, .colour = L::kMuted},
                                      {kDateX, 0}, {170, 40});
        });
}

} // namespace

void TradeRecordsSection::Build(MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::TradeRecords);
    auto* record = body->AddComponent<ClubTradeRecord>();
    const engine::Ref<ClubTradeRecord> owner(record);
    engine::GameObject* panel = B::Panel(body, "Trades", {0, 0}, {908, 528});
    const TextStyle heading = {.fontSize = 16,
                               .colour = L::kMuted,
                               .fontStyle = engine::FontStyle::Bold,
                               .alignment = kLeft};
    L::Text(panel, "FromHeading", "club_column_from", heading, {kFromX, 240}, {180, 30});
    L::Text(panel, "ToHeading", "club_column_transfer", heading, {kToX, 240}, {340, 30});
    L::Text(panel, "AmountHeading", "club_column_chips",
            {.fontSize = 16,
             .colour = L::kMuted,
             .fontStyle = engine::FontStyle::Bold,
             .alignment = engine::TextAnchor::MiddleRight},
            {kAmountX, 240}, {120, 30});
    L::Text(panel, "DateHeading", "club_column_time",
            {.fontSize = 16, .colour = L::kMuted, .fontStyle = engine::FontStyle::Bold},
            {kDateX, 240}, {170, 30});
    // Centred at -18 and 476 high, the list runs from -256 to 220. The headings end at 240 - 15 =
    // 225 and belong to the panel, so they stay in place above the rows while these scroll.
    engine::GameObject* list =
        ScrolledList::Build(panel, "TradeList", {0, -18}, {892, 476}, kRowPitch, L::kWell);
    B::Panel(list, "TradesStart", {0, 0}, {0, 0});
    record->tradeRecordParent = list;
    record->tradeRow = TradeRow();
    record->tradeObj = panel;
    panel->SetActive(false);

    // The callback is attached to the section while the record sits on its body, so it holds a Ref
    // and does nothing when that is empty.
    SectionOpened::Attach(LobbySections::Section(menu, LobbySection::TradeRecords), [owner] {
        if (owner)
            owner->OnGetTrade();
    });
}

} // namespace client::lobby
