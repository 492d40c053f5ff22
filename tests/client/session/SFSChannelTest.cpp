/*
 * Tests how extension requests leave the client and how their responses come back, both to all
 * subscribers of ExtensionResponseReceived and to the callbacks of a single request. The fixture
 * scripts server commands and records each response raised in received_, so most tests log in,
 * send, wait for a count and compare. Refusals that need no server are checked right after the
 * call, without waiting. The burst counter, the blocking switch and the table of pending requests
 * are static state of SFS that tests set or read directly.
 */
#include "SessionFixture.h"
#include "client/session/MonoExtensionRequest.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "realtime/Room.h"
#include "server/core/Room.h"
#include "server/core/World.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace client {
namespace {

using namespace std::chrono_literals;

// One raised response as the subscriber got it; room is null when the response belongs to no room.
struct Response {
    std::string cmd;
    realtime::DataObject params;
    RoomPtr room;
};

class SFSChannelTest : public SessionFixture {
protected:
    void SetUp() override {
        // "echo" answers the user with his parameters, in the room he sent it to.
        OnCommand("cardroomZone", "", "echo",
                  [](server::World& w, const server::ExtensionRequest& r) {
                      // A zone request carries no room, so get() yields null and the response goes
                      // out roomless as well.
                      w.SendExtensionResponse("echo", *r.params, r.user, r.room.get());
                  });
        OnCommand("cardroomZone", "lobby", "echo",
                  [](server::World& w, const server::ExtensionRequest& r) {
                      w.SendExtensionResponse("echo", *r.params, r.user, r.room.get());
                  });
        // "burst" answers with n responses at once.
        OnCommand("cardroomZone", "", "burst",
                  [](server::World& w, const server::ExtensionRequest& r) {
                      for (int i = 0; i < r.params->GetInt("n"); ++i) {
                          realtime::DataObject p;
                          p.PutInt("i", i);
                          w.SendExtensionResponse("burst", p, r.user, nullptr);
                      }
                  });
        subscription_ = SFS::ExtensionResponseReceived.Subscribe(
            [this](const std::string& cmd, const realtime::DataObject& p, RoomPtr room) {
                received_.push_back({cmd, p, room});
            });
    }

    std::vector<Response> received_;
    // Declared after received_ so that it is destroyed first, while the vector its callback writes
    // to still exists.
    engine::Subscription subscription_;
};

TEST_F(SFSChannelTest, SendWithoutLoginFailsAndSendsNothing) {
    std::string error;
    SFS::CallExtension(
        "echo", {}, nullptr, [](auto&&...) { FAIL(); }, [&](const std::string& m) { error = m; });
    // No wait comes before this check, so the failure callback has to run inside CallExtension
    // itself.
    EXPECT_EQ(error, "No user logged in");
}

TEST_F(SFSChannelTest, EveryVariantReachesItsTargetAndResponsesFanOutWithTheirRoom) {
    LoginAs("asha");
    realtime::DataObject p;
    p.PutUtfString("x", "zone");
    SFS::SendExtensionRequest("echo", p); // no room joined: to the zone
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 1; }));
    EXPECT_EQ(received_[0].room, nullptr);
    EXPECT_EQ(received_[0].params.GetUtfString("x"), "zone");

    auto lobby = Join("Lobby");
    ASSERT_TRUE(lobby);
    // The same object is refilled between sends, so each send has to go out with the values of
    // that moment. The check for "given" at index 2 would fail if the later "onzone" leaked into
    // it.
    p.PutUtfString("x", "current");
    SFS::SendExtensionRequest("echo", p);
    p.PutUtfString("x", "given");
    SFS::SendExtensionRequest("echo", p, lobby);
    p.PutUtfString("x", "onzone");
    SFS::SendExtensionRequestOnZone("echo", p);
    // The count includes the zone echo from before the join, so the three new answers sit at
    // indexes 1 to 3.
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 4; }));
    EXPECT_EQ(received_[1].room, lobby);
    EXPECT_EQ(received_[2].room, lobby);
    EXPECT_EQ(received_[2].params.GetUtfString("x"), "given");
    EXPECT_EQ(received_[3].room, nullptr);
}

