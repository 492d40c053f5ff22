/*
 * Runs HandEvaluator on fixed hands and compares the Info lines it logs, word for word and in
 * order, with the expected ones. Each case supplies the players and the full transcript; the
 * fixture's log captures the output and InfoLines reduces it to text. The component has no call
 * that starts it: switching its object on does, so the players have to be in place before that.
 * Since the whole transcript is compared, a changed wording, an extra step or a different order
 * fails a case even when the winner stays the same.
 */
#include "client/teenpatti/HandEvaluator.h"

#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace client {
namespace {

using Player = HandEvaluator::Player;

struct EvaluatorCase {
    // Doubles as the suffix of the generated test's name, so it has to be unique among the cases
    // and made of letters and digits.
    std::string name;
    std::vector<Player> players;
    // The complete list of Info lines in the order they are logged, not a selection of them.
    std::vector<std::string> lines;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const EvaluatorCase& c, std::ostream* os) {
    *os << c.name;
}

class HandEvaluatorTest : public engine::EngineFixture,
                          public ::testing::WithParamInterface<EvaluatorCase> {};

// Keeps the order of the entries, which the comparison in the test relies on. Entries of other
// levels are dropped, so a debug line or a warning does not upset a case.
std::vector<std::string> InfoLines(const engine::CaptureSink& sink) {
    std::vector<std::string> lines;
    for (const auto& entry : sink.entries()) {
        if (entry.level == engine::LogLevel::Info)
            lines.push_back(entry.text);
    }
    return lines;
}

// The component compares its players as soon as it becomes active.
TEST_P(HandEvaluatorTest, WritesEachComparisonStepAndTheWinners) {
    engine::GameObject* object = engine::GameObject::Create("HandEvaluator");
    // Switched off before the component is added; otherwise the comparison would run while the
    // player list is still empty.
    object->SetActive(false);
    auto* evaluator = object->AddComponent<HandEvaluator>();
    evaluator->player = GetParam().players;
    // Drops whatever was logged while the object was being set up, so the transcript starts with
    // the comparison's first line.
    log().Clear();

    object->SetActive(true);

    EXPECT_EQ(InfoLines(log()), GetParam().lines);
}

// The numbers come first and the suits second, as the winner lines show. A and D have equal
// numbers and differ only in suits, B falls behind A at the last card (3 against 5), and C is
// already behind at the first (12 against 14).
const Player A{"A", {14, 9, 5}, {1, 2, 3}};
const Player B{"B", {14, 9, 3}, {4, 1, 2}};
const Player C{"C", {12, 11, 10}, {1, 1, 1}};
const Player D{"D", {14, 9, 5}, {2, 3, 4}};

// In the first case 14 beats C's 12, so A and B go on; 9 against 9 sends both on again; at
// position 2 A's 5 beats B's 3 and only A is left. In the last case A and D tie at positions 0, 1
// and 2, so the index reaches 3, past the last card, and both are written as winners: suits do not
// break a tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandEvaluatorTest,
    ::testing::Values(EvaluatorCase{"TwoPromotedTwiceThenTheFirstWinsAtPositionTwo",
                                    {A, B, C},
                                    {"player addedA",
                                     "player addedB",
                                     "player addedC",
                                     "player card Found equal : A",
                                     "player card Found equal : B",
                                     "player need to be promoted for next testing 2",
                                     "Player Promoted : A",
                                     "Player Promoted : B",
                                     "----------------Card Index-------------------------------1",
                                     "player addedA",
                                     "player addedB",
                                     "player card Found equal : A",
                                     "player card Found equal : B",
                                     "player need to be promoted for next testing 2",
                                     "Player Promoted : A",
                                     "Player Promoted : B",
                                     "----------------Card Index-------------------------------2",
                                     "player addedA",
                                     "player addedB",
                                     "player card Found equal : A",
                                     "WinnerIndex : 0  A (cards 14,9,5; suits 1,2,3)",
                                     "Winner"}},
                      EvaluatorCase{"OnePlayerWinsAtPositionZero",
                                    {C},
                                    {"player addedC", "player card Found equal : C",
                                     "WinnerIndex : 0  C (cards 12,11,10; suits 1,1,1)", "Winner"}},
                      EvaluatorCase{"EqualNumbersEverywhereMakeBothWinners",
                                    {A, D},
                                    {"player addedA",
                                     "player addedD",
                                     "player card Found equal : A",
                                     "player card Found equal : D",
                                     "player need to be promoted for next testing 2",
                                     "Player Promoted : A",
                                     "Player Promoted : D",
                                     "----------------Card Index-------------------------------1",
                                     "player addedA",
                                     "player addedD",
                                     "player card Found equal : A",
                                     "player card Found equal : D",
                                     "player need to be promoted for next testing 2",
                                     "Player Promoted : A",
                                     "Player Promoted : D",
                                     "----------------Card Index-------------------------------2",
                                     "player addedA",
                                     "player addedD",
                                     "player card Found equal : A",
                                     "player card Found equal : D",
                                     "player need to be promoted for next testing 2",
                                     "Player Promoted : A",
                                     "Player Promoted : D",
                                     "----------------Card Index-------------------------------3",
                                     "WinnerIndex : 0  A (cards 14,9,5; suits 1,2,3)",
                                     "WinnerIndex : 1  D (cards 14,9,5; suits 2,3,4)",
                                     "Winner"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace client
