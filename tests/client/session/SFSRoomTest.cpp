/*
 * Tests joining, leaving and acting in rooms, with asha as the client under test and ravi as a
 * second connected user. Server refusals are produced by an interceptor that answers join requests
 * itself, which makes texts and senders controllable. Events from ravi reach asha through SFS
 * subscriptions, while ravi's own received events are counted on his side. Messages travel between
 * separate connections, so the tests wait for a visible effect before taking the next step.
 */
#include "SessionFixture.h"
#include "client/session/SFS.h"
#include "realtime/Room.h"
#include "realtime/User.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using namespace std::chrono_literals;
using T = realtime::ClientEventType;

class SFSRoomTest : public SessionFixture {};

TEST_F(SFSRoomTest, JoinWithoutLoginFailsAndAJoinedRoomAnswersAtOnce) {
    std::string error;
    SFS::JoinRoom(
        "Lobby", [](RoomPtr) { FAIL(); }, [&](const std::string& m) { error = m; });
    EXPECT_EQ(error, "No user logged in");

    LoginAs("asha");
    auto lobby = Join("Lobby");
    ASSERT_TRUE(lobby);
    EXPECT_EQ(SFS::lastRoomName, "Lobby");
    EXPECT_EQ(SFS::currentRoom(), lobby);
    EXPECT_EQ(SFS::lastJoinedRoom(), lobby);

    RoomPtr again;
    SFS::JoinRoom("Lobby", [&](RoomPtr room) { again = room; });
    // No frame is stepped between the call and this check, so the callback must have run inside
    // JoinRoom.
    EXPECT_EQ(again, lobby) << "answered at once, without a request";
}

TEST_F(SFSRoomTest, JoinErrorsFollowTheAlreadyJoinedAndOtherUserRules) {
    LoginAs("asha");
    auto lobby = Join("Lobby");
    ASSERT_TRUE(lobby);
    // A second room is needed because a join of Lobby would be answered locally and never reach
    // the interceptor.
    CreateRoom("cardroomZone", "Table1", true);

    // One scripted refusal and its expected result. When expectSuccess is false and expectFailure
    // is null, the client must stay silent and run neither callback.
    struct Case {
        const char* name;
        std::string serverText;
        bool aboutOtherUser;
        bool expectSuccess;
        const char* expectFailure;
    };
    for (const Case& c : {
             Case{"already joined, naming a joined room", "Room Lobby already joined", false, true,
                  nullptr},
             Case{"already joined, naming no joined room", "Room Dummy already joined", false,
                  false, nullptr},
             Case{"concerning another user", "Room is full", true, false, nullptr},
             Case{"any other refusal", "Room is full", false, false, "Room is full"},
         }) {
        SCOPED_TRACE(c.name);
        server().Run([&](server::World& world) {
            // Takes c by copy: the interceptor stays installed until it is replaced or cleared,
            // which for the last case is after the loop and its table have ended.
            world.SetInterceptor([c](server::World& w, const auto& connection, const auto&,
                                     const realtime::DataObject& message) {
                if (message.GetInt(realtime::key::type) !=
                    static_cast<int>(realtime::MessageType::JoinRoom))
                    return false;
                realtime::DataObject error;
                error.PutInt(realtime::key::type,
                             static_cast<int>(realtime::MessageType::JoinRoomError));
                error.PutInt(realtime::key::errorCode,
                             static_cast<int>(realtime::ErrorCode::Scripted));
                error.PutUtfString(realtime::key::message, c.serverText);
                if (c.aboutOtherUser) {
                    realtime::DataObject other;
                    // An error that names a user other than asha does not concern her join, so
                    // "Room is full" must not reach her failure callback.
                    other.PutInt(realtime::key::id, 4242);
                    other.PutUtfString(realtime::key::name, "ravi");
                    error.PutDataObject(realtime::key::user, other);
                }
                w.SendMessage(connection, error);
                // True tells the server that the message has been dealt with; otherwise it would
                // also perform the join it has just refused.
                return true;
            });
        });
        RoomPtr joined;
        std::string failure;
        bool answered = false;
        SFS::JoinRoom(
            "Table1",
            [&](RoomPtr room) {
                joined = room;
                answered = true;
            },
            [&](const std::string& m) {
                failure = m;
                answered = true;
            });
        // Only the cases with an expected answer can wait for one. The silent cases let traffic
        // settle and then check that nothing happened.
        if (c.expectSuccess || c.expectFailure) {
            ASSERT_TRUE(WaitUntil([&] { return answered; }));
        } else {
            Settle();
            EXPECT_FALSE(answered) << "neither callback may run";
        }
        // The success case returns Lobby, the room named in the server's text, although Table1 was
        // requested.
        EXPECT_EQ(joined, c.expectSuccess ? lobby : nullptr);
        EXPECT_EQ(failure, c.expectFailure ? c.expectFailure : "");
    }
    // Must be cleared before the next step, which relies on the server's own handling of a join to
    // deliver the scripted error.
    server().Run([](server::World& world) { world.SetInterceptor(nullptr); });

    server().Run(
        [](server::World& world) { world.ScriptNextJoinError("Room Lobby already joined"); });
    RoomPtr scripted;
    SFS::JoinRoom("Table1", [&](RoomPtr room) { scripted = room; });
    ASSERT_TRUE(WaitUntil([&] { return scripted != nullptr; }));
    EXPECT_EQ(scripted, lobby);
}

