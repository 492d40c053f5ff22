// A hand's main path at the real Teen Patti table of the reference server on loopback: the
// "Gameplay" scene signed in as a club member takes a seat through its buy-in pop-up and plays
// against a second member on a plain realtime client, the tables' time passed by the test.
#include "TableLiveFixture.h"

namespace client {
namespace {

using TableLiveTest = TableLiveFixture;

TEST_F(TableLiveTest, AHandFromTheBuyInToTheNextHandsRestart) {
    SignInMe();
    SignInOpponent();
    OpenClubTable();
    MyInfo::longitude = 77.59;
    MyInfo::latitude = 12.97;

    LobbyManager::roomName = kRoom;
    TeenPattiScene::Build();
    ASSERT_TRUE(Wait([] { return CommonHandler::tables.count(kRoom) == 1; }));
    Table* table = CommonHandler::tables[kRoom]->GetComponent<Table>();
    GameManager& game = *table->gameObject()->GetComponent<GameManager>();
    ASSERT_TRUE(Wait([&] { return game.isSet; })) << "the table's information on entering";
    ASSERT_EQ(game.player.size(), 4u);

    // The buy-in through the scene's own controls.
    TakeSeat& take = *game.player[0].takeSeat;
    ASSERT_TRUE(take.gameObject()->activeInHierarchy());
    ASSERT_TRUE(Click(take.gameObject()));
    ASSERT_TRUE(Wait([&] { return game.buyInObject->activeSelf(); }));
    game.buyInSlider->value(500);
    ASSERT_TRUE(Click(table->gameObject()->FindChild("BuyInPopUp/Box/ConfirmButton")));
    ASSERT_TRUE(Wait([&] { return game.isPlayerPresent(kMe); }));
    Player& me = *[&] {
        for (const auto& seat : game.seats)
            if (seat->playerName() == kMe)
                return seat.get();
        return static_cast<Player*>(nullptr);
    }();
    EXPECT_EQ(me.seatIndex(), 0);
    EXPECT_EQ(me.playerBalance(), 500);

    opponent.client.JoinRoom(kRoom);
    ASSERT_TRUE(Wait([&] { return opponent.room != nullptr; }));
    DataObject sit;
    sit.PutInt("seat", 2);
    sit.PutInt("buyIn", 500);
    sit.PutDouble("longitutde", 77.59);
    sit.PutDouble("latitude", 12.97);
    opponent.Send("selectSeat", sit);
    ASSERT_TRUE(Wait([&] { return game.isPlayerPresent(opponent.name); }));

    // The hand: dealt face down, the own hand face up once seen; the opponent chaals, the
    // local player plays blind until he may show.
    Pass(3);
    ASSERT_TRUE(Wait([&] { return game.iscardDistributed; }));
    Player* meena = nullptr;
    for (const auto& seat : game.seats)
        if (seat->playerName() == opponent.name)
            meena = seat.get();
    ASSERT_NE(meena, nullptr);
    EXPECT_EQ(meena->seatIndex(), 2);
    BettingPanel& panel = *game.bettingPanel;
    bool showed = false;
    bool won = false;
    for (int step = 0; step < 24 && !won; ++step) {
        std::optional<DataObject> turn;
        ASSERT_TRUE(Wait([&] {
            won = me.winnerObject->activeSelf() || meena->winnerObject->activeSelf();
            return won || panel.gameObject()->activeSelf() ||
                   (turn = opponent.Take("ts")).has_value();
        }));
        if (won)
            break;
        if (panel.gameObject()->activeSelf()) {
            engine::Button* press =
                panel.showButton->gameObject()->activeSelf() ? panel.showButton.get() : nullptr;
            showed = press != nullptr;
            if (!press) {
                ASSERT_TRUE(Click(panel.isBlind() ? panel.blindButton->gameObject()
                                                  : panel.chaalButton->gameObject()));
                press = panel.betButton.get();
            }
            ASSERT_TRUE(Click(press->gameObject()));
            ASSERT_TRUE(Wait([&] { return !panel.gameObject()->activeSelf(); }));
            continue;
        }
        // The opponent acts on each of his turns' first tick.
        if (turn && turn->GetUtfString("u") == opponent.name && turn->GetInt("c") >= 15) {
            opponent.Send("bp", [&] {
                DataObject bet;
                bet.PutInt("ba", turn->GetInt("ba"));
                bet.PutBool("ip", false);
                bet.PutBool("is", false);
                bet.PutBool("ss", false);
                return bet;
            }());
        }
    }
    ASSERT_TRUE(Wait(
        [&] { return me.winnerObject->activeSelf() || meena->winnerObject->activeSelf(); }, 10s))
        << "no winner";
    EXPECT_TRUE(showed) << "two players reach a show";
    // The show turned both hands up from the server's "UPlayerCard".
    for (Player* seat : {&me, meena}) {
        engine::GameObject* holder = game.getPlayerCardParent(seat->seatIndex());
        ASSERT_TRUE(holder && holder->activeSelf()) << seat->playerName();
        for (int i = 0; i < holder->childCount(); ++i)
            EXPECT_NE(holder->GetChild(i)->GetComponent<engine::Image>()->sprite, "card_back")
                << seat->playerName() << " " << i << " " << seat->playerCards;
    }
    EXPECT_TRUE(game.centerPoint->activeSelf());

    Pass(4);
    ASSERT_TRUE(Wait([&] { return !game.centerPoint->activeSelf(); })) << "the restart";
    EXPECT_FALSE(me.winnerObject->activeSelf());
    EXPECT_FALSE(meena->winnerObject->activeSelf());
}

} // namespace
} // namespace client
