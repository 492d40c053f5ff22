/*
 * Lets a club's manager list the players waiting to join and accept or decline them one at a time.
 * Both handlers prove the account, read the parameters and have the gate confirm the manager
 * before they ask the store anything. The listing gives the usernames by which a later "JoinClub"
 * picks its player. Settling is left to a single store call, and the other members hear of it only
 * when someone was accepted.
 */
#include "server/clubs/JoinRequestCommands.h"

#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubTime.h"
#include "server/clubs/ClubUpdates.h"
#include "server/core/RequestParams.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <nlohmann/json.hpp>

namespace server::clubs {

// The handlers keep `this`, so the object must live as long as the commands are in use.
ClubCommands JoinRequestCommands::Commands() {
    return {
        {"GetAllClubRequest",
         [this](World& world, const ExtensionRequest& request) { List(world, request); }},
        {"JoinClub",
         [this](World& world, const ExtensionRequest& request) { Settle(world, request); }},
    };
}

void JoinRequestCommands::List(World& world, const ExtensionRequest& request) {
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
    auto waiting = services_.store.JoinRequestsOf(manager->club.id);
    if (!waiting) {
        services_.gate.Unavailable(world, request, waiting.error());
        return;
    }
    std::vector<std::string> records;
    for (const JoinRequest& one : *waiting) {
        // Built as a named object first, then dumped with invalid UTF-8 replaced, so that one odd
        // username cannot make the whole list throw.
        const nlohmann::json record = {
            {"username", one.username}, {"referralCode", one.referralCode}, {"time", one.time}};
        records.push_back(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    realtime::DataObject answer;
    answer.PutUtfString("clubId", std::to_string(manager->club.id));
    answer.PutUtfStringArray("request", std::move(records));
    Answer(world, request, std::move(answer));
}

// Accepting and declining take the same path; `join` is passed to the store and echoed in the
// answer.
void JoinRequestCommands::Settle(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* username = in.Required<std::string>("username");
    // This command spells the key "ClubId" where the listing has "clubId". Both spellings are part
    // of the protocol, so they cannot be merged here alone.
    const auto* clubText = in.Required<std::string>("ClubId");
    const auto* join = in.Required<bool>("join");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return;
    }
    // One text serves both an unknown username and a player with no request waiting, so the reply
    // does not reveal which of the two it was.
    const std::string none = "No join request from " + *username + " waits";
    auto player = services_.store.AccountOf(*username);
    if (!player) {
        services_.gate.Unavailable(world, request, player.error());
        return;
    }
    // Two layers: the outer result tells whether the store could answer, the inner one whether the
    // name has an account.
    if (!*player) {
        Refuse(world, request, none);
        return;
    }
    auto settled = services_.store.SettleJoinRequest(manager->club.id, **player, *join, NowUtc());
    if (!settled) {
        services_.gate.Unavailable(world, request, settled.error());
        return;
    }
    // A false result means that the store found nothing to settle, for example because the request
    // was settled already.
    if (!*settled) {
        Refuse(world, request, none);
        return;
    }
    realtime::DataObject answer;
    answer.PutUtfString("username", *username);
    answer.PutUtfString("ClubId", std::to_string(manager->club.id));
    answer.PutBool("join", *join);
    Answer(world, request, std::move(answer));
    // Declining adds no member, so there is nothing to tell the club.
    if (*join) {
        if (auto error =
                PushClubUpdate(world, services_.store, manager->club.id, request.user->zone())) {
            world.Log("clubs: no update after JoinClub: " + *error);
        }
    }
}

} // namespace server::clubs
