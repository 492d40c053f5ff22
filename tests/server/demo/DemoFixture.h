#pragma once

// The live reference server on its SQLite file, first started without the demo, as a server of
// an older version; RestartWithDemo starts it again on the same file with the demo on. Players
// sign up and sign in over the wire and ask for their clubs as the lobby does.

#include "accounts/AccountsFixture.h"
#include "server/accounts/SignInServices.h"
#include "server/economy/Ledger.h"
#include "server/rooms/RoomClock.h"
#include "server/storage/Database.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

class DemoFixture : public AccountsFixture {
protected:
    void RestartWithDemo() {
        StopServer();
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.zones = TestConfig(log).zones;
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.game.demo = demo;
            options.signIn->accounts = settings;
            options.demo = true;
            options.tableClock = tableClock;
        }),
                  "");
        port = live.port();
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

    // The records of a "ClubDetails" or "GetRunningTables" answer.
    static std::vector<nlohmann::json> Records(const realtime::DataObject& answer,
                                               const char* key) {
        std::vector<nlohmann::json> records;
        if (answer.ContainsKey(key)) {
            for (const auto& text : answer.GetUtfStringArray(key)) {
                records.push_back(nlohmann::json::parse(text));
            }
        }
        return records;
    }

    std::vector<nlohmann::json> ClubsOf(Probe& probe) {
        return Records(Ask(probe, "ClubDetails", {}), "clubDetails");
    }

    std::vector<nlohmann::json> TablesOf(Probe& probe, const std::string& club) {
        realtime::DataObject params;
        params.PutUtfString("clubid", club);
        return Records(Ask(probe, "GetRunningTables", params), "GetRunningTables");
    }

    // The server's file, opened beside it.
    std::shared_ptr<server::storage::Database> Database() {
        auto db = server::storage::Database::Open(dir / server::SignInServices::kDatabaseName);
        EXPECT_TRUE(db) << db.error();
        return db ? db.value() : nullptr;
    }

    // The one number a query of counts yields.
    std::int64_t Count(const std::string& sql) {
        auto db = Database();
        auto statement = db->Prepare(sql);
        EXPECT_TRUE(statement) << statement.error();
        if (!statement || statement->Next() != server::storage::Statement::Step::Row) {
            return -1;
        }
        return statement->Int(0);
    }

    void ExpectAuditOk() {
        server::economy::Ledger ledger(Database());
        auto report = ledger.Audit();
        ASSERT_TRUE(report) << report.error();
        EXPECT_TRUE(report->ok()) << report->Summary();
    }

    server::DemoConfig demo;
    // The tables' time; null: the world's timers.
    std::shared_ptr<server::rooms::RoomClock> tableClock;
};

} // namespace testing_support
