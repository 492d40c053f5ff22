#pragma once

#include "SessionFixture.h"
#include "realtime/DataObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace client {

class GameManager;
class Player;
class Table;

// The real "Gameplay" scene on the virtual clock, signed in as "ravi" on the live reference
// server, whose table rooms answer what each test scripts: Deliver sends a response in a table
// room, Received lists what the client sent to the rooms.
class TableFixture : public SessionFixture {
protected:
    static constexpr const char* kMe = "ravi";

    TableFixture();
    void SetUp() override;

    // Creates the room, opens it the way the lobby or the in-table browser does, and waits for
    // its view.
    Table* OpenTable(const std::string& room);
    // The server sends `cmd` in `room` to the local player; returns once the client has it.
    void Deliver(const std::string& room, const std::string& cmd,
                 const realtime::DataObject& params);
    // What the client sent to the table rooms under `cmd`, in order.
    std::vector<realtime::DataObject> Received(const std::string& cmd);
    bool WaitForRequests(const std::string& cmd, std::size_t count);

    // A table information: one name per seat ("" empty), everyone playing with 500 chips.
    static realtime::DataObject Info(const std::vector<std::string>& users,
                                     bool gameStarted = false, bool gps = false);
    static realtime::DataObject Turn(const std::string& user, int stake, int maxStake,
                                     int counter = 15, bool blind = true, bool lowBalance = false,
                                     bool canShow = false, bool canSideShow = false);
    static realtime::DataObject Bet(const std::string& user, int stake, bool pack = false,
                                    bool show = false, bool sideShow = false);
    static realtime::DataObject Cards(const std::vector<std::string>& users,
                                      const std::vector<std::string>& hands);

    static GameManager& Game(Table* table);
    // The seat that shows server seat k.
    static Player& Seat(Table* table, int k);
    // The seat showing this player, or null.
    static Player* SeatOf(Table* table, const std::string& name);
    static engine::GameObject* Find(Table* table, const std::string& path);
    bool Press(Table* table, const std::string& path);
    // The sprites of the cards this seat shows, or empty when its holder is hidden.
    static std::vector<std::string> ShownCards(Table* table, Player& seat);
    static bool TimerRuns(Player& seat);
    std::string WarningShown() const;

private:
    struct Scripted {
        std::mutex mutex;
        std::map<std::string, std::vector<realtime::DataObject>> received;
    };
    std::shared_ptr<Scripted> scripted_ = std::make_shared<Scripted>();
    std::size_t responses_ = 0;
    engine::Subscription counter_;
};

} // namespace client
