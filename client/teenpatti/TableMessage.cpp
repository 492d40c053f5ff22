/*
 * Turns a table room's command and its values into one typed TableMessage record.
 * DecodeTableMessage hands the reader table to realtime::DecodeRecord, which picks the reader by
 * command name; that reader fetches each value by key and kind. Checks that go beyond a single
 * value, such as equal array lengths and parseable hands, run before the record is returned, so a
 * controller can index parallel arrays with one index. A new response needs a record, an
 * alternative in TableMessage and an entry in Readers.
 */
#include "client/teenpatti/TableMessage.h"

#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/TableCommands.h"
#include "realtime/DataError.h"
#include "realtime/DataObject.h"

namespace client {

namespace {

namespace tc = table_commands;
using realtime::DataObject;

using Malformed = realtime::MalformedRecord;
using realtime::RequireSameLength;

// Throws at the first string that CardCode cannot parse, naming it in the message. One bad hand
// therefore rejects the whole record, and the other players' hands in it are not delivered either.
void RequireHands(const std::vector<std::string>& hands) {
    for (const std::string& hand : hands)
        if (!CardCode::ParseHand(hand))
            throw Malformed("\"" + hand + "\" is not a hand of cards");
}

// Reads the full state of the table. Position in the five per-seat arrays is the seat number, so
// for names "A", "", "B" index 2 is B's chips, balance and flags, and index 1 is an empty seat
// that still needs its entry in every array.
LoadInfoData ReadInfo(const DataObject& p) {
    LoadInfoData r;
    r.username = p.GetUtfStringArray(tc::kUser);
    r.playeramount = p.GetDoubleArray(tc::kAmount);
    r.isplaying = p.GetBoolArray(tc::kPlaying);
    r.balance = p.GetDoubleArray(tc::kBalance);
    r.isSitOut = p.GetBoolArray(tc::kSitOutKey);
    r.isFold = p.GetBoolArray(tc::kFolded);
    r.bootAmount = p.GetInt(tc::kBootAmountKey);
    r.noOfBlind = p.GetInt(tc::kNoOfBlind);
    r.maxChaal = p.GetInt(tc::kMaxChaal);
    r.maxPot = p.GetInt(tc::kMaxPot);
    r.isPrivate = p.GetBool(tc::kIsPrivate);
    r.isGameSTarted = p.GetBool(tc::kIsGameStarted);
    r.gameCode = p.GetUtfString(tc::kGameCode);
    r.type = p.GetUtfString(tc::kType);
    r.minBuyIn = p.GetInt(tc::kMinBuyIn);
    r.maxBuyIn = p.GetInt(tc::kMaxBuyIn);
    r.totalPlayer = p.GetInt(tc::kTotalPlayer);
    r.isGpsRetricted = p.GetBool(tc::kGps);
    r.isIpRestricted = p.GetBool(tc::kIp);
    // username is the reference length: each other per-seat array is compared with it, which makes
    // all six equal to one another. A new per-seat array needs its own line here, or an index
    // valid for the names could run past its end.
    RequireSameLength(r.username, tc::kUser, r.playeramount, tc::kAmount);
    RequireSameLength(r.username, tc::kUser, r.isplaying, tc::kPlaying);
    RequireSameLength(r.username, tc::kUser, r.balance, tc::kBalance);
    RequireSameLength(r.username, tc::kUser, r.isSitOut, tc::kSitOutKey);
    RequireSameLength(r.username, tc::kUser, r.isFold, tc::kFolded);
    return r;
}

// Shared by the dealt and the revealed hands, which have the same layout. The template argument
// decides which variant alternative comes out, and that type is all that tells a controller
// whether the cards lie face down or face up. Cards must have the members username and
// playerCards.
template <class Cards> Cards ReadCards(const DataObject& p) {
    Cards r;
    r.username = p.GetUtfStringArray(tc::kUser);
    r.playerCards = p.GetUtfStringArray(tc::kCards);
    RequireSameLength(r.username, tc::kUser, r.playerCards, tc::kCards);
    // Runs after the length check, so a record with both faults is reported for its lengths.
    RequireHands(r.playerCards);
    return r;
}

// For records that hold nothing but names and their amounts. "pa" has the same two arrays but also
// a pot, so it has its own reader below; using this one there would leave potamount at 0.
template <class Amounts> Amounts ReadAmounts(const DataObject& p) {
    Amounts r;
    r.username = p.GetUtfStringArray(tc::kUser);
    r.amount = p.GetDoubleArray(tc::kAmount);
    RequireSameLength(r.username, tc::kUser, r.amount, tc::kAmount);
    return r;
}

// Maps each server command to the function that reads it. Entries must be unique by command, and
// each result must convert to a TableMessage alternative; the lambdas spell out that return type
// so that they all share one signature.
const realtime::RecordReaders<TableMessage>& Readers() {
    // Built once, on the first call, and shared by later calls; the readers capture nothing, so no
    // state passes from one message to the next.
    static const realtime::RecordReaders<TableMessage> readers = {
        {tc::kInfo, ReadInfo},
        {tc::kDealer,
         [](const DataObject& p) -> TableMessage {
             return LoadDealerData{p.GetUtfString(tc::kUser)};
         }},
        {tc::kBootCollection,
         [](const DataObject& p) -> TableMessage {
             // One amount applies to every listed player, so there is no second array whose length
             // would need checking.
             return LoadBootCollectionData{p.GetUtfStringArray(tc::kUser), p.GetInt(tc::kStake)};
         }},
        {tc::kPlayerCards, ReadCards<LoadDealtCards>},
        {tc::kRevealedCards, ReadCards<LoadRevealedCards>},
        {tc::kTurnStatus,
         [](const DataObject& p) -> TableMessage {
             // The values fill the record by position, in the order LoadTurnStatusData declares
             // its members. Neighbours of one type, such as canShow and canSideShow, could be
             // swapped without a compile error, so change both places together. Only the time bank
             // flag has a default: without "tb" the counter is taken as the turn's own time.
             return LoadTurnStatusData{p.GetUtfString(tc::kUser),    p.GetInt(tc::kStake),
                                       p.GetInt(tc::kMaxStake),      p.GetBool(tc::kIsBlind),
                                       p.GetBool(tc::kLowBalance),   p.GetInt(tc::kCounter),
                                       p.GetBool(tc::kCanShow),      p.GetBool(tc::kCanSideShow),
                                       p.GetOr(tc::kTimeBank, false)};
         }},
        {tc::kCardSeen,
         [](const DataObject& p) -> TableMessage {
             return LoadCardSeenData{p.GetUtfString(tc::kUser)};
         }},
        {tc::kBetPlaced,
         [](const DataObject& p) -> TableMessage {
             // Also filled by position: the three flags must stay in the order pack, show, side
             // show, as the record declares them.
             return LoadBetPlacedData{p.GetUtfString(tc::kUser), p.GetInt(tc::kStake),
                                      p.GetBool(tc::kPack), p.GetBool(tc::kShow),
                                      p.GetBool(tc::kSideShowKey)};
         }},
        {tc::kPlayerFold,
         [](const DataObject& p) -> TableMessage {
             return LoadPlayerFoldData{p.GetUtfString(tc::kUser)};
         }},
        {tc::kPotAmount,
         [](const DataObject& p) -> TableMessage {
             LoadPotAmountData r;
             r.username = p.GetUtfStringArray(tc::kUser);
             r.amount = p.GetDoubleArray(tc::kAmount);
             r.potamount = p.GetInt(tc::kPot);
             // The pot is a single number for the table, so only the names and chip counts have to
             // match in length.
             RequireSameLength(r.username, tc::kUser, r.amount, tc::kAmount);
             return r;
         }},
        {tc::kSideShow,
         [](const DataObject& p) -> TableMessage {
             return LoadSideShow{p.GetUtfString(tc::kFrom), p.GetUtfString(tc::kTo)};
         }},
        {tc::kSideShowReject,
         [](const DataObject& p) -> TableMessage {
             return LoadSideShowRejectData{p.GetUtfString(tc::kUser)};
         }},
        {tc::kSideShowWinner,
         [](const DataObject& p) -> TableMessage {
             // The second value lands in foldusername: here "f" names the loser of the side show,
             // not the player who asked for it.
             return LoadSideShowWinnerData{p.GetUtfString(tc::kUser), p.GetUtfString(tc::kFrom)};
         }},
        {tc::kWinner,
         [](const DataObject& p) -> TableMessage {
             return LoadWinnerData{p.GetUtfString(tc::kUser), p.GetDouble(tc::kAmount)};
         }},
        {tc::kRestart, [](const DataObject&) -> TableMessage { return LoadRestartData{}; }},
        {tc::kUpdatedAmount, ReadAmounts<LoadUpdatedAmount>},
        {tc::kVariationStatus,
         [](const DataObject& p) -> TableMessage {
             return LoadVariationStatusData{p.GetUtfString(tc::kUsername),
                                            p.GetInt(tc::kCounterKey)};
         }},
        {tc::kSelectedVariation,
         [](const DataObject& p) -> TableMessage {
             return LoadSelectedVariationData{p.GetUtfString(tc::kType)};
         }},
        {tc::kPlayerBalance,
         [](const DataObject& p) -> TableMessage {
             return LoadPlayerBalanceData{p.GetBool(tc::kIsBuy), p.GetDouble(tc::kBalance)};
         }},
        {tc::kSelectSeat,
         [](const DataObject& p) -> TableMessage {
             // A missing message becomes an empty text, so an answer that only carries its status
             // still decodes.
             return LoadSelectSeatData{p.GetBool(tc::kStatus), p.GetOr(tc::kMessage, "")};
         }},
        {tc::kTopUp,
         [](const DataObject& p) -> TableMessage {
             return LoadTopUpData{p.GetBool(tc::kStatus), p.GetOr(tc::kMessage, "")};
         }},
        {tc::kActionRefused,
         [](const DataObject& p) -> TableMessage {
             // Both texts are read without a default, unlike the message of "selectSeat" and
             // "TopUp", because the refused command and its reason are all this record holds.
             return LoadActionRefusedData{p.GetUtfString(tc::kCommand),
                                          p.GetUtfString(tc::kMessage)};
         }},
        {tc::kSwitchTable,
         [](const DataObject& p) -> TableMessage {
             // The name is read whatever the status is: with true it is the room to go to, with
             // false the reason no table was found. Check status before using it as a room.
             return LoadSwitchTableData{p.GetBool(tc::kStatus), p.GetUtfString(tc::kName)};
         }},
        {tc::kRemoveUser,
         [](const DataObject& p) -> TableMessage {
             return LoadRemoveUserData{p.GetUtfStringArray(tc::kUsers)};
         }},
        {tc::kAutoExtensionNotify,
         [](const DataObject& p) -> TableMessage {
             return LoadAutoExtensionNotifyData{p.GetInt(tc::kRemainingTime)};
         }},
        {tc::kAutoExtension,
         [](const DataObject&) -> TableMessage { return LoadAutoExtensionData{}; }},
        {tc::kDisbandRoom, [](const DataObject&) -> TableMessage { return LoadDisbandRoomData{}; }},
    };
    return readers;
}

} // namespace

// The single entry point. Exceptions thrown by the readers end as a failed result in DecodeRecord,
// so callers look at the result instead of catching.
TableDecodeResult DecodeTableMessage(const std::string& cmd, const DataObject& params) {
    return realtime::DecodeRecord(Readers(), cmd, params);
}

} // namespace client
