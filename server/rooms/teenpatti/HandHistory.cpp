/*
 * Builds a record of each hand from the table's events and serves the finished ones as JSON pages.
 * Observe fills the running hand from its start to its summary, which moves it to the kept hands;
 * Read walks these backwards a page at a time. Which cards a reader gets is decided per player and
 * per request, so the kept hands hold all of them.
 */
#include "server/rooms/teenpatti/HandHistory.h"

#include "server/storage/StoredTime.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;

namespace {

// Three face-down cards: a part per card, none of them told.
constexpr const char* kHiddenHand = ",,";

} // namespace

HandHistory::HandHistory(std::int64_t tableId, Clock now)
    : tableId_(tableId), now_(std::move(now)) {}

void HandHistory::Observe(const tp::EventBody& event) {
    if (const auto* started = std::get_if<games::HandStarted>(&event)) {
        // Assigned, not emplaced: clang 14 finds the nested record not default-constructible
        // inside std::optional::emplace (its member initialisers), which fails the fuzz build.
        running_ = Hand{};
        running_->number = started->handNumber;
        running_->time = FormatStoredTime(now_());
        running_->commitment = started->commitment;
        return;
    }
    // Events outside a hand are dropped, so shown hands, winnings and the seed count only when
    // they arrive between the start and the summary.
    if (!running_) {
        return;
    }
    if (const auto* shown = std::get_if<tp::HandsShown>(&event)) {
        running_->shown.insert(shown->users.begin(), shown->users.end());
    } else if (const auto* winner = std::get_if<tp::Winner>(&event)) {
        // Added up, as a player may be named winner more than once in a hand.
        running_->won[winner->user] += winner->amount;
    } else if (const auto* revealed = std::get_if<games::SeedRevealed>(&event)) {
        running_->seed = revealed->seed;
    } else if (const auto* summary = std::get_if<tp::HandSummary>(&event)) {
        running_->players = summary->players;
        kept_.push_back(std::move(*running_));
        // Moving the hand out leaves the optional engaged, so without the reset Running would
        // still report a hand.
        running_.reset();
        if (kept_.size() > kKept) {
            kept_.pop_front();
        }
    }
}

std::optional<games::HandStarted> HandHistory::Running() const {
    if (!running_) {
        return std::nullopt;
    }
    return games::HandStarted{running_->number, running_->commitment};
}

// With hands 1 to 25 kept, `before` 0 gives 16 to 25, then 16 gives 6 to 15, both with more to
// come, and 6 gives 1 to 5 with none left.
HandHistory::Page HandHistory::Read(const std::string& asker, bool proved, int before) const {
    // The search relies on the kept hands standing in rising order of number; the page ends just
    // before the first one that is too new.
    const auto end =
        before <= 0 ? kept_.end()
                    : std::find_if(kept_.begin(), kept_.end(),
                                   [before](const Hand& hand) { return hand.number >= before; });
    const auto count = std::min<std::ptrdiff_t>(end - kept_.begin(), kPageSize);
    Page page;
    page.more = end - kept_.begin() > count;
    for (auto it = end - count; it != end; ++it) {
        page.records.push_back(Record(*it, asker, proved));
    }
    return page;
}

bool HandHistory::Sees(const Hand& hand, const std::string& asker, bool proved,
                       const std::string& player) {
    // A shown hand is open to every asker, proved or not; the proof matters only for a player's
    // own unshown cards.
    return hand.shown.contains(player) || (proved && asker == player);
}

std::string HandHistory::Record(const Hand& hand, const std::string& asker, bool proved) const {
    nlohmann::json players = nlohmann::json::array();
    for (const auto& player : hand.players) {
        // Someone who won nothing has no entry in the map and is written with 0.
        const auto won = hand.won.find(player.username);
        players.push_back({
            {"username", player.username},
            {"isFold", player.isFold},
            {"openCard",
             Sees(hand, asker, proved, player.username) ? player.openCard : kHiddenHand},
            {"isSeen", player.isSeen},
            {"amountPlaced", static_cast<double>(player.amountPlaced)},
            {"isWinner", player.isWinner},
            {"amountWon", static_cast<double>(won == hand.won.end() ? 0 : won->second)},
        });
    }
    return nlohmann::json{
        {"sessionId", std::to_string(tableId_) + "-" + std::to_string(hand.number)},
        {"hand", hand.number},
        {"time", hand.time},
        {"commitment", hand.commitment},
        {"seed", hand.seed},
        {"playerHandDetail", std::move(players)},
    }
        .dump();
}

} // namespace server::rooms::teenpatti
