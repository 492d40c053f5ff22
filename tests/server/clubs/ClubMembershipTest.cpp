/*
 * Takes clubs through their life by command: creating, asking to join, accepting or declining,
 * leaving and disbanding, with the ledger read alongside to see where the chips went. Requests and
 * Members give the manager's view between steps, which is how a test sees that a refused command
 * changed nothing. Amounts in commands are chips and those in the ledger are hundredths, so 12.34
 * sent out is 1234 held. Each test signs in its own players and makes its own clubs.
 */
#include "clubs/ClubCommandsFixture.h"

namespace {

using namespace testing_support;
using server::clubs::ClubGate;

class ClubMembership : public ClubCommandsFixture {
protected:
    // The names keep the order of the answer, and the tests compare that order too: requests come
    // in the order they were made.
    std::vector<std::string> Requests(Probe& manager, const std::string& club) {
        std::vector<std::string> names;
        for (const auto& record :
             Records(Ask(manager, "GetAllClubRequest", ClubKey("clubId", club)), "request")) {
            names.push_back(record["username"]);
        }
        return names;
    }

    // An answer without `users` gives an empty list, so a refusal shows up as a failed comparison
    // and not as a read of a missing key.
    std::vector<std::string> Members(Probe& manager, const std::string& club) {
        const auto answer = Ask(manager, "GetClubMemberDetail", ClubKey("clubId", club));
        return answer.ContainsKey("users") ? answer.GetUtfStringArray("users")
                                           : std::vector<std::string>{};
    }
};

// One club with two requests is followed from asking to settling. After each decision both the
// waiting list and the member list are read, since a decision has to take a request off the one
// and, only when it accepts, add to the other.
TEST_F(ClubMembership, RequestsWaitForTheManagerWhoAcceptsOrDeclinesTheOneHeNames) {
    auto manager = SignedIn("Meera");
    auto ravi = SignedIn("Ravi");
    auto asha = SignedIn("Asha");
    const std::string club = Create(*manager, "Diwali Club");
    EXPECT_TRUE(Updated(*manager)) << "the new club is pushed to its manager's lobby";
    const auto mine = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["ClubId"], club);
    EXPECT_EQ(mine[0]["username"], "Meera");
    EXPECT_EQ(mine[0]["clubDescription"], "Diwali Club plays on Fridays");

    // Ravi asks first and Asha second. Declining Asha later then shows that the name picks the
    // request, because taking the first in line would hit Ravi.
    for (auto* player : {ravi.get(), asha.get()}) {
        const auto asked = Ask(*player, "ClubRequest", ClubKey("clubId", club));
        EXPECT_TRUE(asked.GetBool("status")) << asked.GetUtfString("message");
    }
    // Asking again adds no second request: the list read below holds Ravi once.
    EXPECT_EQ(Ask(*ravi, "ClubRequest", ClubKey("clubId", club)).GetUtfString("message"),
              "Your request to join this club waits for its manager");
    EXPECT_EQ(Ask(*ravi, "ClubRequest", ClubKey("clubId", "999")).GetUtfString("message"),
              "No club has this id");
    EXPECT_EQ(Requests(*manager, club), (std::vector<std::string>{"Ravi", "Asha"}));
    const auto waiting =
        Records(Ask(*manager, "GetAllClubRequest", ClubKey("clubId", club)), "request");
    EXPECT_FALSE(waiting[0]["referralCode"].get<std::string>().empty());
    EXPECT_TRUE(IsIsoUtc(waiting[0]["time"])) << waiting[0]["time"];
    // Waiting is not belonging.
    EXPECT_EQ(Ask(*ravi, "TradeRecord", ClubKey("clubId", club)).GetUtfString("message"),
              ClubGate::kNotMember);

