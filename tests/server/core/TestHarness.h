#pragma once

// Test helpers: the bare game server live on a free loopback port, a client that records its
// events, and a raw peer that speaks bytes. Every wait has a time bound.

#include "realtime/Client.h"
#include "realtime/Frame.h"
#include "realtime/Protocol.h"
#include "realtime/Room.h"
#include "realtime/User.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "support/LiveServer.h"

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

// The core's own test configuration: a small game room beside the default zones' rooms.
inline server::ServerConfig TestConfig(LogCapture& log) {
    server::ServerConfig config;
    config.port = 0;
    config.log = log.Sink();
    server::RoomSettings table;
    table.name = "Table1";
    table.group = "tables";
    table.isGame = true;
    table.maxUsers = 2;
    table.maxSpectators = 1;
    config.zones[0].rooms.push_back(table);
    return config;
}

// A realtime client whose events are recorded and taken one by one.
class Probe {
public:
    explicit Probe(realtime::ClientOptions options = {}) : client(std::move(options)) {
        for (int type = 0; type <= static_cast<int>(realtime::ClientEventType::Error); ++type) {
            client.AddEventListener(static_cast<realtime::ClientEventType>(type),
                                    [this](const realtime::ClientEvent& event) {
                                        events_.push_back({event, false});
                                    });
        }
    }

    // Pumps until an event of `type` not taken yet has arrived; takes and returns it.
    std::optional<realtime::ClientEvent> Next(realtime::ClientEventType type,
                                              std::chrono::milliseconds timeout = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            for (auto& [event, taken] : events_) {
                if (!taken && event.type == type) {
                    taken = true;
                    return event;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                return std::nullopt;
            }
            client.WaitForEvents(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::min<std::chrono::steady_clock::duration>(deadline - now, 50ms)));
            client.ProcessEvents();
        }
    }

    // Pumps for a short while and says whether an event of `type` arrived (for "nothing came").
    bool Received(realtime::ClientEventType type, std::chrono::milliseconds settle = 200ms) {
        return Next(type, settle).has_value();
    }

    bool Connect(std::uint16_t port) {
        client.Connect("127.0.0.1", port);
        auto event = Next(realtime::ClientEventType::Connection);
        return event && event->success;
    }

    bool Login(const std::string& zone, const std::string& name) {
        client.Login(name, "", zone);
        return Next(realtime::ClientEventType::Login).has_value();
    }

    std::shared_ptr<realtime::Room> Join(const std::string& room,
                                         realtime::JoinAs as = realtime::JoinAs::Player) {
        client.JoinRoom(room, "", -1, as);
        auto event = Next(realtime::ClientEventType::RoomJoin);
        return event ? event->room : nullptr;
    }

    realtime::Client client;

private:
    std::vector<std::pair<realtime::ClientEvent, bool>> events_;
};

// A peer that speaks raw bytes to the server, with bounded reads.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }

    void Write(const std::vector<std::uint8_t>& bytes) {
        std::error_code ignored;
        asio::write(socket_, asio::buffer(bytes), ignored);
    }

    void Send(const realtime::DataObject& message) {
        std::vector<std::uint8_t> bytes;
        realtime::AppendFrame(message, bytes);
        Write(bytes);
    }

    void Handshake() {
        realtime::DataObject hello;
        hello.PutInt(realtime::key::type,
                     static_cast<std::int32_t>(realtime::MessageType::Handshake));
        hello.PutInt(realtime::key::version, realtime::kProtocolVersion);
        Send(hello);
    }

    // The next message, or nullopt when the time is up or the connection closed.
    std::optional<realtime::DataObject> Read(std::chrono::milliseconds timeout = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (auto next = decoder_.NextMessage()) {
                if (!*next) {
                    return std::nullopt;
                }
                return std::move(next->value());
            }
            if (!ReadSome(deadline)) {
                return std::nullopt;
            }
        }
    }

    // The next message of `type`, skipping others.
    std::optional<realtime::DataObject> ReadType(realtime::MessageType type,
                                                 std::chrono::milliseconds timeout = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            auto message = Read(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
            if (!message) {
                return std::nullopt;
            }
            if (message->GetInt(realtime::key::type) == static_cast<std::int32_t>(type)) {
                return message;
            }
        }
        return std::nullopt;
    }

    // True once the server has closed the connection (within the time bound).
    bool WaitClosed(std::chrono::milliseconds timeout = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!closed_) {
            if (!ReadSome(deadline) && !closed_) {
                return false;
            }
        }
        return true;
    }

    asio::ip::tcp::socket& socket() { return socket_; }

private:
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        if (closed_) {
            return false;
        }
        pollfd fd{socket_.native_handle(), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        auto room = decoder_.Prepare(64 * 1024);
        std::error_code error;
        const std::size_t count = socket_.read_some(asio::buffer(room.data(), room.size()), error);
        if (error) {
            closed_ = true;
            return false;
        }
        decoder_.Commit(count);
        return true;
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    realtime::FrameDecoder decoder_{16 * 1024 * 1024};
    bool closed_ = false;
};

// Holds the logic strand busy until released (or the time bound passes).
class StrandHold {
public:
    explicit StrandHold(server::Server& server)
        : thread_([this, &server] {
              server.Run([this](server::World&) {
                  held_.set_value();
                  release_.get_future().wait_for(2 * kWait);
              });
          }) {
        held_.get_future().wait_for(kWait);
    }
    ~StrandHold() { Release(); }

    void Release() {
        if (thread_.joinable()) {
            release_.set_value();
            thread_.join();
        }
    }

private:
    std::promise<void> held_;
    std::promise<void> release_;
    std::thread thread_;
};

// A started game server with the test configuration, without the HTTP side or sign-in: the
// core alone. `configure` may adjust the configuration first; a server already there is
// replaced.
class ServerFixture : public ::testing::Test {
protected:
    void StartServer(const std::function<void(server::ServerConfig&)>& configure = {}) {
        live.Stop();
        const std::string error = live.Start([&](server::ReferenceServerOptions& options) {
            auto config = TestConfig(log);
            config.dataDir = options.game.dataDir;
            if (configure) {
                configure(config);
            }
            options.game = std::move(config);
            options.httpPort.reset();
            options.signIn.reset();
        });
        ASSERT_EQ(error, "");
        server = &live.game();
        port = live.port();
    }
    void SetUp() override { StartServer(); }

    LiveServer live;
    LogCapture& log = live.log;
    server::Server* server = nullptr;
    std::uint16_t port = 0;
};

} // namespace testing_support
