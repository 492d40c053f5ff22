/*
 * Turns each event of the Rummy engine into the command and parameters a client receives. Encode
 * visits the event variant with Encoder, whose overloads copy the fields under their protocol keys
 * and wrap them with Of. The command name comes from the event type's own kCommand, so it is not
 * repeated here. An event may also encode to nothing, which tells the caller there is no message
 * to send.
 */
#include "server/rooms/rummy/RummyResponses.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace server::rooms::rummy {

namespace rc = games::rummy;
using realtime::DataObject;

namespace {

// The protocol's amounts are ints of whole chips.
std::int32_t WireInt(games::Chips chips) {
    // Clamped before the cast, so 3,000,000,000 chips go out as 2,147,483,647 instead of wrapping
    // to a negative amount. The explicit type argument brings both limits to the type of `chips`,
    // as clamp needs all three alike.
    return static_cast<std::int32_t>(std::clamp<games::Chips>(
        chips, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::int32_t> WireInts(const std::vector<games::Chips>& chips) {
    std::vector<std::int32_t> out;
    out.reserve(chips.size());
    for (const auto amount : chips) {
        out.push_back(WireInt(amount));
    }
    return out;
}

// The default serves events that carry no fields: they go out with an empty object.
Response Of(const char* command, DataObject params = {}) {
    return {command, std::move(params)};
}

// One overload for each event, all with the same return type, as std::visit demands. A new
// alternative in EventBody does not compile until it has an overload here, unless it converts to a
// type that already has one.
struct Encoder {
    std::optional<Response> operator()(const rc::TableInfo& e) const {
        DataObject out;
        out.PutUtfStringArray("username", e.username);
        // The arrays go out whole and in the event's own order; nothing here sorts them or checks
        // that their lengths agree.
        out.PutIntArray("amount", WireInts(e.amount));
        out.PutBoolArray("isPlaying", e.isPlaying);
        out.PutBoolArray("dropped", e.dropped);
        out.PutInt("bootAmount", WireInt(e.bootAmount));
        // This key and the next are constants rather than fields of the event: every table is
        // announced as not private and with an empty code.
        out.PutBool("isPrivate", false);
        out.PutUtfString("gameCode", "");
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::SelectDealer& e) const {
        DataObject out;
        out.PutUtfString("username", e.username);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::CollectBoot& e) const {
        DataObject out;
        out.PutUtfStringArray("username", e.username);
        out.PutInt("boot", WireInt(e.boot));
        return Of(e.kCommand, std::move(out));
    }
    // Sends the commitment when the hand starts; SeedRevealed later repeats it beside the seed
    // under the same two keys, so a client can pair the messages by hand number.
    std::optional<Response> operator()(const games::HandStarted& e) const {
        DataObject out;
        out.PutInt("handNumber", e.handNumber);
        out.PutUtfString("commitment", e.commitment);
        return Of(e.kCommand, std::move(out));
    }
    // Whatever cards the event holds are sent as they are. Nothing is hidden by recipient here, so
    // that choice has to be made outside the encoder.
    std::optional<Response> operator()(const rc::PlayerCard& e) const {
        DataObject out;
        out.PutUtfStringArray("username", e.username);
        out.PutUtfStringArray("playerCard", e.playerCard);
        out.PutUtfString("jokerCard", e.jokerCard);
        out.PutUtfString("openCard", e.openCard);
        return Of(e.kCommand, std::move(out));
    }
    // Has the same shape as DeclareStatus below; only the command tells a client which countdown
    // it is.
    std::optional<Response> operator()(const rc::TurnStatus& e) const {
        DataObject out;
        out.PutUtfString("username", e.username);
        out.PutInt("counter", e.counter);
        return Of(e.kCommand, std::move(out));
    }
    // Carries the same two keys as the Card helper, but puts them in the other order.
    std::optional<Response> operator()(const rc::PickCard& e) const {
        DataObject out;
        out.PutUtfString("card", e.card);
        out.PutUtfString("username", e.username);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::PickOpenCard& e) const {
        return Card(e.kCommand, e.username, e.card);
    }
    std::optional<Response> operator()(const rc::Discard& e) const {
        return Card(e.kCommand, e.username, e.card);
    }
    std::optional<Response> operator()(const rc::Declare& e) const {
        return Card(e.kCommand, e.username, e.card);
    }
    std::optional<Response> operator()(const rc::DeclareStatus& e) const {
        DataObject out;
        out.PutUtfString("username", e.username);
        out.PutInt("counter", e.counter);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::Drop& e) const {
        DataObject out;
        out.PutUtfString("username", e.username);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::DirectWinner& e) const {
        DataObject out;
        out.PutUtfString("username", e.username);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const games::SeedRevealed& e) const {
        DataObject out;
        out.PutInt("handNumber", e.handNumber);
        out.PutUtfString("seed", e.seed);
        out.PutUtfString("commitment", e.commitment);
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::Scoreboard& e) const {
        std::vector<std::string> rows;
        for (const auto& player : e.playerData) {
            // Each row is a JSON text inside a string array, not a nested object, so a client
            // parses every element by itself. nlohmann sorts the members, so a row starts with
            // "cards" whatever the order written here.
            rows.push_back(nlohmann::json{
                {"username", player.username},
                {"points", player.points},
                {"isDropped", player.isDropped},
                {"isWinner", player.isWinner},
                {"wrongDeclaration", player.wrongDeclaration},
                {"cards",
                 player.cards}}.dump());
        }
        DataObject out;
        out.PutUtfStringArray("playerData", std::move(rows));
        return Of(e.kCommand, std::move(out));
    }
    std::optional<Response> operator()(const rc::Winner& e) const {
        DataObject out;
        out.PutUtfString("winnerName", e.winnerName);
        out.PutUtfStringArray("loosePlayer", e.loosePlayer);
        out.PutInt("boot", WireInt(e.boot));
        // Points are converted one by one without WireInt's clamp, which is applied to chip
        // amounts only.
        out.PutIntArray("loosePoints",
                        std::vector<std::int32_t>(e.loosePoints.begin(), e.loosePoints.end()));
        return Of(e.kCommand, std::move(out));
    }
    // Still a message, though an empty one: the command alone is the news. ChipsReleased below
    // differs in that nothing at all is sent for it.
    std::optional<Response> operator()(const rc::Restart& e) const { return Of(e.kCommand); }
    std::optional<Response> operator()(const games::ChipsReleased&) const { return std::nullopt; }

    // Shared by the events that name a player and one card. It returns a plain Response, which the
    // overloads turn into a filled optional.
    static Response Card(const char* command, const std::string& user, const std::string& card) {
        DataObject out;
        out.PutUtfString("username", user);
        out.PutUtfString("card", card);
        return Of(command, std::move(out));
    }
};

} // namespace

// The result is empty for ChipsReleased, so check it before use.
std::optional<Response> Encode(const rc::EventBody& event) {
    return std::visit(Encoder{}, event);
}

} // namespace server::rooms::rummy
