// One frame of the "Lobby" scene (drawing path of the desktop front end: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720) with its first club open and 1,000 running
// tables listed, against the app benchmark's 500-widget frame and against the same lobby with
// 3 tables, all in one run: rows out of view must cost nothing.
#include "AssetLibrary.h"
#include "FiveHundredWidgets.h"
#include "ImGuiRenderer.h"
#include "OffscreenSurface.h"
#include "SceneRenderer.h"
#include "client/lobby/LobbyCache.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <nlohmann/json.hpp>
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

std::string TableText(int i) {
    static const char* kTypes[] = {"Classic", "NoLimit", "Variation"};
    return nlohmann::json{{"tableName", "Table " + std::to_string(i)},
                          {"tableType", kTypes[i % 3]},
                          {"currentPlayers", std::to_string(i % 7)},
                          {"totalPlayer", 6},
                          {"boot", std::to_string(10 * (1 + i % 50)) + ".00"},
                          {"fee", 2},
                          {"minPlayer", 2},
                          {"minBuyin", 200 * (1 + i % 50)}}
        .dump();
}

// The lobby as the player sees it: signed in, a club open, its tables listed.
void LoadLobby(int tables) {
    client::MyInfo::username = "ravi";
    client::MyInfo::myBalance = 12000;
    client::Scenes::RegisterAll();
    engine::SceneManager::LoadScene("Lobby");
    client::LobbyCache::runningTableTexts.clear();
    for (int i = 0; i < tables; ++i)
        client::LobbyCache::runningTableTexts.push_back(TableText(i));
    auto* canvas = engine::GameObject::Find("Canvas");
    canvas->FindChild("Menu/Tables/ClubHeader")->SetActive(true);
    auto* lobby = canvas->GetComponent<client::LobbyManager>();
    lobby->filter.tableType = "All";
    lobby->Populate();
}

double widgetFrameNanoseconds = 0;

void RunFrames(benchmark::State& state, const std::function<void()>& load, bool yardstick) {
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
    const auto frame = [&] {
        engine.Step(1);
        renderer->BeginFrame(1280, 720, 1 / 60.0f);
        scene.Prepare(0);
        scene.Draw(*renderer, 0);
        renderer->EndFrame({0, 0, 0, 255});
        // The software renderer batches; flushing makes the frame's pixels real.
        SDL_RenderFlush(surface->renderer());
    };
    // The first frames lay the lists out and upload the pictures and the font: not timed.
    for (int i = 0; i < 3; ++i)
        frame();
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
    if (!yardstick && widgetFrameNanoseconds > 0)
        state.counters["x_500_widgets"] = perFrame / widgetFrameNanoseconds;
}

void BM_FrameOf500Widgets(benchmark::State& state) {
    RunFrames(state, &bench::BuildFiveHundredWidgets, true);
}
void BM_LobbyWith3Tables(benchmark::State& state) {
    RunFrames(
        state, [] { LoadLobby(3); }, false);
}
void BM_LobbyWith1000Tables(benchmark::State& state) {
    RunFrames(
        state, [] { LoadLobby(1000); }, false);
}

// The yardstick runs first: the lobby's ratios are taken against it.
BENCHMARK(BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LobbyWith3Tables)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LobbyWith1000Tables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
