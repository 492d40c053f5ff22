/*
 * Drives ClubDetails and GetRunningTables over real client connections and checks who gets an
 * answer and which figures it holds. Clubs and chips are written straight through a store and a
 * ledger on one database handle, while tables are opened inside the running server's
 * ClubsExtension. Accounts come first: clubs and memberships look people up by name, so SignedIn
 * has to run for a name before MakeClub or Join uses it. Each test then asks through a Probe and
 * mostly unpacks the JSON texts of the answer with Records.
 */
#include "accounts/AccountsFixture.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/ClubsExtension.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/economy/Ledger.h"

#include <nlohmann/json.hpp>

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;
using server::clubs::ClubsExtension;
using server::economy::Place;

// Clubs made on the server's own file, signed-in players asking for them over the wire.
class ClubsAccess : public AccountsFixture {
protected:
    // The base fixture goes first because dir comes from it. The file name is the one the sign-in
    // services use, which is how accounts made over the wire can be found by the store here.
    void SetUp() override {
        AccountsFixture::SetUp();
        auto db = server::storage::Database::Open(dir / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
    }

    // A client whose name a sign-up and a sign-in proved, logged in again under it, as the app
    // does.
    std::unique_ptr<Probe> SignedIn(const std::string& name) {
        auto probe = SignedIntoZone(name);
        const auto answer = Ask(*probe, "su", SignUpParams(name, "secret-" + name));
        EXPECT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
        const auto login = Ask(*probe, "l", LoginParams(name, "secret-" + name));
        EXPECT_TRUE(login.GetBool("s")) << login.GetUtfString("m");
        // The old session ends, and its Logout event is taken off the queue, before the same name
        // logs in again on this connection.
        probe->client.Logout();
        EXPECT_TRUE(probe->Next(ClientEventType::Logout));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    // Either the lookup fails or the name has no account; both fail the test and give 0, so the
    // double dereference is reached only when there is an id.
    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // The manager needs an account already. He counts as a member without a Join: Meera's club,
    // joined by Ravi and Asha, reports a memberCount of 3. A failed creation gives 0 and the test
    // goes on.
    std::int64_t MakeClub(const std::string& name, const std::string& manager) {
        auto club = store->Create(name, name + " plays on Fridays", AccountOf(manager),
                                  "2026-12-01 10:00:00");
        EXPECT_TRUE(club) << club.error();
        return club ? *club : 0;
    }

    // AddMember returns an error or nothing, so the empty optional is the success case.
    void Join(std::int64_t club, const std::string& member) {
        EXPECT_EQ(store->AddMember(club, AccountOf(member), "2026-12-02 10:00:00"), std::nullopt);
    }

    // The extension is found by its type among those of the zone, inside Run so that the work is
    // done on the server's World. Without such an extension nothing is opened and nothing fails
    // here; only the later answers would show it.
    void OpenTable(std::int64_t club, const std::string& name) {
        gameServer().Run([&](server::World& world) {
            for (const auto& extension : world.extensions().ForZone("cardroomZone")) {
                if (auto clubs = std::dynamic_pointer_cast<ClubsExtension>(extension)) {
                    server::tables::RunningTable table;
                    table.name = name;
                    table.type = "Classic";
                    table.startTime = "2026-12-24 09:00:00";
                    table.currentPlayers = 2;
                    table.seats = 5;
                    table.minPlayers = 2;
                    table.autoExtension = 30;
                    // Chip amounts are hundredths: this boot is answered as "10.50", the fee of
                    // 300 as 3 and the buy-in of 10000 as 100.
                    table.boot = 1050;
                    table.fee = 300;
                    table.minBuyIn = 10000;
                    clubs->tables().Open(club, table);
                }
            }
        });
    }

    // Takes the same club and name that OpenTable was given, as the two together pick the table.
    void CloseTable(std::int64_t club, const std::string& name) {
        gameServer().Run([&](server::World& world) {
            for (const auto& extension : world.extensions().ForZone("cardroomZone")) {
                if (auto clubs = std::dynamic_pointer_cast<ClubsExtension>(extension)) {
                    clubs->tables().Close(club, name);
                }
            }
        });
    }

    // Each element of the array is a JSON text of its own, so they are parsed one by one. A
    // missing key gives no records, which then fails the caller's size check; malformed text
    // throws from parse.
    static std::vector<nlohmann::json> Records(const DataObject& answer, const char* key) {
        std::vector<nlohmann::json> records;
        if (answer.ContainsKey(key)) {
            for (const auto& text : answer.GetUtfStringArray(key)) {
                records.push_back(nlohmann::json::parse(text));
            }
        }
        return records;
    }

    // The id travels as text; the same id sent as an int is refused for its type.
    static DataObject TablesOf(const std::string& club) {
        DataObject params;
        params.PutUtfString("clubid", club);
        return params;
    }

    // Declared before the store and the ledger built on it, so the fixture releases its own hold
    // last.
    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;
};

TEST_F(ClubsAccess, ANameNoSignInProvedIsRefusedEveryClubCommand) {
    // Leaves the account in place but its owner away, so the second case can take her name with a
    // zone login alone.
    SignedIn("Meera")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    OpenTable(club, "Meera's table");
    Settle();

    struct Case {
        const char* who;
        std::string name;
    };
    // A guest name, and a zone login under an account's name without its credentials.
    const std::vector<Case> cases = {{"guest", "Wanderer"}, {"zone login only", "Meera"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        auto probe = SignedIntoZone(c.name);
        // The club id is a real one with an open table, so the refusal can only be about who asks.
        for (const auto& [command, params] : std::vector<std::pair<std::string, DataObject>>{
                 {"ClubDetails", DataObject{}},
                 {"GetRunningTables", TablesOf(std::to_string(club))}}) {
            SCOPED_TRACE(command);
            const auto answer = Ask(*probe, command, params);
            EXPECT_FALSE(answer.GetBool("status"));
            EXPECT_EQ(answer.GetUtfString("message"), ClubsExtension::kNotSignedIn);
            EXPECT_FALSE(answer.ContainsKey("clubDetails"));
            EXPECT_FALSE(answer.ContainsKey("GetRunningTables"));
        }
    }
}

TEST_F(ClubsAccess, AMemberOfAnotherClubGetsNoneOfThisClubsTables) {
    // Ravi is signed in and manages a club himself, so the refusals below turn on membership or on
    // the params, not on his session.
    auto outsider = SignedIn("Ravi");
    SignedIn("Meera")->client.Disconnect();
    const auto theirs = MakeClub("Diwali Club", "Meera");
    const auto his = MakeClub("Holi Club", "Ravi");
    OpenTable(theirs, "Meera's table");
    OpenTable(his, "Ravi's table");
    // Opened and closed again, so both answers at the end have to leave it out.
    OpenTable(his, "Ravi's closed table");
    CloseTable(his, "Ravi's closed table");

    DataObject wrongKind;
    wrongKind.PutInt("clubid", static_cast<std::int32_t>(theirs));
    struct Case {
        const char* what;
        DataObject params;
        std::string message;
    };
    // The first three share one message, so an outsider cannot tell a club he is not in from an id
    // that no club has. The last two fail on the param itself, and their text names the key and
    // what was found there.
    const std::vector<Case> cases = {
        {"another club's id", TablesOf(std::to_string(theirs)), ClubsExtension::kNotMember},
        {"an id no club has", TablesOf("999"), ClubsExtension::kNotMember},
        {"not an id", TablesOf("1 OR 1=1"), ClubsExtension::kNotMember},
        {"no id", DataObject{}, "key \"clubid\": expected utf_string but the key is missing"},
        {"an id of another kind", wrongKind,
         "key \"clubid\": expected utf_string but the value is int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Ask(*outsider, "GetRunningTables", c.params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), c.message);
        EXPECT_FALSE(answer.ContainsKey("GetRunningTables"));
    }

    // The same asker on the same connection is now answered, with his own club and its open table
    // alone.
    const auto clubs = Records(Ask(*outsider, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0]["clubName"], "Holi Club");
    EXPECT_EQ(clubs[0]["tables"], nlohmann::json::array({"Ravi's table"}));
    const auto tables = Records(Ask(*outsider, "GetRunningTables", TablesOf(std::to_string(his))),
                                "GetRunningTables");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]["tableName"], "Ravi's table");
}

TEST_F(ClubsAccess, MembersSeeTheirClubsFilledFromTheDatabaseAndTheLedger) {
    auto manager = SignedIn("Meera");
    auto member = SignedIn("Ravi");
    auto other = SignedIn("Asha");
    const auto club = MakeClub("Diwali Club", "Meera");
    Join(club, "Ravi");
    Join(club, "Asha");
    // The bank sends Ravi chips and Asha sends some back: 1234.56 left in the bank.
    ASSERT_EQ(ledger->Mint(Place::ClubBank(club), 123456 + 2550 - 200, "test bank"), std::nullopt);
    ASSERT_EQ(ledger->Transfer(Place::ClubBank(club), Place::ClubMember(club, AccountOf("Ravi")),
                               2550, "club chips"),
              std::nullopt);
    // 500 less the 200 sent back leaves 300, the 3.0 in the manager's view. Mints are not trades:
    // the manager's list holds just the two "club chips" transfers.
    ASSERT_EQ(ledger->Mint(Place::ClubMember(club, AccountOf("Asha")), 500, "test chips"),
              std::nullopt);
    ASSERT_EQ(ledger->Transfer(Place::ClubMember(club, AccountOf("Asha")), Place::ClubBank(club),
                               200, "club chips"),
              std::nullopt);
    // Seven hands at the club's table 7 where Ravi wins 12.00 from Asha and pays 1.50 of fees,
    // and two where Asha alone pays a fee: the hands settle in the ledger, naming the table.
    auto row = database->Prepare("INSERT INTO club_tables (id, club_id, name, record, opened) "
                                 "VALUES (7, ?1, 'Meera''s table', '{}', '2026-12-20 09:00:00')");
    ASSERT_TRUE(row);
    // The stakes and hand references below name the table only by its id 7, so this row is what
    // ties them to the club.
    row->Bind(1, club);
    ASSERT_EQ(row->Run(), std::nullopt);
    const Place raviStake = Place::TableStake(7, AccountOf("Ravi"));
    const Place ashaStake = Place::TableStake(7, AccountOf("Asha"));
    // A stake is a different place from a member's club chips, so this 100.00 leaves Ravi's
    // playerClubAmount at 25.5.
    ASSERT_EQ(ledger->Mint(raviStake, 10000, "test stake"), std::nullopt);
    ASSERT_EQ(ledger->Mint(ashaStake, 10000, "test stake"), std::nullopt);
    for (std::int64_t hand = 1; hand <= 9; ++hand) {
        const server::economy::HandRef ref{7, hand};
        std::vector<server::economy::Movement> settled;
        // Six pots of 170 and one of 180 make 1200, or 12.00; six fees of 20 and one of 30 make
        // 150, or 1.50.
        if (hand <= 7) {
            settled.push_back({ashaStake, raviStake, hand < 7 ? 170 : 180, "pot", ref});
            settled.push_back({raviStake, Place::ClubFee(club), hand < 7 ? 20 : 30, "fee", ref});
        } else {
            // Ravi has no movement in hands 8 and 9, so the club counts nine hands and he only
            // seven.
            settled.push_back({ashaStake, Place::ClubFee(club), 10, "fee", ref});
        }
        ASSERT_EQ(ledger->Apply(settled), std::nullopt);
    }
    // Hands 8 and 9 keep the time they were written with, so Ravi's lastPlayed must come from his
    // own hands and not from the latest at the table.
    ASSERT_EQ(database->Execute("UPDATE chip_ledger SET time = '2026-12-23 20:00:00' "
                                "WHERE hand_id <= 7"),
              std::nullopt);
    OpenTable(club, "Meera's table");

    const auto seen = Records(Ask(*member, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(seen.size(), 1u);
    const auto& record = seen[0];
    EXPECT_EQ(record["username"], "Meera");
    EXPECT_EQ(record["ClubId"], std::to_string(club));
    EXPECT_EQ(record["clubName"], "Diwali Club");
    EXPECT_EQ(record["clubDescription"], "Diwali Club plays on Fridays");
    EXPECT_EQ(record["clubAmount"], 1234.56);
    EXPECT_EQ(record["gamePlayed"], 9);
    EXPECT_EQ(record["totalPlayerWinning"], "12.00");
    EXPECT_EQ(record["tables"], nlohmann::json::array({"Meera's table"}));
    // Ravi is shown only the trade he took part in. Its direction is told from the club's side:
    // bank to member is "true", as text.
    ASSERT_EQ(record["clubTradeData"].size(), 1u);
    const auto& trade = record["clubTradeData"][0];
    EXPECT_EQ(trade["from"], "Diwali Club");
    EXPECT_EQ(trade["to"], "Ravi");
    EXPECT_EQ(trade["isSendOut"], "true");
    EXPECT_EQ(trade["amount"], "25.50");
    EXPECT_FALSE(trade["date"].get<std::string>().empty());
    // A member sees his own standing, not the others'.
    ASSERT_EQ(record["joinedPlayer"].size(), 1u);
    EXPECT_EQ(record["memberCount"], 3) << "the lobby shows how many members the club has";
    const auto& ravi = record["joinedPlayer"]["Ravi"];
    EXPECT_EQ(ravi["playerClubAmount"], 25.5);
    // Winnings are not reduced by the fees, which are reported beside them.
    EXPECT_EQ(ravi["winnings"], 12.0);
    EXPECT_EQ(ravi["fee"], 1.5);
    EXPECT_EQ(ravi["hands"], 7);
    EXPECT_EQ(ravi["lastPlayed"], "2026-12-23T20:00:00Z");
    EXPECT_FALSE(ravi["lastLogin"].get<std::string>().empty());

    const auto managed = Records(Ask(*manager, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(managed.size(), 1u);
    EXPECT_EQ(managed[0]["joinedPlayer"].size(), 3u);
    EXPECT_EQ(managed[0]["memberCount"], 3);
    EXPECT_EQ(managed[0]["joinedPlayer"]["Ravi"]["playerClubAmount"], 25.5);
    EXPECT_EQ(managed[0]["joinedPlayer"]["Asha"]["playerClubAmount"], 3.0);
    ASSERT_EQ(managed[0]["clubTradeData"].size(), 2u);
    // The date varies from run to run, so it is copied from the answer itself; the comparison
    // still covers the other fields and would catch an extra key.
    EXPECT_EQ(managed[0]["clubTradeData"][1],
              (nlohmann::json{{"from", "Asha"},
                              {"to", "Diwali Club"},
                              {"isSendOut", "false"},
                              {"amount", "2.00"},
                              {"date", managed[0]["clubTradeData"][1]["date"]}}));

    // Asked by Asha, a member who does not manage the club.
    const auto tables = Records(Ask(*other, "GetRunningTables", TablesOf(std::to_string(club))),
                                "GetRunningTables");
    ASSERT_EQ(tables.size(), 1u);
    const auto& table = tables[0];
    EXPECT_EQ(table["tableName"], "Meera's table");
    EXPECT_EQ(table["tableType"], "Classic");
    EXPECT_EQ(table["startTime"], "2026-12-24 09:00:00");
    EXPECT_FALSE(table["currentTime"].get<std::string>().empty());
    // The player count and the boot are text, while the fee, seats and buy-in compare as numbers.
    EXPECT_EQ(table["currentPlayers"], "2");
    EXPECT_EQ(table["boot"], "10.50");
    EXPECT_EQ(table["fee"], 3);
    EXPECT_EQ(table["totalPlayer"], 5);
    EXPECT_EQ(table["minPlayer"], 2);
    EXPECT_EQ(table["autoExtension"], 30);
    EXPECT_EQ(table["minBuyin"], 100);
    // OpenTable sets nothing for these two, and both read as false.
    EXPECT_EQ(table["isGps"], false);
    EXPECT_EQ(table["isIp"], false);
}

} // namespace
