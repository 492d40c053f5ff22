// Frames per second and CPU per frame of the desktop front end's drawing path (the same
// ImGui draw lists on SDL's software renderer, into an off-screen surface) for a scene of 500
// widgets, against an empty frame measured in the same run.
#include "AssetLibrary.h"
#include "ImGuiRenderer.h"
#include "OffscreenSurface.h"
#include "SceneRenderer.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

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

// 500 widgets in a 25 x 20 grid: 200 labels (some with rich text), 100 pictures (20 of them
// radially filled), 50 buttons, 50 toggles, 40 sliders, 30 input fields and 30 dropdowns.
void BuildWidgets() {
    engine::GameObject* canvas = SceneBuilder::Canvas("Canvas");
    SceneBuilder::Background(canvas, SceneBuilder::Hex(0x0B3D2E));
    for (int i = 0; i < 500; ++i) {
        const float x = -640 + 25.6f + (i % 25) * 51.2f, y = 360 - 18 - (i / 25) * 36.0f;
        const engine::Vector2 at{x, y}, size{48, 32};
        const int kind = i % 50;
        if (kind < 20) {
            SceneBuilder::Label(canvas, "Label",
                                i % 4 ? "P " + std::to_string(i) : "<color=#ffcc00>9</color>k",
                                {.fontSize = 14}, at, size);
        } else if (kind < 30) {
            auto* image =
                SceneBuilder::Image(canvas, "Image", i % 3 ? "card_14_2" : "chip_100", at, size);
            if (kind < 22) {
                image->type = engine::Image::Type::Filled;
                image->fillAmount(0.7f);
            }
        } else if (kind < 35) {
            SceneBuilder::Panel(canvas, "Button", at, size)->AddComponent<engine::Button>();
        } else if (kind < 40) {
            SceneBuilder::Panel(canvas, "Toggle", at, size)
                ->AddComponent<engine::Toggle>()
                ->isOn(i % 2);
        } else if (kind < 44) {
            SceneBuilder::Panel(canvas, "Slider", at, size)
                ->AddComponent<engine::Slider>()
                ->value(0.5f);
        } else if (kind < 47) {
            SceneBuilder::Panel(canvas, "Field", at, size)
                ->AddComponent<engine::InputField>()
                ->text("abc");
        } else {
            SceneBuilder::Panel(canvas, "Dropdown", at, size)
                ->AddComponent<engine::Dropdown>()
                ->AddOptions({"A", "B"});
        }
    }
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
    RunFrames(state, &BuildWidgets, false);
}

// The empty frame runs first: the widget frame's ratio is taken against it.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
