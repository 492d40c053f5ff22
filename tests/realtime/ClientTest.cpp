// The realtime client against the real server on a loopback port, and against scripted peers.
#include "server/core/Room.h"
#include "server/core/TestHarness.h"
#include "server/core/User.h"

#include <thread>

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

// These tests use the fixture's real server and its port; the ClientAlone tests further down bring
// their own peers.
class ClientTest : public ServerFixture {};

// A peer that plays the server's part as a test scripts it, on its own thread.
class FakeServer {
public:
    // The acceptor is bound and listening before the thread starts, so port() is valid at once and
    // a client may connect before accept is reached. Port 0 asks the system for a free one.
    explicit FakeServer(std::function<void(asio::ip::tcp::socket&)> script)
        : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}),
          thread_([this, script = std::move(script)] {
              asio::ip::tcp::socket socket(io_);
              std::error_code error;
              // The error overload matters here, because an exception that leaves a thread
              // function ends the process.
              acceptor_.accept(socket, error);
              if (!error) {
                  script(socket);
              }
              std::unique_lock lock(mutex_);
              // The socket lives in this thread function, so waiting here keeps the connection
              // open after the script returns. The client then sees silence, not a closed
              // connection, until the destructor runs or kWait passes. The predicate also covers a
              // destructor that set the flag before the wait began.
              done_.wait_for(lock, kWait, [this] { return finished_; });
          }) {}
    // Sets the flag under the lock so the waiting thread cannot miss it, then joins, because the
    // thread uses the members that are destroyed next.
    ~FakeServer() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        std::error_code ignored;
        acceptor_.close(ignored);
        thread_.join();
    }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    // Declared before the acceptor, which is built on it and must be destroyed first.
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Declared last, so the mutex, condition and flag exist before the thread that uses them
    // starts.
    std::thread thread_;
};

// Plays the server's half of the handshake: reads one frame, ignores its content and replies
// HandshakeOk. Reading the request in full leaves the stream at a frame boundary for whatever the
// script does next.
void ReadHandshakeAndAccept(asio::ip::tcp::socket& socket) {
    std::vector<std::uint8_t> header(4);
    asio::read(socket, asio::buffer(header));
    // The last two header bytes hold the body length, high byte first: 1 and 44 give 256 + 44 =
    // 300. The first two bytes are not looked at.
    std::vector<std::uint8_t> body((header[2] << 8) | header[3]);
    asio::read(socket, asio::buffer(body));
    DataObject ok;
    ok.PutInt(realtime::key::type, static_cast<std::int32_t>(realtime::MessageType::HandshakeOk));
    std::vector<std::uint8_t> frame;
    realtime::AppendFrame(ok, frame);
    asio::write(socket, asio::buffer(frame));
}

} // namespace

