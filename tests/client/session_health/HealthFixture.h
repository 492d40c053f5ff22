#pragma once

#include "SessionFixture.h"
#include "engine/device/CurlWebService.h"
#include "server/http/HttpService.h"

#include <memory>
#include <string>

namespace client {

// The session fixture with the device's web service and the probe address pointed at the live
// server's HTTP side. The server can go away and come back on the same ports (a fresh world, the
// same data); the HTTP side can go away alone.
class HealthFixture : public SessionFixture {
protected:
    HealthFixture();
    ~HealthFixture() override;

    void StartGameServer();
    void StopGameServer() { live().Stop(); }
    void StopHttp() {
        if (live().running())
            live().http().Stop();
    }
    // Logs in as `name`, known to the session as the player's own name.
    void LoginAs(const std::string& name);

    void AwaitActivity() override;

private:
    std::shared_ptr<engine::CurlWebService> web_;
};

} // namespace client
