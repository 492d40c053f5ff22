// One frame of the "Lobby" scene (drawing path of the desktop front end: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720) with its first club open and 1,000 running
// tables listed, against the app benchmark's 500-widget frame and against the same lobby with
// 3 tables, all in one run: rows out of view must cost nothing.
#include "SoftwareFrames.h"
#include "client/lobby/LobbyCache.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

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

void BM_LobbyWith3Tables(benchmark::State& state) {
    bench::RunSoftwareFrames(state, {[] { LoadLobby(3); }, {}, {}});
}
void BM_LobbyWith1000Tables(benchmark::State& state) {
    bench::RunSoftwareFrames(state, {[] { LoadLobby(1000); }, {}, {}});
}

// The yardstick runs first: the lobby's ratios are taken against it.
BENCHMARK(bench::BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LobbyWith3Tables)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LobbyWith1000Tables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
