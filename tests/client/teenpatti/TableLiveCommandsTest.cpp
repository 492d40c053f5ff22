// The table's own commands and ends at the reference server's real club tables: the creator
// removes his table (its tab closes with the reason, the lobby follows), a table whose time is
// up closes the same way after saying how many minutes it had left, and a seated player moves
// to another table of the club with the same chips.
#include "TableLiveFixture.h"
#include "client/services/Localization.h"
#include "client/teenpatti/SFSManager.h"
#include "client/ui/Toast.h"
#include "engine/ui/Label.h"
#include "server/tables/RunningTable.h"
#include "server/tables/TableRooms.h"
#include "server/tables/TableStore.h"

namespace client {
namespace {

class TableLiveCommandsTest : public TableLiveFixture {
protected:
    void SetUp() override {
        TableLiveFixture::SetUp();
        SignInMe();
        SignInOpponent();
        club = MakeClub();
    }
    // A four-seat Classic table of the club at boot 10, made by ravi, its manager, as the
    // lobby's creation makes it; `adjust` changes its record first.
    void OpenClubTable(const std::string& name,
                       const std::function<void(server::tables::RunningTable&)>& adjust = {}) {
        server::tables::RunningTable table;
        table.name = name;
        table.type = "Classic";
        table.seats = 4;
        table.minPlayers = 2;
        table.turnTime = 15;
        table.boot = 10 * server::kHundredthsPerChip;
        table.minBuyIn = 100 * server::kHundredthsPerChip;
        if (adjust)
            adjust(table);
        live.game().Run([&](server::World& world) {
            auto room = live.tables()->Open(world, club, table, AccountOf(kMe));
            ASSERT_TRUE(room) << room.error().message;
        });
    }
    std::int64_t TableIdOf(const std::string& name) {
        auto running = server::tables::TableStore(database).RunningId(name);
        EXPECT_TRUE(running && *running) << name;
        return running && *running ? **running : 0;
    }
    static bool InLobby() {
        return engine::SceneManager::GetActiveScene().name() == CommonHandler::kLobbyScene;
    }
};

TEST_F(TableLiveCommandsTest, TheCreatorRemovesHisTableAndItsTabClosesWithTheReason) {
    OpenTable(kRoom, kTable,
              [&](server::rooms::teenpatti::TableSetup& setup) { setup.creator = AccountOf(kMe); });
    MyInfo::clubCreator = kMe;
    Table* table = EnterTable(kRoom);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Click(table->gameObject()->FindChild("TopBar/RemoveButton")));
    ASSERT_TRUE(Click(table->gameObject()->FindChild("RemoveConfirm/Box/ConfirmButton")));
    ASSERT_TRUE(Wait(&InLobby)) << "the last table closed";
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), Localization::GetString("table_disbanded"));
    // No hand ran: the server ends the table at once and its room goes.
    EXPECT_TRUE(Wait([&] {
        bool gone = false;
        live.game().Run([&](server::World& world) { gone = !world.FindRoom(kZone, kRoom); });
        return gone;
    }));
}

TEST_F(TableLiveCommandsTest, ATableOutOfTimeSaysItsMinutesThenClosesItsTab) {
    OpenTable(kRoom, kTable,
              [](server::rooms::teenpatti::TableSetup& setup) { setup.closesAfterSeconds = 150; });
    Table* table = EnterTable(kRoom);
    ASSERT_NE(table, nullptr);
    SFSManager& decoder = *table->sfsManager;
    ASSERT_TRUE(Wait([&] { return decoder.notification->activeSelf(); }));
    EXPECT_EQ(decoder.notificationText->text, Localization::GetString("table_auto_removed", {"3"}));
    Pass(31);
    ASSERT_TRUE(Wait([&] {
        return decoder.notificationText->text ==
               Localization::GetString("table_auto_removed", {"2"});
    }));
    Pass(120);
    ASSERT_TRUE(Wait(&InLobby));
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), Localization::GetString("table_being_removed"));
}

TEST_F(TableLiveCommandsTest, ASwitchSeatsThePlayerAtTheClubsOtherTableWithTheSameChips) {
    OpenClubTable(kRoom);
    OpenClubTable("Holi Table");
    const std::int64_t from = TableIdOf(kRoom);
    const std::int64_t to = TableIdOf("Holi Table");
    Table* first = EnterTable(kRoom);
    ASSERT_NE(first, nullptr);
    BuyIn(first, 1, 400);
    ASSERT_TRUE(Click(first->gameObject()->FindChild("TopBar/SeatedControls/SwitchButton")));
    ASSERT_TRUE(Wait([] { return CommonHandler::tables.count("Holi Table") == 1; }));
    ASSERT_TRUE(Wait([] { return CommonHandler::tables.size() == 1; })) << "the first one left";
    Table* second = CommonHandler::tables["Holi Table"]->GetComponent<Table>();
    ASSERT_TRUE(Wait([&] { return SeatOf(second, kMe) != nullptr; })) << "seated on arrival";
    Player& me = *SeatOf(second, kMe);
    EXPECT_EQ(me.seatIndex(), 0) << "at the bottom";
    EXPECT_EQ(me.playerBalance(), 400) << "his chips came with him";
    EXPECT_FALSE(InLobby());
    // The ledger agrees: his stake at the first table went back, the second holds 400.
    const auto stakeAt = [&](std::int64_t tableId) {
        auto balance = ledger->Balance(server::economy::Place::TableStake(tableId, AccountOf(kMe)));
        EXPECT_TRUE(balance);
        return balance ? *balance : server::Chips{-1};
    };
    EXPECT_EQ(stakeAt(from), server::Chips{0});
    EXPECT_EQ(stakeAt(to), server::Chips{400 * server::kHundredthsPerChip});
}

} // namespace
} // namespace client
