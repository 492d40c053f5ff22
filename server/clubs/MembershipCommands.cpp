/*
 * Carries a player through his time with clubs: founding one, asking to join, leaving, disbanding,
 * and asking for chips for a club's bank. Each handler proves the account and reads its parameters
 * first, then checks the rules in an order that gives the most fitting refusal, and writes last.
 * Where a club loses a member or ends, the ledger empties the chip places concerned before the
 * store changes the membership, so that no chips stay behind with someone who is gone. Failed club
 * updates are logged and do not change the outcome.
 */
#include "server/clubs/MembershipCommands.h"

#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubTexts.h"
#include "server/clubs/ClubTime.h"
#include "server/clubs/ClubUpdates.h"
#include "server/core/RequestParams.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <algorithm>

namespace server::clubs {
namespace {

using economy::Place;

// The start of every successful answer here; handlers add their own fields to it.
realtime::DataObject NamingClub(std::int64_t club) {
    realtime::DataObject answer;
    answer.PutUtfString("ClubId", std::to_string(club));
    return answer;
}

} // namespace

ClubCommands MembershipCommands::Commands() {
    // Turns a member function into a command handler. The inner lambda copies `this` and the
    // pointer, so it may outlive `bind` but not this object.
    auto bind = [this](void (MembershipCommands::*handler)(World&, const ExtensionRequest&)) {
        return [this, handler](World& world, const ExtensionRequest& request) {
            (this->*handler)(world, request);
        };
    };
    return {
        {"CreateClub", bind(&MembershipCommands::Create)},
        {"ClubRequest", bind(&MembershipCommands::RequestToJoin)},
        {"LeaveClub", bind(&MembershipCommands::Leave)},
        {"DisbandClub", bind(&MembershipCommands::Disband)},
        {"ClubAmountRequest", bind(&MembershipCommands::AskForChips)},
    };
}

// The texts are checked before the store is asked, so a bad name or description costs no query.
// The founder's account is passed to the store as the new club's manager.
void MembershipCommands::Create(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* name = in.Required<std::string>("clubName");
    const auto* description = in.Required<std::string>("description");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    if (auto wrong = CheckClubName(*name)) {
        Refuse(world, request, *wrong);
        return;
    }
    if (auto wrong = CheckDescription(*description)) {
        Refuse(world, request, *wrong);
        return;
    }
    auto clubs = services_.store.ClubsOf(*account);
    if (!clubs) {
        services_.gate.Unavailable(world, request, clubs.error());
        return;
    }
    // Only clubs he manages count toward the limit; those he merely belongs to are passed over.
    const auto managed = std::count_if(
        clubs->begin(), clubs->end(), [&](const Club& club) { return club.managerId == *account; });
    // With 9 managed clubs the tenth is still allowed; with 10 the request is refused.
    if (static_cast<std::size_t>(managed) >= kClubsManaged) {
        Refuse(world, request,
               "You manage " + std::to_string(kClubsManaged) +
                   " clubs already, the most one "
                   "player may");
        return;
    }
    auto club = services_.store.Create(*name, *description, *account, NowUtc());
    if (!club) {
        services_.gate.Unavailable(world, request, club.error());
        return;
    }
    auto answer = NamingClub(*club);
    answer.PutUtfString("message", "Club created");
    Answer(world, request, std::move(answer));
    // `club` holds the new id from the store, so the update can go out only after the creation has
    // succeeded.
    if (auto error = PushClubUpdate(world, services_.store, *club, request.user->zone())) {
        world.Log("clubs: no update after CreateClub: " + *error);
    }
}

// Checks run from the club to the player: the id must be readable and name a club, he must not be
// a member, must not be waiting there already, and must have room for another request. Only then
// is the request stored.
void MembershipCommands::RequestToJoin(World& world, const ExtensionRequest& request) {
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
    // Whoever asks to join must find the club by the id he was given, so here an id may say
    // that it names no club.
    const auto id = ParseClubId(*clubText);
    if (!id) {
        Refuse(world, request, "No club has this id");
        return;
    }
    auto club = services_.store.ClubById(*id);
    if (!club) {
        services_.gate.Unavailable(world, request, club.error());
        return;
    }
    // A readable id without a club gets the same words as an unreadable one.
    if (!*club) {
        Refuse(world, request, "No club has this id");
        return;
    }
    auto member = services_.store.IsMember(*id, *account);
    if (!member) {
        services_.gate.Unavailable(world, request, member.error());
        return;
    }
    if (*member) {
        Refuse(world, request, "You are a member of this club already");
        return;
    }
    auto waiting = services_.store.JoinRequestsBy(*account);
    if (!waiting) {
        services_.gate.Unavailable(world, request, waiting.error());
        return;
    }
    // Tested before the limit, so a player with 20 requests who repeats one of them learns that it
    // is waiting, not that he has too many.
    if (std::find(waiting->begin(), waiting->end(), *id) != waiting->end()) {
        Refuse(world, request, "Your request to join this club waits for its manager");
        return;
    }
    // The limit counts his requests across clubs: 19 waiting leave room for one more, 20 do not.
    if (waiting->size() >= kRequestsWaiting) {
        Refuse(world, request,
               "You have " + std::to_string(kRequestsWaiting) +
                   " join requests waiting; wait for their managers first");
        return;
    }
    if (auto error = services_.store.AddJoinRequest(*id, *account, NowUtc())) {
        services_.gate.Unavailable(world, request, *error);
        return;
    }
    auto answer = NamingClub(*id);
    answer.PutUtfString("message", "Join request sent");
    Answer(world, request, std::move(answer));
}

// Settles his chips first and ends the membership second. In the other order, a failed transfer
// would leave chips on the account of someone who is no longer a member.
void MembershipCommands::Leave(World& world, const ExtensionRequest& request) {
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
    // Leaving would take away the one who answers for the club, so the manager is pointed to
    // "DisbandClub", which also deals with the bank and the fees.
    if (member->manager) {
        Refuse(world, request, "The manager cannot leave his club; disband it instead");
        return;
    }
    const std::int64_t club = member->club.id;
    // Chips on a table would come back to a club he is no longer in.
    auto seated = services_.store.HoldsStake(club, *account);
    if (!seated) {
        services_.gate.Unavailable(world, request, seated.error());
        return;
    }
    if (*seated) {
        Refuse(world, request, "Leave the club's tables before leaving the club");
        return;
    }
    // His club chips were the club's credit to him: they go back to the bank.
    const Place chips = Place::ClubMember(club, *account);
    auto held = services_.ledger.Balance(chips);
    if (!held) {
        services_.gate.Unavailable(world, request, held.error().message);
        return;
    }
    // A member without chips needs no transfer, and the ledger is not asked to move zero.
    if (*held > 0) {
        if (auto error =
                services_.ledger.Transfer(chips, Place::ClubBank(club), *held, "left the club")) {
            services_.gate.Unavailable(world, request, error->message);
            return;
        }
    }
    // Reached only when he had no chips in the club or the transfer succeeded.
    if (auto error = services_.store.Leave(club, *account)) {
        services_.gate.Unavailable(world, request, *error);
        return;
    }
    Answer(world, request, NamingClub(club));
    // Sent after the store has removed him, so the update goes out for the membership as it now
    // stands.
    if (auto error = PushClubUpdate(world, services_.store, club, request.user->zone())) {
        world.Log("clubs: no update after LeaveClub: " + *error);
    }
}

// Order matters throughout: tables closed, chips collected in one batch, members told, club ended
// in the store, play totals dropped, manager answered. An early return before the batch leaves the
// club and its chips as they were.
void MembershipCommands::Disband(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("id");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return;
    }
    const std::int64_t club = manager->club.id;
    // Chips staked on a running table are in play; they must come back to the club first.
    if (!services_.tables.RunningIn(club).empty()) {
        Refuse(world, request, "Close the club's tables before disbanding it");
        return;
    }
    // The ledger is read place by place, so the store must first say which accounts may hold chips
    // in this club.
    auto holders = services_.store.ChipHoldersOf(club);
    if (!holders) {
        services_.gate.Unavailable(world, request, holders.error());
        return;
    }
    // Everyone's club chips in it go back to the bank, then the bank and the club's fees go to the
    // manager's own balance: one batch, so that no chip is left in a club that has stopped.
    auto held = [&](const Place& place) -> std::optional<Chips> {
        // Answers the request itself when the ledger fails, so a caller that gets nullopt must
        // only return; a second reply would follow otherwise.
        auto balance = services_.ledger.Balance(place);
        if (!balance) {
            services_.gate.Unavailable(world, request, balance.error().message);
            return std::nullopt;
        }
        return *balance;
    };
    const Place bank = Place::ClubBank(club);
    const Place own = Place::Player(*account);
    std::vector<economy::Movement> movements;
    Chips toManager = 0;
    for (const std::int64_t holder : *holders) {
        const Place chips = Place::ClubMember(club, holder);
        const auto amount = held(chips);
        if (!amount) {
            return;
        }
        // Holders with nothing left are skipped, so the batch has no zero movements.
        if (*amount > 0) {
            movements.push_back({chips, bank, *amount, "club disbanded", {}});
            toManager += *amount;
        }
    }
    const auto inBank = held(bank);
    if (!inBank) {
        return;
    }
    const auto fees = held(Place::ClubFee(club));
    if (!fees) {
        return;
    }
    // The bank's payout counts what the members return as well as what it holds now. With 300 and
    // 200 from two members and 1000 in the bank, 1500 goes to the manager.
    toManager += *inBank;
    if (toManager > 0) {
        // Must come after the members' movements: the bank holds the full sum only once their
        // chips have reached it.
        movements.push_back({bank, own, toManager, "club disbanded", {}});
    }
    // Fees lie in a place of their own and go straight to the manager, so they are not part of
    // `toManager`.
    if (*fees > 0) {
        movements.push_back({Place::ClubFee(club), own, *fees, "club disbanded", {}});
    }
    // A club without any chips skips the ledger and is still disbanded. The same holds when the
    // request is repeated after the chips have already been paid out.
    if (!movements.empty()) {
        if (auto error = services_.ledger.Apply(movements)) {
            if (error->kind == economy::LedgerError::Kind::Refused) {
                Refuse(world, request, error->message);
            } else {
                services_.gate.Unavailable(world, request, error->message);
            }
            return;
        }
    }
    // Told while they are still its members; their lobbies ask after the club has gone.
    if (auto error = PushClubUpdate(world, services_.store, club, request.user->zone())) {
        world.Log("clubs: no update after DisbandClub: " + *error);
    }
    if (auto error = services_.store.Disband(club, NowUtc())) {
        services_.gate.Unavailable(world, request, *error);
        return;
    }
    // Dropped only once the store has ended the club, so a failed disband leaves the totals in
    // place.
    services_.play.Forget(club);
    Answer(world, request, NamingClub(club));
}

