#pragma once

// Clubs and their tables on the live server's own file: players signed up and signed in over
// the wire as the app does, clubs and bank chips written through the stores, tables opened
// through the server's `TableRooms` on its logic strand.

#include "accounts/AccountsFixture.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/tables/TableRooms.h"

#include <nlohmann/json.hpp>

namespace testing_support {

class TablesFixture : public AccountsFixture {
protected:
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
        probe->client.Logout();
        EXPECT_TRUE(probe->Next(realtime::ClientEventType::Logout));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // A club of `manager` with `bank` hundredths of chips in its bank.
    std::int64_t MakeClub(const std::string& name, const std::string& manager,
                          server::Chips bank = 0) {
        auto club = store->Create(name, name + " plays on Fridays", AccountOf(manager),
                                  "2026-12-01 10:00:00");
        EXPECT_TRUE(club) << club.error();
        if (club && bank > 0) {
            EXPECT_EQ(ledger->Mint(server::economy::Place::ClubBank(*club), bank, "test bank"),
                      std::nullopt);
        }
        return club ? *club : 0;
    }

    void Join(std::int64_t club, const std::string& member) {
        EXPECT_EQ(store->AddMember(club, AccountOf(member), "2026-12-02 10:00:00"), std::nullopt);
    }

    static server::tables::RunningTable Table(const std::string& name) {
        server::tables::RunningTable table;
        table.name = name;
        table.type = "Classic";
        table.seats = 6;
        table.minPlayers = 2;
        table.turnTime = 20;
        table.autoExtension = 120;
        table.boot = 10000;
        table.fee = 200;
        table.minBuyIn = 200000;
        table.ip = true;
        return table;
    }

    // Opens through the server's own opening, on its strand; the refusal's kind when refused.
    std::optional<server::tables::TableRooms::Refusal::Kind>
    OpenTable(std::int64_t club, const server::tables::RunningTable& table) {
        std::optional<server::tables::TableRooms::Refusal::Kind> refused;
        gameServer().Run([&](server::World& world) {
            if (auto room = live.tables()->Open(world, club, table); !room) {
                refused = room.error().kind;
            }
        });
        return refused;
    }

    // The next answer of `command`; other answers and pushes before it are passed over.
    static std::optional<realtime::DataObject> AnswerTo(Probe& probe, const std::string& command) {
        while (auto event = probe.Next(realtime::ClientEventType::ExtensionResponse)) {
            if (event->command == command) {
                return *event->params;
            }
        }
        return std::nullopt;
    }

    realtime::DataObject Request(Probe& probe, const std::string& command,
                                 const realtime::DataObject& params) {
        probe.client.SendExtensionRequest(command, params);
        auto answer = AnswerTo(probe, command);
        EXPECT_TRUE(answer) << "no answer to " << command;
        return answer ? *answer : realtime::DataObject{};
    }

    static realtime::DataObject TablesOf(std::int64_t club) {
        realtime::DataObject params;
        params.PutUtfString("clubid", std::to_string(club));
        return params;
    }

    std::vector<nlohmann::json> RunningTables(Probe& probe, std::int64_t club) {
        std::vector<nlohmann::json> records;
        const auto answer = Request(probe, "GetRunningTables", TablesOf(club));
        if (answer.ContainsKey("GetRunningTables")) {
            for (const auto& text : answer.GetUtfStringArray("GetRunningTables")) {
                records.push_back(nlohmann::json::parse(text));
            }
        }
        return records;
    }

    // "JoinTable" as the creation form sends it, every value one the form offers.
    static realtime::DataObject Creation(std::int64_t club, const std::string& name) {
        realtime::DataObject params;
        params.PutInt("bootAmount", 100);
        params.PutInt("turnTime", 20);
        params.PutInt("buyIn", 2000);
        params.PutInt("fee", 2);
        params.PutInt("minimumPlayer", 2);
        params.PutInt("maxPlayer", 6);
        params.PutUtfString("tablename", name);
        params.PutInt("autoExtension", 120);
        params.PutUtfString("type", "Classic");
        params.PutBool("isIp", false);
        params.PutBool("isGps", true);
        params.PutBool("isPrivate", false);
        params.PutUtfString("clubId", std::to_string(club));
        return params;
    }

    // "JoinTable" as a quick-join tile sends it.
    static realtime::DataObject QuickJoin(int boot, const std::string& type,
                                          bool isPrivate = false) {
        realtime::DataObject params;
        params.PutInt("bootAmount", boot);
        params.PutUtfString("type", type);
        params.PutBool("isPrivate", isPrivate);
        return params;
    }

    static realtime::DataObject PrivateRoom(const std::string& name) {
        realtime::DataObject params;
        params.PutUtfString("roomName", name);
        return params;
    }

    // The lobby's pick of a club: the user variable "clubId".
    static void ChooseClub(Probe& probe, const std::string& club) {
        realtime::DataObject variables;
        variables.PutUtfString("clubId", club);
        probe.client.SetUserVariables(variables);
        EXPECT_TRUE(probe.Next(realtime::ClientEventType::UserVariablesUpdate));
    }

    // A count from the server's file.
    std::int64_t Count(const std::string& sql) {
        auto statement = database->Prepare(sql);
        EXPECT_TRUE(statement) << statement.error();
        if (!statement || statement->Next() != server::storage::Statement::Step::Row) {
            return -1;
        }
        return statement->Int(0);
    }

    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;
};

} // namespace testing_support
