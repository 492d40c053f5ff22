/*
 * Runs the demo club inside a live server and checks what players, the database and the chip
 * ledger see of it. The tests adjust the `demo` settings, restart the server with them, sign
 * players in and compare the club's answers with rows counted by SQL. Chips are the common thread:
 * starting chips must come out of the club's bank once per member, across restarts and late
 * arrivals, and several tests end with an audit. The last test leaves the server out and starts
 * the club from two threads on one database file.
 */
#include "server/demo/DemoClub.h"

#include "DemoFixture.h"
#include "rooms/ManualRoomClock.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/demo/SqliteDemoStore.h"
#include "server/social/DevAccount.h"
#include "social/DevOAuth.h"

#include <thread>

namespace {

using namespace testing_support;
using server::demo::DemoClub;

class DemoClubTest : public DemoFixture {};

TEST_F(DemoClubTest, ANewPlayerFindsTheClubWithStartingChipsFromTheBankAndThreeTables) {
    // The settings are changed before the restart, since the club is set up from them when the
    // server starts.
    demo.clubName = "Riverside Demo";
    demo.bankChips = 50000;
    demo.memberChips = 1500;
    demo.classicBoot = 5;
    demo.noLimitBoot = 25;
    demo.variationBoot = 12;
    RestartWithDemo();
    auto player = SignedIn("Ravi");

    const auto clubs = ClubsOf(*player);
    ASSERT_EQ(clubs.size(), 1u);
    const auto& club = clubs[0];
    EXPECT_EQ(club["clubName"], "Riverside Demo");
    EXPECT_EQ(club["username"], DemoClub::kHouseName);
    // The gift is moved out of the bank, not created beside it: 50000 - 1500 leaves 48500.
    EXPECT_EQ(club["clubAmount"], 50000.0 - 1500.0);
    // The house owns the club but is not listed among the joined players, so the new player is the
    // only entry.
    ASSERT_EQ(club["joinedPlayer"].size(), 1u);
    EXPECT_EQ(club["joinedPlayer"]["Ravi"]["playerClubAmount"], 1500.0);
    EXPECT_EQ(club["tables"],
              nlohmann::json::array({"Demo Classic", "Demo NoLimit", "Demo Variation"}));

    const auto tables = TablesOf(*player, club["ClubId"]);
    ASSERT_EQ(tables.size(), 3u);
    // The tables must come in this order, and their boots arrive as text with two decimals.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Classic", "5.00"}, {"NoLimit", "25.00"}, {"Variation", "12.00"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(tables[i]["tableType"], expected[i].first);
        EXPECT_EQ(tables[i]["boot"], expected[i].second);
        EXPECT_EQ(tables[i]["currentPlayers"], "0");
        EXPECT_GE(tables[i]["totalPlayer"].get<int>(), tables[i]["minPlayer"].get<int>());
    }
    ExpectAuditOk();
}

TEST_F(DemoClubTest, ANewPlayerSitsAtADemoTableAndPlaysAWholeHandWithItsBotsAtOnce) {
    auto clock = std::make_shared<ManualRoomClock>();
    // Set before the restart, so that the new server's tables run on the clock this test advances
    // by hand.
    tableClock = clock;
    RestartWithDemo();
    auto player = SignedIn("Ravi");
    auto room = player->Join("Demo Classic", realtime::JoinAs::Player);
    ASSERT_TRUE(room);
    realtime::DataObject seat;
    seat.PutInt("seat", 0);
    // He brings ten boots to the table.
    seat.PutInt("buyIn", int(demo.classicBoot * 10));
    player->client.SendExtensionRequest("selectSeat", seat, room.get());

    // He calls whenever the turn is his; the bots think on the table's clock.
    std::vector<std::string> seats;
    bool ended = false;
    // At half a second of table time a step, 400 steps give the hand at most 200 seconds to
    // finish.
    for (int step = 0; step < 400 && !ended; ++step) {
        // The clock is advanced inside Run, on the server's logic, because moving it lets the
        // tables act on the world.
        live.game().Run([&](server::World& world) { clock->Advance(world, 0.5); });
        // Takes the waiting answers until none arrives for 5 ms; only then does the table's time
        // move on.
        while (auto event = player->Next(realtime::ClientEventType::ExtensionResponse,
                                         std::chrono::milliseconds(5))) {
            const auto& params = *event->params;
            if (event->command == "i") {
                seats = params.GetUtfStringArray("u");
            } else if (event->command == "ts" && params.GetUtfString("u") == "Ravi") {
                realtime::DataObject bet;
                // The amount is copied from the turn message itself, so the bet is what the server
                // asked for.
                bet.PutInt("ba", params.GetInt("ba"));
                bet.PutBool("ip", false);
                bet.PutBool("is", false);
                bet.PutBool("ss", false);
                player->client.SendExtensionRequest("bp", bet, room.get());
            } else if (event->command == "SeedRevealed") {
                ended = true;
            }
        }
    }
    EXPECT_TRUE(ended) << "no hand was played out";
    // The player holds seat 0, the bots fill the next three and the fifth stays empty. The list is
    // the one from the latest "i" message.
    EXPECT_EQ(seats, (std::vector<std::string>{"Ravi", "Bot Meera", "Bot Arjun", "Bot Priya", ""}));
    ExpectAuditOk();
}

