#pragma once

#include "audit/SimulationReport.h"
#include "cards/Audience.h"
#include "cards/Card.h"
#include "cards/ChipLedger.h"
#include "cards/ShuffleSeed.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace server::games {

// What both audited runs share: bots and a random actor at one table on a virtual clock, every
// event delivered only to its audience, and the chip audit after every step. A game's run fills
// in its seating, its random commands and its own checks of what each event shows.
template <class Table, class Bot, class Command, class Event> class SimulationRun {
public:
    template <class Settings>
    SimulationRun(Settings settings, int players, double randomRate, std::uint64_t seed,
                  SimulationReport& report)
        : report_(report), random_(seed),
          table_(std::move(settings), [this] { return NextSeed(); }), randomRate_(randomRate) {
        for (int i = 0; i < players; ++i) {
            names_.push_back(std::string("p").append(std::to_string(i)));
            bots_.emplace_back(names_.back(), random_());
        }
    }
    virtual ~SimulationRun() = default;

    // Plays until `hands` are decided; a table that stops dealing for `stepsPerHand` steps a hand
    // is reported (`unit` names what it deals).
    void Play(long hands, long stepsPerHand, const char* unit) {
        SeatEveryone();
        const long limit = hands * stepsPerHand + 100000;
        for (long step = 0; report_.hands < hands && step < limit; ++step) {
            bool botsActed = false;
            for (Bot& bot : bots_)
                for (const Command& c : bot.TakeCommands()) {
                    Send(c);
                    botsActed = true;
                }
            if (Chance(randomRate_))
                Send(RandomCommand());
            Reseat();
            if (!botsActed) {
                table_.Advance(NextStep());
                Drain();
            }
        }
        if (report_.hands < hands)
            report_.Violation("the table stopped dealing after " + std::to_string(report_.hands) +
                              " " + unit);
    }

protected:
    static constexpr const char* kWatcher =
        "watcher"; // a spectator in the room, dealt into no hand

    virtual void SeatEveryone() = 0;
    virtual Command RandomCommand() = 0;
    // Players who left come back now and then, so the table keeps playing.
    virtual void Reseat() = 0;
    // How much time passes when no bot acted.
    virtual double NextStep() = 0;
    // The chips an accepted command brought to the table.
    virtual Chips BroughtIn(const Command& command) const = 0;
    // Checks one event; it must add the chips of ChipsReleased to released_.
    virtual void Audit(const Event& event) = 0;

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    const std::string& AnyName() { return names_[random_() % names_.size()]; }

    void Send(const Command& command) {
        ++report_.commands;
        Status status = table_.Apply(command);
        if (!status)
            ++report_.refused;
        else
            deposited_ += BroughtIn(command);
        Drain();
    }

    // A deal may show each filled-in hand only to its holder, alone, and it must be what he holds.
    void AuditDeal(const Audience& to, const std::vector<std::string>& users,
                   const std::vector<std::string>& hands) {
        std::vector<std::string> room = names_;
        room.push_back(kWatcher);
        for (const std::string& user : room) {
            if (!to.Reaches(user, table_.IsDealtIn(user)))
                continue;
            for (size_t i = 0; i < users.size(); ++i) {
                if (hands[i].empty())
                    continue;
                if (users[i] != user || to.kind != Audience::Kind::Player)
                    report_.Violation("the hand of " + users[i] + " reached " + user);
                else if (hands[i] != FormatHand(table_.HandOf(user)))
                    report_.Violation(user + " was sent a hand he does not hold");
            }
        }
    }

    SimulationReport& report_;
    std::mt19937_64 random_;
    Table table_;
    std::vector<std::string> names_;
    std::vector<Bot> bots_;
    Chips released_ = 0;

private:
    ShuffleSeed NextSeed() {
        ShuffleSeed::Bytes bytes;
        for (auto& b : bytes)
            b = std::uint8_t(random_());
        return ShuffleSeed(bytes);
    }

    void Drain() {
        const std::vector<Event> events = table_.TakeEvents();
        if (events.empty())
            return;
        // Who holds cards is read once per batch: the room would send the batch at once.
        std::vector<bool> dealt;
        for (const Bot& bot : bots_)
            dealt.push_back(table_.IsDealtIn(bot.user()));
        for (const Event& event : events) {
            ++report_.events;
            Audit(event);
            for (size_t i = 0; i < bots_.size(); ++i)
                if (event.to.Reaches(bots_[i].user(), dealt[i]))
                    bots_[i].Observe(event);
        }
        if (!table_.ledger().conserved() || table_.ledger().total() != deposited_ - released_)
            report_.Violation("chips not conserved after " + std::to_string(report_.commands) +
                              " commands");
    }

    double randomRate_;
    Chips deposited_ = 0;
};

} // namespace server::games
