#pragma once

#include "server/assembly/ReferenceServer.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace server {
class AccountService;
class HttpService;
class Server;
} // namespace server

namespace testing_support {

// The reference server put together as marigolds-server puts it, live on free loopback ports,
// its data in a fresh folder (removed at the end, after its chips are audited), its log captured,
// passwords hashed at the lowest cost and the development social provider served, as in the app's
// embedded server. Started again after a stop, it comes back on the same ports with the same data,
// as a server that went away and returned. Once Start succeeds every command answers.
class LiveServer {
public:
    using Configure = std::function<void(server::ReferenceServerOptions&)>;

    LiveServer();
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    // `configure` adjusts the test options of this start; empty on success, else why not.
    std::string Start(const Configure& configure = {});
    void Stop();
    bool running() const { return server_ != nullptr; }

    // The parts, while running.
    server::Server& game();
    server::HttpService& http();
    // Null when it runs without sign-in.
    server::AccountService* accounts() { return server_->accounts(); }
    // Null when it runs without sign-in.
    server::tables::TableRooms* tables() { return server_->tables(); }
    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT" + path on the HTTP side ("https" when the test turned TLS on).
    std::string HttpUrl(const std::string& path) const;
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // A room made the way an extension makes one (a game room has players and spectators).
    void CreateRoom(const std::string& zone, const std::string& name, bool isGame = true);
    // Waits until the logic strand has done everything queued before (its log lines too).
    void Settle();

    LogCapture log;

private:
    void AuditChips();

    std::filesystem::path dataDir_;
    std::unique_ptr<server::ReferenceServer> server_;
    std::uint16_t port_ = 0;
    int httpPort_ = 0;
};

} // namespace testing_support
