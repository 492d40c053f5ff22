/*
 * Adds a real web service to the session fixture, so that probes over HTTP and game traffic both
 * progress inside the same waits.
 */
#include "HealthFixture.h"

#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

namespace client {

using namespace std::chrono_literals;

HealthFixture::HealthFixture() : web_(std::make_shared<engine::CurlWebService>()) {
    engine::Device::SetWeb(web_);
    if (live().running()) {
        SFS::configuration.webPort = live().http().port();
    }
}

HealthFixture::~HealthFixture() {
    // The session is reset while the web service is still installed; the base destructor stops the
    // server afterwards.
    SFS::Reset();
    engine::Device::SetWeb(nullptr);
    web_.reset();
}

void HealthFixture::StartGameServer() {
    ASSERT_EQ(live().Start(), "") << "server did not start again";
}

void HealthFixture::AwaitActivity() {
    // Both sources are polled in turn, since an answer may come from either.
    SFS::sfs().WaitForEvents(1ms);
    web_->WaitForActivity(1ms);
}

void HealthFixture::LoginAs(const std::string& name) {
    MyInfo::username = name;
    SessionFixture::LoginAs(name);
}

} // namespace client