TEST_F(SFSRoomTest, LeaveRoomChecksTheRoomAndAnswersOnlyForTheLocalUser) {
    LoginAs("asha");
    std::string error;
    SFS::LeaveRoom(
        nullptr, [] { FAIL(); }, [&](const std::string& m) { error = m; });
    EXPECT_EQ(error, "Null Request");
    // Built locally with an id asha never joined, so LeaveRoom has to check membership and not
    // just whether the pointer is null.
    auto stranger = std::make_shared<realtime::Room>(999, "Nowhere");
    SFS::LeaveRoom(
        stranger, [] { FAIL(); }, [&](const std::string& m) { error = m; });
    EXPECT_EQ(error, "Not Joined");

    auto lobby = Join("Lobby");
    ASSERT_TRUE(lobby);
    auto& ravi = AddOther("ravi", "cardroomZone", "Lobby");
    int updates = 0, left = 0;
    auto sub = SFS::RoomPlayersUpdated.Subscribe([&](RoomPtr room) {
        EXPECT_EQ(room, lobby);
        ++updates;
    });
    SFS::LeaveRoom(lobby, [&] { ++left; });
    // Ravi leaves first: his exit raises the event but must not answer asha's leave.
    ravi.client.LeaveRoom(*ravi.client.GetRoomByName("Lobby"));
    // Equality matters: a leave callback that also ran for ravi's exit could push the count past
    // 1.
    ASSERT_TRUE(WaitUntil([&] { return left == 1; }));
    // Only a lower bound is certain, as the two exits come from separate connections and their
    // order is not fixed.
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(SFS::joinedRooms().empty());
    EXPECT_EQ(SFS::currentRoom(), nullptr);
}

TEST_F(SFSRoomTest, TwoPlayersSeeEachOtherEnterExitSpeakAndChangeVariables) {
    LoginAs("asha");
    CreateRoom("cardroomZone", "Table1", true);
    auto table = Join("Table1");
    ASSERT_TRUE(table);

    std::vector<RoomPtr> roomUpdates;
    auto playersSub =
        SFS::RoomPlayersUpdated.Subscribe([&](RoomPtr r) { roomUpdates.push_back(r); });
    struct Said {
        std::string sender, text;
        RoomPtr room;
    };
    std::vector<Said> said;
    auto chatSub = SFS::PublicMessageReceived.Subscribe(
        [&](const std::string& s, const std::string& t, RoomPtr r) {
            said.push_back({s, t, r});
        });
    std::vector<std::pair<std::string, std::vector<std::string>>> variables;
    auto varSub =
        SFS::UserVariableUpdated.Subscribe([&](UserPtr u, const std::vector<std::string>& names) {
            variables.push_back({u->name(), names});
        });

    auto& ravi = AddOther("ravi", "cardroomZone", "Table1");
    ASSERT_TRUE(WaitUntil([&] { return !roomUpdates.empty(); })) << "enter not seen";
    EXPECT_EQ(roomUpdates.back(), table);
    // A user's presence in the room is not enough for isPlayerInRoom; spectators do not count
    // until they have switched.
    EXPECT_FALSE(SFS::isPlayerInRoom("Table1", "ravi")) << "joined as a spectator";

    // Players vs spectators, both ways round.
    ravi.client.SpectatorToPlayer(*ravi.client.GetRoomByName("Table1"));
    ASSERT_TRUE(WaitUntil([&] { return SFS::isPlayerInRoom("Table1", "ravi"); }));
    SFS::SpectatorToPlayer("Table1");
    ASSERT_TRUE(WaitUntil([&] { return SFS::isPlayerInRoom("Table1", "asha"); }));
    SFS::PlayerToSpectator("Table1");
    ASSERT_TRUE(WaitUntil([&] { return !SFS::isPlayerInRoom("Table1", "asha"); }));
    // An unknown user and an unknown room both give false instead of an error.
    EXPECT_FALSE(SFS::isPlayerInRoom("Table1", "nobody"));
    EXPECT_FALSE(SFS::isPlayerInRoom("NoTable", "ravi"));

    // Public messages both ways.
    SFS::SendNewPublicMessage("namaste");
    // The sender gets her own message back as an event, so asha's text counts as the first entry
    // in said.
    ASSERT_TRUE(WaitUntil([&] { return ravi.Count(T::PublicMessage) > 0 && !said.empty(); }));
    EXPECT_EQ(said.back().sender, "asha");
    ravi.client.SendPublicMessage("hello", ravi.client.GetRoomByName("Table1").get());
    ASSERT_TRUE(WaitUntil([&] { return said.size() == 2; }));
    EXPECT_EQ(said.back().sender, "ravi");
    EXPECT_EQ(said.back().text, "hello");
    EXPECT_EQ(said.back().room, table);

    // Variables: asha's own change is not raised, ravi's is.
    SFS::UpdateUserVariable({{"clubId", "c7"}});
    // Waiting until ravi has seen the change proves that the server has handled it before his own
    // update is sent.
    ASSERT_TRUE(WaitUntil([&] { return ravi.Count(T::UserVariablesUpdate) > 0; }));
    realtime::DataObject vars;
    vars.PutUtfString("clubId", "None");
    ravi.client.SetUserVariables(vars);
    ASSERT_TRUE(WaitUntil([&] { return !variables.empty(); }));
    // Exactly one entry, ravi's: had asha's earlier change been raised as well, there would be
    // two.
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].first, "ravi");
    EXPECT_EQ(variables[0].second, std::vector<std::string>{"clubId"});

    // Exit.
    const auto before = roomUpdates.size();
    ravi.client.LeaveRoom(*ravi.client.GetRoomByName("Table1"));
    ASSERT_TRUE(WaitUntil([&] { return roomUpdates.size() > before; }));
    // Checks the room object obtained at the join, which shows that the client updates that object
    // instead of replacing it.
    EXPECT_FALSE(table->ContainsUser("ravi"));
}

} // namespace
} // namespace client
