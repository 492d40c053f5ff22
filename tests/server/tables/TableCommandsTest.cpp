/*
 * Sends table requests from signed-in clients and checks the answers against the rows in
 * club_tables, the rooms of the zone and the events other clients hear. Creation and quick join
 * share the command JoinTable and differ in their parameters. In an answer, "name" holds the
 * table's name when "status" is true and the reason for the refusal when it is false. Tests that
 * need tables already open or partly filled set them up directly on the server and keep the client
 * requests for the behaviour they check.
 */
#include "server/tables/TableCommands.h"

#include "server/core/Room.h"
#include "tables/TablesFixture.h"

#include <functional>
#include <map>

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;
using server::economy::Place;
using server::tables::TableCommands;

// A club's manager, a member and another club's manager, all signed in, the club's bank at
// 1,000 chips.
class TableCommandsTest : public TablesFixture {
protected:
    // Ravi joins the first club only, so he is a member who manages nothing, and Asha has no tie
    // to that club at all. The bank amounts are in hundredths of a chip: 100000 is 1,000 chips.
    void SetUp() override {
        TablesFixture::SetUp();
        manager = SignedIn("Meera");
        member = SignedIn("Ravi");
        outsider = SignedIn("Asha");
        club = MakeClub("Diwali Club", "Meera", 100000);
        other = MakeClub("Holi Club", "Asha", 100000);
        Join(club, "Ravi");
    }

    DataObject Create(Probe& probe, const DataObject& params) {
        return Request(probe, "JoinTable", params);
    }

    // Closed tables count too, as closing a table keeps its row.
    std::int64_t Tables() { return Count("SELECT count(*) FROM club_tables"); }

    // The lambda writes to a local by reference and the value is read straight afterwards, so this
    // relies on Run() returning only once the lambda has finished.
    bool HasRoom(const std::string& name) {
        bool found = false;
        gameServer().Run(
            [&](server::World& world) { found = world.FindRoom("cardroomZone", name) != nullptr; });
        return found;
    }

    // Writes the count straight into the directory, so a table can be full without six clients
    // sitting down at it.
    void SetPlayers(const std::string& name, int players) {
        gameServer().Run(
            [&](server::World&) { live.tables()->directory().SetPlayers(name, players); });
    }

    std::unique_ptr<Probe> manager;
    std::unique_ptr<Probe> member;
    std::unique_ptr<Probe> outsider;
    std::int64_t club = 0;
    std::int64_t other = 0;
};

