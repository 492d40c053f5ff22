#pragma once

#include "server/clubs/ClubStore.h"
#include "server/rooms/RoomGame.h"
#include "server/rooms/teenpatti/TableBots.h"
#include "server/rooms/teenpatti/TableSetup.h"
#include "server/rooms/teenpatti/TableStakes.h"
#include "server/rooms/teenpatti/TeenPattiRequests.h"
#include "server/rooms/teenpatti/TeenPattiResponses.h"
#include "teenpatti/TeenPattiTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace server::rooms::teenpatti {

// One Teen Patti table behind its room: the engine (server/games) fed with the room's requests
// under the sender's own name, its events sent each only to its audience, and its chips kept in
// the ledger (TableStakes). Only a proved, active member of the table's club sits; anyone in the
// room watches. A player who leaves the room stands up and takes his chips back to the club.
// Logic strand only.
class TeenPattiRoom final : public RoomGame {
public:
    static constexpr const char* kSignIn = "Sign in to take a seat";
    static constexpr const char* kNotMember = "Only members of this table's club can take a seat";
    static constexpr const char* kNeedsLocation =
        "This table needs your location: allow location access and try again";
    static constexpr const char* kNotSeated = "You are not seated at this table";
    static constexpr const char* kSameAddress =
        "A player from your network address sits at this table already";
    static constexpr const char* kUnavailable = "Tables are unavailable, try again later";
    // The command of refusals that the table protocol gives no answer of its own.
    static constexpr const char* kRefused = "ActionRefused";

    // Told how many sit at the table whenever that changes (the running tables' list).
    using SeatsChanged = std::function<void(World& world, int seated)>;

    // `setup.settings` must be sound (TeenPattiSettings::Problem() empty).
    TeenPattiRoom(TableSetup setup, std::shared_ptr<clubs::ClubStore> clubs,
                  std::shared_ptr<economy::Ledger> ledger, SeatsChanged seatsChanged = {},
                  games::TeenPattiTable::SeedSource seeds = {});

    void OnRequest(World& world, const ExtensionRequest& request) override;
    void OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                      const std::shared_ptr<User>& user) override;
    void OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                    const std::shared_ptr<User>& user) override;
    void Advance(World& world, const std::shared_ptr<Room>& room, double seconds) override;
    void Close(World& world, const std::shared_ptr<Room>& room) override;

    // Before the first seat: what a previous run of this table left on it goes back.
    void ReturnLeftStakes(World& world) { stakes_.ReturnLeftovers(world); }

    const games::TeenPattiTable& table() const { return table_; }
    const TableSetup& setup() const { return setup_; }

    // "ActionRefused" {"status": false, "command", "message"} to the sender.
    static void RefuseAction(World& world, const ExtensionRequest& request,
                             const std::string& text);

private:
    void Handle(World& world, const ExtensionRequest& request, const AskBalance& ask);
    void Handle(World& world, const ExtensionRequest& request, const TakeSeat& take);
    void Handle(World& world, const ExtensionRequest& request, const AddChips& add);
    void Handle(World& world, const ExtensionRequest& request, const SwitchSitOut& sitOut);
    void Handle(World& world, const ExtensionRequest& request,
                const games::teenpatti::Command& command);

    // The account of a proved, active member of the table's club, or the refusal's text.
    games::Result<std::int64_t> Member(World& world, const User& user);
    // Whether another seated player came from `user`'s network address.
    bool AddressTaken(const User& user) const;
    // The seat's account when the user sits at this table.
    std::optional<std::int64_t> SeatedAccount(const std::string& user) const;
    // The text of a ledger refusal for the player; a storage failure is logged.
    std::string LedgerRefusal(World& world, const economy::LedgerError& error);
    void RememberClubChips(std::int64_t account, const std::string& user);
    // Fills the table's bot seats still free (setup_.botSeats), each bot buying in for the
    // least the table takes with chips the ledger mints to its bot place.
    void SeatBots(World& world);
    // Stands the bots up when no person sits with them any more; whether any stood.
    bool StandBotsUpAlone();
    InfoExtras Extras() const;
    // Sends what the engine said, each event to its audience, and writes its chips.
    void Deliver(World& world, const Room& room);
    void OnHostEvent(World& world, const games::teenpatti::EventBody& body);

    TableSetup setup_;
    std::shared_ptr<clubs::ClubStore> clubs_;
    TableStakes stakes_;
    games::TeenPattiTable table_;
    // Everyone who has sat here: the ledger's account of each name.
    std::map<std::string, std::int64_t> accounts_;
    // The network address each seated player sat down from, for a table with "ip".
    std::map<std::string, std::string> addresses_;
    // Each seated player's club chips off the table as last read, for "i".
    std::map<std::string, Chips> clubChips_;
    // The running hand's winnings by name, until its summary settles it.
    std::map<std::string, Chips> won_;
    SeatsChanged seatsChanged_;
    TableBots bots_;
    int seated_ = 0;
};

} // namespace server::rooms::teenpatti
