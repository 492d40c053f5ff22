// Ranking all three-card hands against sorting plain integers, and audited bot games against
// the bare cost of a verifiable shuffle and deal.
#include "audit/RummySimulation.h"
#include "audit/TeenPattiSimulation.h"
#include "cards/DealingShoe.h"
#include "teenpatti/HandRanker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

using namespace server::games;

namespace {

std::vector<Hand> AllHands() {
    Hand deck = OrderedDeck(1);
    std::vector<Hand> hands;
    for (size_t i = 0; i < deck.size(); ++i)
        for (size_t j = i + 1; j < deck.size(); ++j)
            for (size_t k = j + 1; k < deck.size(); ++k)
                hands.push_back({deck[i], deck[j], deck[k]});
    std::shuffle(hands.begin(), hands.end(), std::mt19937(1));
    return hands;
}

// Baseline: sorting 22,100 integers.
void SortInts(benchmark::State& state) {
    std::vector<std::uint32_t> values(22100);
    std::mt19937 random(1);
    for (auto& v : values)
        v = random();
    for (auto _ : state) {
        auto copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(SortInts)->Unit(benchmark::kMillisecond);

// Every hand valued once, then ordered by value.
void RankAllHands(benchmark::State& state) {
    const auto hands = AllHands();
    const HandRanker ranker(VariationType(state.range(0)));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranked(hands.size());
    for (auto _ : state) {
        for (size_t i = 0; i < hands.size(); ++i)
            ranked[i] = {ranker.Value(hands[i]).score, std::uint32_t(i)};
        std::sort(ranked.begin(), ranked.end());
        benchmark::DoNotOptimize(ranked.data());
    }
}
BENCHMARK(RankAllHands)
    ->Arg(int(VariationType::None))
    ->Arg(int(VariationType::Muflis))
    ->Arg(int(VariationType::AK47))
    ->Unit(benchmark::kMillisecond);

// A wild-card variation against the plain order in the same run: each iteration ranks every hand
// both ways (in turn first), timed apart; "vsPlain" is the variation's time over the plain one.
void RankWildAgainstPlain(benchmark::State& state) {
    const auto hands = AllHands();
    const HandRanker plain;
    const HandRanker wild(VariationType(state.range(0)));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranked(hands.size());
    const auto rank = [&](const HandRanker& ranker) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < hands.size(); ++i)
            ranked[i] = {ranker.Value(hands[i]).score, std::uint32_t(i)};
        std::sort(ranked.begin(), ranked.end());
        benchmark::DoNotOptimize(ranked.data());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double plainSeconds = 0, wildSeconds = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        if (plainFirst) {
            plainSeconds += rank(plain);
            wildSeconds += rank(wild);
        } else {
            wildSeconds += rank(wild);
            plainSeconds += rank(plain);
        }
        plainFirst = !plainFirst;
    }
    const double runs = double(state.iterations());
    state.counters["plain_ms"] = plainSeconds * 1e3 / runs;
    state.counters["wild_ms"] = wildSeconds * 1e3 / runs;
    state.counters["vsPlain"] = plainSeconds > 0 ? wildSeconds / plainSeconds : 0;
}
BENCHMARK(RankWildAgainstPlain)
    ->Arg(int(VariationType::AK47))
    ->Arg(int(VariationType::LowestJoker))
    ->Arg(int(VariationType::HighestJoker))
    ->Unit(benchmark::kMillisecond);

// Sorting with the comparator, valuing both hands at every comparison.
void RankAllHandsByComparator(benchmark::State& state) {
    const auto hands = AllHands();
    const HandRanker ranker;
    for (auto _ : state) {
        auto copy = hands;
        std::sort(copy.begin(), copy.end(),
                  [&](const Hand& a, const Hand& b) { return ranker.Compare(a, b) < 0; });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(RankAllHandsByComparator)->Unit(benchmark::kMillisecond);

// Baseline for the games: a fresh seed, its commitment, a shuffle and a deal of six hands.
void ShuffleAndDeal(benchmark::State& state) {
    for (auto _ : state) {
        const ShuffleSeed seed = ShuffleSeed::Fresh();
        DealingShoe shoe(OrderedDeck(int(state.range(0))), seed);
        benchmark::DoNotOptimize(seed.Commitment());
        for (int i = 0; i < 18; ++i)
            benchmark::DoNotOptimize(shoe.Draw());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShuffleAndDeal)->Arg(1)->Arg(2);

// Audited bot runs without the random actor, `count` hands (or games) a run.
template <class Simulation> void BotRuns(benchmark::State& state, long count) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        typename Simulation::Options options;
        options.players = int(state.range(0));
        options.randomRate = 0;
        options.seed = seed++;
        auto report = Simulation(options).Run(count);
        if (!report.violations.empty())
            state.SkipWithError(report.violations.front().c_str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void TeenPattiBotHands(benchmark::State& state) {
    BotRuns<TeenPattiSimulation>(state, 2000);
}
BENCHMARK(TeenPattiBotHands)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void RummyBotGames(benchmark::State& state) {
    BotRuns<RummySimulation>(state, 50);
}
BENCHMARK(RummyBotGames)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
