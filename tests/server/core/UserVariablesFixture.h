#pragma once

// A live server and users who set variables: logged in only, or with a proved name.

#include "server/core/TestHarness.h"

#include <memory>
#include <optional>
#include <string>

namespace testing_support {

class UserVariablesFixture : public ServerFixture {
protected:
    std::unique_ptr<Probe> LoggedIn(const std::string& name) {
        auto probe = std::make_unique<Probe>();
        EXPECT_TRUE(probe->Connect(port) && probe->Login("cardroomZone", name));
        return probe;
    }

    // Logged in under a name the connection has proved, as after the sign-in.
    std::unique_ptr<Probe> SignedIn(const std::string& name) {
        auto probe = LoggedIn(name);
        server->Run(
            [&](server::World& world) { world.MarkAuthenticated(world.FindUser(name), name); });
        return probe;
    }

    // Sets the variables and says whether the server took them (the user hears his own
    // update) or refused them (the refusal's text).
    static std::optional<std::string> Refusal(Probe& probe, const realtime::DataObject& variables) {
        probe.client.SetUserVariables(variables);
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto error = probe.Next(realtime::ClientEventType::Error, 10ms)) {
                return error->message;
            }
            if (auto update = probe.Next(realtime::ClientEventType::UserVariablesUpdate, 10ms);
                update && update->user == probe.client.mySelf()) {
                return std::nullopt;
            }
        }
        return "no answer";
    }
};

} // namespace testing_support
