#pragma once

#include "teenpatti/TeenPattiEvents.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server::rooms::teenpatti {

// A table's finished hands as its players read them back ("GetHandDetail"), kept from the
// engine's events: the last kKept hands, each with its seed and commitment, every player's
// stake and result, and his cards only for whoever saw them at the table: the player himself,
// and everyone for a hand turned up at a show. A side show compares hands on the server and
// shows them to nobody, so it reveals none here either. Logic strand only.
class HandHistory {
public:
    static constexpr std::size_t kKept = 50;
    static constexpr std::size_t kPageSize = 10;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit HandHistory(std::int64_t tableId, Clock now = &std::chrono::system_clock::now);

    // Follows the running hand; a hand is kept once its summary comes.
    void Observe(const games::teenpatti::EventBody& event);

    struct Page {
        // One JSON text per hand, oldest first.
        std::vector<std::string> records;
        // Whether older hands are kept than the first of `records`.
        bool more = false;
    };
    // Up to kPageSize of the kept hands numbered below `before` (the newest when 0), as `asker`
    // may read them. Only a proved name (`proved`) has cards of its own: a guest's name is
    // anybody's.
    Page Read(const std::string& asker, bool proved, int before) const;

    std::size_t size() const { return kept_.size(); }
    // The running hand's commitment as "HandStarted" published it, for a user entering while it
    // runs; none between hands.
    std::optional<games::HandStarted> Running() const;

private:
    struct Hand {
        int number = 0;
        std::string time;
        std::string commitment;
        std::string seed;
        std::vector<games::teenpatti::PlayerHandRecord> players;
        std::map<std::string, games::Chips> won;
        std::set<std::string> shown;
    };

    std::string Record(const Hand& hand, const std::string& asker, bool proved) const;
    static bool Sees(const Hand& hand, const std::string& asker, bool proved,
                     const std::string& player);

    std::int64_t tableId_;
    Clock now_;
    std::optional<Hand> running_;
    std::deque<Hand> kept_;
};

} // namespace server::rooms::teenpatti
