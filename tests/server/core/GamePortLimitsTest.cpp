// What one peer may hold of the game port without saying who it is: a frame in the making only
// for a while, a connection without a zone login only for a while, read buffers only as large
// as what arrived, and only a few connections per address before a sign-in.
#include "server/core/TestHarness.h"

#include <fstream>
#include <thread>
#include <unistd.h>

using namespace testing_support;
using realtime::DataObject;
using realtime::ErrorCode;
using realtime::MessageType;
namespace key = realtime::key;

namespace {

using Clock = std::chrono::steady_clock;

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

std::vector<std::uint8_t> Frame(const DataObject& message) {
    std::vector<std::uint8_t> bytes;
    realtime::AppendFrame(message, bytes);
    return bytes;
}

// The first bytes of a frame that says it has `length` bytes of payload.
std::vector<std::uint8_t> Announcing(std::uint32_t length, std::size_t payloadBytes) {
    std::vector<std::uint8_t> bytes(4 + payloadBytes, 'x');
    bytes[0] = static_cast<std::uint8_t>(length >> 24);
    bytes[1] = static_cast<std::uint8_t>(length >> 16);
    bytes[2] = static_cast<std::uint8_t>(length >> 8);
    bytes[3] = static_cast<std::uint8_t>(length);
    return bytes;
}

class GamePortLimits : public ServerFixture {
protected:
    void SetUp() override {}

    void Start(const std::function<void(server::ServerConfig&)>& configure = {}) {
        StartServer([&](server::ServerConfig& config) {
            config.silenceTimeout = 5s;
            config.maxUnauthenticatedPerAddress = 256;
            if (configure) {
                configure(config);
            }
        });
    }

    std::unique_ptr<RawPeer> Handshaken() {
        auto peer = std::make_unique<RawPeer>(port);
        peer->socket().set_option(asio::ip::tcp::no_delay(true));
        peer->Handshake();
        EXPECT_TRUE(peer->ReadType(MessageType::HandshakeOk));
        return peer;
    }

    void LogIn(RawPeer& peer, const std::string& zone, const std::string& name) {
        DataObject login = Message(MessageType::Login);
        login.PutUtfString(key::zone, zone);
        login.PutUtfString(key::userName, name);
        peer.Send(login);
        ASSERT_TRUE(peer.ReadType(MessageType::LoginOk));
    }