TEST_F(ClientTest, TwoClientsInOneRoomSeeEachOther) {
    Probe alice, bob;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    ASSERT_TRUE(bob.Connect(port) && bob.Login("cardroomZone", "bob"));
    // alice joins first, so that bob's arrival reaches her as an event.
    auto aliceRoom = alice.Join("Table1");
    ASSERT_TRUE(aliceRoom);
    auto bobRoom = bob.Join("Table1", realtime::JoinAs::Spectator);
    ASSERT_TRUE(bobRoom);

    auto entered = alice.Next(ClientEventType::UserEnterRoom);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->user->name(), "bob");
    // The event carries the same room object that Join returned, so a room kept by the caller
    // stays current as events arrive.
    EXPECT_EQ(entered->room, aliceRoom);
    // Players and spectators are listed apart, so bob's arrival leaves one player, while
    // ContainsUser finds him in either role.
    ASSERT_EQ(aliceRoom->PlayerList().size(), 1u);
    EXPECT_EQ(aliceRoom->PlayerList()[0]->name(), "alice");
    ASSERT_EQ(aliceRoom->SpectatorList().size(), 1u);
    EXPECT_TRUE(aliceRoom->ContainsUser("bob"));
    EXPECT_TRUE(bobRoom->GetUserByName("alice")->IsPlayerInRoom(*bobRoom));
    EXPECT_TRUE(bob.client.mySelf()->IsSpectatorInRoom(*bobRoom));
    EXPECT_EQ(bob.client.KnownUsers().front(), bob.client.mySelf());

    DataObject vars;
    vars.PutUtfString("clubId", "42");
    bob.client.SetUserVariables(vars);
    auto update = alice.Next(ClientEventType::UserVariablesUpdate);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->user->name(), "bob");
    // Lists the names of the variables that changed; the values are read from the user, who is
    // already updated when the event arrives.
    EXPECT_EQ(update->changedVariables, std::vector<std::string>{"clubId"});
    EXPECT_EQ(*update->user->GetVariable("clubId")->TryGet<std::string>(), "42");
    EXPECT_TRUE(bob.Next(ClientEventType::UserVariablesUpdate)) << "the user hears his own change";

    alice.client.SendPublicMessage("hello", aliceRoom.get());
    // The sender gets her own message back from the server like everyone else in the room.
    for (auto* probe : {&alice, &bob}) {
        auto message = probe->Next(ClientEventType::PublicMessage);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->message, "hello");
        EXPECT_EQ(message->user->name(), "alice");
        EXPECT_EQ(message->room->name(), "Table1");
    }

    bob.client.SpectatorToPlayer(*bobRoom);
    auto switched = alice.Next(ClientEventType::SpectatorToPlayer);
    ASSERT_TRUE(switched);
    // alice is the first player, so bob becomes number 2 when he switches.
    EXPECT_EQ(switched->playerId, 2);
    EXPECT_EQ(aliceRoom->PlayerList().size(), 2u);
    ASSERT_TRUE(bob.Next(ClientEventType::SpectatorToPlayer));
    // bob has become a player by now, so the same request is refused and the server's text arrives
    // as the event's message.
    bob.client.SpectatorToPlayer(*bobRoom);
    auto refused = bob.Next(ClientEventType::SpectatorToPlayerError);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "bob is not a spectator in room Table1");

    bob.client.LeaveRoom(*bobRoom);
    auto left = alice.Next(ClientEventType::UserExitRoom);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->user->name(), "bob");
    EXPECT_FALSE(aliceRoom->ContainsUser("bob"));
    // The one who leaves is told as well, and his own list of joined rooms is already empty by
    // then.
    auto ownExit = bob.Next(ClientEventType::UserExitRoom);
    ASSERT_TRUE(ownExit);
    EXPECT_TRUE(ownExit->user->isItMe());
    EXPECT_TRUE(bob.client.JoinedRooms().empty());
}

TEST_F(ClientTest, JoinErrorsCarryTheServerTextVerbatim) {
    Probe alice, bob, carol;
    for (auto [probe, name] : {std::pair{&alice, "alice"}, {&bob, "bob"}, {&carol, "carol"}}) {
        ASSERT_TRUE(probe->Connect(port) && probe->Login("cardroomZone", name));
    }
    // Two players fill Table1, which sets up both the "already joined" and the "full" case.
    ASSERT_TRUE(alice.Join("Table1"));
    ASSERT_TRUE(bob.Join("Table1"));
    struct Case {
        std::function<void()> act;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[&] { alice.client.JoinRoom("Table1"); }, "Room Table1 already joined"},
        {[&] { alice.client.JoinRoom("Nope"); }, "Room Nope does not exist"},
        {[&] { carol.client.JoinRoom("Table1"); }, "Room Table1 is full"},
        {[&] {
             // The scripted text names a room other than the one requested, so it can match only
             // if the client passes the server's words on instead of composing its own.
             server->Run([](server::World& world) {
                 world.ScriptNextJoinError("Room Dummy already joined");
             });
             alice.client.JoinRoom("Lobby");
         },
         "Room Dummy already joined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.act();
        // The request for a full room is carol's and the others are alice's; the choice hangs on
        // the word "full", so a new case for another client needs a change here.
        Probe& who = c.text.find("full") != std::string::npos ? carol : alice;
        auto error = who.Next(ClientEventType::RoomJoinError);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, c.text);
    }
}

