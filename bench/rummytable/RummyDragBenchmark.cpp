// One frame of the Rummy screen (drawing path of the desktop front end: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720) with a hand of 14 cards in four groups, idle
// and while a card is dragged over the hand (the pointer moves every frame), against the app
// benchmark's 500-widget frame, all in one run.
#include "AssetLibrary.h"
#include "FiveHundredWidgets.h"
#include "ImGuiRenderer.h"
#include "OffscreenSurface.h"
#include "SceneRenderer.h"
#include "client/rummy/BetPanel.h"
#include "client/rummy/CarditemList.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>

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

constexpr const char* kHand = "2_1,5_1,9_1,12_1,3_2,4_2,5_2,10_3,11_3,12_3,13_3,7_4,8_4,14_4";

client::rummy::CarditemList* dragged = nullptr;

// The table with a dealt hand; no server (the entry fails at once on port 0).
void LoadTable() {
    client::MyInfo::username = "ravi";
    client::SFS::configuration.serverPort = 0;
    client::Scenes::RegisterAll();
    engine::SceneManager::LoadScene("Rummy");
    auto* panel = engine::GameObject::FindObjectOfType<client::rummy::BetPanel>();
    panel->DistribteCard(kHand);
    dragged = nullptr;
}

double widgetFrameNanoseconds = 0;

void RunFrames(benchmark::State& state, const std::function<void()>& load, bool drag,
               bool yardstick) {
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
    load();
    engine.Step(2);
    engine::PointerEventData pointer;
    if (drag) {
        engine::GameObject* hand = engine::GameObject::Find("Canvas")->FindChild("Hand");
        dragged = hand->GetChild(1)->GetChild(1)->GetComponent<client::rummy::CarditemList>();
        dragged->OnBeginDrag(pointer);
    }
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (drag) {
            // Back and forth over the hand, a few pixels a frame as a finger moves.
            pointer.delta = {(frame++ / 200) % 2 == 0 ? 5.0f : -5.0f, 0};
            dragged->OnDrag(pointer);
        }
        engine.Step(1);
        renderer->BeginFrame(1280, 720, 1 / 60.0f);
        scene.Prepare(0);
        scene.Draw(*renderer, 0);
        renderer->EndFrame({0, 0, 0, 255});
        SDL_RenderFlush(surface->renderer());
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    const double perFrame = total / double(state.iterations());
    if (yardstick)
        widgetFrameNanoseconds = perFrame;
    state.counters["ms_per_frame"] = perFrame / 1e6;
    state.counters["objects_drawn"] = scene.drawnCount();
    if (!yardstick && widgetFrameNanoseconds > 0)
        state.counters["x_500_widgets"] = perFrame / widgetFrameNanoseconds;
}

void BM_FrameOf500Widgets(benchmark::State& state) {
    RunFrames(state, &bench::BuildFiveHundredWidgets, false, true);
}
void BM_RummyHandOf14(benchmark::State& state) {
    RunFrames(state, &LoadTable, false, false);
}
void BM_RummyDraggingACard(benchmark::State& state) {
    RunFrames(state, &LoadTable, true, false);
}

// The yardstick runs first: the table's ratios are taken against it.
BENCHMARK(BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RummyHandOf14)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RummyDraggingACard)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