    // Pings for `span`, a ping each `every`; the Disconnect if one comes first.
    static std::optional<DataObject> PingFor(RawPeer& peer, std::chrono::milliseconds span,
                                             std::chrono::milliseconds every = 50ms) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            peer.Send(Message(MessageType::Ping));
            auto answer = peer.Read(every);
            while (answer && answer->GetInt(key::type) == static_cast<int>(MessageType::Pong)) {
                answer = peer.Read(every);
            }
            if (answer && answer->GetInt(key::type) == static_cast<int>(MessageType::Disconnect)) {
                return answer;
            }
        }
        return std::nullopt;
    }

    // Waits (bounded) for the server's read buffers to hold at most `bytes`.
    bool BuffersShrinkTo(std::size_t bytes) {
        const auto end = Clock::now() + kWait;
        while (server->readBufferBytes() > bytes) {
            if (Clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
};

} // namespace

TEST_F(GamePortLimits, AFrameMustBeCompleteInTimeWhateverTrickleKeepsItAlive) {
    Start([](server::ServerConfig& config) { config.frameTimeout = 300ms; });
    auto peer = Handshaken();
    // Pings sent in two halves 50 ms apart, for longer than the deadline: the connection stays,
    // since each frame is complete in time.
    const auto ping = Frame(Message(MessageType::Ping));
    const std::vector<std::uint8_t> head(ping.begin(), ping.begin() + 3);
    const std::vector<std::uint8_t> tail(ping.begin() + 3, ping.end());
    const auto pingsEnd = Clock::now() + 600ms;
    while (Clock::now() < pingsEnd) {
        peer->Write(head);
        ASSERT_FALSE(peer->Read(50ms)) << "nothing answers half a frame";
        peer->Write(tail);
        ASSERT_TRUE(peer->ReadType(MessageType::Pong));
    }

    // A frame that never ends, though a byte comes every 50 ms.
    peer->Write(Announcing(4096, 0));
    const auto started = Clock::now();
    std::optional<DataObject> bye;
    while (!bye && Clock::now() - started < 3s) {
        peer->Write({'x'});
        bye = peer->ReadType(MessageType::Disconnect, 50ms);
    }
    ASSERT_TRUE(bye) << "the trickle kept the frame open";
    EXPECT_GE(Clock::now() - started, 300ms);
    EXPECT_EQ(bye->GetInt(key::errorCode), static_cast<int>(ErrorCode::IdleTimeout));
    EXPECT_EQ(bye->GetUtfString(key::message), "A frame was not complete within 300 ms");
    EXPECT_TRUE(peer->WaitClosed());
    EXPECT_TRUE(log.WaitFor("closing: a frame was not complete within 300 ms"));
}

TEST_F(GamePortLimits, AConnectionThatLogsIntoNoZoneIsClosedAtTheLoginDeadline) {
    Start([](server::ServerConfig& config) { config.loginTimeout = 300ms; });
    struct Case {
        const char* name;
        const char* zone;
        bool logsOut;
        bool closed;
    };
    // Any zone meets the deadline (a reconnecting client logs in without the sign-in command),
    // and once met it stays met.
    const std::vector<Case> cases = {
        {"no zone login, pings only", nullptr, false, true},
        {"logged into the main zone", "cardroomZone", false, false},
        {"logged into another zone", "RummyZone", false, false},
        {"logged in and out again", "cardroomZone", true, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto peer = Handshaken();
        if (c.zone) {
            ASSERT_NO_FATAL_FAILURE(LogIn(*peer, c.zone, "player" + std::to_string(i)));
        }
        if (c.logsOut) {
            peer->Send(Message(MessageType::Logout));
            ASSERT_TRUE(peer->ReadType(MessageType::LogoutOk));
        }
        auto bye = PingFor(*peer, 700ms);
        ASSERT_EQ(bye.has_value(), c.closed);
        if (bye) {
            EXPECT_EQ(bye->GetInt(key::errorCode), static_cast<int>(ErrorCode::NotLoggedIn));
            EXPECT_EQ(bye->GetUtfString(key::message), "No login within 300 ms");
            EXPECT_TRUE(peer->WaitClosed());
            EXPECT_TRUE(log.WaitFor("closing: no login within 300 ms of the handshake"));
        }
    }
}

TEST_F(GamePortLimits, FramesAnnouncedLargeHoldOnlyWhatArrived) {
    Start();
    constexpr std::size_t kPeers = 64;
    constexpr std::size_t kSmall = 8 * 1024;
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (std::size_t i = 0; i < kPeers; ++i) {
        peers.push_back(Handshaken());
    }
    // The pong tells that the server has read what came with the ping in the same write.
    auto ping = Frame(Message(MessageType::Ping));
    const auto announced = Announcing(realtime::kDefaultMaxFrameBytes, 10);
    ping.insert(ping.end(), announced.begin(), announced.end());
    for (auto& peer : peers) {
        peer->Write(ping);
    }
    for (auto& peer : peers) {
        ASSERT_TRUE(peer->ReadType(MessageType::Pong));
    }
    EXPECT_LE(server->readBufferBytes(), kPeers * kSmall);

    peers.clear();
    EXPECT_TRUE(BuffersShrinkTo(0)) << server->readBufferBytes() << " bytes still counted";
}

TEST_F(GamePortLimits, ABufferGrownByALargeFrameIsGivenBackOnceTheFrameIsRead) {
    Start();
    constexpr std::size_t kPeers = 16;
    // The room of a read or two, not the megabyte the frame took.
    constexpr std::size_t kSmall = 32 * 1024;
    DataObject large = Message(MessageType::Ping);
    large.PutByteArray("x", std::vector<std::uint8_t>(realtime::kDefaultMaxFrameBytes - 64, 7));
    const auto frame = Frame(large);
    ASSERT_GT(frame.size(), realtime::kDefaultMaxFrameBytes - 64);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (std::size_t i = 0; i < kPeers; ++i) {
        peers.push_back(Handshaken());
        peers.back()->Write(frame);
        ASSERT_TRUE(peers.back()->ReadType(MessageType::Pong)) << "peer " << i;
    }
    EXPECT_LE(server->readBufferBytes(), kPeers * kSmall);
}

TEST_F(GamePortLimits, AnAddressHoldsFewConnectionsWithoutASignIn) {
    Start([](server::ServerConfig& config) {
        config.maxUnauthenticatedPerAddress = 3;
        config.maxConnectionsPerAddress = 100;
    });
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(Handshaken());
    }
    {
        RawPeer refused(port);
        EXPECT_TRUE(refused.WaitClosed());
        EXPECT_TRUE(log.WaitFor(
            "it already has 3 connections without a sign-in, the most allowed per address"));
    }

    // One of them proves its name: it counts no longer, and one more may come.
    ASSERT_NO_FATAL_FAILURE(LogIn(*peers[0], "cardroomZone", "ann"));
    server->Run(
        [](server::World& world) { world.MarkAuthenticated(world.FindUser("ann"), "ann"); });
    peers.push_back(Handshaken());
    RawPeer refusedAgain(port);
    EXPECT_TRUE(refusedAgain.WaitClosed());

    // The signed-in one is still served.
    peers[0]->Send(Message(MessageType::Ping));
    EXPECT_TRUE(peers[0]->ReadType(MessageType::Pong));
}

TEST(GamePortConfiguration, TheLimitsAreReadFromTheFileAndMustBePositive) {
    // A name of this process's own: other test runs may be at the same step.
    const auto file = std::filesystem::temp_directory_path() /
                      ("marigolds-gameport-config-" + std::to_string(::getpid()) + ".json");
    const auto load = [&](const std::string& text) {
        std::ofstream(file) << text;
        return server::LoadServerConfig(file);
    };
    auto config = load(R"({"frameTimeoutMs": 2500, "loginTimeoutMs": 30000,
                           "maxUnauthenticatedPerAddress": 8})");
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(config->frameTimeout, 2500ms);
    EXPECT_EQ(config->loginTimeout, 30000ms);
    EXPECT_EQ(config->maxUnauthenticatedPerAddress, 8u);

    for (const char* key : {"frameTimeoutMs", "loginTimeoutMs", "silenceTimeoutMs"}) {
        SCOPED_TRACE(key);
        auto refused = load(std::string("{\"") + key + "\": 0}");
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().find(std::string(key) + " must be at least 1"), std::string::npos)
            << refused.error();
    }
    std::filesystem::remove(file);
}