    // The decline names its request: Asha's, not the first one nor all of them.
    const auto declined = Ask(*manager, "JoinClub", Decision("Asha", club, false));
    EXPECT_TRUE(declined.GetBool("status")) << declined.GetUtfString("message");
    EXPECT_EQ(declined.GetUtfString("username"), "Asha");
    EXPECT_EQ(declined.GetUtfString("ClubId"), club);
    EXPECT_FALSE(declined.GetBool("join"));
    // Ravi's request still waits, and the declined player has not become a member.
    EXPECT_EQ(Requests(*manager, club), (std::vector<std::string>{"Ravi"}));
    EXPECT_EQ(Members(*manager, club), (std::vector<std::string>{"Meera"}));
    // A decline that names no request, as one without a name, is refused and settles nothing.
    EXPECT_EQ(Ask(*manager, "JoinClub", Decision("Asha", club, false)).GetUtfString("message"),
              "No join request from Asha waits");
    // Put together key by key, so that the name can be left out.
    DataObject nameless;
    nameless.PutUtfString("ClubId", club);
    nameless.PutBool("join", false);
    EXPECT_EQ(Ask(*manager, "JoinClub", nameless).GetUtfString("message"),
              "key \"username\": expected utf_string but the key is missing");
    // Neither of the two refused decisions touched the request that was still waiting.
    EXPECT_EQ(Requests(*manager, club), (std::vector<std::string>{"Ravi"}));

    const auto accepted = Ask(*manager, "JoinClub", Decision("Ravi", club, true));
    EXPECT_TRUE(accepted.GetBool("status")) << accepted.GetUtfString("message");
    EXPECT_TRUE(accepted.GetBool("join"));
    EXPECT_TRUE(Updated(*ravi)) << "the new member's lobby lists his club";
    EXPECT_TRUE(Requests(*manager, club).empty());
    EXPECT_EQ(Members(*manager, club), (std::vector<std::string>{"Meera", "Ravi"}));
    // The accepted player now sees one club in his lobby, while the declined one sees none.
    EXPECT_EQ(Records(Ask(*ravi, "ClubDetails", {}), "clubDetails").size(), 1u);
    EXPECT_TRUE(Records(Ask(*asha, "ClubDetails", {}), "clubDetails").empty());
    // Asha may ask again after a decline.
    EXPECT_TRUE(Ask(*asha, "ClubRequest", ClubKey("clubId", club)).GetBool("status"));
}

// Kiran comes from SignedUp where the other players come from SignedIn. His last login must still
// read as a time, both in the member list and in the lobby's record.
TEST_F(ClubMembership, APlayerWhoHasOnlySignedUpShowsHisSignUpAsHisLastLogin) {
    auto manager = SignedIn("Meera");
    auto kiran = SignedUp("Kiran");
    const std::string club = Create(*manager, "Diwali Club");
    Join(*manager, *kiran, "Kiran", club);
    const auto listed = Ask(*manager, "GetClubMemberDetail", ClubKey("clubId", club));
    // The names come in alphabetical order, so Kiran is first although Meera was in the club
    // before him. `data` runs parallel to `users`, which makes index 0 his.
    ASSERT_EQ(listed.GetUtfStringArray("users"), (std::vector<std::string>{"Kiran", "Meera"}));
    const auto data = Records(listed, "data");
    EXPECT_TRUE(IsIsoUtc(data[0]["lastLogin"])) << data[0]["lastLogin"];
    const auto details = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(details.size(), 1u);
    // The lobby's record keys its members by name, so no position has to be known here.
    const auto& shown = details[0]["joinedPlayer"]["Kiran"]["lastLogin"];
    EXPECT_TRUE(IsIsoUtc(shown)) << shown;
}