// Each case breaks one rule of a creation that would otherwise pass, so the reason in the answer
// shows which check refused it. The starting values include a boot of 100, a buy-in of 2000, two
// players at least and six seats.
TEST_F(TableCommandsTest, CreationRefusesEveryValueTheFormDoesNotOfferSayingWhichInName) {
    struct Case {
        const char* what;
        std::function<void(DataObject&)> change;
        std::string reason;
    };
    // The boot is judged before the buy-in: a boot of 150 with the buy-in still at 2000 must give
    // this reason and not the one about buy-ins.
    const std::string boots = "Boot must be 10, 20, 50, 100, 200, 500, 1000, 2000 or 5000";
    const std::string extension = "Auto-extension must be whole minutes up to 10";
    const std::vector<Case> cases = {
        {"a boot between steps", [](DataObject& p) { p.PutInt("bootAmount", 150); }, boots},
        {"a boot of nothing", [](DataObject& p) { p.PutInt("bootAmount", 0); }, boots},
        {"a negative boot", [](DataObject& p) { p.PutInt("bootAmount", -100); }, boots},
        {"a boot above the steps", [](DataObject& p) { p.PutInt("bootAmount", 10000); }, boots},
        {"a buy-in off its step", [](DataObject& p) { p.PutInt("buyIn", 2001); },
         "Buy-in for a boot of 100 must be 2000"},
        {"another boot's buy-in", [](DataObject& p) { p.PutInt("buyIn", 4000); },
         "Buy-in for a boot of 100 must be 2000"},
        {"a turn time not offered", [](DataObject& p) { p.PutInt("turnTime", 25); },
         "Turn time must be 15, 20 or 30 seconds"},
        {"no turn time", [](DataObject& p) { p.PutInt("turnTime", 0); },
         "Turn time must be 15, 20 or 30 seconds"},
        {"a fee not offered", [](DataObject& p) { p.PutInt("fee", 4); },
         "Fee must be 0, 1, 2, 3, 5 or 10"},
        {"a negative fee", [](DataObject& p) { p.PutInt("fee", -1); },
         "Fee must be 0, 1, 2, 3, 5 or 10"},
        {"one player at least", [](DataObject& p) { p.PutInt("minimumPlayer", 1); },
         "Minimum players must be 2 to 5"},
        {"six players at least", [](DataObject& p) { p.PutInt("minimumPlayer", 6); },
         "Minimum players must be 2 to 5"},
        {"three seats", [](DataObject& p) { p.PutInt("maxPlayer", 3); },
         "Maximum players must be 4 to 6"},
        {"seven seats", [](DataObject& p) { p.PutInt("maxPlayer", 7); },
         "Maximum players must be 4 to 6"},
        {"more players needed than seats",
         [](DataObject& p) {
             // Each number is within its own range, 2 to 5 and 4 to 6, so only the comparison of
             // the two can refuse them.
             p.PutInt("minimumPlayer", 5);
             p.PutInt("maxPlayer", 4);
         },
         "Minimum players must not be more than maximum players"},
        {"an extension of part of a minute", [](DataObject& p) { p.PutInt("autoExtension", 90); },
         extension},
        {"a negative extension", [](DataObject& p) { p.PutInt("autoExtension", -60); }, extension},
        {"eleven minutes", [](DataObject& p) { p.PutInt("autoExtension", 660); }, extension},
        {"a type no table has", [](DataObject& p) { p.PutUtfString("type", "Holdem"); },
         "Table type must be Classic, NoLimit, Private or Variation"},
        {"bots in every seat", [](DataObject& p) { p.PutInt("botSeats", 6); },
         "Bot seats must be 0 to 5"},
        {"bots in every seat of four",
         [](DataObject& p) {
             // The limit for bots is one less than the seats: 0 to 5 at the usual six seats, but 0
             // to 3 at four. The seats are lowered too, as four bots would pass at a table of six.
             p.PutInt("maxPlayer", 4);
             p.PutInt("botSeats", 4);
         },
         "Bot seats must be 0 to 3"},
        {"negative bots", [](DataObject& p) { p.PutInt("botSeats", -1); },
         "Bot seats must be 0 to 5"},
        {"bots as text", [](DataObject& p) { p.PutUtfString("botSeats", "2"); },
         "key \"botSeats\": expected int but the value is utf_string"},
        {"an empty name", [](DataObject& p) { p.PutUtfString("tablename", ""); },
         "Enter Table Name!"},
        {"a name of spaces", [](DataObject& p) { p.PutUtfString("tablename", "   "); },
         "Enter Table Name!"},
        {"a name with a line break", [](DataObject& p) { p.PutUtfString("tablename", "a\nb"); },
         "Table name must be plain text"},
        {"a name of 33 characters",
         [](DataObject& p) { p.PutUtfString("tablename", std::string(33, 'x')); },
         "Table name must be at most 32 characters"},
        {"no buy-in", [](DataObject& p) { p.Remove("buyIn"); },
         "key \"buyIn\": expected int but the key is missing"},
        {"a boot as text", [](DataObject& p) { p.PutUtfString("bootAmount", "100"); },
         "key \"bootAmount\": expected int but the value is utf_string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one case's bad value does not carry over into the
        // next.
        auto params = Creation(club, "Diwali 100");
        c.change(params);
        const auto answer = Create(*manager, params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("name"), c.reason);
    }
    // One look after the loop covers all the cases, since a row left by any of them would still be
    // there. The member's silence counts as well: a table that did open would have sent him a
    // ClubUpdate.
    EXPECT_EQ(Tables(), 0);
    EXPECT_FALSE(HasRoom("Diwali 100"));
    EXPECT_FALSE(member->Received(ClientEventType::ExtensionResponse));
}

// The counterpart of the refusals: values at the very edge of what is offered must pass, open a
// room and show up in the club's list.
TEST_F(TableCommandsTest, CreationTakesEveryEdgeOfTheOfferedChoices) {
    struct Case {
        const char* what;
        std::function<void(DataObject&)> change;
        std::string name;
        std::string type;
    };
    const std::string devanagari = "दिवाली"; // 6 characters in 18 bytes
    std::string longest;
    for (int i = 0; i < 5; ++i) {
        longest += devanagari;
    }
    // Five times 6 characters and 2 more make 32, the longest name allowed. They take 5 x 18 + 2 =
    // 92 bytes, so a limit counted in bytes would refuse the name.
    longest += "ab";
    const std::vector<Case> cases = {
        {"a high boot with its buy-in",
         [](DataObject& p) {
             // The buy-in has to move with the boot, here 20 x 1000 = 20000. This boot is also the
             // club's whole bank, and the later creations still pass because opening a table takes
             // no chips.
             p.PutInt("bootAmount", 1000);
             p.PutInt("buyIn", 20000);
         },
         "top", "Classic"},
        {"no extension, no fee, the fewest seats",
         [](DataObject& p) {
             // Zero is a real choice for both the extension and the fee, not a sign that the value
             // is missing.
             p.PutInt("autoExtension", 0);
             p.PutInt("fee", 0);
             p.PutInt("maxPlayer", 4);
         },
         "bare", "Classic"},
        {"ten minutes, five of five players",
         [](DataObject& p) {
             // 600 seconds are the ten whole minutes allowed at most. Five players needed at five
             // seats shows that the two numbers may be equal.
             p.PutInt("autoExtension", 600);
             p.PutInt("minimumPlayer", 5);
             p.PutInt("maxPlayer", 5);
         },
         "long", "Classic"},
        {"no type: classic", [](DataObject& p) { p.Remove("type"); }, "untyped", "Classic"},
        {"a private table", [](DataObject& p) { p.PutUtfString("type", "Private"); }, "hidden",
         "Private"},
        {"32 characters of two scripts", {}, longest, "Classic"},
        {"spaces at the ends are cut", {}, "  spaced  ", "Classic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto params = Creation(club, c.name);
        // Cases that vary only the name leave the function empty, and calling an empty
        // std::function throws.
        if (c.change) {
            c.change(params);
        }
        const auto answer = Create(*manager, params);
        EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("name");
        // The answer and the room carry the name with its outer spaces cut, not the text that was
        // sent.
        const std::string name = c.name == "  spaced  " ? "spaced" : c.name;
        EXPECT_EQ(answer.GetUtfString("name"), name);
        EXPECT_TRUE(HasRoom(name));
    }
    // Read by the plain member, who must see as many tables as were created, the private one
    // included.
    const auto listed = RunningTables(*member, club);
    ASSERT_EQ(listed.size(), cases.size());
    for (const auto& record : listed) {
        // Records are picked by name, so the test does not depend on the order of the list.
        if (record["tableName"] == "top") {
            // The boot and the player count come as text, the other numbers as numbers. Apart from
            // the boot and buy-in this case changed, these are the values Creation() starts from.
            EXPECT_EQ(record["boot"], "1000.00");
            EXPECT_EQ(record["minBuyin"], 20000);
            EXPECT_EQ(record["fee"], 2);
            EXPECT_EQ(record["totalPlayer"], 6);
            EXPECT_EQ(record["minPlayer"], 2);
            EXPECT_EQ(record["autoExtension"], 120);
            EXPECT_EQ(record["isGps"], true);
            EXPECT_EQ(record["isIp"], false);
            EXPECT_EQ(record["currentPlayers"], "0");
        }
        if (record["tableName"] == "hidden") {
            EXPECT_EQ(record["tableType"], "Private");
        }
    }
}

TEST_F(TableCommandsTest, TheBootMayBeTheWholeBankAndNotOneHundredthMore) {
    auto poorer = SignedIn("Dev");
    // The boot Creation() asks for is 100 chips, or 10000 hundredths: this bank covers it exactly,
    // and the next one, at 9999, falls one hundredth short.
    const auto exact = MakeClub("Exact Club", "Dev", 10000);
    const auto short_ = MakeClub("Short Club", "Dev", 9999);

    auto atBank = Create(*poorer, Creation(exact, "all in"));
    EXPECT_TRUE(atBank.GetBool("status")) << atBank.GetUtfString("name");

    auto belowBank = Create(*poorer, Creation(short_, "one hundredth short"));
    EXPECT_FALSE(belowBank.GetBool("status"));
    EXPECT_EQ(belowBank.GetUtfString("name"), TableCommands::kBankTooLow);

    // The buy-in is raised to 20 x 200 = 4000 so that the form itself is valid and the refusal can
    // come only from the bank, which holds 100 chips.
    auto params = Creation(exact, "two boots");
    params.PutInt("bootAmount", 200);
    params.PutInt("buyIn", 4000);
    auto above = Create(*poorer, params);
    EXPECT_FALSE(above.GetBool("status"));
    EXPECT_EQ(above.GetUtfString("name"), "Club Balance is low!");
    // Only the table that matched its bank exactly has left a row.
    EXPECT_EQ(Tables(), 1);
}

// A table's room is looked up by zone and name with no club in the key, so two clubs cannot run
// tables of the same name at once.
TEST_F(TableCommandsTest, ARunningTablesNameIsTakenInEveryClubUntilItCloses) {
    ASSERT_TRUE(Create(*manager, Creation(club, "Diwali 100")).GetBool("status"));

    struct Case {
        const char* what;
        Probe* probe;
        std::int64_t club;
        std::string name;
    };
    // The last case shows that the spaces are cut before names are compared; otherwise it would
    // pass as a new name.
    const std::vector<Case> cases = {
        {"the same club", manager.get(), club, "Diwali 100"},
        {"another club", outsider.get(), other, "Diwali 100"},
        {"with spaces at its ends", manager.get(), club, " Diwali 100 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Create(*c.probe, Creation(c.club, c.name));
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("name"), TableCommands::kNameTaken);
    }
    EXPECT_EQ(Tables(), 1);

    // Closing frees the name for every club, so the other manager, refused a moment ago, can now
    // take it.
    gameServer().Run([&](server::World& world) { live.tables()->Close(world, "Diwali 100"); });
    EXPECT_TRUE(Create(*outsider, Creation(other, "Diwali 100")).GetBool("status"));
}

TEST_F(TableCommandsTest, ACreatedTableReachesTheClubsMembersAsAClubUpdate) {
    // Sent without waiting for the answer, because the order in which the answer and the update
    // arrive is itself under test.
    manager->client.SendExtensionRequest("JoinTable", Creation(club, "Diwali 100"));

    // The creator hears of it too, after his answer.
    std::map<std::string, DataObject> heard;
    std::vector<std::string> order;
    // The map is keyed by command, so the loop ends once two different commands have come. The
    // vector keeps repeats as well, so a second copy of either would fail the comparison below.
    while (heard.size() < 2) {
        const auto event = manager->Next(ClientEventType::ExtensionResponse);
        ASSERT_TRUE(event);
        heard[event->command] = *event->params;
        order.push_back(event->command);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"JoinTable", "ClubUpdate"}));
    EXPECT_TRUE(heard["JoinTable"].GetBool("status"));
    EXPECT_EQ(heard["ClubUpdate"].GetUtfString("clubId"), std::to_string(club));
    const auto update = AnswerTo(*member, "ClubUpdate");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->GetUtfString("clubId"), std::to_string(club));
    // Looked at last, when the member already has his update, so the outsider's silence is not
    // just a matter of asking too early.
    EXPECT_FALSE(outsider->Received(ClientEventType::ExtensionResponse));
}

