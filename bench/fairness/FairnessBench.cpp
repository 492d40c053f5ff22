// What the "Verify" of a hand costs in the app against what dealing it costs the server: the
// server draws a seed, commits to it, shuffles and deals; the app parses the seed, checks the
// commitment, recomputes the deck and compares every card shown. Six players of each game.
#include "cards/DealingShoe.h"
#include "client/fairness/HandCheck.h"

#include <benchmark/benchmark.h>

namespace {

using namespace server::games;
using client::fairness::DealtHand;
using client::fairness::FairGame;

constexpr size_t kPlayers = 6;

int CardsEach(FairGame game) {
    return game == FairGame::Rummy ? 13 : 3;
}

GameDeck DeckOf(FairGame game) {
    return game == FairGame::Rummy ? GameDeck::Rummy : GameDeck::TeenPatti;
}

// The server's part of a hand: seed, commitment, shuffle, the deal (and Rummy's two cards).
DealtHand Deal(FairGame game) {
    const ShuffleSeed seed = ShuffleSeed::Fresh();
    DealingShoe shoe(StartingDeck(DeckOf(game)), seed);
    DealtHand hand{game, seed.Hex(), seed.Commitment(), {}, {}, {}};
    std::vector<Hand> dealt(kPlayers);
    for (int round = 0; round < CardsEach(game); ++round)
        for (auto& cards : dealt)
            cards.push_back(*shoe.Draw());
    for (size_t p = 0; p < kPlayers; ++p)
        hand.seats.push_back({"player" + std::to_string(p), FormatHand(dealt[p])});
    if (game == FairGame::Rummy) {
        hand.jokerCard = shoe.Draw()->Code();
        hand.openCard = shoe.Draw()->Code();
    }
    return hand;
}

FairGame GameOf(const benchmark::State& state) {
    return state.range(0) == 0 ? FairGame::TeenPatti : FairGame::Rummy;
}

void ServerDealsAHand(benchmark::State& state) {
    const FairGame game = GameOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(Deal(game));
    state.SetLabel(game == FairGame::Rummy ? "rummy" : "teen patti");
}
BENCHMARK(ServerDealsAHand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void AppVerifiesAHand(benchmark::State& state) {
    const FairGame game = GameOf(state);
    const DealtHand hand = Deal(game);
    for (auto _ : state) {
        const auto verdict = client::fairness::VerifyHand(hand);
        if (!verdict.holds())
            state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict);
    }
    state.SetLabel(game == FairGame::Rummy ? "rummy" : "teen patti");
}
BENCHMARK(AppVerifiesAHand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
