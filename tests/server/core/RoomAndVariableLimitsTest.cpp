#include "server/core/TestHarness.h"

#include <string>

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

class RoomAndVariableLimits : public ServerFixture {
protected:
    std::unique_ptr<Probe> LoggedIn(const std::string& name) {
        auto probe = std::make_unique<Probe>();
        EXPECT_TRUE(probe->Connect(port) && probe->Login("cardroomZone", name));
        return probe;
    }

    // Sets the variables and says whether the server took them (the user hears his own
    // update) or refused them (the refusal's text).
    static std::optional<std::string> Refusal(Probe& probe, const DataObject& variables) {
        probe.client.SetUserVariables(variables);
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto error = probe.Next(ClientEventType::Error, 10ms)) {
                return error->message;
            }
            if (auto update = probe.Next(ClientEventType::UserVariablesUpdate, 10ms);
                update && update->user == probe.client.mySelf()) {
                return std::nullopt;
            }
        }
        return "no answer";
    }
};

// A value whose deepest container is `levels` below the variable itself.
DataObject Nested(int levels) {
    DataObject value;
    value.PutInt("leaf", 1);
    for (int level = 1; level < levels; ++level) {
        DataObject outer;
        outer.PutDataObject("in", std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace

TEST_F(RoomAndVariableLimits, VariableDepthIsBoundedByTheDeepestMessageThatCarriesIt) {
    const std::vector<std::pair<int, std::optional<std::string>>> cases = {
        {28, std::nullopt},
        {29, "A user variable may nest at most 28 levels"},
        {31, "A user variable may nest at most 28 levels"},
    };
    for (const auto& [levels, refusal] : cases) {
        SCOPED_TRACE(levels);
        auto alice = LoggedIn("alice" + std::to_string(levels));
        ASSERT_TRUE(alice->Join("Lobby"));
        DataObject variables;
        variables.PutDataObject("deep", Nested(levels));
        EXPECT_EQ(Refusal(*alice, variables), refusal);
        // Whatever the server took, a conforming client can read the join answer that lists it.
        auto bob = LoggedIn("bob" + std::to_string(levels));
        EXPECT_TRUE(bob->Join("Lobby"));
        EXPECT_TRUE(bob->client.isConnected());
    }
}

TEST_F(RoomAndVariableLimits, TheCountThatMattersIsTheResult) {
    auto alice = LoggedIn("alice");
    DataObject hundred;
    for (int i = 0; i < 100; ++i) {
        hundred.PutInt("v" + std::to_string(i), i);
    }
    ASSERT_EQ(Refusal(*alice, hundred), std::nullopt);

    DataObject swap;
    swap.PutNull("v0");
    swap.PutInt("w", 1);
    EXPECT_EQ(Refusal(*alice, swap), std::nullopt) << "one out, one in: still 100";

    DataObject oneMore;
    oneMore.PutInt("x", 1);
    EXPECT_EQ(Refusal(*alice, oneMore), "A user may have at most 100 variables");
}

TEST_F(RoomAndVariableLimits, VariablesAreBoundedInBytes) {
    auto alice = LoggedIn("alice");
    DataObject large;
    large.PutUtfString("bio", std::string(8100, 'x'));
    EXPECT_EQ(Refusal(*alice, large), std::nullopt);
    DataObject tooLarge;
    tooLarge.PutUtfString("more", std::string(200, 'y'));
    EXPECT_EQ(Refusal(*alice, tooLarge), "A user's variables may take at most 8192 bytes");

    DataObject manyRemovals;
    for (int i = 0; i < 300; ++i) {
        manyRemovals.PutNull(std::string(60, 'a') + std::to_string(i));
    }
    EXPECT_EQ(Refusal(*alice, manyRemovals),
              "One change of user variables may take at most 16384 bytes");
}

TEST_F(RoomAndVariableLimits, JoinWhoseAnswerExceedsTheFrameLimitIsRefused) {
    server->Stop();
    StartServer([](server::ServerConfig& config) { config.maxFrameBytes = 4096; });
    // Two users fit in one answer; the third, who also has variables, makes it too large.
    auto alice = LoggedIn("alice");
    auto bob = LoggedIn("bob");
    auto carol = LoggedIn("carol");
    for (auto* probe : {alice.get(), bob.get(), carol.get()}) {
        DataObject variables;
        variables.PutUtfString("bio", std::string(1800, 'x'));
        ASSERT_EQ(Refusal(*probe, variables), std::nullopt);
    }
    ASSERT_TRUE(alice->Join("Lobby"));
    ASSERT_TRUE(bob->Join("Lobby"));
    ASSERT_TRUE(alice->Next(ClientEventType::UserEnterRoom));
    carol->client.JoinRoom("Lobby");
    auto refused = carol->Next(ClientEventType::RoomJoinError);
    ASSERT_TRUE(refused) << "the joiner gets an answer, never silence";
    EXPECT_EQ(refused->message, "Room Lobby has too many users to list within the frame limit");
    EXPECT_FALSE(alice->Received(ClientEventType::UserEnterRoom));
    EXPECT_TRUE(carol->client.JoinedRooms().empty());
}