// Boot, type and a free seat decide which tables are fit, and among those the one with the most
// players wins.
TEST_F(TableCommandsTest, QuickJoinFindsTheFullestTableWithAFreeSeatOfThatBootAndType) {
    struct Open {
        const char* name;
        const char* type;
        server::Chips boot;
        int seats;
        int players;
    };
    // Boots here are in hundredths, while the quick join requests below name whole chips: 10000
    // here is the 100 asked for there.
    for (const auto& open : std::vector<Open>{{"full", "Classic", 10000, 6, 6},
                                              {"busy", "Classic", 10000, 6, 3},
                                              {"quiet", "Classic", 10000, 6, 1},
                                              {"wild", "NoLimit", 10000, 6, 0},
                                              {"small", "Classic", 1000, 4, 0},
                                              {"secret", "Private", 10000, 6, 0},
                                              {"packed", "Classic", 5000, 4, 4}}) {
        auto table = Table(open.name);
        table.type = open.type;
        table.boot = open.boot;
        table.seats = open.seats;
        ASSERT_EQ(OpenTable(club, table), std::nullopt);
        SetPlayers(open.name, open.players);
    }
    // Another club's table would do, but it is not his club's.
    auto theirs = Table("theirs");
    // This is 1,000 chips, a boot no table of the member's own club has, so the last case could be
    // met only by this one.
    theirs.boot = 100000;
    ASSERT_EQ(OpenTable(other, theirs), std::nullopt);
    // Needed before any quick join: with no club chosen, the request is refused before tables are
    // compared.
    ChooseClub(*member, std::to_string(club));

    struct Case {
        const char* what;
        DataObject params;
        bool found;
        std::string name;
    };
    // For classic at 100, "full" is out with 6 of 6 seats taken, and "busy" with 3 players beats
    // "quiet" with 1. With no type given, "busy" still wins over the empty "wild". The private
    // flag leads to "secret" although "busy" is fuller. At 50 the one table of that boot has 4 of
    // 4 seats taken, so there is no free seat.
    const std::vector<Case> cases = {
        {"classic at 100", QuickJoin(100, "Classic"), true, "busy"},
        {"any type at 100", QuickJoin(100, ""), true, "busy"},
        {"no-limit at 100", QuickJoin(100, "NoLimit"), true, "wild"},
        {"classic at 10", QuickJoin(10, "Classic"), true, "small"},
        {"a private one at 100", QuickJoin(100, "", true), true, "secret"},
        {"every seat taken", QuickJoin(50, "Classic"), false, TableCommands::kNoFreeSeat},
        {"no table of the type", QuickJoin(100, "Variation"), false, TableCommands::kNoFreeSeat},
        {"only another club's", QuickJoin(1000, "Classic"), false, TableCommands::kNoFreeSeat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Request(*member, "JoinTable", c.params);
        EXPECT_EQ(answer.GetBool("status"), c.found);
        EXPECT_EQ(answer.GetUtfString("name"), c.name);
    }
}

TEST_F(TableCommandsTest, QuickJoinLooksInTheClubTheLobbyHasOpen) {
    // A table that fits the request is open throughout, so each refusal below comes from the
    // choice of club and not from a lack of tables.
    ASSERT_EQ(OpenTable(club, Table("busy")), std::nullopt);
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        std::string reason;
    };
    // One after the other, as the member's lobby would set them.
    const std::vector<Case> cases = {
        {"none chosen yet", std::nullopt, TableCommands::kNoClubChosen},
        {"the club closed", "None", TableCommands::kNoClubChosen},
        {"another club's id", std::to_string(other), TableCommands::kNotMember},
        {"not an id", "1 OR 1=1", TableCommands::kNotMember},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case sends no choice at all, and it has to stay first: a choice, once made,
        // holds for the requests that follow.
        if (c.chosen) {
            ChooseClub(*member, *c.chosen);
        }
        const auto answer = Request(*member, "JoinTable", QuickJoin(100, "Classic"));
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("name"), c.reason);
    }
    // The same request passes as soon as the club is one he belongs to.
    ChooseClub(*member, std::to_string(club));
    EXPECT_TRUE(Request(*member, "JoinTable", QuickJoin(100, "Classic")).GetBool("status"));
}