// Traced in hundredths: the bank holds 10000 and sends out 1234, which leaves 8766. Ravi puts 1000
// of his on a table and takes them back, and when he leaves, his 1234 bring the bank to 10000
// again.
TEST_F(ClubMembership, ALeavingMembersClubChipsGoBackToTheBank) {
    auto manager = SignedIn("Meera");
    auto ravi = SignedIn("Ravi");
    const std::string club = Create(*manager, "Diwali Club");
    const std::int64_t id = std::stoll(club);
    Join(*manager, *ravi, "Ravi", club);
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 10000, "test bank"), std::nullopt);
    ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 12.34, {"Ravi"})).GetBool("status"));
    // Seated at the club's table he must stand up first: his stake would come back to a club
    // he no longer belongs to.
    auto table = database->Prepare("INSERT INTO club_tables (id, club_id, name, record, opened) "
                                   "VALUES (7, ?1, 'Meera''s table', '{}', '2026-12-20 09:00:00')");
    ASSERT_TRUE(table);
    // A stake names its table but no club, so this row is what ties table 7 to the club Ravi wants
    // to leave.
    table->Bind(1, id);
    ASSERT_EQ(table->Run(), std::nullopt);
    const Place chips = Place::ClubMember(id, AccountOf("Ravi"));
    const Place stake = Place::TableStake(7, AccountOf("Ravi"));
    ASSERT_EQ(ledger->Transfer(chips, stake, 1000, "buy-in"), std::nullopt);
    // The refusal must move nothing: the cash-out that follows needs the 1000 still lying in the
    // stake.
    EXPECT_EQ(Ask(*ravi, "LeaveClub", ClubKey("clubId", club)).GetUtfString("message"),
              "Leave the club's tables before leaving the club");
    ASSERT_EQ(ledger->Transfer(stake, chips, 1000, "cash-out"), std::nullopt);

    const auto left = Ask(*ravi, "LeaveClub", ClubKey("clubId", club));
    EXPECT_TRUE(left.GetBool("status")) << left.GetUtfString("message");
    EXPECT_EQ(left.GetUtfString("ClubId"), club);
    EXPECT_EQ(Held(Place::ClubMember(id, AccountOf("Ravi"))), 0);
    EXPECT_EQ(Held(Place::ClubBank(id)), 10000);
    EXPECT_EQ(Members(*manager, club), (std::vector<std::string>{"Meera"}));
    EXPECT_TRUE(Records(Ask(*ravi, "ClubDetails", {}), "clubDetails").empty());
    // Once out, he is answered like any player who does not belong.
    EXPECT_EQ(Ask(*ravi, "LeaveClub", ClubKey("clubId", club)).GetUtfString("message"),
              ClubGate::kNotMember);
    ExpectAuditHolds();
}

// Chips are spread over the places a club can hold them: its bank, its fees, its members and a
// player who has already left. Disbanding has to empty each of them into Meera's own balance,
// which is a different place from her chips in the club.
TEST_F(ClubMembership, DisbandingSendsEveryChipOfTheClubToTheManagersOwnBalance) {
    auto manager = SignedIn("Meera");
    auto ravi = SignedIn("Ravi");
    auto asha = SignedIn("Asha");
    const std::string club = Create(*manager, "Diwali Club");
    const std::int64_t id = std::stoll(club);
    Join(*manager, *ravi, "Ravi", club);
    Join(*manager, *asha, "Asha", club);
    // Asha's own club is there to outlive the disbanding; it is the one record left in her lobby
    // at the end.
    Create(*asha, "Holi Club");
    ASSERT_EQ(ledger->Mint(Place::ClubBank(id), 100000, "test bank"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubFee(id), 250, "test fees"), std::nullopt);
    // The amount goes to each player named: 1001 to Ravi and 1001 to Asha, then 50 to Meera, which
    // takes the bank from 100000 to 97948. Ravi's leaving below lifts it to 98949.
    ASSERT_TRUE(
        Ask(*manager, "SendOut", Transfer(club, 10.01, {"Ravi", "Asha"})).GetBool("status"));
    ASSERT_TRUE(Ask(*manager, "SendOut", Transfer(club, 0.5, {"Meera"})).GetBool("status"));
    // Ravi leaves (his 10.01 back to the bank), and then a table cashes 0.77 out to him.
    ASSERT_TRUE(Ask(*ravi, "LeaveClub", ClubKey("clubId", club)).GetBool("status"));
    // This puts chips in the club place of someone who is no longer a member, so going through the
    // members alone would miss them.
    ASSERT_EQ(ledger->Mint(Place::ClubMember(id, AccountOf("Ravi")), 77, "late cash-out"),
              std::nullopt);
    // Her own balance need not be zero at this point, so the outcome is checked as a difference.
    const server::Chips before = Held(Place::Player(AccountOf("Meera")));
    // Every push so far is taken: an answer comes after them.
    for (auto* probe : {ravi.get(), asha.get()}) {
        Ask(*probe, "ClubDetails", {});
    }
    // With the earlier pushes forgotten, Updated for Asha below can only be met by a push that the
    // disbanding caused.
    updates.clear();

    // This command takes the club under `id`, where the requests around it use `clubId`.
    const auto disbanded = Ask(*manager, "DisbandClub", ClubKey("id", club));
    EXPECT_TRUE(disbanded.GetBool("status")) << disbanded.GetUtfString("message");
    EXPECT_EQ(disbanded.GetUtfString("ClubId"), club);
    EXPECT_TRUE(Updated(*asha)) << "the members' lobbies drop the club";

    // Bank 1000.00 and fees 2.50, with the 20.52 the members held back in it first, and the
    // 0.77 of the one who had left.
    EXPECT_EQ(Held(Place::Player(AccountOf("Meera"))), before + 100000 + 250 + 77);
    for (const auto& name : {"Meera", "Ravi", "Asha"}) {
        EXPECT_EQ(Held(Place::ClubMember(id, AccountOf(name))), 0) << name;
    }
    EXPECT_EQ(Held(Place::ClubBank(id)), 0);
    EXPECT_EQ(Held(Place::ClubFee(id)), 0);
    ExpectAuditHolds();

    // The club has gone for everyone; Asha keeps her own.
    EXPECT_TRUE(Records(Ask(*manager, "ClubDetails", {}), "clubDetails").empty());
    EXPECT_TRUE(Records(Ask(*ravi, "ClubDetails", {}), "clubDetails").empty());
    EXPECT_EQ(Records(Ask(*asha, "ClubDetails", {}), "clubDetails").size(), 1u);
    // The manager who disbanded the club and the member who left it before are both refused as
    // strangers.
    for (const auto& [who, probe] : std::vector<std::pair<const char*, Probe*>>{
             {"its manager", manager.get()}, {"its member", ravi.get()}}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(Ask(*probe, "TradeRecord", ClubKey("clubId", club)).GetUtfString("message"),
                  ClubGate::kNotMember);
    }
    EXPECT_EQ(Ask(*manager, "DisbandClub", ClubKey("id", club)).GetUtfString("message"),
              ClubGate::kNotMember);
    // Asking to join needs no membership, so here the answer is that the club does not exist.
    EXPECT_EQ(Ask(*ravi, "ClubRequest", ClubKey("clubId", club)).GetUtfString("message"),
              "No club has this id");
}

