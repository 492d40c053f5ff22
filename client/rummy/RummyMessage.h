#pragma once

#include "client/rummy/RummyRecords.h"
#include "realtime/RecordDecoding.h"

#include <string>
#include <variant>

namespace client::rummy {

// Every response of the Rummy zone and its rooms, as its record.
using RummyMessage =
    std::variant<LoadInfo, LoadDealer, LoadBoot, LoadCardDistribute, LoadTurnStatus, LoadPickCard,
                 LoadPickOpenCard, LoadDiscard, LoadDeclareData, LoadDeclareStatus, LoadWinner,
                 LoadDrop, LoadDirectWinner, LoadRestart, LoadScoreboard, LoadDeclarationCheck,
                 LoadRoomFound, LoadActionRefused>;

// Its record, or (for a command of these whose values do not read) why not.
using RummyDecodeResult = realtime::DecodeResult<RummyMessage>;

// Reads a response with the command's keys and kinds; parallel arrays must have one length and
// every card code a card ("" where the receiver may not see it). Never throws.
RummyDecodeResult DecodeRummyMessage(const std::string& cmd, const realtime::DataObject& params);

} // namespace client::rummy