// An outsider must not learn from the answer that a private table of that name exists.
TEST_F(TableCommandsTest, APrivateNameOfAnotherClubReadsAsNoTable) {
    auto secret = Table("Diwali secret");
    secret.type = "Private";
    ASSERT_EQ(OpenTable(club, secret), std::nullopt);

    // The member's success proves that the table is open and can be found, so the outsider's
    // refusal is about who is asking.
    const auto own = Request(*member, "JoinPrivateRoom", PrivateRoom("Diwali secret"));
    EXPECT_TRUE(own.GetBool("status"));
    EXPECT_EQ(own.GetUtfString("name"), "Diwali secret");

    const auto theirs = Request(*outsider, "JoinPrivateRoom", PrivateRoom("Diwali secret"));
    const auto none = Request(*outsider, "JoinPrivateRoom", PrivateRoom("Holi secret"));
    EXPECT_FALSE(theirs.GetBool("status"));
    EXPECT_EQ(theirs.GetUtfString("name"), TableCommands::kNoSuchTable);
    // The answer for the hidden table is held against the one for a name nobody uses. The sizes
    // are compared too, as one extra key would tell the two apart.
    EXPECT_EQ(theirs.GetUtfString("name"), none.GetUtfString("name"));
    EXPECT_EQ(theirs.GetBool("status"), none.GetBool("status"));
    EXPECT_EQ(theirs.size(), none.size());
}