TEST_F(ClientTest, ServerStopIsALostConnectionAndDisconnectToo) {
    Probe alice, bob;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    ASSERT_TRUE(bob.Connect(port));
    // Asking to disconnect ends in the same event as losing the server; the message tells the two
    // apart. bob has not logged in, so this needs a connection and no more.
    bob.client.Disconnect();
    auto requested = bob.Next(ClientEventType::ConnectionLost);
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->message, "Disconnect requested");
    EXPECT_FALSE(bob.client.isConnected());

    server->Stop();
    auto lost = alice.Next(ClientEventType::ConnectionLost);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->message, "Disconnected by the server: Server shutting down");
    EXPECT_FALSE(alice.client.isConnected());
    // The session state goes with the connection: both the own user and the zone are cleared by
    // the time the event is seen.
    EXPECT_EQ(alice.client.mySelf(), nullptr);
    EXPECT_EQ(alice.client.currentZone(), "");
}

TEST_F(ClientTest, ZoneSwitchIsLogoutThenLogin) {
    Probe alice;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    ASSERT_TRUE(alice.Join("Lobby"));
    alice.client.Logout();
    auto logout = alice.Next(ClientEventType::Logout);
    ASSERT_TRUE(logout);
    // The event names the zone that was left, and the joined rooms are emptied without a separate
    // LeaveRoom.
    EXPECT_EQ(logout->zone, "cardroomZone");
    EXPECT_TRUE(alice.client.JoinedRooms().empty());
    // Logging in again without Connect shows that a logout keeps the connection.
    ASSERT_TRUE(alice.Login("RummyZone", "alice"));
    EXPECT_EQ(alice.client.currentZone(), "RummyZone");
    auto dummy = alice.Join("Dummy", realtime::JoinAs::Spectator);
    ASSERT_TRUE(dummy);
    EXPECT_TRUE(dummy->isGame());
    // A room joined as a spectator counts as the last joined room too.
    EXPECT_EQ(alice.client.lastJoinedRoom(), dummy);
}

TEST_F(ClientTest, SecondLoginOfAProvedNameLogsTheOlderOneOut) {
    Probe first, second;
    // Spelled with a capital here and without one below: the two must count as the same user, even
    // from different zones.
    ASSERT_TRUE(first.Connect(port) && first.Login("cardroomZone", "Sam"));
    ASSERT_TRUE(first.Join("Lobby"));
    ASSERT_TRUE(second.Connect(port) && second.Login("RummyZone", "guest"));
    // The proof is attached to a logged-in user, so the second connection first enters as a guest,
    // then logs out and comes back under the proved name.
    server->Run([](server::World& w) { w.MarkAuthenticated(w.FindUser("guest"), "sam"); });
    second.client.Logout();
    ASSERT_TRUE(second.Next(ClientEventType::Logout));
    ASSERT_TRUE(second.Login("RummyZone", "sam"));
    auto logout = first.Next(ClientEventType::Logout);
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->message, "Logged in from another connection");
    // The older connection loses its login but not its socket, so it can log in under another name
    // without connecting again.
    EXPECT_TRUE(first.client.isConnected());
    EXPECT_TRUE(first.Login("cardroomZone", "other")) << "the older connection may log in again";
}

TEST_F(ClientTest, ExtensionRequestsReachHandlersPerRoomGroupAndZone) {
    // The first handler serves requests sent from a room in the "tables" group, whatever their
    // command, and answers to that room. The second serves the command "l" sent to the zone and
    // answers the sender with no room attached.
    server->Run([](server::World& world) {
        world.extensions().Register(
            "cardroomZone", "tables", "", [](server::World& w, const server::ExtensionRequest& r) {
                DataObject answer;
                answer.PutUtfString("cmd", r.command);
                // GetInt throws when the key is missing, which the last request of this test
                // relies on.
                answer.PutInt("seat", r.params->GetInt("seat"));
                w.SendExtensionResponseToRoom("table:" + r.command, answer, *r.room);
            });
        world.extensions().Register("cardroomZone", "", "l",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        DataObject answer;
                                        answer.PutBool("status", true);
                                        w.SendExtensionResponse("l", answer, r.user, nullptr);
                                    });
    });
    Probe alice;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    auto table = alice.Join("Table1");
    ASSERT_TRUE(table);

    DataObject params;
    params.PutInt("seat", 3);
    // The command comes back with "table:" in front and the seat unchanged, proving that the
    // answer was built by the group's handler.
    alice.client.SendExtensionRequest("bp", params, table.get());
    auto roomAnswer = alice.Next(ClientEventType::ExtensionResponse);
    ASSERT_TRUE(roomAnswer);
    EXPECT_EQ(roomAnswer->command, "table:bp");
    EXPECT_EQ(roomAnswer->params->GetInt("seat"), 3);
    EXPECT_EQ(roomAnswer->room, table);

    alice.client.SendExtensionRequest("l", DataObject{});
    auto zoneAnswer = alice.Next(ClientEventType::ExtensionResponse);
    ASSERT_TRUE(zoneAnswer);
    EXPECT_EQ(zoneAnswer->command, "l");
    EXPECT_EQ(zoneAnswer->room, nullptr);
    EXPECT_TRUE(zoneAnswer->params->GetBool("status"));

    // The same command without a room does not reach the group's handler, so the server answers
    // that nobody handles it.
    alice.client.SendExtensionRequest("bp", params);
    auto error = alice.Next(ClientEventType::Error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "No extension handles command \"bp\"");

    // Without a seat the handler throws on the server; the sender gets an error code and the
    // connection carries on.
    alice.client.SendExtensionRequest("bp", DataObject{}, table.get());
    auto failed = alice.Next(ClientEventType::Error);
    ASSERT_TRUE(failed) << "a handler that throws is answered with an error";
    EXPECT_EQ(failed->errorCode, realtime::ErrorCode::ExtensionFailed);
}

