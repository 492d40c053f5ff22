/*
 * Runs a table's bots between its events and its clock: commands a bot gives in reply to an event
 * are held in its seat until Due has counted down the thinking time, then handed to the caller to
 * apply.
 */
#include "server/rooms/teenpatti/TableBots.h"

#include <algorithm>
#include <array>

namespace server::rooms::teenpatti {

namespace {

constexpr std::array<const char*, TableBots::kMostBots> kNames = {"Meera", "Arjun", "Priya",
                                                                  "Kabir", "Lata",  "Rohan"};
constexpr const char* kPrefix = "Bot ";

} // namespace

std::string TableBots::NameOf(int index) {
    return std::string(kPrefix) + kNames[size_t(index) % kNames.size()];
}

bool TableBots::IsBot(const std::string& user) {
    return user.rfind(kPrefix, 0) == 0;
}

void TableBots::Add(int index) {
    // A bot that went broke and left keeps no state into its next seat.
    Remove(NameOf(index));
    // Adding the index gives each bot its own seed, repeatable from the table's.
    bots_.push_back({games::TeenPattiBot(NameOf(index), seed_ + std::uint64_t(index)), {}, 0});
}

void TableBots::Remove(const std::string& user) {
    std::erase_if(bots_, [&](const Seat& seat) { return seat.bot.user() == user; });
}

void TableBots::Collect(Seat& seat) {
    auto commands = seat.bot.TakeCommands();
    if (commands.empty()) {
        return;
    }
    // Only the first waiting command starts the delay; later ones join it and leave together.
    if (seat.waiting.empty()) {
        seat.wait = kThinkSeconds;
    }
    seat.waiting.insert(seat.waiting.end(), commands.begin(), commands.end());
}

std::vector<games::teenpatti::Command> TableBots::Due(double seconds) {
    std::vector<games::teenpatti::Command> due;
    for (auto& seat : bots_) {
        if (seat.waiting.empty()) {
            continue;
        }
        // From a wait of 1.0, steps of 0.4 leave 0.6, 0.2 and then -0.2, so the commands come out
        // on the third call.
        seat.wait -= seconds;
        if (seat.wait <= 0) {
            due.insert(due.end(), seat.waiting.begin(), seat.waiting.end());
            seat.waiting.clear();
        }
    }
    return due;
}

} // namespace server::rooms::teenpatti
