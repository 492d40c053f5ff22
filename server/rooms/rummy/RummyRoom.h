#pragma once

#include "bots/RummyBot.h"
#include "rummy/RummyTable.h"
#include "server/rooms/RoomGame.h"
#include "server/rooms/SeatGrace.h"
#include "server/rooms/rummy/DeclarationCheck.h"
#include "server/rooms/rummy/RummyRequests.h"
#include "server/rooms/rummy/RummySetup.h"
#include "server/rooms/rummy/RummyStakes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::rooms::rummy {

// One points-Rummy table behind its room: the engine fed with the room's requests under the
// sender's own name, its events sent each only to its audience, its chips kept in the ledger
// (RummyStakes). A proved name that joins the room sits with a buy-in from his own balance,
// as soon as a seat is free (a bot gives its seat up); anyone else only watches. A player whose
// chips fall under the least buy-in at a game's end buys in again from his balance, or is told
// why he cannot. Bots take up to the setup's bot seats and see only what is addressed to them;
// the table's time stands still while no person is in the room and no person's chips are on
// the table, unless the room plays unwatched. Logic strand only.
class RummyRoom final : public RoomGame {
public:
    static constexpr const char* kSignIn = "Sign in to take a seat";
    static constexpr const char* kUnavailable = "Tables are unavailable, try again later";
    static constexpr const char* kNoCards = "You hold no cards at this table";
    static constexpr const char* kTooOften = "Too many declaration checks, wait a moment";
    // The command of every refusal: the table protocol has no answer of its own for them.
    static constexpr const char* kRefused = "ActionRefused";
    // The refusal's "command" when a seat is refused on joining.
    static constexpr const char* kJoin = "JoinRoom";

    // The account of a proved name, or none when the name has none.
    using AccountOf = std::function<games::Result<std::optional<std::int64_t>>(const std::string&)>;

    // `setup.settings` must be sound (RummySettings::Problem() empty).
    RummyRoom(RummySetup setup, AccountOf accountOf, std::shared_ptr<economy::Ledger> ledger,
              games::RummyTable::SeedSource seeds = {});

    void OnRequest(World& world, const ExtensionRequest& request) override;
    void OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                      const std::shared_ptr<User>& user) override;
    void OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                    const std::shared_ptr<User>& user) override;
    void Advance(World& world, const std::shared_ptr<Room>& room, double seconds) override;
    void Close(World& world, const std::shared_ptr<Room>& room) override;

    // Before the first seat: what a previous run of this room left on it goes back.
    void ReturnLeftStakes(World& world) { stakes_.ReturnLeftovers(world); }
    // What went back at this start to an account from a crashed run's Rummy stakes, once.
    using LeftStakesOf = std::function<std::optional<Chips>(std::int64_t account)>;
    void TellLeftStakes(LeftStakesOf leftStakes) { leftStakes_ = std::move(leftStakes); }
    // Seats a player could still take: empty ones and bots' ones, less those already awaited.
    int FreeSeats() const;
    // The bots play on with nobody in the room (a room opened before anyone comes).
    void PlayUnwatched() { unwatched_ = true; }

    const games::RummyTable& table() const { return table_; }
    const RummySetup& setup() const { return setup_; }
    int gamesPlayed() const { return games_; }

    static void RefuseAction(World& world, const ExtensionRequest& request,
                             const std::string& text);

private:
    struct Member {
        std::int64_t id = 0; // the account, or the bot's negative number
        Chips written = 0;   // the stake as the ledger has it (queued writes included)
    };

    void Check(World& world, const ExtensionRequest& request, const CheckDeclaration& check);
    void Play(World& world, const ExtensionRequest& request, const games::rummy::Command& command);
    // Seats the users waiting for one, makes room for them, then fills the bots' seats.
    void FillSeats(World& world, const Room& room);
    // Why `user` cannot sit now; empty when he sat.
    std::string Sit(World& world, const User& user);
    void SeatBot(World& world);
    // Sends what the engine said, each event to its audience, lets the bots answer, and writes
    // the chips.
    void Deliver(World& world, const Room& room);
    void OnHostEvent(World& world, const Room& room, const games::rummy::EventBody& body);
    bool Seated(const std::string& user) const;
    // Whether the table's time runs: someone is there to see it, or a person's chips are on it.
    bool Attended(const Room& room) const;
    std::string Where() const;

    // A seated player whose connection went keeps his seat for the room's grace period while
    // his turns run out as the engine plays them (RummyRoomAway.cpp); whether it was kept.
    bool KeepSeat(World& world, const Room& room, const User& user);
    // Whoever enters hears who is away; a player back in time gets his cards and
    // "AwayReport"; one back after a restart, "HandInterrupted".
    void WelcomeBack(World& world, const Room& room, const std::shared_ptr<User>& user);
    // The players whose grace ran out stand up.
    void AwayTime(World& world, const Room& room, double seconds);
    void NoteAwayGame(const games::rummy::Winner& winner);

    RummySetup setup_;
    AccountOf accountOf_;
    RummyStakes stakes_;
    games::RummyTable table_;
    std::map<std::string, Member> members_;
    std::map<std::string, games::RummyBot> bots_;
    // Proved users in the room waiting for a seat, in the order they came.
    std::vector<std::string> waiting_;
    CheckAllowance allowance_;
    SeatGrace grace_;
    LeftStakesOf leftStakes_;
    // The running game's joker, as dealt, for a player who comes back to it.
    std::string jokerCard_;
    int botsMade_ = 0;
    int games_ = 0;
    bool unwatched_ = false;
    bool closing_ = false;
};

} // namespace server::rooms::rummy