TEST_F(ClientTest, AThrowingListenerIsLoggedAndTheConnectionTheBatchAndOtherListenersGoOn) {
    struct Case {
        std::string name;
        std::function<void(const realtime::ClientEvent&)> listener;
        std::string logged;
    };
    // Covers the three ways a listener can throw: an error from reading the event's data, a
    // standard exception, and a value that is no exception class and so has no text to log.
    const std::vector<Case> cases = {
        {"reads a missing key", [](const realtime::ClientEvent& e) { e.params->GetInt("missing"); },
         "key \"missing\": expected int but the key is missing"},
        {"throws a runtime error",
         [](const realtime::ClientEvent&) { throw std::runtime_error("listener broke"); },
         "listener broke"},
        {"throws something else", [](const realtime::ClientEvent&) { throw 42; },
         "an exception of unknown type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the client, so the log is destroyed after it and can take lines for as
        // long as the client runs.
        LogCapture clientLog;
        realtime::ClientOptions options;
        options.log = clientLog.Sink();
        Probe bob(options);
        ASSERT_TRUE(bob.Connect(port) && bob.Login("cardroomZone", "bob"));
        std::vector<std::string> heardAfter;
        bob.client.AddEventListener(ClientEventType::ExtensionResponse, c.listener);
        // Registered after the throwing listener, so it hears an event only if the failure before
        // it was contained.
        bob.client.AddEventListener(
            ClientEventType::ExtensionResponse,
            [&](const realtime::ClientEvent& e) { heardAfter.push_back(e.command); });
        // Both answers go out in one step on the server, so the second shows that a throw during
        // the first did not drop the rest.
        server->Run([](server::World& world) {
            const auto user = world.FindUser("bob");
            world.SendExtensionResponse("first", DataObject{}, user, nullptr);
            world.SendExtensionResponse("second", DataObject{}, user, nullptr);
        });
        ASSERT_TRUE(bob.Next(ClientEventType::ExtensionResponse));
        ASSERT_TRUE(bob.Next(ClientEventType::ExtensionResponse));
        EXPECT_EQ(heardAfter, (std::vector<std::string>{"first", "second"}));
        // Both events have been handled by now, so a zero wait is enough here and for the log
        // lines below.
        EXPECT_FALSE(bob.Received(ClientEventType::ConnectionLost, 0ms));
        EXPECT_TRUE(bob.client.isConnected());
        EXPECT_TRUE(bob.client.isLoggedIn());
        EXPECT_TRUE(clientLog.WaitFor("a listener of ExtensionResponse \"first\" threw", 0ms));
        EXPECT_TRUE(clientLog.WaitFor(c.logged, 0ms));
        // The next case logs in as bob again, so this client has to be gone first.
        bob.client.Disconnect();
        ASSERT_TRUE(bob.Next(ClientEventType::ConnectionLost));
    }
}

TEST_F(ClientTest, GroupSubscriptionListsAddsAndRemovesRooms) {
    Probe alice;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    alice.client.SubscribeRoomGroup("tables");
    ASSERT_TRUE(alice.Next(ClientEventType::RoomGroupSubscribe));
    // Subscribing makes the rooms of the group known to the client without joining them.
    ASSERT_TRUE(alice.client.GetRoomByName("Table1"));
    EXPECT_FALSE(alice.client.GetRoomByName("Table1")->isJoined());

    // Kept outside the server step, because the later removal needs the same room.
    std::shared_ptr<server::Room> created;
    server->Run([&](server::World& world) {
        server::RoomSettings settings;
        settings.name = "Table2";
        settings.group = "tables";
        settings.isGame = true;
        created = world.CreateRoom("cardroomZone", settings).value();
    });
    // The room becomes known through this event, so the join has to wait for it.
    auto added = alice.Next(ClientEventType::RoomAdded);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->room->name(), "Table2");
    ASSERT_TRUE(alice.Join("Table2"));
    // Removing a room that alice has joined must take it out of both her joined rooms and the
    // rooms she knows.
    server->Run([&](server::World& world) { world.RemoveRoom(created); });
    auto removed = alice.Next(ClientEventType::RoomRemoved);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->room->name(), "Table2");
    EXPECT_TRUE(alice.client.JoinedRooms().empty());
    EXPECT_FALSE(alice.client.GetRoomByName("Table2"));

    // The subscription belongs to the group, not to its rooms, so it is still in force after the
    // removal and a second one is refused.
    alice.client.SubscribeRoomGroup("tables");
    auto again = alice.Next(ClientEventType::RoomGroupSubscribeError);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message, "Already subscribed to group tables");
}

