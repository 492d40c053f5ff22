#pragma once

// A real game server on a free loopback port with the accounts on a SQLite file in a fresh
// folder, the development provider on a real loopback HTTP side, a driven rate-limit clock and
// the server's log captured. Every wait has a time bound.

#include "core/TestHarness.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/SqliteAccountStore.h"
#include "server/http/HttpService.h"
#include "server/social/DevProvider.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdlib.h>

namespace testing_support {

class AccountsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/marigolds-accounts-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        server::DevProvider::Register(std::make_shared<server::DevProvider>(), http);
        ASSERT_EQ(http.Start("127.0.0.1", 0), "");
        auto config = TestConfig(log);
        config.dataDir = dir;
        gameServer = std::make_unique<server::Server>(config);
        auto started = gameServer->Start();
        ASSERT_TRUE(started) << started.error();
        port = started.value();
        settings.databaseFile = dir / "accounts.sqlite3";
        settings.minimumVersion = "1.2.0";
        settings.startingBalance = 2500;
        settings.passwordStrength = server::PasswordHasher::Strength::Minimum;
        settings.rateLimits = {3, 5, std::chrono::seconds(60)};
        settings.clock = [this] { return now.load(); };
        settings.providerUrl = http.Url("");
        settings.providerTimeout = std::chrono::milliseconds(3000);
        StartService();
    }

    // Starts the accounts service on `settings`, its store in the database file they name.
    void StartService() {
        auto database = server::storage::Database::Open(settings.databaseFile);
        ASSERT_TRUE(database) << database.error();
        auto store = server::SqliteAccountStore::Open(std::move(database.value()));
        ASSERT_TRUE(store) << store.error();
        auto accounts =
            server::AccountService::Start(*gameServer, settings, std::move(store.value()));
        ASSERT_TRUE(accounts) << accounts.error();
        service = std::move(accounts.value());
    }

    void TearDown() override {
        service.reset();
        if (gameServer) {
            gameServer->Stop();
        }
        http.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A client connected and logged into the main zone, as the login screen's first phase.
    std::unique_ptr<Probe> SignedIntoZone(const std::string& name) {
        auto probe = std::make_unique<Probe>();
        EXPECT_TRUE(probe->Connect(port));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    // Sends a sign-in command to the zone and returns the answer's keys.
    realtime::DataObject Ask(Probe& probe, const std::string& command,
                             const realtime::DataObject& params) {
        probe.client.SendExtensionRequest(command, params);
        auto answer = probe.Next(realtime::ClientEventType::ExtensionResponse);
        EXPECT_TRUE(answer) << "no answer to " << command;
        if (!answer) {
            return {};
        }
        EXPECT_EQ(answer->command, command);
        return *answer->params;
    }

    static realtime::DataObject LoginParams(const std::string& name, const std::string& password,
                                            const std::string& version = "1.2.0") {
        realtime::DataObject params;
        params.PutUtfString("u", name);
        params.PutUtfString("p", password);
        params.PutUtfString("dt", "Android");
        params.PutUtfString("version", version);
        return params;
    }

    static realtime::DataObject SignUpParams(const std::string& name, const std::string& password,
                                             const std::string& type = "normal") {
        realtime::DataObject params;
        params.PutUtfString("u", name);
        params.PutUtfString("p", password);
        params.PutUtfString("n", name);
        params.PutUtfString("e", "player@example.test");
        params.PutUtfString("m", "+91 98765 43210");
        params.PutUtfString("image", "");
        params.PutUtfString("referral", "");
        params.PutUtfString("dt", "Android");
        params.PutUtfString("di", "device-1");
        params.PutUtfString("version", "1.2.0");
        params.PutUtfString("t", type);
        return params;
    }

    static nlohmann::json UserDetail(const realtime::DataObject& answer) {
        return nlohmann::json::parse(answer.GetUtfString("ud"), nullptr, false);
    }

    // Waits until the server's strand has done everything queued before (its log lines too).
    void Settle() {
        gameServer->Run([](server::World&) {});
    }

    std::filesystem::path dir;
    LogCapture log;
    server::HttpService http;
    std::unique_ptr<server::Server> gameServer;
    std::uint16_t port = 0;
    server::AccountSettings settings;
    std::atomic<std::chrono::steady_clock::time_point> now{std::chrono::steady_clock::now()};
    std::unique_ptr<server::AccountService> service;
};

} // namespace testing_support
