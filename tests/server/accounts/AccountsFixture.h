#pragma once

// The live reference server (tests/support/LiveServer) with the accounts on a SQLite file in
// its fresh folder, the development provider on its loopback HTTP side, a minimum version and
// starting balance of the tests' own, a driven rate-limit clock and the server's log captured.
// Every wait has a time bound.

#include "core/TestHarness.h"
#include "server/accounts/AccountService.h"
#include "server/http/HttpService.h"
#include "support/SignInRequests.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace testing_support {

class AccountsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings.minimumVersion = "1.2.0";
        settings.startingBalance = 2500;
        settings.passwordStrength = server::PasswordHasher::Strength::Minimum;
        settings.rateLimits = {3, 5, std::chrono::seconds(60)};
        settings.clock = [this] { return now.load(); };
        settings.providerTimeout = std::chrono::milliseconds(3000);
        StartServer();
    }

    // Starts the live server with the accounts on `settings` (again after StopServer, on the
    // same ports and database).
    void StartServer() {
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.zones = TestConfig(log).zones;
            // Races of many clients not signed in, all from loopback.
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            options.signIn->accounts = settings;
        }),
                  "");
        port = live.port();
    }
    void StopServer() { live.Stop(); }

    server::Server& gameServer() { return live.game(); }
    server::HttpService& http() { return live.http(); }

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

    // The app's sign-up parameters, each call with an e-mail address and a phone number of its
    // own, as accounts must have.
    realtime::DataObject SignUpParams(const std::string& name, const std::string& password,
                                      const std::string& type = "normal") {
        auto params = testing_support::SignUpParams(name, password, type);
        if (const int n = contacts++) {
            params.PutUtfString("e", "player" + std::to_string(n) + "@example.test");
            params.PutUtfString("m", "+91 98765 " + std::to_string(43210 + n));
        }
        return params;
    }

    static nlohmann::json UserDetail(const realtime::DataObject& answer) {
        return nlohmann::json::parse(answer.GetUtfString("ud"), nullptr, false);
    }

    // Waits until the server's strand has done everything queued before (its log lines too).
    void Settle() { live.Settle(); }

    LiveServer live;
    LogCapture& log = live.log;
    const std::filesystem::path& dir = live.dataDir();
    std::uint16_t port = 0;
    // The database file and the provider address are left to the server's own wiring.
    server::AccountSettings settings;
    std::atomic<std::chrono::steady_clock::time_point> now{std::chrono::steady_clock::now()};
    int contacts = 0;
};

} // namespace testing_support
