// Frame and event benchmarks for the engine. Sections: allocation counting; scene frame;
// event raise; draw list; a reporter that prints each benchmark's ratio to its baseline.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

// ---- allocation counting: every operator new of the process passes here ------------------

namespace {
// Atomic because any thread may allocate. It is only ever increased, so a benchmark reads it
// before and after its loop and uses the difference.
std::atomic<std::size_t> allocations{0};
}

// Stands outside the anonymous namespace because only a global definition replaces the library's
// operator new. Relaxed order is enough, since the counter guards no other data.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would end in bad_alloc here, while operator new must give a
    // real pointer for size 0. Asking for one byte avoids that.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once, there and not here.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc is given a size that is a multiple of the alignment, so the size is rounded
    // up: 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// Every form of delete ends in free, which takes memory from both malloc and aligned_alloc.
// Replacing new without these would leave the library's delete to release malloc's memory.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

// ---- scene frame -----------------------------------------------------------------------

constexpr int kObjects = 10000;
// Only reported as a counter, so it must agree with what BuildScene makes: ten Waiters under each
// of 100 roots.
constexpr int kRoutines = 1000;
// These two totals run on through the whole process and are never reset; RunFrames subtracts the
// values it saw before its loop.
long routineSteps = 0;
long updates = 0;

struct Mover : engine::Component {
    void Update() override {
        gameObject()->localPosition.x += 0.001f;
        ++updates;
    }
};

// Half its routines wait on seconds, half on frames, each then counts a step.
struct Waiter : engine::Component {
    // The index is the object's running number from BuildScene and fixes both the kind and the
    // length of the wait.
    explicit Waiter(int i) : index(i) {}
    int index;
    engine::Routine Loop() {
        for (;;) {
            // Indexes end in 2, so the tens digit picks the wait: 2 gives 0, even, and waits 0.05
            // + 0.01 * 2 = 0.07 s; 12 gives 1, odd, and resumes on the next frame. The modulo 7
            // spreads the timed waits from 0.05 to 0.11 s, so they do not all fall due together.
            if (index / 10 % 2 == 0)
                co_await engine::WaitForSeconds{0.05 + 0.01 * (index % 7)};
            else
                co_await engine::NextFrame{};
            ++routineSteps;
        }
    }
    // The loop never ends by itself; the handle is kept in the component.
    void Start() override { coroutine = StartCoroutine(Loop()); }
    engine::Coroutine coroutine;
};

// 100 roots of 100 objects each (root plus 99 children); updaters and routine hosts spread out.
void BuildScene() {
    // Counts the objects made so far, roots included. Inside the inner loop it is also the child's
    // number: root 0 takes 0 and its children 1 to 99, then root 1 takes 100.
    int made = 0;
    for (int r = 0; made < kObjects; ++r) {
        engine::GameObject* root = engine::GameObject::Create("root" + std::to_string(r));
        ++made;
        for (int c = 0; c < 99 && made < kObjects; ++c, ++made) {
            engine::GameObject* go = engine::GameObject::Create("node", root);
            // Under each root the numbers ending in 1 get a Mover and those ending in 2 a Waiter,
            // ten of each, so the full scene has 1,000 of both. Roots have numbers ending in 00
            // and get neither.
            if (made % 10 == 1)
                go->AddComponent<Mover>();
            else if (made % 10 == 2)
                go->AddComponent<Waiter>(made);
        }
    }
}

