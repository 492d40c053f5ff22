/*
 * Decodes the two table reports, the live results and the table rules, with the same reader-table
 * scheme as the table messages. DecodeTableReport selects the reader by command, and that reader
 * returns a filled record or fails the decoding.
 */
#include "client/teenpatti/TableReports.h"

namespace client {

namespace {

using realtime::DataObject;
using realtime::RequireSameLength;

// Holds two independent lists: players with their winnings and buy-ins, and spectators with their
// avatars. Three players and one spectator is a valid report.
LiveResultsData ReadLiveResults(const DataObject& p) {
    LiveResultsData r;
    r.username = p.GetUtfStringArray("username");
    r.winAmount = p.GetDoubleArray("winAmount");
    r.buyIn = p.GetDoubleArray("buyIn");
    r.spectator = p.GetUtfStringArray("spectators");
    r.avatar = p.GetIntArray("avatar");
    r.remainingTime = p.GetInt("remainingTime");
    // Optional, unlike remainingTime: when the key is absent the record keeps its own default.
    if (const auto* seconds = p.TryGet<std::int32_t>("remainingSeconds"))
        r.remainingSeconds = *seconds;
    RequireSameLength(r.username, "username", r.winAmount, "winAmount");
    RequireSameLength(r.username, "username", r.buyIn, "buyIn");
    // The avatars belong to the spectators, so they are measured against that list and not against
    // the players.
    RequireSameLength(r.spectator, "spectators", r.avatar, "avatar");
    return r;
}

// Reads single values only, so there are no lengths to compare.
TableRulesData ReadTableRules(const DataObject& p) {
    TableRulesData r;
    r.bootAmount = p.GetInt("bootAmount");
    r.blindLimit = p.GetInt("blindLimit");
    r.seenLimit = p.GetInt("seenLimit");
    r.maxChaal = p.GetInt("maxChaal");
    r.maxPot = p.GetInt("maxPot");
    r.noOfBlind = p.GetInt("noOfBlind");
    r.minBuyIn = p.GetInt("minBuyIn");
    r.maxBuyIn = p.GetInt("maxBuyIn");
    r.a23Second = p.GetBool("a23Second");
    r.sideShow = p.GetUtfString("sideShow");
    r.sideShowTime = p.GetInt("sideShowTime");
    r.variation = p.GetUtfString("variation");
    r.dealerChooses = p.GetBool("dealerChooses");
    r.turnTime = p.GetInt("turnTime");
    r.timeBank = p.GetInt("timeBank");
    r.fee = p.GetInt("fee");
    r.type = p.GetUtfString("type");
    return r;
}

} // namespace

realtime::DecodeResult<TableReport> DecodeTableReport(const std::string& cmd,
                                                      const realtime::DataObject& params) {
    // Built on the first call and reused afterwards.
    static const realtime::RecordReaders<TableReport> readers = {
        {table_reports::kLiveResults, ReadLiveResults},
        {table_reports::kTableRules, ReadTableRules},
    };
    return realtime::DecodeRecord(readers, cmd, params);
}

} // namespace client
