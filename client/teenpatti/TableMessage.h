#pragma once

#include "client/teenpatti/TableRecords.h"
#include "realtime/RecordDecoding.h"

#include <string>
#include <variant>

namespace client {

// Every response a Teen Patti table room sends, as its record.
using TableMessage = std::variant<
    LoadInfoData, LoadDealerData, LoadBootCollectionData, LoadDealtCards, LoadRevealedCards,
    LoadTurnStatusData, LoadCardSeenData, LoadBetPlacedData, LoadPlayerFoldData, LoadPotAmountData,
    LoadSideShow, LoadSideShowRejectData, LoadSideShowWinnerData, LoadWinnerData, LoadRestartData,
    LoadUpdatedAmount, LoadVariationStatusData, LoadSelectedVariationData, LoadPlayerBalanceData,
    LoadSelectSeatData, LoadTopUpData, LoadActionRefusedData, LoadRemoveUserData,
    LoadAutoExtensionNotifyData, LoadAutoExtensionData, LoadDisbandRoomData, LoadSwitchTableData>;

// Its record, or (for a command of these whose values do not read) why not.
using TableDecodeResult = realtime::DecodeResult<TableMessage>;

// Reads a table room's response into its record with the command's keys and kinds; parallel
// arrays must have one length and hand strings must be cards. Never throws.
TableDecodeResult DecodeTableMessage(const std::string& cmd, const realtime::DataObject& params);

} // namespace client