TEST_F(DemoClubTest, APlayerWhoSignsUpThroughTheSocialProviderJoinsToo) {
    RestartWithDemo();
    const auto hema = server::DevAccount::ForName("hema");
    auto probe = SignedIntoZone("hema-phone");
    auto signUp = SignUpParams(hema.id, hema.id, "facebook");
    signUp.PutUtfString("accessToken", AccessTokenFor(http(), "hema"));
    const auto registered = Ask(*probe, "su", signUp);
    ASSERT_TRUE(registered.GetBool("s")) << registered.GetUtfString("m");
    // The connection entered the zone as "hema-phone". It logs out and enters again under the new
    // account's name before the club is asked for.
    probe->client.Logout();
    ASSERT_TRUE(probe->Next(realtime::ClientEventType::Logout));
    ASSERT_TRUE(probe->Login("cardroomZone", hema.id));

    const auto clubs = ClubsOf(*probe);
    ASSERT_EQ(clubs.size(), 1u);
    // The account has the same starting chips as one made with a password.
    EXPECT_EQ(clubs[0]["joinedPlayer"][hema.id]["playerClubAmount"], double(demo.memberChips));
}

TEST_F(DemoClubTest, LaterStartsMakeNoSecondClubMintNoMoreAndKeepTheTablesWithTheirBoots) {
    RestartWithDemo();
    // Ravi gets his chips at the first start, so the two starts that follow could wrongly pay him
    // again.
    SignedIn("Ravi")->client.Disconnect();
    RestartWithDemo();
    // Only the third start sees the changed boot; the second repeats the first with the same
    // settings.
    demo.noLimitBoot = 80;
    RestartWithDemo();
    auto player = SignedIn("Meera");

    EXPECT_EQ(Count("SELECT count(*) FROM clubs"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM accounts WHERE username = 'Marigolds House'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM chip_ledger WHERE reason = 'demo club bank'"), 1);
    // One gift for Ravi and one for Meera, who arrives after the third start.
    EXPECT_EQ(Count("SELECT count(*) FROM chip_ledger WHERE reason = 'demo starting chips'"), 2);
    const auto clubs = ClubsOf(*player);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0]["clubAmount"], double(demo.bankChips - 2 * demo.memberChips));
    const auto tables = TablesOf(*player, clubs[0]["ClubId"]);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[1]["tableType"], "NoLimit");
    // The changed setting reaches the table, although the club itself is not made anew.
    EXPECT_EQ(tables[1]["boot"], "80.00");
    // Still three open tables, so the changed boot has not left a fourth beside the old one.
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables WHERE closed IS NULL"), 3);
    // Each is a room of the zone a player can enter.
    gameServer().Run([](server::World& world) {
        for (const char* name : {"Demo Classic", "Demo NoLimit", "Demo Variation"}) {
            EXPECT_NE(world.FindRoom("cardroomZone", name), nullptr) << name;
        }
    });
    ExpectAuditOk();
}

TEST_F(DemoClubTest, AnOlderFilesAccountsJoinAtTheFirstStartAndOneWhoLeftStaysOut) {
    // Both accounts are made while the server runs without the demo, so they are older than the
    // club.
    auto early = SignedIn("Ravi");
    SignedIn("Asha")->client.Disconnect();
    // Without the demo there is no club to find.
    EXPECT_TRUE(ClubsOf(*early).empty());
    early->client.Disconnect();

    RestartWithDemo();
    auto ravi = SignedIntoZone("Ravi");
    // The account exists already, so he logs in with its password instead of signing up.
    ASSERT_TRUE(Ask(*ravi, "l", LoginParams("Ravi", "secret-Ravi")).GetBool("s"));
    const auto clubs = ClubsOf(*ravi);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0]["joinedPlayer"]["Ravi"]["playerClubAmount"], double(demo.memberChips));
    // Asha is counted although she has not been back since the restart: the start itself enrolled
    // her.
    EXPECT_EQ(Count("SELECT count(*) FROM club_members WHERE role = 'member'"), 2);

    // Marks Asha as having left directly in the database, so the next start finds an account that
    // has had its gift but is no longer an active member.
    ASSERT_EQ(Database()->Execute("UPDATE club_members SET status = 'left' WHERE account_id = "
                                  "(SELECT id FROM accounts WHERE username = 'Asha')"),
              std::nullopt);
    RestartWithDemo();
    EXPECT_EQ(Count("SELECT count(*) FROM club_members WHERE status = 'left'"), 1);
    // Still the two gifts of the first start: Asha is neither enrolled again nor paid again.
    EXPECT_EQ(Count("SELECT count(*) FROM chip_ledger WHERE reason = 'demo starting chips'"), 2);
    ExpectAuditOk();
}