TEST_F(SFSChannelTest, AThrowingSubscriberIsLoggedWithTheCommandAndTheOthersStillRun) {
    LoginAs("asha");
    std::vector<std::string> order;
    auto first = SFS::ExtensionResponseReceived.Subscribe(
        [&](const std::string&, const realtime::DataObject& p, RoomPtr) {
            order.push_back("first");
            (void)p.GetInt("missing"); // a malformed response for this handler
        });
    auto second = SFS::ExtensionResponseReceived.Subscribe(
        [&](const std::string&, const realtime::DataObject&, RoomPtr) {
            order.push_back("second");
        });
    auto third = SFS::ExtensionResponseReceived.Subscribe(
        [&](const std::string&, const realtime::DataObject&, RoomPtr) {
            order.push_back("third");
            throw std::runtime_error("boom");
        });
    SFS::SendExtensionRequest("echo", {});
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 3; }));
    // The order of subscription is the order of calls, and the exception from "first" must not
    // keep "second" and "third" from running.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(received_.size(), 1u) << "the fixture's subscriber, first in line, also ran";
    EXPECT_TRUE(Logged("command \"echo\""));
    EXPECT_TRUE(Logged("missing"));
    EXPECT_TRUE(Logged("boom"));
}

// Traces the burst counter. Of 21 responses, the first only sets the time and leaves the count at
// 0. Responses 2 to 12 are close and bring it to 11, which raises the event and restarts it at 0.
// Responses 13 to 21 then leave it at 9.
TEST_F(SFSChannelTest, ElevenCloseResponsesRaiseOneBurstAfterTheEleventh) {
    LoginAs("asha");
    int bursts = 0;
    std::size_t seenAtBurst = 0;
    auto sub = SFS::BulkResponsesReceived.Subscribe([&] {
        ++bursts;
        // Records how many responses subscribers had already been given. The value 12 shows that
        // the twelfth was delivered before the burst was raised.
        seenAtBurst = received_.size();
    });
    SFS::lastResponseTime = -1; // well before now
    realtime::DataObject p;
    p.PutInt("n", 21);
    SFS::SendExtensionRequest("burst", p);
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 21; }));
    EXPECT_EQ(bursts, 1) << "the count restarts from 0 after a burst";
    EXPECT_EQ(seenAtBurst, 12u) << "the first sets the time, the next 11 are close";
    EXPECT_EQ(SFS::responsesReceivedLastSec, 9);

    // A gap of 0.1 s resets the count without a burst.
    AdvanceSeconds(0.1);
    p.PutInt("n", 3);
    SFS::SendExtensionRequest("burst", p);
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 24; }));
    EXPECT_EQ(bursts, 1);
    // After the gap the first of three responses resets the count from 9 to 0 and the other two
    // raise it to 2.
    EXPECT_EQ(SFS::responsesReceivedLastSec, 2);
}

TEST_F(SFSChannelTest, BlockedEventsDropResponses) {
    LoginAs("asha");
    SFS::blockEvents = true;
    SFS::SendExtensionRequest("echo", {});
    // An absent response cannot be waited for with a condition, so the test lets traffic settle
    // and then checks that nothing was recorded.
    Settle();
    EXPECT_TRUE(received_.empty());
}

TEST_F(SFSChannelTest, ASuccessCallbackGetsTheResponseOfItsCommandAndRoom) {
    OnCommand("cardroomZone", "", "refuse",
              [](server::World& w, const server::ExtensionRequest& r) {
                  realtime::DataObject p;
                  // A response with dbResult false goes to the failure callback with its message
                  // text, although it arrives as an ordinary response.
                  p.PutBool("dbResult", false);
                  p.PutUtfString("message", "Table is full");
                  w.SendExtensionResponse("refuse", p, r.user, nullptr);
              });
    LoginAs("asha");
    realtime::DataObject p;
    p.PutUtfString("x", "mine");
    std::vector<std::string> outcomes;
    SFS::SendExtensionRequest(
        "echo", p, nullptr,
        [&](const realtime::DataObject& answer, RoomPtr room) {
            EXPECT_EQ(room, nullptr);
            outcomes.push_back("echo " + answer.GetUtfString("x"));
        },
        [&](const std::string& m) { outcomes.push_back("echo failed " + m); });
    // Same command and room while the first waits: not sent, the caller is told.
    SFS::SendExtensionRequest(
        "echo", p, nullptr, [&](auto&&...) { outcomes.push_back("dup ok"); },
        [&](const std::string& m) { outcomes.push_back("dup " + m); });
    SFS::SendExtensionRequest(
        "refuse", {}, nullptr, [&](auto&&...) { outcomes.push_back("refuse ok"); },
        [&](const std::string& m) { outcomes.push_back("refuse " + m); });
    ASSERT_TRUE(WaitUntil([&] { return outcomes.size() == 3; }));
    // The duplicate comes first because it is refused inside the call, before any answer can
    // arrive. The other two follow in the order they were sent.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"dup Request already pending", "echo mine",
                                                  "refuse Table is full"}));
    EXPECT_EQ(received_.size(), 2u) << "one echo and one refusal, both raised to subscribers";
    // An entry left behind would make the next request for the same command and room fail as
    // already pending.
    EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
}