TEST(ClientAlone, ConnectFailuresSayWhy) {
    std::uint16_t closedPort;
    {
        // Takes a port from the system and gives it back when the block ends, which leaves a
        // number nobody listens on, so the connection is refused.
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        closedPort = probe.local_endpoint().port();
    }
    Probe refused;
    refused.client.Connect("127.0.0.1", closedPort);
    auto event = refused.Next(ClientEventType::Connection);
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->success);
    EXPECT_EQ(event->message, "Connection refused");

    // Accepts the connection but sends nothing. The TCP connection succeeds, so the timeout shows
    // that connecting also covers the handshake.
    FakeServer silent([](asio::ip::tcp::socket&) {});
    realtime::ClientOptions options;
    options.connectTimeout = 200ms;
    Probe waiting(options);
    waiting.client.Connect("127.0.0.1", silent.port());
    auto timedOut = waiting.Next(ClientEventType::Connection);
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(timedOut->success);
    EXPECT_EQ(timedOut->message, "Connection timed out after 200 ms");
}

TEST(ClientAlone, SilentServerIsLost) {
    FakeServer server(ReadHandshakeAndAccept);
    realtime::ClientOptions options;
    // Pings go out every 50 ms and stay unanswered, since the peer says nothing after the
    // handshake. It keeps the socket open, so the loss must come from the 300 ms silence limit and
    // not from a closed connection.
    options.pingInterval = 50ms;
    options.silenceTimeout = 300ms;
    Probe client(options);
    ASSERT_TRUE(client.Connect(server.port()));
    auto lost = client.Next(ClientEventType::ConnectionLost);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->message, "No data from the server for 300 ms");
}

TEST(ClientAlone, MalformedFrameFromTheServerIsALostConnection) {
    FakeServer server([](asio::ip::tcp::socket& socket) {
        ReadHandshakeAndAccept(socket);
        // The header announces three bytes and three follow, so the frame arrives complete and the
        // failure comes from decoding its body.
        const std::uint8_t garbage[] = {0, 0, 0, 3, 1, 1, 'k'};
        asio::write(socket, asio::buffer(garbage));
    });
    Probe client;
    ASSERT_TRUE(client.Connect(server.port()));
    auto lost = client.Next(ClientEventType::ConnectionLost);
    ASSERT_TRUE(lost);
    // rfind with position 0 tests for a prefix; the decoder's own detail after it is left open.
    EXPECT_EQ(lost->message.rfind("Malformed frame from the server: malformed frame: ", 0), 0u)
        << lost->message;
    EXPECT_FALSE(client.client.isConnected());
}
