// Rummy rooms of six bots at full speed: the reference server's rooms (engine, delivery, bots
// seeing only their own events, one ledger transaction per game) against the bare engine with
// the same bots. Both run their tables one whole second per tick, as fast as they go, for the
// same wall time; prints games per second of each and the ratio. The server's file lives under
// TMPDIR (or /tmp): a memory file system makes the ledger's fsync free, the disk shows it.
#include "bots/RummyBot.h"
#include "rooms/ManualRoomClock.h"
#include "rummy/RummyTable.h"
#include "server/assembly/ReferenceServer.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/rooms/rummy/RummyRoom.h"
#include "server/rooms/rummy/RummyRooms.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace server::games;
using server::rooms::rummy::RummyRoom;
using server::rooms::rummy::RummyRooms;

constexpr int kRooms = 200;
constexpr int kSeats = 6;
// Only the bare tables use this buy-in; the server's rooms are given a number of bot seats and no
// buy-in here.
constexpr Chips kBuyIn = 2000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The bare engine: bots at each table, events handed to the bots they reach.
struct BareTable {
    RummyTable table{RummySettings{}};
    std::vector<RummyBot> bots;
    int games = 0;
    int made = 0;

    // Seats new bots until the table lists six names. A refused seat ends the attempt, and the
    // next Tick tries again.
    void Fill() {
        while (int(table.Info().username.size()) < kSeats) {
            // The count only goes up, even when a seat is refused, so a bot that replaces a
            // released one never reuses an earlier name or number.
            ++made;
            RummyBot bot("Bot " + std::to_string(made), std::uint64_t(made));
            if (!table.Apply(rummy::SitDown{bot.user(), kBuyIn})) {
                return;
            }
            bots.push_back(std::move(bot));
        }
    }
    void Deliver() {
        // Commands applied at the end of one round raise the events of the next. The cap of 64
        // ends the call even if bots and table keep answering each other; the next Deliver goes on
        // from there.
        for (int round = 0; round < 64; ++round) {
            const auto events = table.TakeEvents();
            if (events.empty()) {
                break;
            }
            for (const auto& event : events) {
                games += std::holds_alternative<rummy::Winner>(event.body) ? 1 : 0;
                // The released bot is erased before the event is handed round, so it gets neither
                // this event nor the later ones of the batch.
                if (const auto* released = std::get_if<ChipsReleased>(&event.body)) {
                    std::erase_if(bots, [&](const auto& b) { return b.user() == released->user; });
                }
                for (auto& bot : bots) {
                    // IsDealtIn is asked at delivery, so it reflects the table after the whole
                    // batch was raised, not the moment of the single event.
                    if (event.to.Reaches(bot.user(), table.IsDealtIn(bot.user()))) {
                        bot.Observe(event);
                    }
                }
            }
            // Commands are collected only once the whole batch has reached the bots, so no bot
            // acts on half of it.
            for (auto& bot : bots) {
                for (const auto& command : bot.TakeCommands()) {
                    table.Apply(command);
                }
            }
        }
    }
    void Tick() {
        // The first Deliver removes the bots this second released, Fill seats new ones in their
        // place, and the second Deliver passes on what the seating raised.
        table.Advance(1.0);
        Deliver();
        Fill();
        Deliver();
    }
};

double BareGamesPerSecond(double seconds) {
    std::vector<BareTable> tables(kRooms);
    // The first seating happens before the clock starts, so it does not count as playing time.
    for (auto& t : tables) {
        t.Fill();
        t.Deliver();
    }
    const auto start = Clock::now();
    // The time is checked once per pass over all 200 tables, so the run can go past the limit.
    // Dividing by the time really taken allows for it: a pass that ends at 10.05 s of 10 is
    // divided by 10.05.
    while (Seconds(start) < seconds) {
        for (auto& t : tables) {
            t.Tick();
        }
    }
    const double took = Seconds(start);
    long games = 0;
    for (const auto& t : tables) {
        games += t.games;
    }
    return double(games) / took;
}

double RoomGamesPerSecond(double seconds, const std::filesystem::path& folder) {
    auto clock = std::make_shared<testing_support::ManualRoomClock>();
    server::ReferenceServerOptions options;
    options.game.host = "127.0.0.1";
    options.game.port = 0;
    options.game.dataDir = folder;
    options.game.log = [](std::string_view) {};
    options.httpPort = 0;
    // Table time moves only through this clock, which the measuring loop advances by hand.
    options.tableClock = clock;
    options.rummyBotSeats = kSeats;
    server::ZoneConfig zone{"RummyZone", {}};
    for (int number = 1; number <= kRooms; ++number) {
        server::RoomSettings room;
        room.name = RummyRooms::RoomName(number);
        room.group = RummyRooms::kGroup;
        room.isGame = true;
        room.maxUsers = kSeats;
        room.maxSpectators = 100;
        zone.rooms.push_back(room);
    }
    options.game.zones = {{"cardroomZone", {}}, zone};
    auto started = server::ReferenceServer::Start(std::move(options));
    if (!started) {
        std::cerr << "server: " << started.error() << "\n";
        std::exit(1);
    }
    auto& game = started.value()->game();
    std::vector<std::shared_ptr<server::Room>> rooms;
    std::shared_ptr<RummyRooms> runner;
    game.Run([&](server::World& world) {
        for (int number = 1; number <= kRooms; ++number) {
            auto room = world.FindRoom("RummyZone", RummyRooms::RoomName(number));
            // The first room supplies the runner, and the same object opens all the others.
            if (!runner) {
                runner = std::dynamic_pointer_cast<RummyRooms>(
                    world.extensions().ForRoom(*room).front());
            }
            if (auto error = runner->OpenRoom(world, room)) {
                std::cerr << "room " << number << ": " << *error << "\n";
                std::exit(1);
            }
            rooms.push_back(room);
        }
    });
    const auto start = Clock::now();
    while (Seconds(start) < seconds) {
        // Each simulated second is a Run of its own, so the cost of handing work to the server is
        // part of the measured time.
        game.Run([&](server::World& world) { clock->Advance(world, 1.0); });
    }
    const double took = Seconds(start);
    long games = 0;
    // The counts are read after the time was taken, so adding them up does not lower the rate.
    game.Run([&](server::World&) {
        for (const auto& room : rooms) {
            games += static_cast<const RummyRoom*>(runner->GameOf(*room))->gamesPlayed();
        }
    });
    return double(games) / took;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    std::string folder = std::filesystem::temp_directory_path() / "marigolds-rummy-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so from here on folder holds the real
    // path.
    if (!mkdtemp(folder.data())) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    // The two measurements run one after the other, so they do not compete for the processor.
    const double bare = BareGamesPerSecond(seconds);
    const double rooms = RoomGamesPerSecond(seconds, folder);
    std::filesystem::remove_all(folder);
    std::printf("%d rooms of %d bots, %.0f s each\n", kRooms, kSeats, seconds);
    std::printf("bare engine:   %8.1f games/s\n", bare);
    std::printf("server rooms:  %8.1f games/s\n", rooms);
    // A bare rate of 4000 and a room rate of 1000 print 0.25: the rooms reach a quarter of the
    // engine's speed.
    std::printf("ratio (rooms / bare): %.2f\n", rooms / bare);
    return 0;
}