TEST_F(SFSChannelTest, AnUnansweredRequestTimesOutAfterTenSecondsOfFrameTime) {
    LoginAs("asha");
    std::vector<std::string> failures;
    SFS::CallExtension(
        "silent", {}, nullptr, [](auto&&...) { FAIL(); },
        [&](const std::string& m) { failures.push_back(m); });
    Settle(); // the server answers an unknown command with an error, not a response
    // At 9.9 s the request must still be waiting; the further 0.2 s makes 10.1 s and crosses the
    // ten second limit.
    AdvanceSeconds(9.9);
    EXPECT_TRUE(failures.empty());
    AdvanceSeconds(0.2);
    EXPECT_EQ(failures, std::vector<std::string>{"Timeout"});
    EXPECT_TRUE(Logged("no response to command \"silent\""));

    // The command may be sent again once it has timed out.
    SFS::CallExtension(
        "silent", {}, nullptr, [](auto&&...) {},
        [&](const std::string& m) { failures.push_back(m); });
    // Still one failure, so the second call was not refused as a duplicate, and its own entry is
    // now the single pending one.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(SFS::pendingExtensionRequests.size(), 1u);
}

TEST_F(SFSChannelTest, MonoExtensionRequestSendsItsConfiguredObject) {
    LoginAs("asha");
    auto* request = engine::GameObject::Create("Request")->AddComponent<MonoExtensionRequest>();
    request->key = "echo";
    // The key "k" appears here and again in strings. The object can hold one value per key, so the
    // outcome depends on the order in which Fire adds the lists: strings have to come after ints.
    request->ints = {{"k", 5}, {"n", 1}};
    request->strings = {{"k", "text"}};
    request->bools = {{"b", true}};
    request->stringArrays = {{"s", {"a", "b"}}};
    request->Fire();
    ASSERT_TRUE(WaitUntil([&] { return received_.size() == 1; }));
    const auto& p = received_[0].params;
    EXPECT_EQ(p.GetUtfString("k"), "text") << "the string entry replaced the int of the same key";
    EXPECT_EQ(p.GetKeys(), (std::vector<std::string>{"b", "k", "n", "s"}));
    EXPECT_EQ(p.GetUtfStringArray("s"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SFSChannelTest, PublicMessageWithNoRoomGoesOutWithoutATargetRoom) {
    LoginAs("asha");
    bool sawRoomless = false;
    server().Run([&](server::World& world) {
        // Captures a local by reference, so it must be removed before the test returns, which the
        // last line does.
        world.SetInterceptor([&sawRoomless](server::World&, const auto&, const auto&,
                                            const realtime::DataObject& message) {
            if (message.GetInt(realtime::key::type) ==
                static_cast<int>(realtime::MessageType::PublicMessage))
                sawRoomless = !message.ContainsKey(realtime::key::roomId);
            // False lets the server go on handling the message normally; the interceptor only
            // looks.
            return false;
        });
    });
    SFS::SendNewPublicMessage("anyone?");
    ASSERT_TRUE(WaitUntil([&] {
        bool seen = false;
        // The flag is written while the server handles a message, so it is read through Run as
        // well instead of directly from the test thread.
        server().Run([&](server::World&) { seen = sawRoomless; });
        return seen;
    }));
    server().Run([](server::World& world) { world.SetInterceptor(nullptr); });
}

} // namespace
} // namespace client
