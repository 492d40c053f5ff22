/*
 * Translates engine events into the responses clients receive. Encode visits the event with an
 * Encoder, whose overloads copy the fields under the protocol's keys and take the command name
 * from the event type; the table info also draws on InfoExtras for the room's setup and club
 * balances. Amounts leave as whole chips, clamped to 32 bits where the key is an int and as
 * doubles elsewhere, while club balances are converted from hundredths. An event the room keeps to
 * itself yields an empty optional.
 */
#include "server/rooms/teenpatti/TeenPattiResponses.h"

#include "server/economy/WireChips.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;
using realtime::DataObject;

namespace {

// The protocol's int keys are 32 bits; a table's amounts stay far below, but never wrap.
std::int32_t WireInt(games::Chips chips) {
    // 3000000000 goes out as 2147483647; a plain cast would come out negative.
    return static_cast<std::int32_t>(std::clamp<games::Chips>(
        chips, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Doubles hold whole numbers exactly up to 2^53, so these are not clamped as the int keys are.
std::vector<double> WireAmounts(const std::vector<games::Chips>& chips) {
    return {chips.begin(), chips.end()};
}

Response Make(const char* command, DataObject params = {}) {
    return Response{command, std::move(params)};
}

Response EncodeInfo(const tp::TableInfo& e, const InfoExtras& extras) {
    DataObject o;
    std::vector<double> balances;
    // Adds an entry for empty seats too, so that balance lines up with u by index; the lookup is
    // skipped for them, as there is no name to ask for.
    for (const auto& user : e.users) {
        balances.push_back(user.empty() ? 0.0 : economy::ChipsToWire(extras.clubChips(user)));
    }
    o.PutUtfStringArray("u", e.users);
    o.PutDoubleArray("a", WireAmounts(e.amounts));
    o.PutBoolArray("p", e.playing);
    o.PutDoubleArray("balance", std::move(balances));
    o.PutBoolArray("sitOut", e.sitOut);
    o.PutBoolArray("isFolded", e.folded);
    o.PutInt("bootAmount", WireInt(e.bootAmount));
    o.PutInt("noOfBlind", e.noOfBlind);
    o.PutInt("maxChaal", WireInt(e.maxChaal));
    o.PutInt("maxPot", WireInt(e.maxPot));
    // This and the other extras.setup values are the room's own; the engine's event does not
    // supply them here.
    o.PutBool("isPrivate", extras.setup.isPrivate);
    o.PutBool("isGameStarted", e.isGameStarted);
    o.PutUtfString("gameCode", extras.setup.gameCode);
    o.PutUtfString("type", extras.setup.type);
    o.PutInt("minBuyIn", WireInt(e.minBuyIn));
    o.PutInt("maxBuyIn", WireInt(e.maxBuyIn));
    o.PutInt("totalPlayer", e.totalPlayer);
    o.PutBool("gps", extras.setup.gps);
    o.PutBool("ip", extras.setup.ip);
    return Make(tp::TableInfo::kCommand, std::move(o));
}

// Visitor over EventBody. std::visit needs an overload for every alternative and one common return
// type, so a new event has to be given one here, and even the overloads that always produce a
// response return an optional. The extras are held by reference and must outlive the visit.
struct Encoder {
    const InfoExtras& extras;

    std::optional<Response> operator()(const tp::TableInfo& e) const {
        return EncodeInfo(e, extras);
    }
    std::optional<Response> operator()(const tp::Dealer& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::BootCollected& e) const {
        DataObject o;
        o.PutUtfStringArray("u", e.users);
        // ba is the boot here, but the stake in TurnStatus and BetPlaced.
        o.PutInt("ba", WireInt(e.boot));
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const games::HandStarted& e) const {
        DataObject o;
        o.PutInt("hand", e.handNumber);
        o.PutUtfString("commitment", e.commitment);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::PlayerCards& e) const {
        DataObject o;
        // u is an array in the events that list players and a single string in those about one
        // player, so its type depends on the command.
        o.PutUtfStringArray("u", e.users);
        o.PutUtfStringArray("pc", e.hands);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::TurnStatus& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        o.PutInt("ba", WireInt(e.stake));
        o.PutInt("mba", WireInt(e.maxStake));
        o.PutBool("ib", e.blind);
        o.PutBool("lb", e.lowBalance);
        o.PutInt("c", e.counter);
        // In this response cs and ss tell which moves are open to the player; in BetPlaced, ss
        // belongs to the bet he made.
        o.PutBool("cs", e.canShow);
        o.PutBool("ss", e.canSideShow);
        // Only while it runs: a client that knows no time bank reads a turn as before.
        if (e.timeBank) {
            o.PutBool("tb", true);
        }
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::CardSeen& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::BetPlaced& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        o.PutInt("ba", WireInt(e.stake));
        o.PutBool("ip", e.pack);
        o.PutBool("is", e.show);
        o.PutBool("ss", e.sideShow);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::PlayerFolded& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::PotAmount& e) const {
        DataObject o;
        o.PutUtfStringArray("u", e.users);
        o.PutDoubleArray("a", WireAmounts(e.amounts));
        // The pot is an int and is clamped, while the players' amounts beside it are doubles.
        o.PutInt("pa", WireInt(e.pot));
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::SideShowAsked& e) const {
        DataObject o;
        o.PutUtfString("f", e.from);
        o.PutUtfString("t", e.to);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::SideShowRejected& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::SideShowWinner& e) const {
        DataObject o;
        o.PutUtfString("u", e.winner);
        // f is the loser here, but the asker in SideShowAsked.
        o.PutUtfString("f", e.loser);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::HandsShown& e) const {
        DataObject o;
        o.PutUtfStringArray("u", e.users);
        o.PutUtfStringArray("pc", e.hands);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::Winner& e) const {
        DataObject o;
        o.PutUtfString("u", e.user);
        // A single double, where PotAmount and UpdatedAmount send an array under the same key.
        o.PutDouble("a", static_cast<double>(e.amount));
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const games::SeedRevealed& e) const {
        DataObject o;
        // Repeats the hand number and commitment keys of HandStarted, so a client can match the
        // seed with what it was told for that hand.
        o.PutInt("hand", e.handNumber);
        o.PutUtfString("seed", e.seed);
        o.PutUtfString("commitment", e.commitment);
        return Make(e.kCommand, std::move(o));
    }
    // Needed although nothing is sent: without an overload for it the visit would not compile.
    std::optional<Response> operator()(const tp::HandSummary&) const { return std::nullopt; }
    std::optional<Response> operator()(const tp::Restart& e) const { return Make(e.kCommand); }
    std::optional<Response> operator()(const tp::UpdatedAmount& e) const {
        DataObject o;
        o.PutUtfStringArray("u", e.users);
        o.PutDoubleArray("a", WireAmounts(e.amounts));
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::VariationStatus& e) const {
        DataObject o;
        // This event names the player under username, not u.
        o.PutUtfString("username", e.username);
        o.PutInt("counter", e.counter);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::SelectedVariation& e) const {
        DataObject o;
        o.PutUtfString("type", e.type);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const tp::RemoveUser& e) const {
        DataObject o;
        o.PutUtfStringArray("users", e.users);
        return Make(e.kCommand, std::move(o));
    }
    std::optional<Response> operator()(const games::ChipsReleased&) const { return std::nullopt; }
};

} // namespace

std::optional<Response> Encode(const tp::EventBody& event, const InfoExtras& extras) {
    return std::visit(Encoder{extras}, event);
}

} // namespace server::rooms::teenpatti