TEST_F(TableCommandsTest, CreationsAndRefusalsMoveNoChipsAndTheLedgerHolds) {
    // Taken after SetUp() has made the clubs, so only entries added by the requests below can
    // change the count.
    const auto movements = Count("SELECT count(*) FROM chip_ledger");
    const auto bank = ledger->Balance(Place::ClubBank(club));
    ASSERT_TRUE(bank);

    // A boot of 2,000 chips against a bank of 1,000, with the matching buy-in of 20 x 2000 =
    // 40000, so that the bank is what refuses it.
    auto big = Creation(club, "big");
    big.PutInt("bootAmount", 2000);
    big.PutInt("buyIn", 40000);
    // Three of the seven pass: "first", "second" and "theirs". The others fail on a name in use, a
    // bank too low and two players who do not manage the club. The second "first" must come after
    // the one that opens the table.
    const std::vector<std::pair<Probe*, DataObject>> script = {
        {manager.get(), Creation(club, "first")},
        {manager.get(), Creation(club, "first")},
        {manager.get(), big},
        {member.get(), Creation(club, "members may not")},
        {outsider.get(), Creation(club, "nor may others")},
        {manager.get(), Creation(club, "second")},
        {outsider.get(), Creation(other, "theirs")},
    };
    int created = 0;
    for (const auto& [probe, params] : script) {
        created += Create(*probe, params).GetBool("status") ? 1 : 0;
    }
    EXPECT_EQ(created, 3);

    // The rows are counted as well as the balance, since two entries that cancel each other out
    // would leave the balance unchanged.
    EXPECT_EQ(Count("SELECT count(*) FROM chip_ledger"), movements);
    EXPECT_EQ(ledger->Balance(Place::ClubBank(club)).value(), *bank);
    const auto audit = ledger->Audit();
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_TRUE(audit->ok()) << audit->Summary();
}

} // namespace
