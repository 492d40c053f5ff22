/*
 * Exercises the limits on user variables (nesting depth, count, stored bytes, size of one change)
 * and the frame limit on a room join's answer. Most tests send variables through the fixture's
 * Refusal, which gives no value when the server accepts and the refusal text otherwise. State
 * builds up within a test: the count and byte checks need their first change accepted before the
 * next one can cross the limit.
 */
#include "server/core/UserVariablesFixture.h"

#include <string>

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

class RoomAndVariableLimits : public UserVariablesFixture {};

// A value whose deepest container is `levels` below the variable itself.
DataObject Nested(int levels) {
    // Wraps levels - 1 times: 1 gives {leaf: 1}, 3 gives {in: {in: {leaf: 1}}}.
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
    // 28 is the last depth accepted and 29 the first refused; 31 lies clearly beyond the limit.
    const std::vector<std::pair<int, std::optional<std::string>>> cases = {
        {28, std::nullopt},
        {29, "A user variable may nest at most 28 levels"},
        {31, "A user variable may nest at most 28 levels"},
    };
    for (const auto& [levels, refusal] : cases) {
        SCOPED_TRACE(levels);
        // The level is part of the name (alice28, bob28), so a login never meets a name still held
        // from the previous pass.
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
    auto alice = SignedIn("alice");
    DataObject hundred;
    for (int i = 0; i < 100; ++i) {
        hundred.PutInt('v' + std::to_string(i), i);
    }
    // The following steps count from 100 stored variables, v0 to v99, so the test stops here if
    // they were not taken.
    ASSERT_EQ(Refusal(*alice, hundred), std::nullopt);

    DataObject swap;
    // A null removes the variable, so the result is 100 - 1 + 1 = 100. Counting the new name
    // before the removal would refuse this change.
    swap.PutNull("v0");
    swap.PutInt("w", 1);
    EXPECT_EQ(Refusal(*alice, swap), std::nullopt) << "one out, one in: still 100";

    DataObject oneMore;
    oneMore.PutInt("x", 1);
    EXPECT_EQ(Refusal(*alice, oneMore), "A user may have at most 100 variables");
}

TEST_F(RoomAndVariableLimits, VariablesAreBoundedInBytes) {
    auto alice = SignedIn("alice");
    DataObject large;
    // Nine parts of 900 bytes make 8100 bytes of text, which leaves 92 of the 8192 for names and
    // encoding. The 200 bytes sent next bring the text alone to 8300.
    for (int part = 0; part < 9; ++part) {
        large.PutUtfString("bio" + std::to_string(part), std::string(900, 'x'));
    }
    EXPECT_EQ(Refusal(*alice, large), std::nullopt);
    DataObject tooLarge;
    tooLarge.PutUtfString("more", std::string(200, 'y'));
    EXPECT_EQ(Refusal(*alice, tooLarge), "A user's variables may take at most 8192 bytes");

    // Removals add nothing to what is stored, so only the limit on the change itself can stop this
    // one: 300 names of more than 60 bytes are over 18000 bytes, above 16384.
    DataObject manyRemovals;
    for (int i = 0; i < 300; ++i) {
        manyRemovals.PutNull(std::string(60, 'a') + std::to_string(i));
    }
    EXPECT_EQ(Refusal(*alice, manyRemovals),
              "One change of user variables may take at most 16384 bytes");
}

TEST_F(RoomAndVariableLimits, JoinWhoseAnswerExceedsTheFrameLimitIsRefused) {
    // The fixture's server is already running with its own frame limit, so it is stopped before
    // one with the small limit starts.
    server->Stop();
    StartServer([](server::ServerConfig& config) { config.maxFrameBytes = 4096; });
    // Two users fit in one answer; the third, who also has variables, makes it too large.
    auto alice = SignedIn("alice");
    auto bob = SignedIn("bob");
    auto carol = SignedIn("carol");
    // Each user carries 1800 bytes of text: two make 3600, under the 4096 limit, and three make
    // 5400, over it.
    for (auto* probe : {alice.get(), bob.get(), carol.get()}) {
        DataObject variables;
        variables.PutUtfString("bio", std::string(900, 'x'));
        variables.PutUtfString("bio2", std::string(900, 'x'));
        ASSERT_EQ(Refusal(*probe, variables), std::nullopt);
    }
    ASSERT_TRUE(alice->Join("Lobby"));
    ASSERT_TRUE(bob->Join("Lobby"));
    // Takes bob's arrival off alice's events, so that the check after carol's refusal can only
    // find an arrival of carol.
    ASSERT_TRUE(alice->Next(ClientEventType::UserEnterRoom));
    carol->client.JoinRoom("Lobby");
    auto refused = carol->Next(ClientEventType::RoomJoinError);
    ASSERT_TRUE(refused) << "the joiner gets an answer, never silence";
    EXPECT_EQ(refused->message, "Room Lobby has too many users to list within the frame limit");
    EXPECT_FALSE(alice->Received(ClientEventType::UserEnterRoom));
    EXPECT_TRUE(carol->client.JoinedRooms().empty());
}
