#pragma once

#include "server/clubs/ClubStore.h"
#include "server/rooms/RoomGame.h"
#include "server/rooms/SeatGrace.h"
#include "server/rooms/teenpatti/HandHistory.h"
#include "server/rooms/teenpatti/SeatDistance.h"
#include "server/rooms/teenpatti/SessionResults.h"
#include "server/rooms/teenpatti/TableBots.h"
#include "server/rooms/teenpatti/TableLifetime.h"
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
// Bots (TableBots) sit down with the first person, give a seat up to a person, and stand up
// when nobody is left in the room. The table ends when its creator removes it or its time runs
// out, once no hand runs (Finished). Logic strand only.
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
    static constexpr const char* kTooNear =
        "A player near your location sits at this table already";
    static constexpr const char* kClosing = "This table is closing";
    static constexpr const char* kNotCreator = "Only the table's creator can remove it";
    static constexpr const char* kNoOtherTable =
        "No other table of this kind has a seat for your chips";
    // The command of refusals that the table protocol gives no answer of its own.
    static constexpr const char* kRefused = "ActionRefused";

    // Another table a player may move to, and its room.
    struct Target {
        TeenPattiRoom* game = nullptr;
        std::shared_ptr<Room> room;
    };
    struct Hooks {
        // Told how many sit at the table whenever that changes (the running tables' list).
        std::function<void(World& world, int seated)> seatsChanged;
        // A table that takes a player from `from` bringing `chips` (Accepts), or none.
        std::function<std::optional<Target>(World& world, const TeenPattiRoom& from, Chips chips)>
            otherTable;
        // The chips a crashed run left on this table that went back to `user`'s club chips
        // at this start, once; none when nothing did.
        std::function<std::optional<Chips>(World& world, const User& user)> leftStakes;
    };

    // `setup.settings` must be sound (TeenPattiSettings::Problem() empty).
    TeenPattiRoom(TableSetup setup, std::shared_ptr<clubs::ClubStore> clubs,
                  std::shared_ptr<economy::Ledger> ledger, Hooks hooks = {},
                  games::TeenPattiTable::SeedSource seeds = {});

    void OnRequest(World& world, const ExtensionRequest& request) override;
    void OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                      const std::shared_ptr<User>& user) override;
    void OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                    const std::shared_ptr<User>& user) override;
    void Advance(World& world, const std::shared_ptr<Room>& room, double seconds) override;
    void Close(World& world, const std::shared_ptr<Room>& room) override;
    bool Finished() const override;

    // Before the first seat: what a previous run of this table left on it goes back.
    void ReturnLeftStakes(World& world) { stakes_.ReturnLeftovers(world); }

    const games::TeenPattiTable& table() const { return table_; }
    const TableSetup& setup() const { return setup_; }

    // Whether a player coming from `from` with `chips` finds a seat here: same club, boot and
    // type, a buy-in these chips make, a seat free or held by a bot, and no end coming.
    bool Accepts(const TeenPattiRoom& from, Chips chips) const;
    // The player moves here from another table with `chips` off it: he is seated when he is in
    // the room or enters it within kArrivalSeconds, his chips bought in from his club chips.
    void Expect(World& world, const std::shared_ptr<Room>& room, const std::string& user,
                std::int64_t account, Chips chips, Location at);
    static constexpr double kArrivalSeconds = 60;

    // "ActionRefused" {"status": false, "command", "message"} to the sender.
    static void RefuseAction(World& world, const ExtensionRequest& request,
                             const std::string& text);