// Refused names come first and the limit on clubs last, because the count at the end also proves
// that none of the refused ones was made.
TEST_F(ClubMembership, ClubTextsAndCountsAreCheckedBeforeAClubIsMade) {
    auto manager = SignedIn("Meera");
    struct Case {
        const char* what;
        std::string name;
        std::string description;
        std::string message;
    };
    // The lengths are one past their limits, 41 for 40 and 201 for 200. A name of spaces alone
    // counts as no name.
    const std::vector<Case> cases = {
        {"no name", "", "", "Enter the club's name"},
        {"spaces", "   ", "", "Enter the club's name"},
        {"41 characters", std::string(41, 'a'), "", "A club's name has at most 40 characters"},
        {"a line break", "Diwali\nClub", "", "A club's name cannot hold control characters"},
        {"a long description", "Diwali Club", std::string(201, 'd'),
         "A description has at most 200 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataObject params;
        params.PutUtfString("clubName", c.name);
        params.PutUtfString("description", c.description);
        const auto answer = Ask(*manager, "CreateClub", params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), c.message);
    }
    // Characters are counted, not bytes: 40 of them in Devanagari pass.
    std::string devanagari;
    // Each of these characters takes three bytes in UTF-8, so the name has 40 characters but 120
    // bytes, and a limit on bytes would refuse it.
    for (int i = 0; i < 40; ++i) {
        devanagari += "\xE0\xA4\x95";
    }
    EXPECT_FALSE(Create(*manager, devanagari).empty());
    // Starts at 1 because the Devanagari club is already the first of the ten; the loop makes the
    // other nine.
    for (std::size_t i = 1; i < server::clubs::MembershipCommands::kClubsManaged; ++i) {
        Create(*manager, "Club " + std::to_string(i));
    }
    DataObject params;
    params.PutUtfString("clubName", "One more");
    params.PutUtfString("description", "");
    EXPECT_EQ(Ask(*manager, "CreateClub", params).GetUtfString("message"),
              "You manage 10 clubs already, the most one player may");
    // Ten records: neither the refused texts nor the eleventh club left anything behind.
    EXPECT_EQ(Records(Ask(*manager, "ClubDetails", {}), "clubDetails").size(), 10u);
}

} // namespace
