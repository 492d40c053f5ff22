/*
 * Serves the counter where a club's manager looks over his members' chips, sends chips out or
 * claims them back, and where members read the trade list. Each handler goes through the same
 * gates in the same order: proved account, parameters, standing in the club, and only then the
 * store and the ledger. When a gate step yields nothing the handler returns silently and leaves
 * the reply to the gate; the other failures are answered on the spot. Chips move in one ledger
 * batch, and the club is told of the change only after the caller has his answer.
 */
#include "server/clubs/CounterCommands.h"

#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubUpdates.h"
#include "server/core/RequestParams.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/economy/WireChips.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace server::clubs {
namespace {

using economy::Place;

// Names typed by players end up in these records. The replace handler swaps invalid UTF-8 for the
// replacement character, where the library's default would throw in the middle of a reply; indent
// -1 keeps the record on one line.
std::string Dump(const nlohmann::json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The member record's counts are whole chips (its client reads ints): hundredths are dropped.
std::int64_t WholeChips(Chips amount) {
    // Integer division rounds toward zero, so 1299 hundredths give 12 and -1299 give -12, not -13.
    return amount / kHundredthsPerChip;
}

} // namespace

// Both directions of the counter share Move and differ only in its flag. The handlers capture
// `this`, so this object must outlive the commands it hands out.
ClubCommands CounterCommands::Commands() {
    return {
        {"GetClubMemberDetail",
         [this](World& world, const ExtensionRequest& request) { Members(world, request); }},
        {"SendOut",
         [this](World& world, const ExtensionRequest& request) { Move(world, request, true); }},
        {"ClaimBack",
         [this](World& world, const ExtensionRequest& request) { Move(world, request, false); }},
        {"TradeRecord",
         [this](World& world, const ExtensionRequest& request) { Trades(world, request); }},
    };
}

// Answers with two parallel arrays: the name at an index of "users" belongs to the record at the
// same index of "data". The ledger is read once per member, and one failed read gives up the whole
// answer, so the manager never gets a partial list.
void CounterCommands::Members(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubId");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return;
    }
    const std::int64_t club = manager->club.id;
    auto members = services_.store.MembersOf(club);
    if (!members) {
        services_.gate.Unavailable(world, request, members.error());
        return;
    }
    auto play = services_.play.Of(club);
    if (!play) {
        services_.gate.Unavailable(world, request, play.error());
        return;
    }
    std::vector<std::string> users;
    std::vector<std::string> data;
    for (const ClubMember& member : *members) {
        // With map semantics, [] gives a member who has no recorded play a fresh entry, so he is
        // still listed and needs no check of his own.
        const MemberPlay& played = play->members[member.accountId];
        auto chips = services_.ledger.Balance(Place::ClubMember(club, member.accountId));
        if (!chips) {
            services_.gate.Unavailable(world, request, chips.error().message);
            return;
        }
        // Both arrays grow only once the balance is in hand, which keeps their indexes in step.
        users.push_back(member.username);
        data.push_back(Dump({
            {"playerClubAmount", economy::ChipsToWire(*chips)},
            {"fee", WholeChips(played.fee)},
            {"winnings", WholeChips(played.winnings)},
            {"hands", played.hands},
            {"lastLogin", member.lastLogin},
            {"lastPlayed", played.lastPlayed},
        }));
    }
    realtime::DataObject answer;
    answer.PutUtfString("clubId", std::to_string(club));
    answer.PutUtfStringArray("users", std::move(users));
    answer.PutUtfStringArray("data", std::move(data));
    Answer(world, request, std::move(answer));
}

