#pragma once

#include "cards/ShuffleSeed.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace server::games {

// The shuffle seed numbered `n`: tests draw seeds from a counter so that runs repeat.
inline ShuffleSeed SeedFrom(std::uint64_t n) {
    ShuffleSeed::Bytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = std::uint8_t(n >> (8 * i));
    return ShuffleSeed(bytes);
}

// A table of either game on a virtual clock with its event log; each game's test adds seating
// and its own queries.
template <class GameTable, class Command, class Event> class TableHarness {
public:
    template <class Settings>
    TableHarness(Settings settings, std::uint64_t seed)
        : table(std::move(settings), [seed]() mutable { return SeedFrom(seed++); }) {}

    // Runs the clock a second at a time (30 at most) until the table reaches `phase`.
    void RunUntil(typename GameTable::Phase phase) {
        for (int i = 0; i < 30 && table.phase() != phase; ++i)
            Advance(1);
        ASSERT_EQ(table.phase(), phase);
    }
    Status Do(const Command& c) {
        Status s = table.Apply(c);
        Pump();
        EXPECT_TRUE(table.ledger().conserved());
        return s;
    }
    void Advance(double seconds) {
        table.Advance(seconds);
        Pump();
    }
    void Pump() {
        for (Event& e : table.TakeEvents())
            log.push_back(std::move(e));
    }
    template <class T> std::vector<T> All() const {
        std::vector<T> out;
        for (const Event& e : log)
            if (auto* body = std::get_if<T>(&e.body))
                out.push_back(*body);
        return out;
    }
    template <class T> std::optional<T> Last() const {
        auto all = All<T>();
        return all.empty() ? std::nullopt : std::optional<T>(all.back());
    }

    GameTable table;
    std::vector<Event> log;
};

} // namespace server::games
