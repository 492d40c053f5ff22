#pragma once

#include "engine/device/CurlWebService.h"
#include "engine/testing/EngineFixture.h"
#include "server/core/Server.h"
#include "server/http/HttpService.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace client {

// The engine on the virtual clock, the reference game server and its HTTP side on free
// loopback ports (both can be stopped and started again on the same ports), SFS and the probe
// address pointed at them. Network waits step frames of zero length and give up after a
// real-time bound.
class HealthFixture : public engine::EngineFixture {
protected:
    HealthFixture();
    ~HealthFixture() override;

    void StartGameServer();
    void StopGameServer();
    void StartHttp();
    void StopHttp() { http_.Stop(); }
    void CreateRoom(const std::string& zone, const std::string& name);

    bool WaitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(5));
    void LoginAs(const std::string& name);

private:
    std::unique_ptr<server::Server> server_;
    std::uint16_t gamePort_ = 0;
    server::HttpService http_;
    int httpPort_ = 0;
    std::shared_ptr<engine::CurlWebService> web_;
};

} // namespace client
