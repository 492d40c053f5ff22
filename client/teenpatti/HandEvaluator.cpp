/*
 * Compares hands position by position and logs who leads. CardLogic keeps a shrinking list of
 * candidates: at each of three positions only those with the highest number stay, until one is
 * left or the positions run out. Numbers are compared in the order given, without sorting, and
 * neither suits nor combinations such as pairs count.
 */
#include "HandEvaluator.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace client {

namespace {

constexpr std::size_t kPositions = 3;

std::string Join(const std::vector<std::int32_t>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(numbers[i]);
    }
    return text;
}

} // namespace

std::string HandEvaluator::Player::ToString() const {
    return name + " (cards " + Join(cardNum) + "; suits " + Join(suit) + ")";
}

void HandEvaluator::OnEnable() {
    CardLogic(player);
}

void HandEvaluator::CardLogic(const std::vector<Player>& players) {
    // Both conditions protect the loop below, which calls front() on the candidates and reads
    // three numbers of each player.
    bool usable = !players.empty() && std::all_of(players.begin(), players.end(), [](auto& p) {
        return p.cardNum.size() >= kPositions;
    });
    if (!usable) {
        engine::Debug::LogError("HandEvaluator needs at least one player, each with three card "
                                "numbers; nothing compared");
        return;
    }
    // Works on copies, so the caller's list is untouched.
    std::vector<Player> candidates = players;
    std::vector<Player> leaders;
    for (std::size_t i = 0; i < kPositions; ++i) {
        // The best is always some candidate's own number, so at least one leader remains after
        // every round.
        std::int32_t best = candidates.front().cardNum[i];
        for (const Player& candidate : candidates) {
            engine::Debug::Log("player added" + candidate.name);
            best = std::max(best, candidate.cardNum[i]);
        }
        leaders.clear();
        for (const Player& candidate : candidates) {
            if (candidate.cardNum[i] != best)
                continue;
            leaders.push_back(candidate);
            engine::Debug::Log("player card Found equal : " + candidate.name);
        }
        // One leader settles it. With A 14,9,3, B 14,9,5 and C 13,12,11, the first position drops
        // C, the second keeps A and B, and the third leaves B.
        if (leaders.size() < 2)
            break;
        engine::Debug::Log("player need to be promoted for next testing " +
                           std::to_string(leaders.size()));
        for (const Player& leader : leaders)
            engine::Debug::Log("Player Promoted : " + leader.name);
        engine::Debug::Log("----------------Card Index-------------------------------" +
                           std::to_string(i + 1));
        // Only the tied leaders go on, so a player beaten at an earlier position cannot come back
        // with a higher later card.
        candidates = leaders;
    }
    // Several lines here mean a tie on all three positions; "WinnerIndex" counts within the
    // leaders, not within the caller's list.
    for (std::size_t j = 0; j < leaders.size(); ++j)
        engine::Debug::Log("WinnerIndex : " + std::to_string(j) + "  " + leaders[j].ToString());
    engine::Debug::Log("Winner");
}

} // namespace client
