/*
 * Turns the events one bot player receives into table commands. Observe keeps the hand, the ranker
 * and the turn flags current and passes the bot's own turn status to OnTurn, which picks a bet;
 * commands wait in out_ until TakeCommands collects them. acted_ holds the bot to one bet per
 * turn, staying set until another player's turn, a deal or a restart clears it. All chance comes
 * from one seeded generator, so a replay needs the same events in the same order.
 */
#include "bots/TeenPattiBot.h"

#include <type_traits>

namespace server::games {

using namespace teenpatti;

TeenPattiBot::TeenPattiBot(std::string user, std::uint64_t seed, RunOrder runOrder,
                           VariationType variation)
    : user_(std::move(user)), random_(seed), runOrder_(runOrder), tableVariation_(variation),
      ranker_(variation, runOrder) {}

// Swapping leaves the queue empty, so a command is handed over once.
std::vector<Command> TeenPattiBot::TakeCommands() {
    std::vector<Command> out;
    out.swap(out_);
    return out;
}

double TeenPattiBot::Noise(double spread) {
    return std::uniform_real_distribution<double>(-spread, spread)(random_);
}

// Without exactly three cards the result is 0, which OnTurn's noise of at most 0.08 keeps below
// its 0.3 limit.
double TeenPattiBot::Strength() const {
    return hand_.size() == 3 ? ranker_.Strength(hand_) : 0.0;
}

void TeenPattiBot::Observe(const Event& event) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, PlayerCards>) {
                // An empty or unparsable entry leaves hand_ as it was; the turn state below is
                // reset regardless.
                for (size_t i = 0; i < e.users.size(); ++i)
                    if (e.users[i] == user_ && !e.hands[i].empty())
                        if (auto hand = ParseHand(e.hands[i]))
                            hand_ = *hand;
                seen_ = acted_ = false;
                blindTurns_ = 0;
                blindPlan_ = std::uniform_int_distribution<int>(0, 3)(random_);
            } else if constexpr (std::is_same_v<T, SelectedVariation>) {
                auto type = PlayableVariation(e.type);
                // A type that PlayableVariation gives no value for falls back to the table's
                // variation.
                ranker_ = HandRanker(type ? *type : tableVariation_, runOrder_);
            } else if constexpr (std::is_same_v<T, CardSeen>) {
                if (e.user == user_)
                    seen_ = true;
            } else if constexpr (std::is_same_v<T, TurnStatus>) {
                if (e.user != user_)
                    acted_ = false;
                else if (!acted_)
                    OnTurn(e);
            } else if constexpr (std::is_same_v<T, SideShowAsked>) {
                // At strength 0.45 the bot accepts only if the noise is at least 0.05, about one
                // time in four.
                if (e.to == user_)
                    out_.push_back(AnswerSideShow{user_, Strength() + Noise(0.1) >= 0.5});
            } else if constexpr (std::is_same_v<T, VariationStatus>) {
                if (e.username == user_ && !acted_) {
                    auto types = ImplementedVariations();
                    // Both bounds are inclusive, hence size() - 1; the list must not be empty.
                    auto pick = std::uniform_int_distribution<size_t>(0, types.size() - 1);
                    out_.push_back(
                        SelectVariation{user_, std::string(VariationName(types[pick(random_)]))});
                    acted_ = true;
                }
            } else if constexpr (std::is_same_v<T, Restart>) {
                hand_.clear();
                ranker_ = HandRanker(tableVariation_, runOrder_);
                acted_ = false;
            }
        },
        event.body);
}

void TeenPattiBot::OnTurn(const TurnStatus& ts) {
    auto chance = [this](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random_) < p;
    };
    if (ts.lowBalance) {
        out_.push_back(PlaceBet{user_, 0, true, false, false});
        acted_ = true;
        return;
    }
    if (ts.blind) {
        // With a plan of 2 the bot bets blind twice and sees on its third blind turn; with 0 it
        // sees at once. acted_ stays false here, or the fresh status would be ignored.
        if (blindTurns_ >= blindPlan_) {
            // Seeing first; the table answers with a fresh turn status for a seen player.
            out_.push_back(SeeCards{user_});
            return;
        }
        ++blindTurns_;
        out_.push_back(PlaceBet{user_, chance(0.2) ? ts.maxStake : ts.stake, false, false, false});
        acted_ = true;
        return;
    }
    const double s = Strength() + Noise(0.08);
    acted_ = true;
    // The first matching branch wins: at s = 0.65 an allowed show comes before a side show.
    if (ts.canShow && s > 0.6) {
        out_.push_back(PlaceBet{user_, ts.stake, false, true, false});
    } else if (s < 0.3 && chance(0.8)) {
        out_.push_back(PlaceBet{user_, 0, true, false, false});
    } else if (ts.canSideShow && s >= 0.45 && s < 0.7 && chance(0.5)) {
        out_.push_back(PlaceBet{user_, ts.stake, false, false, true});
    } else {
        out_.push_back(PlaceBet{user_, s > 0.8 ? ts.maxStake : ts.stake, false, false, false});
    }
}

} // namespace server::games