// The amount is for each named member, not shared among them: 50 chips to three names takes 150
// from the bank. All names are checked and all movements collected before the ledger is asked to
// apply anything.
void CounterCommands::Move(World& world, const ExtensionRequest& request, bool sendOut) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* amount = in.Required<double>("amount");
    const auto* clubText = in.Required<std::string>("clubId");
    const auto* names = in.Required<std::vector<std::string>>("users");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return;
    }
    const std::int64_t club = manager->club.id;
    // An amount that cannot be converted is the caller's mistake, so the reason goes back as a
    // refusal and not as an outage.
    const auto each = economy::ChipsFromWire(*amount);
    if (!each) {
        Refuse(world, request, each.error());
        return;
    }
    if (*each == 0) {
        Refuse(world, request, "Amount must be more than zero");
        return;
    }
    if (names->empty()) {
        Refuse(world, request, "Pick at least one member");
        return;
    }
    auto members = services_.store.MembersOf(club);
    if (!members) {
        services_.gate.Unavailable(world, request, members.error());
        return;
    }
    // The client names members by username while the ledger's places go by account id; this map
    // leads from one to the other and doubles as the membership check.
    std::map<std::string, std::int64_t> accounts;
    for (const ClubMember& member : *members) {
        accounts.emplace(member.username, member.accountId);
    }
    // Checked before anything moves, so that the refusal can name who is wrong; the ledger
    // still refuses chips a place does not hold.
    const Place bank = Place::ClubBank(club);
    std::vector<economy::Movement> movements;
    std::set<std::string> named;
    for (const std::string& name : *names) {
        const auto found = accounts.find(name);
        if (found == accounts.end()) {
            Refuse(world, request, name + " is not a member of this club");
            return;
        }
        // Each name is compared with its balance on its own, so a repeat would slip through: a
        // member holding 100 named twice for 60 passes both times, though 120 would be taken.
        if (!named.insert(name).second) {
            Refuse(world, request, name + " is named twice");
            return;
        }
        const Place chips = Place::ClubMember(club, found->second);
        if (!sendOut) {
            // Only a claim back draws on the members' own chips. Sending out draws on the bank,
            // which is checked once after the loop, when the number of movements is known.
            auto held = services_.ledger.Balance(chips);
            if (!held) {
                services_.gate.Unavailable(world, request, held.error().message);
                return;
            }
            if (*held < *each) {
                Refuse(world, request,
                       name + " holds only " + economy::ChipsText(*held) + " chips in the club");
                return;
            }
        }
        // The place that pays comes first, the place that receives second.
        movements.push_back(sendOut ? economy::Movement{bank, chips, *each, "sent out", {}}
                                    : economy::Movement{chips, bank, *each, "claimed back", {}});
    }
    if (sendOut) {
        auto inBank = services_.ledger.Balance(bank);
        if (!inBank) {
            services_.gate.Unavailable(world, request, inBank.error().message);
            return;
        }
        // At most a few thousand names fit a request, each at most the ceiling: no overflow.
        const Chips total = *each * static_cast<Chips>(movements.size());
        // Sending 2500 hundredths to 4 members needs 10000: a bank with 9999 is refused, one with
        // exactly 10000 passes and ends empty.
        if (*inBank < total) {
            Refuse(world, request,
                   "The club's bank holds only " + economy::ChipsText(*inBank) + " chips");
            return;
        }
    }
    // The batch is never empty here, since each name has either added a movement or ended the
    // request. A refusal by the ledger's rules reaches the caller in its own words; other errors
    // count as an outage.
    if (auto error = services_.ledger.Apply(movements)) {
        if (error->kind == economy::LedgerError::Kind::Refused) {
            Refuse(world, request, error->message);
        } else {
            services_.gate.Unavailable(world, request, error->message);
        }
        return;
    }
    // Read afresh for both directions: a claim back has not looked at the bank before, and the
    // answer must show the balance after the batch.
    auto after = services_.ledger.Balance(bank);
    if (!after) {
        services_.gate.Unavailable(world, request, after.error().message);
        return;
    }
    realtime::DataObject answer;
    answer.PutUtfString("clubDetail", Dump({{"ClubId", std::to_string(club)},
                                            {"clubAmount", economy::ChipsToWire(*after)}}));
    Answer(world, request, std::move(answer));
    // By now the chips have moved and the caller is answered, so a failed push can only be logged.
    if (auto error = PushClubUpdate(world, services_.store, club, request.user->zone())) {
        world.Log("clubs: no update after " + request.command + ": " + *error);
    }
}

// Asks for membership, not management, since members may read their own trades. The store hands
// over the trades of the club, and the loop below narrows them to what this caller may see.
void CounterCommands::Trades(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubId");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto member = services_.gate.MemberOf(world, request, *account, *clubText);
    if (!member) {
        return;
    }
    auto trades = services_.store.TradesOf(member->club.id);
    if (!trades) {
        services_.gate.Unavailable(world, request, trades.error());
        return;
    }
    std::vector<std::string> data;
    for (const ClubTrade& trade : *trades) {
        // The manager sees every trade, a member his own.
        if (!member->manager && trade.memberId != *account) {
            continue;
        }
        // The row reads "Send out to" or "Claim back from" followed by "to": the member either
        // way, and "from" the club whose bank paid or took.
        data.push_back(Dump({
            {"from", member->club.name},
            {"to", trade.member},
            {"isSendOut", trade.sentOut},
            {"amount", economy::ChipsToWire(trade.amount)},
            {"date", trade.date},
        }));
    }
    // A member without trades gets an empty array, not a refusal.
    realtime::DataObject answer;
    answer.PutUtfString("clubId", std::to_string(member->club.id));
    answer.PutUtfStringArray("data", std::move(data));
    Answer(world, request, std::move(answer));
}

} // namespace server::clubs
