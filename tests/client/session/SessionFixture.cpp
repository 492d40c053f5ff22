/*
 * Runs a live server, the engine and the session client together inside one test thread. The
 * constructor starts the server and points the shared SFS configuration at its port. From then on
 * the helpers issue a request and hand a condition to WaitUntil, which waits for activity, steps a
 * frame and lets the other clients handle their events until the condition holds or the time is
 * up. Callbacks and recorded events therefore become visible only while a wait is running.
 */
#include "SessionFixture.h"

#include "client/session/SFS.h"
#include "server/core/World.h"

#include <gtest/gtest.h>
#include <iostream>

namespace client {

using namespace std::chrono_literals;

// The listeners capture `this`, so the object must stay at one address for as long as its client
// can raise events. The loop casts integers from 0 up to Error, so it covers the event types whose
// values lie in that range.
OtherClient::OtherClient() {
    for (int t = 0; t <= static_cast<int>(realtime::ClientEventType::Error); ++t)
        client.AddEventListener(static_cast<realtime::ClientEventType>(t),
                                [this](const realtime::ClientEvent& e) { events.push_back(e); });
}

int OtherClient::Count(realtime::ClientEventType type) const {
    int count = 0;
    for (const auto& e : events)
        count += e.type == type ? 1 : 0;
    return count;
}

SessionFixture::SessionFixture() : SessionFixture(testing_support::LiveServer::Configure{}) {}

SessionFixture::SessionFixture(const testing_support::LiveServer::Configure& configure) {
    // ASSERT macros cannot be used in a constructor, so a failed start is recorded and the
    // configuration stays untouched.
    if (std::string error = live_.Start(configure); !error.empty()) {
        ADD_FAILURE() << "server did not start: " << error;
        return;
    }
    SFS::configuration.serverAddress = "127.0.0.1";
    SFS::configuration.serverPort = live_.port();
}

SessionFixture::~SessionFixture() {
    if (::testing::Test::HasFailure())
        for (const auto& entry : log().entries())
            std::cerr << "log: " << entry.text << "\n";
    // The other clients go first, while the server they are connected to still exists.
    others_.clear();
    live_.Stop();
}

bool SessionFixture::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        AwaitActivity();
        StepFrames(1, 0.0);
        for (auto& other : others_)
            other->client.ProcessEvents();
    }
    return true;
}

void SessionFixture::AwaitActivity() {
    // Blocks only until the wrapper's client has something, so waits end as soon as they can.
    SFS::sfs().WaitForEvents(2ms);
}

void SessionFixture::Settle(std::chrono::milliseconds duration) {
    // The condition can never hold, so the wait uses up the whole duration and its false result is
    // expected.
    WaitUntil([] { return false; }, duration);
}

void SessionFixture::LoginAs(const std::string& name, const std::string& zone) {
    bool ok = false;
    std::string error;
    SFS::Login(
        name, "", zone, [&] { ok = true; }, [&](const std::string& m) { error = m; });
    // Either callback ends the wait, so a refused login fails at once with its message and not
    // after the full bound.
    ASSERT_TRUE(WaitUntil([&] { return ok || !error.empty(); })) << "no answer to the login";
    ASSERT_TRUE(ok) << error;
}

std::shared_ptr<realtime::Room> SessionFixture::Join(const std::string& roomName) {
    std::shared_ptr<realtime::Room> joined;
    std::string error;
    SFS::JoinRoom(
        roomName, [&](RoomPtr room) { joined = room; }, [&](const std::string& m) { error = m; });
    // EXPECT is used because ASSERT needs a void function; after a failure the caller gets a null
    // room.
    EXPECT_TRUE(WaitUntil([&] { return joined || !error.empty(); })) << "no answer to the join";
    EXPECT_TRUE(joined) << error;
    return joined;
}

OtherClient& SessionFixture::AddOther(const std::string& name, const std::string& zone,
                                      const std::string& roomName) {
    // Each client lives in its own allocation, so the returned reference and the listeners' `this`
    // survive growth of the vector.
    auto& other = *others_.emplace_back(std::make_unique<OtherClient>());
    using T = realtime::ClientEventType;
    other.client.Connect("127.0.0.1", live_.port());
    EXPECT_TRUE(WaitUntil([&] { return other.Count(T::Connection) > 0; }));
    other.client.Login(name, "", zone);
    EXPECT_TRUE(WaitUntil([&] { return other.Count(T::Login) > 0; })) << name << " not logged in";
    if (!roomName.empty()) {
        other.client.JoinRoom(roomName, "", -1, realtime::JoinAs::Spectator);
        EXPECT_TRUE(WaitUntil([&] { return other.Count(T::RoomJoin) > 0; }))
            << name << " did not join " << roomName;
    }
    return other;
}

void SessionFixture::OnCommand(
    const std::string& zone, const std::string& group, const std::string& command,
    std::function<void(server::World&, const server::ExtensionRequest&)> handler) {
    server().Run([&](server::World& world) {
        world.extensions().Register(zone, group, command, std::move(handler));
    });
}

} // namespace client
