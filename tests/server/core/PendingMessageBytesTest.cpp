// Messages of dense values waiting for a busy logic strand: the server stops reading once their
// wire bytes pass its bound, well before the count bound, and loses none of them.
#include "realtime/DataArray.h"
#include "server/core/TestHarness.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace testing_support;
using realtime::DataObject;
using realtime::MessageType;
namespace key = realtime::key;

namespace {

constexpr int kRequests = 48;
// Close to the decoder's value limit per frame: each message holds many times its wire bytes.
constexpr int kValues = 60'000;
// The server's bound is a quarter MiB of waiting wire bytes; it may pass it by what one read
// brings before it pauses.
constexpr std::size_t kBound = 256 * 1024;
constexpr std::size_t kCeiling = 1024 * 1024;

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

std::vector<std::uint8_t> DenseRequests() {
    realtime::DataArray dense;
    for (int i = 0; i < kValues; ++i) {
        dense.AddBool(i % 2 == 0);
    }
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kRequests; ++i) {
        DataObject params;
        params.PutInt("n", i);
        params.PutDataArray("dense", dense);
        DataObject request = Message(MessageType::ExtensionRequest);
        request.PutUtfString(key::command, "echo");
        request.PutDataObject(key::params, params);
        EXPECT_TRUE(realtime::AppendFrame(request, bytes));
    }
    return bytes;
}

// The logic strand has a thread of its own, so that holding it does not stop the io.
class PendingMessageBytes : public ServerFixture {
protected:
    void SetUp() override {
        StartServer([](server::ServerConfig& config) { config.ioThreads = 2; });
    }
};

} // namespace

TEST_F(PendingMessageBytes, ReadingPausesAtTheByteBoundAndEveryMessageIsAnsweredInOrder) {
    server->Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        DataObject answer;
                                        answer.PutInt("n", r.params->GetInt("n"));
                                        w.SendExtensionResponse("echo", answer, r.user, nullptr);
                                    });
    });
    RawPeer peer(port);
    peer.Handshake();
    DataObject login = Message(MessageType::Login);
    login.PutUtfString(key::zone, "cardroomZone");
    login.PutUtfString(key::userName, "dense");
    login.PutUtfString(key::password, "");
    peer.Send(login);
    ASSERT_TRUE(peer.ReadType(MessageType::LoginOk));
    const auto requests = DenseRequests();
    ASSERT_GT(requests.size(), 4 * kCeiling);

    std::size_t most = 0;
    {
        StrandHold hold(*server);
        std::atomic<bool> written = false;
        std::thread writer([&] {
            peer.Write(requests);
            written = true;
        });
        // Until the bound is reached, then a while longer: a server that kept reading would
        // take megabytes in that time.
        auto sample = [&] { most = std::max(most, server->pendingMessageBytes()); };
        const auto start = std::chrono::steady_clock::now();
        while (most < kBound / 2 && std::chrono::steady_clock::now() - start < kWait) {
            sample();
            std::this_thread::yield();
        }
        const auto reached = std::chrono::steady_clock::now();
        while (!written && std::chrono::steady_clock::now() - reached < 300ms) {
            sample();
            std::this_thread::yield();
        }
        sample();
        EXPECT_GE(most, kBound / 2) << "the messages reached the server";
        EXPECT_LT(most, kCeiling) << "the server kept reading past its bound";
        hold.Release();
        for (int i = 0; i < kRequests; ++i) {
            auto answer = peer.ReadType(MessageType::ExtensionResponse);
            EXPECT_TRUE(answer) << "answer " << i << " missing";
            if (!answer) {
                break;
            }
            EXPECT_EQ(answer->GetDataObject(key::params).GetInt("n"), i);
        }
        writer.join();
    }
    // Each message's bytes are given back on its connection's io thread after the logic has
    // handled it, so the last answer may reach the peer first: the logic strand being idle says
    // nothing of that thread.
    const auto drained = std::chrono::steady_clock::now() + kWait;
    while (server->pendingMessageBytes() != 0 && std::chrono::steady_clock::now() < drained) {
        std::this_thread::yield();
    }
    EXPECT_EQ(server->pendingMessageBytes(), 0u);
}
