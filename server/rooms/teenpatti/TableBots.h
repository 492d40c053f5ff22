#pragma once

#include "bots/TeenPattiBot.h"
#include "teenpatti/TeenPattiEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server::rooms::teenpatti {

// The server-run players of one table. Each bot is told only the events whose audience reaches
// its name and answers a little later on the table's clock, so a person sees its moves one by
// one; what it answers goes to the table through the same Apply as a person's request. Bots'
// names hold a space, which no account name may (FieldRules::UserName), and their ledger
// accounts are negative, which no account id is. Logic strand only.
class TableBots {
public:
    // How long a bot waits before it acts, in table seconds.
    static constexpr double kThinkSeconds = 1.0;
    static constexpr int kMostBots = 6;

    // `seed` makes the bots of a table replayable.
    explicit TableBots(std::uint64_t seed) : seed_(seed) {}

    // The name and ledger account of the bot of the `index`th bot seat (0 <= index < kMostBots).
    static std::string NameOf(int index);
    static std::int64_t AccountOf(int index) { return -(index + 1); }
    static bool IsBot(const std::string& user);

    // Starts the bot of `index` (it sat down at the table).
    void Add(int index);
    // Forgets the bot (it stood up).
    void Remove(const std::string& user);

    // An event of the table with `dealtIn` telling whether a name holds cards this hand.
    template <typename DealtIn>
    void Observe(const games::teenpatti::Event& event, DealtIn dealtIn) {
        for (auto& seat : bots_) {
            if (event.to.Reaches(seat.bot.user(), dealtIn(seat.bot.user()))) {
                seat.bot.Observe(event);
                Collect(seat);
            }
        }
    }
    // The commands whose thinking time is over after `seconds` more passed.
    std::vector<games::teenpatti::Command> Due(double seconds);

private:
    struct Seat {
        games::TeenPattiBot bot;
        std::vector<games::teenpatti::Command> waiting;
        double wait = 0;
    };
    static void Collect(Seat& seat);

    std::uint64_t seed_;
    std::vector<Seat> bots_;
};

} // namespace server::rooms::teenpatti
