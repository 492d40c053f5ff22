// One frame of the "Gameplay" scene (drawing path of the desktop front end: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720) holding three six-seat tables in tabs, each in
// a dealt hand whose seats keep betting, so that chips are always flying to the pots, against
// the app benchmark's 500-widget frame in the same run.
#include "SoftwareFrames.h"
#include "client/scenes/Scenes.h"
#include "client/session/CommonHandler.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kPlayers = {"ravi", "arun", "meena", "Bot Asha", "Bot Dev", "isha"};

// A table as the server shows it mid-hand: six seated, dealt, the local player on turn.
client::GameManager* DealtTable(const std::string& room) {
    client::CommonHandler::createTable(room);
    auto* game = client::CommonHandler::tables.at(room)->GetComponent<client::GameManager>();
    client::LoadInfoData info;
    info.totalPlayer = 6;
    info.username = kPlayers;
    info.playeramount.assign(6, 1840);
    info.balance.assign(6, 5000);
    info.isplaying.assign(6, true);
    info.isSitOut.assign(6, false);
    info.isFold.assign(6, false);
    info.bootAmount = 10;
    info.noOfBlind = 4;
    info.maxChaal = 1280;
    info.maxPot = 10240;
    info.minBuyIn = 200;
    info.maxBuyIn = 2000;
    info.isGameSTarted = true;
    info.type = "Classic";
    game->OnInfoLoaded(info);
    game->HandleDealer("arun");
    game->OnBootCollected({kPlayers, 10});
    std::vector<std::string> hands(6, "");
    hands[0] = "14_1,13_2,12_3";
    client::LoadDealtCards dealt;
    dealt.username = kPlayers;
    dealt.playerCards = hands;
    game->OnPlayercard(dealt);
    game->onPlayerSeen({"ravi"});
    game->OnPotAmountHandle({kPlayers, std::vector<double>(6, 1830), 60});
    game->OnTurnStatus({"ravi", 20, 40, false, false, 12, false, true});
    return game;
}

std::vector<client::GameManager*> tables;

void LoadThreeTables() {
    client::MyInfo::username = "ravi";
    client::Scenes::RegisterAll();
    engine::SceneManager::LoadScene("Gameplay");
    tables.clear();
    for (const char* room : {"Diwali 10", "Holi 10", "Friday 10"})
        tables.push_back(DealtTable(room));
}

// Every seat of every table bets again as its chip lands, so chips are always in flight.
void KeepBetting(int frame) {
    for (client::GameManager* game : tables)
        for (const auto& seat : game->seats)
            if (seat && (frame + seat->seatIndex()) % 12 == 0)
                seat->BootDeduction(20, client::Player::Chips::Deduct);
}

void BM_GameplayWith3TablesAndChipsInFlight(benchmark::State& state) {
    bench::RunSoftwareFrames(state, {&LoadThreeTables, {}, &KeepBetting});
}

// The yardstick runs first: the table's ratio is taken against it.
BENCHMARK(bench::BM_FrameOf500Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameplayWith3TablesAndChipsInFlight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
