#include "server/rooms/teenpatti/TableReports.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace server::rooms::teenpatti {

namespace {

std::int32_t WireInt(Chips chips) {
    return static_cast<std::int32_t>(std::clamp<Chips>(
        chips, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The one side show rule the table plays: three or more left, the asker and the player before
// him both seen; the asker must beat the asked hand, a tie goes against him.
constexpr const char* kSideShowRule = "SeenNeighbourTieLoses";

} // namespace

realtime::DataObject EncodeLiveResults(const LiveResults& results) {
    std::vector<std::string> users;
    std::vector<double> won;
    std::vector<double> buyIns;
    for (const auto& row : results.rows) {
        users.push_back(row.user);
        won.push_back(double(row.won));
        buyIns.push_back(double(row.buyIn));
    }
    realtime::DataObject o;
    o.PutUtfStringArray("username", std::move(users));
    o.PutDoubleArray("winAmount", std::move(won));
    o.PutDoubleArray("buyIn", std::move(buyIns));
    o.PutUtfStringArray("spectators", results.spectators);
    // No account carries a picture: the client draws its own for each name.
    o.PutIntArray("avatar", std::vector<std::int32_t>(results.spectators.size(), 0));
    const int seconds = std::max(results.secondsLeft.value_or(0), 0);
    o.PutInt("remainingTime", (seconds + 59) / 60);
    if (results.secondsLeft) {
        o.PutInt("remainingSeconds", seconds);
    }
    return o;
}

realtime::DataObject EncodeTableRules(const TableSetup& setup) {
    const games::TeenPattiSettings& s = setup.settings;
    realtime::DataObject o;
    o.PutInt("bootAmount", WireInt(s.bootAmount));
    o.PutInt("blindLimit", WireInt(s.maxChaal));
    o.PutInt("seenLimit", WireInt(2 * s.maxChaal));
    o.PutInt("maxChaal", WireInt(s.maxChaal));
    o.PutInt("maxPot", WireInt(s.maxPot));
    o.PutInt("noOfBlind", s.noOfBlind);
    o.PutInt("minBuyIn", WireInt(s.minBuyIn));
    o.PutInt("maxBuyIn", WireInt(s.maxBuyIn));
    o.PutBool("a23Second", s.runOrder == games::RunOrder::AceKingQueenFirst);
    o.PutUtfString("sideShow", kSideShowRule);
    o.PutInt("sideShowTime", s.sideShowSeconds);
    o.PutUtfString("variation", std::string(games::VariationName(s.variation)));
    o.PutBool("dealerChooses", s.dealerChoosesVariation);
    o.PutInt("turnTime", s.turnSeconds);
    o.PutInt("timeBank", s.timeBankSeconds);
    o.PutInt("fee", s.houseFeePercent);
    o.PutUtfString("type", setup.type);
    return o;
}

} // namespace server::rooms::teenpatti