private:
    void Handle(World& world, const ExtensionRequest& request, const AskBalance& ask);
    void Handle(World& world, const ExtensionRequest& request, const TakeSeat& take);
    void Handle(World& world, const ExtensionRequest& request, const AddChips& add);
    void Handle(World& world, const ExtensionRequest& request, const SwitchSitOut& sitOut);
    void Handle(World& world, const ExtensionRequest& request, const MoveTable& move);
    void Handle(World& world, const ExtensionRequest& request, const RemoveTable& remove);
    void Handle(World& world, const ExtensionRequest& request, const AskHandDetail& ask);
    // The live results and the rules (TeenPattiRoomReports.cpp).
    void Handle(World& world, const ExtensionRequest& request, const AskResults& ask);
    void Handle(World& world, const ExtensionRequest& request, const AskRules& ask);
    void Handle(World& world, const ExtensionRequest& request,
                const games::teenpatti::Command& command);

    // The account of a proved, active member of the table's club, or the refusal's text.
    games::Result<std::int64_t> Member(World& world, const User& user);
    // Seats `user` (whose account is `account`) at `seat` with `buyIn` from his club chips,
    // after the table's restrictions; a bot holding the seat gives it up. The refusal's text.
    std::optional<std::string> Seat(World& world, const User& user, std::int64_t account, int seat,
                                    Chips buyIn, Location at);
    // Seats an expected player from another table who is in the room now.
    void SeatArrival(World& world, const Room& room, const User& user);
    // Whether another seated player came from `user`'s network address.
    bool AddressTaken(const User& user) const;
    // Whether a seated player's location is nearer than the table allows.
    bool LocationTaken(const std::string& user, const Location& at) const;
    // The seat's account when the user sits at this table.
    std::optional<std::int64_t> SeatedAccount(const std::string& user) const;
    // The text of a ledger refusal for the player; a storage failure is logged.
    std::string LedgerRefusal(World& world, const economy::LedgerError& error);
    void RememberClubChips(std::int64_t account, const std::string& user);
    // Fills the table's bot seats still free (setup_.botSeats), each bot buying in for the
    // least the table takes with chips the ledger mints into its stake.
    void SeatBots(World& world);
    // Stands the bots up when nobody is in the room any more; whether any stood.
    bool StandBotsUpAlone(const Room& room);
    // Between hands, a bot gives its seat up when a signed-in watcher finds none free.
    bool MakeRoomForWatchers(const Room& room);
    // The table's end: the notices of its time left, then "AutoExtension".
    void CountDown(World& world, const Room& room, double seconds);
    InfoExtras Extras() const;
    // Sends what the engine said, each event to its audience, and writes its chips.
    void Deliver(World& world, const Room& room);
    void OnHostEvent(World& world, const games::teenpatti::EventBody& body);

    // A seated player whose connection went (TeenPattiRoomAway.cpp): his seat is kept for the
    // table's grace period while his turns run out on their own (he packs when his turn ends);
    // whether it was kept.
    bool KeepSeat(World& world, const Room& room, const User& user);
    // Whoever enters hears who is away; a player back within his grace period gets his cards
    // and what happened meanwhile ("AwayReport"); one back after a restart, what became of his
    // chips ("HandInterrupted").
    void WelcomeBack(World& world, const Room& room, const std::shared_ptr<User>& user);
    // The players whose grace ran out stand up, their chips going back to their club chips.
    void AwayTime(World& world, const Room& room, double seconds);
    void NoteAwayHand(const games::teenpatti::HandSummary& summary);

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
    // The location each seated player sat down at, for a table with "gps".
    std::map<std::string, Location> locations_;
    struct Arrival {
        std::int64_t account = 0;
        Chips chips = 0;
        Location at;
        double secondsLeft = kArrivalSeconds;
    };
    // Players moving here from another table, by name.
    std::map<std::string, Arrival> arrivals_;
    Hooks hooks_;
    TableBots bots_;
    TableLifetime lifetime_;
    HandHistory history_;
    // Each player's buy-ins and cash-outs here, for the live results.
    SessionResults results_;
    SeatGrace grace_;
    // Removed by its creator or out of time: it ends once no hand runs.
    bool closing_ = false;
    int seated_ = 0;
};

} // namespace server::rooms::teenpatti
