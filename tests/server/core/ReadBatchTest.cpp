// The messages of one read go to the logic together: their answers come back in order whether
// the logic strand takes them at once or queues them behind other work, and a connection that
// the logic closes in the middle of a batch has the rest of it answered to no one.
#include "realtime/DataArray.h"
#include "server/core/TestHarness.h"

using namespace testing_support;
using realtime::DataObject;
using realtime::MessageType;
namespace key = realtime::key;

namespace {

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

// `padding` values make the request slow to read, which keeps its connection's strand busy
// while the logic answers the connection's earlier batch on another thread.
void AppendRequest(std::vector<std::uint8_t>& bytes, const std::string& command, int n,
                   int padding = 0) {
    DataObject params;
    params.PutInt("n", n);
    if (padding > 0) {
        realtime::DataArray values;
        for (int i = 0; i < padding; ++i) {
            values.AddInt(i);
        }
        params.PutDataArray("padding", values);
    }
    DataObject request = Message(MessageType::ExtensionRequest);
    request.PutUtfString(key::command, command);
    request.PutDataObject(key::params, params);
    ASSERT_TRUE(realtime::AppendFrame(request, bytes));
}

class ReadBatch : public ServerFixture {
protected:
    void SetUp() override {
        StartServer([](server::ServerConfig& config) { config.ioThreads = 4; });
        server->Run([](server::World& world) {
            world.extensions().Register("cardroomZone", "", "echo",
                                        [](server::World& w, const server::ExtensionRequest& r) {
                                            w.SendExtensionResponse("echo", *r.params, r.user,
                                                                    nullptr);
                                        });
            world.extensions().Register("cardroomZone", "", "kick",
                                        [](server::World& w, const server::ExtensionRequest& r) {
                                            w.Disconnect(r.user, realtime::ErrorCode::Scripted,
                                                         "kicked");
                                        });
        });
    }

    std::unique_ptr<RawPeer> LoggedIn(const std::string& name) {
        auto peer = std::make_unique<RawPeer>(port);
        peer->Handshake();
        EXPECT_TRUE(peer->ReadType(MessageType::HandshakeOk));
        DataObject login = Message(MessageType::Login);
        login.PutUtfString(key::zone, "cardroomZone");
        login.PutUtfString(key::userName, name);
        peer->Send(login);
        EXPECT_TRUE(peer->ReadType(MessageType::LoginOk));
        return peer;
    }

    // The next `count` echoes, checked to go on from `first`; false at the first gap.
    static bool ReadEchoes(RawPeer& peer, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            auto answer = peer.ReadType(MessageType::ExtensionResponse);
            if (!answer) {
                ADD_FAILURE() << "answer " << i << " missing";
                return false;
            }
            if (answer->GetDataObject(key::params).GetInt("n") != i) {
                ADD_FAILURE() << "answer " << i << " came as "
                              << answer->GetDataObject(key::params).GetInt("n");
                return false;
            }
        }
        return true;
    }
};

} // namespace

// Batches queued behind a held logic strand, then batches from several connections written
// all at once, so that the logic runs now on one reading thread, now on another, while the
// connections' own threads are busy: each connection's answers keep the order of its requests.
TEST_F(ReadBatch, AnswersKeepTheirOrderAcrossQueuedAndImmediateBatches) {
    constexpr int kPeers = 8;
    constexpr int kPerBatch = 20;
    constexpr int kHeldBatches = 3;
    constexpr int kBatches = 40;
    constexpr int kPadding = 400;
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int p = 0; p < kPeers; ++p) {
        peers.push_back(LoggedIn("batch" + std::to_string(p)));
    }
    auto writeBatch = [&](RawPeer& peer, int batch) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < kPerBatch; ++i) {
            AppendRequest(bytes, "echo", batch * kPerBatch + i, kPadding);
        }
        peer.Write(bytes);
    };
    {
        StrandHold hold(*server);
        for (int batch = 0; batch < kHeldBatches; ++batch) {
            for (auto& peer : peers) {
                writeBatch(*peer, batch);
            }
        }
    }
    std::vector<std::thread> writers;
    for (auto& peer : peers) {
        writers.emplace_back([&, raw = peer.get()] {
            for (int batch = kHeldBatches; batch < kBatches; ++batch) {
                writeBatch(*raw, batch);
            }
        });
    }
    for (auto& peer : peers) {
        EXPECT_TRUE(ReadEchoes(*peer, 0, kPerBatch * kBatches));
    }
    for (auto& writer : writers) {
        writer.join();
    }
}

// The logic closes the connection at the second of three messages read together: the first is
// answered before the goodbye, the third not at all, and the server goes on serving others.
TEST_F(ReadBatch, AConnectionClosedMidBatchGetsItsEarlierAnswersThenTheGoodbye) {
    auto peer = LoggedIn("kicked");
    std::vector<std::uint8_t> bytes;
    AppendRequest(bytes, "echo", 0);
    AppendRequest(bytes, "kick", 1);
    AppendRequest(bytes, "echo", 2);
    peer->Write(bytes);
    auto first = peer->Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetInt(key::type), static_cast<std::int32_t>(MessageType::ExtensionResponse));
    EXPECT_EQ(first->GetDataObject(key::params).GetInt("n"), 0);
    std::optional<DataObject> goodbye;
    while (auto next = peer->Read()) {
        EXPECT_NE(next->GetInt(key::type),
                  static_cast<std::int32_t>(MessageType::ExtensionResponse))
            << "a message after the close was answered";
        if (next->GetInt(key::type) == static_cast<std::int32_t>(MessageType::Disconnect)) {
            goodbye = std::move(next);
        }
    }
    ASSERT_TRUE(goodbye);
    EXPECT_EQ(goodbye->GetInt(key::errorCode),
              static_cast<std::int32_t>(realtime::ErrorCode::Scripted));
    EXPECT_TRUE(peer->WaitClosed());

    auto other = LoggedIn("after");
    std::vector<std::uint8_t> one;
    AppendRequest(one, "echo", 0);
    other->Write(one);
    EXPECT_TRUE(ReadEchoes(*other, 0, 1));
}