// Any member may ask, but what he asks for is meant for the club's bank, not for himself. The
// request is stored before approval is considered, so it exists whichever way that goes.
void MembershipCommands::AskForChips(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubId");
    const auto* amount = in.Required<double>("amount");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto member = services_.gate.MemberOf(world, request, *account, *clubText);
    if (!member) {
        return;
    }
    const auto chips = economy::ChipsFromWire(*amount);
    if (!chips) {
        Refuse(world, request, chips.error());
        return;
    }
    // Zero has to stop here: it would otherwise meet the limit below even when `approvedAtOnce` is
    // 0, which is meant to approve nothing.
    if (*chips == 0) {
        Refuse(world, request, "Amount must be more than zero");
        return;
    }
    const std::int64_t club = member->club.id;
    // The result is the new request's id, which the approval below needs.
    auto asked = services_.chipRequests.Add(club, *account, *chips, NowUtc());
    if (!asked) {
        services_.gate.Unavailable(world, request, asked.error());
        return;
    }
    auto answer = NamingClub(club);
    bool approved = false;
    // Only a manager's: a member must not fill the bank he is paid from.
    if (member->manager && *chips <= services_.approvedAtOnce) {
        // The request stays kept as approved, the same as an administrator's approval.
        auto approval = services_.chipRequests.Approve(*asked, "demo", NowUtc());
        // A failed approval is no failure of the command: `approved` stays false, and the player
        // reads that his request went to the administrator.
        approved = approval.has_value();
        if (!approved) {
            // It waits for the administrator instead, as a larger one does.
            world.Log("clubs: chip request " + std::to_string(*asked) +
                      " not approved at once: " + approval.error().message);
        }
    }
    answer.PutBool("approved", approved);
    answer.PutUtfString("message", approved ? "Chips added to the club's bank"
                                            : "Request sent to the administrator");
    Answer(world, request, std::move(answer));
    // A request that is still waiting has not changed the bank, so the club is told only after an
    // approval.
    if (approved) {
        if (auto error = PushClubUpdate(world, services_.store, club, request.user->zone())) {
            world.Log("clubs: no update after ClubAmountRequest: " + *error);
        }
    }
}

} // namespace server::clubs
