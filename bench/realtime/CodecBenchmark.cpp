// Encode + decode of a six-seat table state ("i"), against msgpack-cxx packing and unpacking
// the same data, in one run; prints the time ratios (target: at most 1.0). Two baselines: msgpack
// unpacked into its generic object only, and unpacked and converted into the typed record, which
// is what a reader of "i" ends up with (our decode gives a typed, queryable object directly).
#include "realtime/Codec.h"
#include "realtime/DataArray.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <msgpack.hpp>

namespace {

// Member names are the keys of "i", so that msgpack's map adaptor writes the same map.
struct TableState {
    // Entry k of every array describes seat k. Seats 1 and 4 are empty: a blank name with zero
    // amounts.
    std::vector<std::string> u{"alice", "", "bob_the_builder", "carol", "", "dev1234"};
    std::vector<double> a{1500.0, 0.0, 220.5, 98000.0, 0.0, 10.0};
    std::vector<bool> p{true, false, true, true, false, true};
    std::vector<double> balance{25000.0, 0.0, 1200.75, 500000.0, 0.0, 64.0};
    std::vector<bool> sitOut{false, false, true, false, false, false};
    std::vector<bool> isFolded{false, false, false, true, false, false};
    int bootAmount = 100, noOfBlind = 4, maxChaal = 12800, maxPot = 102400;
    bool isPrivate = true, isGameStarted = true;
    std::string gameCode = "PX7Q2K", type = "NoLimit";
    int minBuyIn = 1000, maxBuyIn = 50000, totalPlayer = 6;
    bool gps = false, ip = true;
    // The map form writes each key as a string, as the data object does. The plain array form
    // would leave the keys out and give msgpack less to do. A new member must be added here and in
    // ToDataObject, or the two sides stop carrying the same data.
    MSGPACK_DEFINE_MAP(u, a, p, balance, sitOut, isFolded, bootAmount, noOfBlind, maxChaal, maxPot,
                       isPrivate, isGameStarted, gameCode, type, minBuyIn, maxBuyIn, totalPlayer,
                       gps, ip);
};

// The library calls this with one value per repetition and reports the result as an aggregate
// named "min". The list must not be empty, since the iterator is dereferenced unchecked.
double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Uses the member names as keys and the same values, so both codecs work on equal content.
realtime::DataObject ToDataObject(const TableState& s) {
    realtime::DataObject o;
    o.PutUtfStringArray("u", s.u);
    o.PutDoubleArray("a", s.a);
    o.PutBoolArray("p", s.p);
    o.PutDoubleArray("balance", s.balance);
    o.PutBoolArray("sitOut", s.sitOut);
    o.PutBoolArray("isFolded", s.isFolded);
    o.PutInt("bootAmount", s.bootAmount);
    o.PutInt("noOfBlind", s.noOfBlind);
    o.PutInt("maxChaal", s.maxChaal);
    o.PutInt("maxPot", s.maxPot);
    o.PutBool("isPrivate", s.isPrivate);
    o.PutBool("isGameStarted", s.isGameStarted);
    o.PutUtfString("gameCode", s.gameCode);
    o.PutUtfString("type", s.type);
    o.PutInt("minBuyIn", s.minBuyIn);
    o.PutInt("maxBuyIn", s.maxBuyIn);
    o.PutInt("totalPlayer", s.totalPlayer);
    o.PutBool("gps", s.gps);
    o.PutBool("ip", s.ip);
    return o;
}

void BM_DataObjectEncodeDecode(benchmark::State& state) {
    // Built outside the loop, so filling the object is not part of the time.
    const auto object = ToDataObject(TableState{});
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        // Clearing a vector keeps its capacity, so after the first rounds the output buffer no
        // longer needs to grow and the time is that of the codec.
        bytes.clear();
        realtime::EncodeTo(object, bytes);
        auto decoded = realtime::Decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    // The size of the last message, to be read beside the msgpack case's counter of the same name.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DataObjectEncodeDecode)->ComputeStatistics("min", Min);

void BM_MsgpackEncodeDecode(benchmark::State& state) {
    const TableState table;
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        msgpack::pack(buffer, table);
        // The handle owns the memory zone behind the generic object, so allocating and releasing
        // that zone is timed too.
        auto handle = msgpack::unpack(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(handle);
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_MsgpackEncodeDecode)->ComputeStatistics("min", Min);

void BM_MsgpackEncodeDecodeToRecord(benchmark::State& state) {
    const TableState table;
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        msgpack::pack(buffer, table);
        auto handle = msgpack::unpack(buffer.data(), buffer.size());
        // A fresh record for each iteration, so its construction and destruction are timed along
        // with the conversion.
        TableState decoded;
        handle.get().convert(decoded);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_MsgpackEncodeDecodeToRecord)->ComputeStatistics("min", Min);

// The encoding half alone. Together with the decoding case below it shows which half a change in
// the combined figure comes from.
void BM_DataObjectEncode(benchmark::State& state) {
    const auto object = ToDataObject(TableState{});
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        realtime::EncodeTo(object, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_DataObjectEncode)->ComputeStatistics("min", Min);

void BM_DataObjectDecode(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const auto bytes = realtime::Encode(ToDataObject(TableState{}));
    for (auto _ : state) {
        auto decoded = realtime::Decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DataObjectDecode)->ComputeStatistics("min", Min);

// A room join answer listing 100 users with a few variables each: many small values, where
// the decoder's per-value work shows most.
realtime::DataObject JoinAnswer() {
    realtime::DataArray users;
    for (int i = 0; i < 100; ++i) {
        realtime::DataObject variables;
        variables.PutUtfString("clubId", "club" + std::to_string(i));
        variables.PutInt("level", i);
        variables.PutBool("away", i % 3 == 0);
        realtime::DataArray recent;
        recent.AddInt(i);
        recent.AddUtfString("table");
        variables.PutDataArray("recent", std::move(recent));
        realtime::DataObject user;
        user.PutInt("i", 1000 + i);
        user.PutUtfString("n", "player" + std::to_string(i));
        // The first six users get 1 to 6 and the other 94 get -1.
        user.PutInt("pid", i < 6 ? i + 1 : -1);
        user.PutDataObject("uv", std::move(variables));
        users.AddDataObject(std::move(user));
    }
    realtime::DataObject room;
    room.PutInt("i", 7);
    room.PutUtfString("n", "Lobby");
    room.PutUtfString("g", "lobby");
    room.PutBool("gm", false);
    room.PutDataArray("ul", std::move(users));
    realtime::DataObject answer;
    answer.PutInt("t", 21);
    answer.PutDataObject("rm", std::move(room));
    return answer;
}

void BM_JoinAnswerDecode(benchmark::State& state) {
    const auto bytes = realtime::Encode(JoinAnswer());
    for (auto _ : state) {
        auto decoded = realtime::Decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_JoinAnswerDecode)->ComputeStatistics("min", Min);

void BM_MsgpackEncode(benchmark::State& state) {
    const TableState table;
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        msgpack::pack(buffer, table);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MsgpackEncode)->ComputeStatistics("min", Min);

void BM_MsgpackDecode(benchmark::State& state) {
    msgpack::sbuffer buffer;
    // Packed once, so each iteration reads the same unchanged buffer.
    msgpack::pack(buffer, TableState{});
    for (auto _ : state) {
        auto handle = msgpack::unpack(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(handle);
    }
}
BENCHMARK(BM_MsgpackDecode)->ComputeStatistics("min", Min);

// Keeps the median and the minimum over the repetitions of each case. The machine is shared, so
// cases run interleaved and the minimum (the least disturbed repetition) is the primary figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Called with the finished runs of a case. It copies the aggregates aside for the ratios in
    // main and then lets the base class print as usual.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                // Keyed by statistic, then by the bare function name, for example
                // times["min"]["BM_MsgpackEncode"]. The time is per iteration in the case's own
                // unit. No case sets one, so the ratios compare like with like; a unit set on a
                // single case would skew them.
                times[run.aggregate_name][run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> times;
};

} // namespace

int main(int argc, char** argv) {
    // Defaults first, so that flags given on the command line override them.
    std::vector<char*> args{argv[0]};
    // Writable arrays, because Initialize takes char** and string literals cannot be passed as
    // such. They have to live as long as args points at them.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleaving, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    // Takes the flags it recognises out of args and lowers count accordingly.
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* statistic : {"min", "median"}) {
        auto& times = reporter.times[statistic];
        // Looking up a missing name yields 0. That happens when a filter leaves a case out, or
        // with a single repetition, which produces no aggregates; the check below then prints no
        // ratio. With 900 ns for ours and 1200 ns for the baseline the ratio is 0.75.
        const double ours = times["BM_DataObjectEncodeDecode"];
        for (const char* baseline : {"BM_MsgpackEncodeDecode", "BM_MsgpackEncodeDecodeToRecord"}) {
            if (ours > 0 && times[baseline] > 0) {
                std::cout << "ratio BM_DataObjectEncodeDecode / " << baseline << " (" << statistic
                          << ") = " << ours / times[baseline] << " (target <= 1.0)" << std::endl;
            }
        }
    }
    benchmark::Shutdown();
    // The ratios are only printed: missing the target does not change the exit status.
    return 0;
}
