/*
 * Sends the club commands as askers with growing rights and checks which refusal each one meets:
 * not signed in, then not a member, then not the manager. All askers share one club, which works
 * because the loop sends just the commands that must be refused. Balances, the list of clubs and
 * the membership are read at the end to show that the refusals changed nothing.
 */
#include "clubs/ClubCommandsFixture.h"

namespace {

using namespace testing_support;
using server::clubs::ClubGate;

class ClubCommandRights : public ClubCommandsFixture {};

TEST_F(ClubCommandRights, EveryClubCommandChecksSignInMembershipAndManagerInThatOrder) {
    auto manager = SignedIn("Meera");
    auto member = SignedIn("Ravi");
    auto outsider = SignedIn("Asha");
    // Leaves an account named Kiran with no client connected, so that the name can log in to the
    // zone later without its credentials.
    SignedIn("Kiran")->client.Disconnect();
    const std::string club = Create(*manager, "Diwali Club");
    Join(*manager, *member, "Ravi", club);
    // Bank and member both hold chips, so a SendOut or ClaimBack of 1 that slipped through would
    // show in the balances.
    ASSERT_EQ(ledger->Mint(Place::ClubBank(std::stoll(club)), 10000, "test bank"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubMember(std::stoll(club), AccountOf("Ravi")), 500, "test"),
              std::nullopt);
    Settle();

    DataObject create;
    create.PutUtfString("clubName", "Holi Club");
    create.PutUtfString("description", "");
    DataObject range = ClubKey("clubId", club);
    range.PutUtfString("from", "2026/12/01");
    range.PutUtfString("to", "2026/12/24");
    DataObject askChips = ClubKey("clubId", club);
    askChips.PutDouble("amount", 50);
    // Parameters are complete and use the key each command reads: DisbandClub takes "id", JoinClub
    // takes "ClubId" and the others that name a club take "clubId". A refusal then comes from the
    // asker's rights and not from a missing key.
    const std::vector<std::pair<std::string, DataObject>> commands = {
        {"CreateClub", create},
        {"ClubRequest", ClubKey("clubId", club)},
        {"LeaveClub", ClubKey("clubId", club)},
        {"DisbandClub", ClubKey("id", club)},
        {"ClubAmountRequest", askChips},
        {"GetAllClubRequest", ClubKey("clubId", club)},
        {"JoinClub", Decision("Asha", club, true)},
        {"GetClubMemberDetail", ClubKey("clubId", club)},
        {"SendOut", Transfer(club, 1, {"Ravi"})},
        {"ClaimBack", Transfer(club, 1, {"Ravi"})},
        {"TradeRecord", ClubKey("clubId", club)},
        {"ClubData", range},
        {"ClubLedger", range},
    };
    // Commands for which membership is enough. Those in neither set need the manager.
    const std::set<std::string> forMembers = {"LeaveClub", "ClubAmountRequest", "TradeRecord"};
    const std::set<std::string> forAnyone = {"CreateClub", "ClubRequest"};

    // One row of the rights table; a refusal of nullopt means that the asker may use the command.
    struct Asker {
        const char* who;
        Probe* probe;
        // What each command refuses him with; commands he may use are not listed.
        std::function<std::optional<std::string>(const std::string&)> refusal;
    };
    auto guest = SignedIntoZone("Wanderer");
    auto zoneOnly = SignedIntoZone("Kiran");
    const std::vector<Asker> askers = {
        {"a guest name", guest.get(), [](const std::string&) { return ClubGate::kNotSignedIn; }},
        {"a zone login without the account's credentials", zoneOnly.get(),
         [](const std::string&) { return ClubGate::kNotSignedIn; }},
        {"a player of no club", outsider.get(),
         [&](const std::string& command) -> std::optional<std::string> {
             if (forAnyone.contains(command)) {
                 return std::nullopt;
             }
             return ClubGate::kNotMember;
         }},
        {"a member", member.get(),
         [&](const std::string& command) -> std::optional<std::string> {
             // Tested before the sets, because ClubRequest is open to anyone and yet refuses
             // someone who has already joined.
             if (command == "ClubRequest") {
                 return "You are a member of this club already";
             }
             if (forAnyone.contains(command) || forMembers.contains(command)) {
                 return std::nullopt;
             }
             return ClubGate::kManagerOnly;
         }},
    };
    for (const auto& asker : askers) {
        SCOPED_TRACE(asker.who);
        for (const auto& [command, params] : commands) {
            SCOPED_TRACE(command);
            const auto expected = asker.refusal(command);
            // Allowed commands are not sent: a LeaveClub that succeeded would take Ravi out of the
            // club and change the answers to the commands after it.
            if (!expected) {
                continue;
            }
            const auto answer = Ask(*asker.probe, command, params);
            EXPECT_FALSE(answer.GetBool("status"));
            EXPECT_EQ(answer.GetUtfString("message"), *expected);
            // The two keys are "status" and "message".
            EXPECT_EQ(answer.GetKeys().size(), 2u) << "a refusal carries nothing else";
        }
    }

    // The same refusal whatever the id says, so that ids reveal nothing to outsiders.
    for (const std::string id : {"999", "not an id", "-1", ""}) {
        // An unknown number, text, a negative number and an empty id all get the answer that a
        // real club's id gets.
        SCOPED_TRACE(id);
        EXPECT_EQ(
            Ask(*outsider, "GetClubMemberDetail", ClubKey("clubId", id)).GetUtfString("message"),
            ClubGate::kNotMember);
    }
    // Keys are read before the club: a request without its club's key says which key.
    EXPECT_EQ(Ask(*manager, "DisbandClub", ClubKey("clubId", club)).GetUtfString("message"),
              "key \"id\": expected utf_string but the key is missing");
    // The manager passes the membership check, so this refusal is the command's own rule.
    EXPECT_EQ(Ask(*manager, "LeaveClub", ClubKey("clubId", club)).GetUtfString("message"),
              "The manager cannot leave his club; disband it instead");

    // Nothing the refusals touched moved or changed.
    EXPECT_EQ(Held(Place::ClubBank(std::stoll(club))), 10000);
    // Still the 500 minted at the start: neither SendOut nor ClaimBack went through for Ravi.
    EXPECT_EQ(Held(Place::ClubMember(std::stoll(club), AccountOf("Ravi"))), 500);
    const auto clubs = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(clubs.size(), 1u);
    // Meera and Ravi. The refused JoinClub did not add Asha, and the single club above shows that
    // the refused CreateClub made none.
    EXPECT_EQ(clubs[0]["joinedPlayer"].size(), 2u);
    ExpectAuditHolds();
}

} // namespace
