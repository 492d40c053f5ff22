#include "HealthFixture.h"

#include "client/session/ConnectionProbe.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/device/Device.h"
#include "server/core/World.h"

#include <gtest/gtest.h>
#include <iostream>

namespace client {

using namespace std::chrono_literals;

HealthFixture::HealthFixture() {
    web_ = std::make_shared<engine::CurlWebService>();
    engine::Device::SetWeb(web_);
    StartGameServer();
    StartHttp();
    SFS::configuration.serverAddress = "127.0.0.1";
    SFS::configuration.serverPort = gamePort_;
}

HealthFixture::~HealthFixture() {
    if (::testing::Test::HasFailure()) {
        for (const auto& entry : log().entries()) {
            std::cerr << "log: " << entry.text << "\n";
        }
    }
    SFS::Reset();
    engine::Device::SetWeb(nullptr);
    web_.reset();
    StopGameServer();
    http_.Stop();
}

void HealthFixture::StartGameServer() {
    server::ServerConfig config;
    config.port = gamePort_;
    config.dataDir = tempDir() / "server";
    config.log = [](std::string_view) {};
    server_ = std::make_unique<server::Server>(config);
    auto port = server_->Start();
    ASSERT_TRUE(port) << "server did not start: " << port.error();
    gamePort_ = *port;
}

void HealthFixture::StopGameServer() {
    if (server_) {
        server_->Stop();
        server_.reset();
    }
}

void HealthFixture::StartHttp() {
    ASSERT_EQ(http_.Start("127.0.0.1", httpPort_), "");
    httpPort_ = http_.port();
    ConnectionProbe::SetDefaultAddress(http_.Url(server::HttpService::kProbePath));
}

void HealthFixture::CreateRoom(const std::string& zone, const std::string& name) {
    server_->Run([&](server::World& world) {
        server::RoomSettings settings;
        settings.name = name;
        settings.group = "tables";
        settings.isGame = true;
        settings.maxUsers = 6;
        settings.maxSpectators = 10;
        auto room = world.CreateRoom(zone, settings);
        ASSERT_TRUE(room) << room.error();
    });
}

bool HealthFixture::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        SFS::sfs().WaitForEvents(1ms);
        web_->WaitForActivity(1ms);
        StepFrames(1, 0.0);
    }
    return true;
}

void HealthFixture::LoginAs(const std::string& name) {
    bool ok = false;
    std::string error;
    MyInfo::username = name;
    SFS::Login(
        name, "", "cardroomZone", [&] { ok = true; }, [&](const std::string& m) { error = m; });
    ASSERT_TRUE(WaitUntil([&] { return ok || !error.empty(); })) << "no answer to the login";
    ASSERT_TRUE(ok) << error;
}

} // namespace client