// Shared body of the two frame benchmarks. With and without the scene they differ only in
// BuildScene, so their ratio shows what the objects cost over a bare engine step.
void RunFrames(benchmark::State& state, bool withScene) {
    engine::Engine engine;
    if (withScene)
        BuildScene();
    engine.Step(120); // starts, first waits, list growth: reach steady state
    // Snapshots are taken after the warm-up steps, so building the scene and starting the routines
    // do not count towards the per-frame figures.
    const std::size_t before = allocations.load();
    const long stepsBefore = routineSteps, updatesBefore = updates;
    for (auto _ : state)
        engine.Step(1);
    const std::size_t after = allocations.load();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["updates_per_frame"] = static_cast<double>(updates - updatesBefore) / frames;
    state.counters["resumes_per_frame"] = static_cast<double>(routineSteps - stepsBefore) / frames;
    state.counters["allocs_per_frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
    state.counters["objects"] = withScene ? kObjects : 0;
    state.counters["routines"] = withScene ? kRoutines : 0;
}

void BM_EmptySceneFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SceneFrame(benchmark::State& state) {
    RunFrames(state, true);
}

// ---- event raise -----------------------------------------------------------------------

constexpr int kSubscribers = 100;
// Raises per iteration; the per-raise figures divide by it.
constexpr int kRaises = 10000;

void BM_StdFunctionVectorRaise(benchmark::State& state) {
    std::vector<std::function<void(int)>> handlers;
    long sum = 0;
    for (int i = 0; i < kSubscribers; ++i)
        handlers.emplace_back([&sum, i](int v) { sum += v + i; });
    // Read after the handlers are stored, so only allocations made while raising are counted.
    const std::size_t before = allocations.load();
    for (auto _ : state)
        for (int r = 0; r < kRaises; ++r)
            for (auto& h : handlers)
                h(r);
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_raise"] = static_cast<double>(allocations.load() - before) /
                                         static_cast<double>(state.iterations() * kRaises);
    // The rate flag multiplies by the iterations and divides by the time, and the inversion turns
    // raises per second into seconds per raise: 10 iterations in 0.1 s are 1,000,000 raises a
    // second, shown as 1 microsecond.
    state.counters["per_raise"] = benchmark::Counter(
        kRaises, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    // Holds the subscriptions for the whole loop. Declared after the event, it is destroyed before
    // it.
    std::vector<engine::Subscription> subs;
    long sum = 0;
    // Same handlers and same sum as in BM_StdFunctionVectorRaise, so the two differ only in how a
    // raise reaches them.
    for (int i = 0; i < kSubscribers; ++i)
        subs.push_back(event.Subscribe([&sum, i](int v) { sum += v + i; }));
    const std::size_t before = allocations.load();
    for (auto _ : state)
        for (int r = 0; r < kRaises; ++r)
            event.Invoke(r);
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_raise"] = static_cast<double>(allocations.load() - before) /
                                         static_cast<double>(state.iterations() * kRaises);
    state.counters["per_raise"] = benchmark::Counter(
        kRaises, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- draw list: 1,000 images in 10 panels, upright against all turned -------------------

void DrawList(benchmark::State& state, float angle) {
    engine::Engine engine;
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int p = 0; p < 10; ++p) {
        auto* panel = engine::GameObject::Create("panel", canvas);
        panel->localEulerAngles.z = angle;
        for (int i = 0; i < 100; ++i) {
            auto* card = engine::GameObject::Create("card", panel);
            card->rectTransform.SetSize(40, 60);
            card->anchoredPosition({static_cast<float>(i * 5), static_cast<float>(p * 10)});
            card->localEulerAngles.z = angle;
            card->AddComponent<engine::Image>("card_back");
        }
    }
    std::vector<engine::DrawItem> items;
    // A first collection outside the timed loop keeps the vector's initial growth out of the
    // measurement.
    engine::Layout::CollectDrawList(items);
    for (auto _ : state) {
        engine::Layout::CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
}

void BM_DrawListUpright(benchmark::State& state) {
    DrawList(state, 0);
}
void BM_DrawListTurned(benchmark::State& state) {
    DrawList(state, 15);
}

// The two benchmarks of a ratio must share a unit, because the reporter stores times already
// scaled to it.
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdFunctionVectorRaise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventRaise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawListUpright)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListTurned)->Unit(benchmark::kMicrosecond);

// ---- ratios ----------------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keyed by full name, so with repetitions the last plain run wins, while aggregates land
        // under names with a suffix such as _median.
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        // The base class does the console printing; without this call the usual table would
        // vanish.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatio(const RatioReporter& r, const char* name, const char* baseline) {
    auto a = r.times.find(name);
    auto b = r.times.find(baseline);
    // A benchmark left out by a filter has no entry, and then no ratio is printed. The last test
    // avoids dividing by zero.
    if (a == r.times.end() || b == r.times.end() || b->second <= 0)
        return;
    std::printf("ratio %s / %s = %.2f\n", name, baseline, a->second / b->second);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times exist only once the benchmarks have run, and the names must match the registered
    // ones exactly.
    PrintRatio(reporter, "BM_SceneFrame", "BM_EmptySceneFrame");
    PrintRatio(reporter, "BM_EventRaise", "BM_StdFunctionVectorRaise");
    PrintRatio(reporter, "BM_DrawListTurned", "BM_DrawListUpright");
    benchmark::Shutdown();
    return 0;
}
