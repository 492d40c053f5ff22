// Each kind of bad peer is closed alone, with a log line saying why; a well-behaved client on
// the same server is still answered afterwards.
#include "server/core/TestHarness.h"

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;
using realtime::MessageType;
namespace key = realtime::key;

namespace {

// Accepts numbers outside the enumeration through a cast, which the test for unknown types uses.
DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

class ServerRobustness : public ServerFixture {
protected:
    // Replaces the fixture's own set-up so that each test starts the server through Start with the
    // limits it needs.
    void SetUp() override {}

    void Start(const std::function<void(server::ServerConfig&)>& configure = {}) {
        StartServer([&](server::ServerConfig& config) {
            // Short timeouts keep the tests quick. The test's own settings are applied after
            // these, so they can override them, as the 5 s silence timeouts do.
            config.silenceTimeout = 300ms;
            config.handshakeTimeout = 300ms;
            // Calling an empty std::function would throw, and the default argument is empty.
            if (configure) {
                configure(config);
            }
        });
        server->Run([](server::World& world) {
            // Sends the parameters back unchanged, which gives the tests a request whose answer
            // they can predict.
            world.extensions().Register("cardroomZone", "", "echo",
                                        [](server::World& w, const server::ExtensionRequest& r) {
                                            w.SendExtensionResponse("echo", *r.params, r.user,
                                                                    nullptr);
                                        });
        });
        realtime::ClientOptions options;
        // About six pings fit into the 300 ms silence limit, so the bystander stays connected
        // while a test waits on other peers.
        options.pingInterval = 50ms;
        bystander = std::make_unique<Probe>(options);
        ASSERT_TRUE(bystander->Connect(port) && bystander->Login("cardroomZone", "bystander"));
    }

    void ExpectBystanderServed() {
        DataObject params;
        // Each call sends a new number, so a late answer to an earlier request cannot pass for
        // this one.
        params.PutInt("n", ++asked);
        bystander->client.SendExtensionRequest("echo", params);
        auto answer = bystander->Next(ClientEventType::ExtensionResponse);
        ASSERT_TRUE(answer) << "the well-behaved client got no answer";
        EXPECT_EQ(answer->params->GetInt("n"), asked);
        EXPECT_FALSE(bystander->Received(ClientEventType::ConnectionLost, 0ms));
    }

    // Returns a raw connection that is logged in but does not ping by itself, so it counts as
    // silent 300 ms after its last data unless the test raises the timeout.
    std::unique_ptr<RawPeer> LoggedInPeer(const std::string& name) {
        auto peer = std::make_unique<RawPeer>(port);
        peer->Handshake();
        DataObject login = Message(MessageType::Login);
        login.PutUtfString(key::zone, "cardroomZone");
        login.PutUtfString(key::userName, name);
        peer->Send(login);
        // The handshake's answer is not read separately here; ReadType has to pass over it to
        // reach LoginOk.
        EXPECT_TRUE(peer->ReadType(MessageType::LoginOk));
        return peer;
    }

    std::unique_ptr<Probe> bystander;
    int asked = 0;
};

} // namespace

TEST_F(ServerRobustness, BadBytesCloseOnlyTheirConnection) {
    Start();
    struct Case {
        const char* name;
        bool handshakeFirst;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    };
    // The first four bytes are the frame's length, highest byte first. Both garbage frames are
    // complete, so their content is at fault. The oversized one announces 2147483647 bytes and is
    // refused with only three of them sent. The truncated one promises 100 and sends 3, so only
    // the silence timeout ends it.
    const std::vector<Case> cases = {
        {"garbage before the handshake",
         false,
         {0, 0, 0, 5, 0xde, 0xad, 0xbe, 0xef, 0x99},
         "malformed frame"},
        {"garbage after the handshake", true, {0, 0, 0, 4, 9, 9, 9, 9}, "malformed frame"},
        {"oversized frame", true, {0x7f, 0xff, 0xff, 0xff, 1, 2, 3}, "exceeds the limit"},
        {"empty frame", true, {0, 0, 0, 0}, "frame of length 0"},
        {"truncated frame, then silence", true, {0, 0, 0, 100, 1, 2, 3}, "silent for 300 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer(port);
        if (c.handshakeFirst) {
            peer.Handshake();
            // Waits until the handshake is accepted, so the bad bytes meet a server that is past
            // that stage.
            ASSERT_TRUE(peer.ReadType(MessageType::HandshakeOk));
        }
        peer.Write(c.bytes);
        EXPECT_TRUE(peer.WaitClosed());
        // The log text tells the causes apart; a closed connection alone would look the same in
        // every case.
        EXPECT_TRUE(log.WaitFor(c.logged));
        ExpectBystanderServed();
    }
}

TEST_F(ServerRobustness, HandshakeRulesAreEnforced) {
    Start();
    RawPeer wrongVersion(port);
    DataObject hello = Message(MessageType::Handshake);
    hello.PutInt(key::version, 99);
    wrongVersion.Send(hello);
    // The peer is told the reason before the connection closes.
    auto refusal = wrongVersion.ReadType(MessageType::Error);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->GetInt(key::errorCode),
              static_cast<std::int32_t>(realtime::ErrorCode::BadProtocolVersion));
    EXPECT_TRUE(wrongVersion.WaitClosed());

    // Sends nothing at all, so the handshake deadline applies and not the silence timeout, which
    // is also 300 ms; the log line shows which one fired.
    RawPeer silent(port);
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(log.WaitFor("no handshake within 300 ms"));
    ExpectBystanderServed();
}

