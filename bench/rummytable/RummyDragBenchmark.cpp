// One frame of the Rummy screen (drawing path of the desktop front end: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720) with a hand of 14 cards in four groups, idle
// and while a card is dragged over the hand (the pointer moves every frame), against the app
// benchmark's 500-widget frame, all in one run.
#include "SoftwareFrames.h"
#include "client/rummy/BetPanel.h"
#include "client/rummy/CarditemList.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace {

constexpr const char* kHand = "2_1,5_1,9_1,12_1,3_2,4_2,5_2,10_3,11_3,12_3,13_3,7_4,8_4,14_4";

client::rummy::CarditemList* dragged = nullptr;
engine::PointerEventData pointer;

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

void BeginDrag() {
    engine::GameObject* hand = engine::GameObject::Find("Canvas")->FindChild("Hand");
    dragged = hand->GetChild(1)->GetChild(1)->GetComponent<client::rummy::CarditemList>();
    pointer = {};
    dragged->OnBeginDrag(pointer);
}

// Back and forth over the hand, a few pixels a frame as a finger moves.
void Drag(int frame) {
    if (!dragged)
        return;
    pointer.delta = {(frame / 200) % 2 == 0 ? 5.0f : -5.0f, 0};
    dragged->OnDrag(pointer);
}

void BM_RummyHandOf14(benchmark::State& state) {
    bench::RunSoftwareFrames(state, {&LoadTable, {}, {}});
}
void BM_RummyDraggingACard(benchmark::State& state) {
    bench::RunSoftwareFrames(state, {&LoadTable, &BeginDrag, &Drag});
}

// The yardstick runs first: the table's ratios are taken against it.
BENCHMARK(bench::BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RummyHandOf14)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RummyDraggingACard)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
