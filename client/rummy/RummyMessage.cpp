/*
 * Turns a server command and its parameters into one typed record of the RummyMessage variant.
 * DecodeRummyMessage passes a table of readers, keyed by command name, to the shared DecodeRecord.
 * Each reader pulls its values by key, and those that carry parallel arrays or card codes check
 * them before the record leaves here. A failed check throws Malformed, which ends as the error
 * text of the result. The only lasting state is the table, so decoding one response does not
 * depend on those before it.
 */
#include "client/rummy/RummyMessage.h"

#include "client/rummy/RummyCard.h"
#include "client/rummy/RummyCommands.h"
#include "realtime/DataObject.h"

namespace client::rummy {

namespace {

namespace rc = commands;
using realtime::DataObject;

using Malformed = realtime::MalformedRecord;
using realtime::RequireSameLength;

// A card that may be hidden from this receiver ("").
std::string Card(const DataObject& p, const char* key) {
    const std::string& card = p.GetUtfString(key);
    // The empty test comes first because "" means a hidden card and must pass, though it is no
    // card code. "7_3" passes as well; "15_1" throws, since 15 is above kHighestNumber.
    if (!card.empty() && !RummyCard::Parse(card))
        throw Malformed("\"" + card + "\" is not a card");
    return card;
}

LoadInfo ReadInfo(const DataObject& p) {
    LoadInfo r;
    r.username = p.GetUtfStringArray(rc::kUsername);
    r.playeramount = p.GetIntArray(rc::kAmount);
    r.isplaying = p.GetBoolArray(rc::kIsPlaying);
    r.dropped = p.GetBoolArray(rc::kDropped);
    r.bootAmount = p.GetInt(rc::kBootAmount);
    r.isPrivate = p.GetBool(rc::kIsPrivate);
    r.gameCode = p.GetUtfString(rc::kGameCode);
    // Comparing each array with the names is enough to make all four equally long. The seat code
    // reads them all with one index and does no bounds check of its own.
    RequireSameLength(r.username, rc::kUsername, r.playeramount, rc::kAmount);
    RequireSameLength(r.username, rc::kUsername, r.isplaying, rc::kIsPlaying);
    RequireSameLength(r.username, rc::kUsername, r.dropped, rc::kDropped);
    return r;
}

LoadCardDistribute ReadDeal(const DataObject& p) {
    LoadCardDistribute r;
    r.username = p.GetUtfStringArray(rc::kUsername);
    r.playerCard = p.GetUtfStringArray(rc::kPlayerCard);
    RequireSameLength(r.username, rc::kUsername, r.playerCard, rc::kPlayerCard);
    // SplitHand serves only as a check here: its vector is dropped and the record keeps the hand
    // as text. "2_1,9_1" and the hidden hand "" pass, while one bad code refuses the whole deal.
    for (const std::string& hand : r.playerCard)
        if (!RummyCard::SplitHand(hand))
            throw Malformed("\"" + hand + "\" is not a hand of cards");
    r.jokerCard = Card(p, rc::kJokerCard);
    r.openCard = Card(p, rc::kOpenCard);
    return r;
}

LoadWinner ReadWinner(const DataObject& p) {
    LoadWinner r;
    r.winner = p.GetUtfString(rc::kWinnerName);
    r.loosePlayer = p.GetUtfStringArray(rc::kLoosePlayer);
    r.loosePlayerPoint = p.GetIntArray(rc::kLoosePoints);
    r.boot = p.GetInt(rc::kBoot);
    // HandleWinner finds a loser by name and uses that position in the points array, so a shorter
    // array must not get through.
    RequireSameLength(r.loosePlayer, rc::kLoosePlayer, r.loosePlayerPoint, rc::kLoosePoints);
    return r;
}

// The table is built on the first call and then shared by reference. A new response needs an entry
// here, its record in the RummyMessage variant and a branch in SFSGame::Raise.
const realtime::RecordReaders<RummyMessage>& Readers() {
    static const realtime::RecordReaders<RummyMessage> readers = {
        {rc::kInfo, ReadInfo},
        {rc::kSelectDealer,
         [](const DataObject& p) -> RummyMessage {
             return LoadDealer{p.GetUtfString(rc::kUsername)};
         }},
        {rc::kCollectBoot,
         [](const DataObject& p) -> RummyMessage {
             return LoadBoot{p.GetUtfStringArray(rc::kUsername), p.GetInt(rc::kBoot)};
         }},
        {rc::kPlayerCard, ReadDeal},
        {rc::kTurnStatus,
         [](const DataObject& p) -> RummyMessage {
             return LoadTurnStatus{p.GetUtfString(rc::kUsername), p.GetInt(rc::kCounter)};
         }},
        {rc::kPickCard,
         [](const DataObject& p) -> RummyMessage {
             // LoadPickCard declares the card before the name, the reverse of LoadPickOpenCard
             // below. Both fields are strings, so a swapped order would compile and go unnoticed.
             return LoadPickCard{Card(p, rc::kCard), p.GetUtfString(rc::kUsername)};
         }},
        {rc::kPickOpenCard,
         [](const DataObject& p) -> RummyMessage {
             return LoadPickOpenCard{p.GetUtfString(rc::kUsername), Card(p, rc::kCard)};
         }},
        {rc::kDiscard,
         [](const DataObject& p) -> RummyMessage {
             return LoadDiscard{p.GetUtfString(rc::kUsername), Card(p, rc::kCard)};
         }},
        {rc::kDeclare,
         [](const DataObject& p) -> RummyMessage {
             return LoadDeclareData{p.GetUtfString(rc::kUsername), Card(p, rc::kCard)};
         }},
        {rc::kDeclareStatus,
         [](const DataObject& p) -> RummyMessage {
             return LoadDeclareStatus{p.GetUtfString(rc::kUsername), p.GetInt(rc::kCounter)};
         }},
        {rc::kWinner, ReadWinner},
        {rc::kDrop,
         [](const DataObject& p) -> RummyMessage {
             return LoadDrop{p.GetUtfString(rc::kUsername)};
         }},
        {rc::kDirectWinner,
         [](const DataObject& p) -> RummyMessage {
             return LoadDirectWinner{p.GetUtfString(rc::kUsername)};
         }},
        {rc::kRestart, [](const DataObject&) -> RummyMessage { return LoadRestart{}; }},
        {rc::kScoreboard,
         [](const DataObject& p) -> RummyMessage {
             return LoadScoreboard{p.GetUtfStringArray(rc::kPlayerData)};
         }},
        {rc::kDeclarationCheck,
         [](const DataObject& p) -> RummyMessage {
             return LoadDeclarationCheck{p.GetBool(rc::kValid), p.GetInt(rc::kPoints)};
         }},
        {rc::kRoomFound,
         [](const DataObject& p) -> RummyMessage {
             return LoadRoomFound{p.GetUtfString(rc::kRoom)};
         }},
        {rc::kActionRefused,
         [](const DataObject& p) -> RummyMessage {
             // Both texts fall back to "", unlike the values of the other readers, so a refusal
             // that lacks one of them can still be reported.
             return LoadActionRefused{p.GetOr(rc::kCommand, ""), p.GetOr(rc::kMessage, "")};
         }},
    };
    return readers;
}

} // namespace

RummyDecodeResult DecodeRummyMessage(const std::string& cmd, const DataObject& params) {
    return realtime::DecodeRecord(Readers(), cmd, params);
}

} // namespace client::rummy