TEST_F(ServerRobustness, UnknownMessageTypeIsAnsweredAndTheConnectionStays) {
    Start();
    auto peer = LoggedInPeer("curious");
    peer->Send(Message(static_cast<MessageType>(777)));
    auto error = peer->ReadType(MessageType::Error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetUtfString(key::message), "Unknown message type 777");
    EXPECT_EQ(error->GetInt(key::requestType), 777);
    // A Pong proves that the connection survived the unknown type.
    peer->Send(Message(MessageType::Ping));
    EXPECT_TRUE(peer->ReadType(MessageType::Pong));
    EXPECT_TRUE(log.WaitFor("unknown message type 777"));

    DataObject missingKey = Message(MessageType::JoinRoom);
    // The request carries a spectator flag but no room name; the refusal shows "?" in place of the
    // name.
    missingKey.PutBool(key::spectator, true);
    peer->Send(missingKey);
    auto joinError = peer->ReadType(MessageType::JoinRoomError);
    ASSERT_TRUE(joinError);
    EXPECT_EQ(joinError->GetUtfString(key::message), "Room ? does not exist");
}

TEST_F(ServerRobustness, SilentClientIsToldAndClosed) {
    Start();
    auto peer = LoggedInPeer("quiet");
    // Disconnect must arrive before the close, so a client can show why it was dropped.
    auto bye = peer->ReadType(MessageType::Disconnect);
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->GetUtfString(key::message), "No data from the client for 300 ms");
    EXPECT_TRUE(peer->WaitClosed());
    ExpectBystanderServed();
}

TEST_F(ServerRobustness, ClientThatNeverReadsIsClosedWhenItsQueueIsFull) {
    Start([](server::ServerConfig& config) {
        // The flood below is 400 messages of 64 KiB, 25 MiB in all and 100 times this queue. The
        // longer silence timeout keeps the silence rule from closing the peer first.
        config.maxSendQueueBytes = 256 * 1024;
        config.silenceTimeout = 5s;
    });
    auto peer = LoggedInPeer("deaf");
    // A small receive buffer means the system takes in little on the peer's behalf, so the data
    // piles up in the server's queue.
    peer->socket().set_option(asio::socket_base::receive_buffer_size(4096));
    server->Run([](server::World& world) {
        DataObject big;
        big.PutUtfString("blob", std::string(64 * 1024, 'x'));
        auto deaf = world.FindUser("deaf");
        // Skips the flood if the login failed, instead of sending to no user.
        for (int i = 0; i < 400 && deaf; ++i) {
            world.SendExtensionResponse("flood", big, deaf, nullptr);
        }
    });
    EXPECT_TRUE(log.WaitFor("the peer does not read"));
    ExpectBystanderServed();
    // Closing the connection must also remove its user from the world.
    server->Run([](server::World& world) { EXPECT_EQ(world.FindUser("deaf"), nullptr); });
}

TEST_F(ServerRobustness, ConnectionFloodIsCappedPerAddressAndInTotal) {
    struct Case {
        const char* name;
        std::size_t perAddress;
        std::size_t total;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"per address", 4, 100, "the most allowed per address"},
        {"in total", 100, 4, "connections are open, the most allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start([&](server::ServerConfig& config) {
            // The bystander already holds one connection, so the three idle peers bring the count
            // to the limit of 4 and the next is refused. The other limit is set to 100 so that
            // only the one under test can act.
            config.maxConnectionsPerAddress = c.perAddress;
            config.maxConnections = c.total;
        });
        std::vector<std::unique_ptr<RawPeer>> idle;
        for (int i = 0; i < 3; ++i) {
            idle.push_back(std::make_unique<RawPeer>(port));
        }
        RawPeer refused(port);
        EXPECT_TRUE(refused.WaitClosed());
        EXPECT_TRUE(log.WaitFor(c.logged));
        // The idle peers were admitted but never shake hands, so they close later and for another
        // reason than the refused one.
        for (auto& peer : idle) {
            EXPECT_TRUE(peer->WaitClosed()) << "idle connections fall to the handshake deadline";
        }
        ExpectBystanderServed();
        // Start runs again for the next case, so the client goes first and then the server,
        // leaving nothing of this round behind.
        bystander.reset();
        server->Stop();
    }
}

TEST_F(ServerRobustness, FastSenderIsThrottledAndLosesNothing) {
    // The peer sends nothing more after its burst, so the silence limit must be long enough for
    // all the answers to come back.
    Start([](server::ServerConfig& config) { config.silenceTimeout = 5s; });
    auto peer = LoggedInPeer("hasty");
    std::vector<std::uint8_t> burst;
    constexpr int kRequests = 3000;
    for (int i = 0; i < kRequests; ++i) {
        DataObject request = Message(MessageType::ExtensionRequest);
        request.PutUtfString(key::command, "echo");
        DataObject params;
        params.PutInt("n", i);
        request.PutDataObject(key::params, params);
        // Adds each request to the same buffer, so that all 3000 go out in a single write.
        realtime::AppendFrame(request, burst);
    }
    peer->Write(burst);
    for (int i = 0; i < kRequests; ++i) {
        auto answer = peer->ReadType(MessageType::ExtensionResponse);
        ASSERT_TRUE(answer) << "answer " << i << " missing";
        // Comparing with the loop index checks order as well as completeness: a lost, repeated or
        // swapped answer fails at the first place it shows.
        ASSERT_EQ(answer->GetDataObject(key::params).GetInt("n"), i);
    }
    ExpectBystanderServed();
}
