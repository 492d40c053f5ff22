/*
 * Times a scene's frames on the software renderer and reports the mean time of one. Both entry
 * points go through Run, which sets up an engine, a surface and a renderer, loads the scene, draws
 * three untimed frames and then times the same frame step once per benchmark iteration. The
 * yardstick leaves its mean in a variable of this process and later runs divide by it, so the
 * order of registration decides whether they report a ratio.
 */
#include "SoftwareFrames.h"

#include "AssetLibrary.h"
#include "FiveHundredWidgets.h"
#include "ImGuiRenderer.h"
#include "OffscreenSurface.h"
#include "SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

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

// Zero until the yardstick has run in this process; other scenes then leave their ratio out.
double widgetFrameNanoseconds = 0;

void Run(benchmark::State& state, const FrameScene& what, bool yardstick) {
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
    what.load();
    int frames = 0;
    const auto frame = [&] {
        // The count starts with the warm-up, so the callback gets 0, 1 and 2 untimed and 3 in the
        // first timed frame.
        if (what.beforeFrame)
            what.beforeFrame(frames++);
        engine.Step(1);
        renderer->BeginFrame(1280, 720, 1 / 60.0f);
        scene.Prepare(0);
        scene.Draw(*renderer, 0);
        renderer->EndFrame({0, 0, 0, 255});
        // The software renderer batches; flushing makes the frame's pixels real.
        SDL_RenderFlush(surface->renderer());
    };
    // The first frames lay the scene out and upload the pictures and the font: not timed.
    for (int i = 0; i < 3; ++i)
        frame();
    if (what.afterWarmUp)
        what.afterWarmUp();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double perFrame = total / double(state.iterations());
    if (yardstick)
        widgetFrameNanoseconds = perFrame;
    state.counters["ms_per_frame"] = perFrame / 1e6;
    state.counters["objects_drawn"] = scene.drawnCount();
    // A scene at 6 ms a frame against a yardstick of 3 ms gives 2.
    if (!yardstick && widgetFrameNanoseconds > 0)
        state.counters["x_500_widgets"] = perFrame / widgetFrameNanoseconds;
}

} // namespace

void RunSoftwareFrames(benchmark::State& state, const FrameScene& scene) {
    Run(state, scene, false);
}

void BM_FrameOf500Widgets(benchmark::State& state) {
    Run(state, {&BuildFiveHundredWidgets, {}, {}}, true);
}

} // namespace bench