TEST_F(DemoClubTest, NoOneSignsInAsTheHouse) {
    RestartWithDemo();
    // The house is an account without a password hash and without chips of its own.
    EXPECT_EQ(Count("SELECT count(*) FROM accounts WHERE username = 'Marigolds House' AND "
                    "password_hash = '' AND amount = 0"),
              1);
    // The empty password is among those tried because the stored hash is empty too, and the two
    // must not count as a match.
    for (const std::string password : {"", "secret", "Marigolds House"}) {
        SCOPED_TRACE("password \"" + password + "\"");
        auto probe = SignedIntoZone("guest");
        const auto login = Ask(*probe, "l", LoginParams(DemoClub::kHouseName, password));
        EXPECT_FALSE(login.GetBool("s"));
        // The refusal must not carry user details either.
        EXPECT_EQ(login.GetUtfString("ud"), "");
    }
    auto probe = SignedIntoZone("guest");
    // Signing up under the house's name is refused as well, so the account cannot be taken over
    // that way.
    EXPECT_FALSE(Ask(*probe, "su", SignUpParams(DemoClub::kHouseName, "Secret-123")).GetBool("s"));
    // A zone login under the name proves nothing: the club's details stay closed to it.
    auto zoneOnly = SignedIntoZone(DemoClub::kHouseName);
    const auto answer = Ask(*zoneOnly, "ClubDetails", {});
    EXPECT_FALSE(answer.GetBool("status"));
    EXPECT_FALSE(answer.ContainsKey("clubDetails"));
}

TEST_F(DemoClubTest, MembersTheBankCannotCoverJoinWithoutChipsAndTheLogSaysSo) {
    // The bank covers one gift of 2000 and keeps 1000, which is too little for a second.
    demo.bankChips = 3000;
    demo.memberChips = 2000;
    RestartWithDemo();
    SignedIn("Ravi")->client.Disconnect();
    auto late = SignedIn("Meera");

    const auto clubs = ClubsOf(*late);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0]["clubAmount"], 1000.0);
    // Meera joins with nothing rather than with the 1000 that remain: a gift is paid in full or
    // not at all.
    EXPECT_EQ(clubs[0]["joinedPlayer"]["Meera"]["playerClubAmount"], 0.0);
    EXPECT_TRUE(log.WaitFor("too few for the starting chips of 1 member(s)"));
    ExpectAuditOk();
}

// Two server processes on one new file, each starting the demo at the same moment.
TEST_F(DemoClubTest, TwoStartsRacingMakeOneClubOneBankAndOneGiftEach) {
    SignedIn("Ravi")->client.Disconnect();
    SignedIn("Asha")->client.Disconnect();
    // The server is stopped before its file is copied, so that nothing writes to the database
    // meanwhile. Each round then begins with two accounts and no club.
    StopServer();
    // The two threads may interleave differently each time, so the race is repeated on a fresh
    // copy of the file.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto file = dir / ("race-" + std::to_string(round) + ".sqlite3");
        std::filesystem::copy_file(dir / server::SignInServices::kDatabaseName, file);
        // Sized before the threads start: each writes to its own element, so the strings need no
        // lock.
        std::vector<std::string> errors(2);
        std::vector<std::thread> starts;
        for (auto& error : errors) {
            starts.emplace_back([&file, &error, this] {
                // Each thread opens the file for itself, as two separate processes would, so the
                // starts can meet only in the database.
                auto db = server::storage::Database::Open(file);
                if (!db) {
                    error = db.error();
                    return;
                }
                auto started = DemoClub::Start(
                    demo, std::make_unique<server::demo::SqliteDemoStore>(*db),
                    std::make_unique<server::clubs::SqliteClubStore>(*db),
                    std::make_unique<server::economy::Ledger>(*db), [](const std::string&) {});
                if (!started) {
                    error = started.error();
                }
            });
        }
        for (auto& start : starts) {
            start.join();
        }
        // Both strings must be empty: the start that loses the race has to succeed too, not report
        // an error.
        EXPECT_EQ(errors, std::vector<std::string>(2));
        auto db = server::storage::Database::Open(file);
        ASSERT_TRUE(db) << db.error();
        // Gives -1 when the statement fails or yields no row, which matches none of the counts
        // expected below.
        const auto count = [&](const char* sql) {
            auto statement = db.value()->Prepare(sql);
            return statement && statement->Next() == server::storage::Statement::Step::Row
                       ? statement->Int(0)
                       : -1;
        };
        EXPECT_EQ(count("SELECT count(*) FROM clubs"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM accounts WHERE username = 'Marigolds House'"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM chip_ledger WHERE reason = 'demo club bank'"), 1);
        // Two accounts with one gift each; if both starts had paid, there would be four rows.
        EXPECT_EQ(count("SELECT count(*) FROM chip_ledger WHERE reason = 'demo starting chips'"),
                  2);
        server::economy::Ledger ledger(*db);
        auto report = ledger.Audit();
        ASSERT_TRUE(report) << report.error();
        EXPECT_TRUE(report->ok()) << report->Summary();
    }
}

} // namespace
