#pragma once

#include "SessionFixture.h"
#include "realtime/DataObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace client::rummy {

class BetPanel;
class PlayerSeat;
class SFSEventHandler;

// The real Rummy scene on the virtual clock, signed in as "ravi" on the live reference server,
// whose Rummy zone names the room "Scripted table" and records what the client sends there; Deliver
// sends a response in that room.
class RummyFixture : public SessionFixture {
protected:
    static constexpr const char* kMe = "ravi";
    static constexpr const char* kRoom = "Scripted table";

    RummyFixture();
    void SetUp() override;

    void Deliver(const std::string& cmd, const realtime::DataObject& params = {});
    std::vector<realtime::DataObject> Received(const std::string& cmd);
    bool WaitForRequests(const std::string& cmd, std::size_t count);

    static realtime::DataObject Info(const std::vector<std::string>& users);
    static realtime::DataObject Named(const std::string& user, const std::string& card = "",
                                      int counter = -1);
    // Seats `users`, deals `hand` to the local player, and gives him the turn.
    void DealToMe(const std::vector<std::string>& users, const std::string& hand);

    BetPanel& Panel();
    SFSEventHandler& Handler();
    engine::GameObject* Find(const std::string& path);
    bool Shown(const std::string& path);
    bool Press(const std::string& path);
    // The hand's groups as card codes.
    std::vector<std::vector<std::string>> Groups();
    // The card view of `code` in the hand.
    engine::GameObject* CardView(const std::string& code);
    bool Tap(const std::string& code);

private:
    struct Scripted {
        std::mutex mutex;
        std::map<std::string, std::vector<realtime::DataObject>> received;
    };
    std::shared_ptr<Scripted> scripted_ = std::make_shared<Scripted>();
    std::size_t responses_ = 0;
    engine::Subscription counter_;
};

} // namespace client::rummy
