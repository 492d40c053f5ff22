/*
 * Keeps a reference server running inside the test process. Start builds it on the folder made by
 * the constructor and remembers the ports it was given; Stop destroys the server but keeps folder
 * and ports for the next Start. The accessors and the room helpers go straight through `server_`,
 * so they need a Start that succeeded and no Stop since.
 */
#include "support/LiveServer.h"

#include "server/accounts/SignInServices.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/http/HttpService.h"
#include "server/storage/Database.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace testing_support {

LiveServer::LiveServer() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. If it fails,
    // `dataDir_` stays empty and Start reports it.
    char folder[] = "/tmp/marigolds-live-XXXXXX";
    if (mkdtemp(folder)) {
        dataDir_ = folder;
    }
}

LiveServer::~LiveServer() {
    // The order matters: the server is gone before the audit opens its database, and the audit
    // needs the file that the removal deletes.
    Stop();
    AuditChips();
    if (!dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

std::string LiveServer::Start(const Configure& configure) {
    if (running()) {
        return "the live server is already running";
    }
    if (dataDir_.empty()) {
        return "no data folder could be made in /tmp";
    }
    server::ReferenceServerOptions options;
    options.game.host = "127.0.0.1";
    // Port 0 lets the system pick a free port; the one chosen is read back after the start.
    options.game.port = 0;
    options.game.dataDir = dataDir_;
    options.game.log = log.Sink();
    options.httpPort = 0;
    options.signIn->accounts.passwordStrength = server::PasswordHasher::Strength::Minimum;
    options.signIn->devProvider = true;
    // Runs after the test defaults, so it can override them, but before the remembered ports,
    // which win on a restart.
    if (configure) {
        configure(options);
    }
    if (port_ != 0) {
        options.game.port = port_;
    }
    // A `configure` that cleared httpPort keeps it cleared, even if an earlier start had an HTTP
    // port.
    if (options.httpPort && httpPort_ != 0) {
        options.httpPort = httpPort_;
    }
    auto started = server::ReferenceServer::Start(std::move(options));
    if (!started) {
        return started.error();
    }
    server_ = std::move(started.value());
    port_ = server_->port();
    if (server_->http().running()) {
        httpPort_ = server_->http().port();
    }
    return {};
}

void LiveServer::Stop() {
    server_.reset();
}

// Whatever a test did to the server, no chip may have appeared or gone missing.
void LiveServer::AuditChips() {
    const auto file = dataDir_ / server::SignInServices::kDatabaseName;
    std::error_code missing;
    // Without a folder or a database file there are no chips to count.
    if (dataDir_.empty() || !std::filesystem::exists(file, missing)) {
        return;
    }
    auto db = server::storage::Database::Open(file);
    if (!db) {
        ADD_FAILURE() << "the chip audit could not open " << file << ": " << db.error();
        return;
    }
    auto report = server::economy::Ledger(db.value()).Audit();
    if (!report) {
        ADD_FAILURE() << "the chip audit failed: " << report.error();
    } else if (!report.value().ok()) {
        ADD_FAILURE() << "the chips do not add up: " << report.value().Summary();
    }
}

server::Server& LiveServer::game() {
    return server_->game();
}

server::HttpService& LiveServer::http() {
    return server_->http();
}

std::string LiveServer::HttpUrl(const std::string& path) const {
    return server_->HttpUrl(path);
}

void LiveServer::CreateRoom(const std::string& zone, const std::string& name, bool isGame) {
    game().Run([&](server::World& world) {
        server::RoomSettings settings;
        settings.name = name;
        settings.group = "tables";
        settings.isGame = isGame;
        settings.maxUsers = 6;
        settings.maxSpectators = 10;
        auto room = world.CreateRoom(zone, settings);
        // ASSERT_TRUE returns from this lambda only, so CreateRoom still returns normally to the
        // test after recording the failure.
        ASSERT_TRUE(room) << room.error();
    });
}

void LiveServer::Settle() {
    // An empty task is enough, as it takes its turn behind the work already queued.
    game().Run([](server::World&) {});
}

} // namespace testing_support
