// Frames per second and CPU per frame of the desktop front end's drawing path (the same
// ImGui draw lists on SDL's software renderer, into an off-screen surface) for a scene of 500
// widgets, against an empty frame measured in the same run.
#include "AssetLibrary.h"
#include "FiveHundredWidgets.h"
#include "ImGuiRenderer.h"
#include "OffscreenSurface.h"
#include "SceneRenderer.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using client::SceneBuilder;

const app::AssetLibrary& Assets() {
    static const std::unique_ptr<app::AssetLibrary> assets = [] {
        std::string error;
        auto lib = app::AssetLibrary::Build(error);
        if (!lib)
            throw std::runtime_error(error);
        return lib;
    }();
    return *assets;
}

double emptyFrameNanoseconds = 0;

void RunFrames(benchmark::State& state, void (*build)(), bool baseline) {
    engine::Engine engine;
    std::string error;
    auto surface = app::OffscreenSurface::Create(1280, 720, error);
    auto renderer = app::ImGuiRenderer::Create(surface->renderer(), nullptr, Assets(), error);
    if (!surface || !renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::SceneRenderer scene;
    engine::Screen::SetSize(1280, 720);
    engine::SceneManager::Register("Bench", build);
    engine::SceneManager::LoadScene("Bench");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1);
        renderer->BeginFrame(1280, 720, 1 / 60.0f);
        scene.Prepare(0);
        scene.Draw(*renderer, 0);
        renderer->EndFrame({0, 0, 0, 255});
        // The software renderer batches; flushing makes the frame's pixels real.
        SDL_RenderFlush(surface->renderer());
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double perFrame = total / double(state.iterations());
    if (baseline)
        emptyFrameNanoseconds = perFrame;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ms_per_frame"] = perFrame / 1e6;
    state.counters["objects_drawn"] = scene.drawnCount();
    if (!baseline && emptyFrameNanoseconds > 0)
        state.counters["x_empty_frame"] = perFrame / emptyFrameNanoseconds;
}

void BM_EmptyFrame(benchmark::State& state) {
    RunFrames(
        state, [] { SceneBuilder::Canvas("Canvas"); }, true);
}
void BM_FrameOf500Widgets(benchmark::State& state) {
    RunFrames(state, &bench::BuildFiveHundredWidgets, false);
}

// The empty frame runs first: the widget frame's ratio is taken against it.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
