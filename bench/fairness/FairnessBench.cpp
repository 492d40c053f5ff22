// What the "Verify" of a hand costs in the app against what dealing it costs the server: the
// server draws a seed, commits to it, shuffles and deals; the app parses the seed, checks the
// commitment, recomputes the deck and compares every card shown. Six players of each game, and
// the Teen Patti hand history's own "Verify": the record read from its JSON text, the deal
// checked against it and against what the table showed (its texts from the shipped English
// pack). One run prints the ratios.
#include "cards/DealingShoe.h"
#include "client/fairness/HandCheck.h"
#include "client/teenpatti/HandDetailRecord.h"
#include "client/teenpatti/HandDetailVerify.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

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

// A dealt Teen Patti hand as the hand history sends it to the first player after a show of
// all six, and what his table showed of it while it ran.
struct HistoryHand {
    std::string record;
    client::HandDetailWitness::Seen seen;
};

HistoryHand FromTheHistory(const DealtHand& hand) {
    HistoryHand out;
    nlohmann::json players = nlohmann::json::array();
    for (const auto& seat : hand.seats) {
        players.push_back({{"username", seat.username},
                           {"isFold", false},
                           {"openCard", seat.cards},
                           {"isSeen", true},
                           {"amountPlaced", 40.0},
                           {"isWinner", false},
                           {"amountWon", 0.0}});
        out.seen.cards[seat.username] = seat.cards;
    }
    out.record = nlohmann::json{{"sessionId", "1-7"},
                                {"hand", 7},
                                {"time", "2026-12-24 23:10:00"},
                                {"commitment", hand.commitment},
                                {"seed", hand.seed},
                                {"playerHandDetail", std::move(players)}}
                     .dump();
    out.seen.commitment = hand.commitment;
    return out;
}

void AppVerifiesFromTheHistory(benchmark::State& state) {
    const HistoryHand hand = FromTheHistory(Deal(FairGame::TeenPatti));
    for (auto _ : state) {
        std::string error;
        const auto record = client::HandDetailRecord::FromJson(hand.record, error);
        if (!record) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto verdict = client::VerifyHandDetail(*record, &hand.seen);
        if (!verdict.holds)
            state.SkipWithError(verdict.text.c_str());
        benchmark::DoNotOptimize(verdict);
    }
    state.SetLabel("teen patti");
}
BENCHMARK(AppVerifiesFromTheHistory)->Arg(0)->Unit(benchmark::kMicrosecond);

// The console's report, then each check's CPU time against the deal's (medians when the run has
// repetitions) and its share of a 60 Hz frame.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            if (median || !medians_.contains(key))
                micros_[key] = run.GetAdjustedCPUTime() * 1e6 /
                               benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median)
                medians_.insert(key);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        constexpr double kFrameMicros = 1e6 / 60;
        const struct {
            const char* check;
            const char* deal;
            const char* what;
        } pairs[] = {{"AppVerifiesAHand/0", "ServerDealsAHand/0", "teen patti, the deal alone"},
                     {"AppVerifiesFromTheHistory/0", "ServerDealsAHand/0",
                      "teen patti, the history's Verify"},
                     {"AppVerifiesAHand/1", "ServerDealsAHand/1", "rummy, the deal alone"}};
        std::printf("\nverify (app) / deal (server), CPU time, six players:\n");
        for (const auto& pair : pairs) {
            const auto check = micros_.find(pair.check);
            const auto deal = micros_.find(pair.deal);
            if (check == micros_.end() || deal == micros_.end())
                continue;
            std::printf("  %-34s %8.2f us / %6.2f us = ratio %5.2f, %.3f %% of a 60 Hz frame\n",
                        pair.what, check->second, deal->second, check->second / deal->second,
                        100 * check->second / kFrameMicros);
        }
    }

private:
    std::map<std::string, double> micros_;
    std::set<std::string> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
