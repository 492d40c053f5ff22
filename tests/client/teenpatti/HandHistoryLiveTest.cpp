// The hand history and the verifiable shuffle in the real "Gameplay" scene at the reference
// server's Teen Patti table: the running hand's commitment on the table, a finished hand's
// history with "Verify" passing, failing for a tampered seed, card or commitment, and each
// table's history shown at that table only.
#include "TableLiveFixture.h"
#include "client/fairness/FairDeck.h"
#include "client/teenpatti/HandDetail.h"
#include "client/teenpatti/HandDetailWitness.h"
#include "client/ui/ListContainer.h"
#include "engine/ui/Label.h"

#include <nlohmann/json.hpp>

namespace client {
namespace {

using Json = nlohmann::json;

class HandHistoryLiveTest : public TableLiveFixture {
protected:
    static HandDetail& History(Table* table) {
        return *table->gameObject()->GetComponent<HandDetail>();
    }
    static HandDetailWitness& Witness(Table* table) {
        return *table->gameObject()->GetComponent<HandDetailWitness>();
    }

    // Seated at `table` with the opponent: a hand to its show, the local player playing blind
    // until he may show and the opponent chaaling.
    void PlayToAShow(Table* table) {
        GameManager& game = Game(table);
        Player& me = *SeatOf(table, kMe);
        Player& meena = *SeatOf(table, opponent.name);
        BettingPanel& panel = *game.bettingPanel;
        for (int step = 0; step < 24; ++step) {
            std::optional<DataObject> turn;
            bool won = false;
            ASSERT_TRUE(Wait([&] {
                won = me.winnerObject->activeSelf() || meena.winnerObject->activeSelf();
                return won || panel.gameObject()->activeSelf() ||
                       (turn = opponent.Take("ts")).has_value();
            }));
            if (won)
                return;
            if (panel.gameObject()->activeSelf()) {
                const bool show = panel.showButton->gameObject()->activeSelf();
                if (!show) {
                    ASSERT_TRUE(Click(panel.isBlind() ? panel.blindButton->gameObject()
                                                      : panel.chaalButton->gameObject()));
                }
                ASSERT_TRUE(
                    Click(show ? panel.showButton->gameObject() : panel.betButton->gameObject()));
                ASSERT_TRUE(Wait([&] { return !panel.gameObject()->activeSelf(); }));
            } else if (turn->GetUtfString("u") == opponent.name && turn->GetInt("c") >= 15) {
                DataObject bet;
                bet.PutInt("ba", turn->GetInt("ba"));
                bet.PutBool("ip", false);
                bet.PutBool("is", false);
                bet.PutBool("ss", false);
                opponent.Send("bp", bet);
            }
        }
        FAIL() << "no show";
    }

    // Ravi and Meena at the club's table, a hand played to its show and its seed revealed.
    Table* AFinishedHand() {
        SignInMe();
        SignInOpponent();
        OpenClubTable();
        Table* table = EnterTable(kRoom);
        if (!table)
            return nullptr;
        BuyIn(table, 0, 500);
        opponent.client.JoinRoom(kRoom);
        EXPECT_TRUE(Wait([&] { return opponent.room != nullptr; }));
        DataObject sit;
        sit.PutInt("seat", 2);
        sit.PutInt("buyIn", 500);
        opponent.Send("selectSeat", sit);
        EXPECT_TRUE(Wait([&] { return Game(table).isPlayerPresent(opponent.name); }));
        Pass(3);
        std::optional<DataObject> started;
        EXPECT_TRUE(Wait([&] { return (started = opponent.Take("HandStarted")).has_value(); }));
        commitment = started ? started->GetUtfString("commitment") : "";
        PlayToAShow(table);
        EXPECT_TRUE(Wait([&] { return opponent.Take("SeedRevealed").has_value(); }));
        return table;
    }

    // Opens the history and waits for its answer.
    void OpenHistory(Table* table, std::size_t hands) {
        ASSERT_TRUE(Click(table->gameObject()->FindChild("HandHistoryButton")));
        ASSERT_TRUE(Wait([&] { return History(table).data().size() == hands; }));
        ASSERT_TRUE(table->gameObject()->FindChild("HandHistory")->activeSelf());
    }

    std::string Verify(Table* table) {
        HandDetail& history = History(table);
        EXPECT_TRUE(Click(history.verifyButton->gameObject()));
        return history.verdictText->text;
    }

    std::string commitment;
};

TEST_F(HandHistoryLiveTest, AFinishedHandVerifiesAndATamperedSeedCardOrCommitmentFailsVisibly) {
    Table* table = AFinishedHand();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(HasFailure());
    // The running hand's commitment stayed on the table until the restart.
    HandDetailWitness& witness = Witness(table);
    EXPECT_EQ(witness.runningCommitment(), commitment);
    EXPECT_TRUE(witness.commitmentObject->activeSelf());
    EXPECT_NE(witness.commitmentText->text.find(commitment.substr(0, 8)), std::string::npos)
        << witness.commitmentText->text;
    EXPECT_EQ(witness.commitmentText->text.find(commitment.substr(8)), std::string::npos)
        << "only its first digits";

    OpenHistory(table, 1);
    HandDetail& history = History(table);
    EXPECT_EQ(history.totalText->text, "1/1");
    // The header and a row per player; both hands were shown, so every card is face up.
    ASSERT_EQ(ListContainer::RowCount(history.parent.get()), 3);
    for (auto* row : ListContainer::Rows<HandDetailItemList>(history.parent.get())) {
        ASSERT_EQ(row->parent->childCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(row->parent->GetChild(i)->GetComponent<engine::Image>()->sprite, "card_back");
    }
    Json record = Json::parse(history.data().front());
    EXPECT_EQ(record["commitment"], commitment);
    EXPECT_NE(history.seedText->text.find(std::string(record["seed"])), std::string::npos);

    const engine::Color green{0.18f, 0.49f, 0.2f, 1.0f};
    EXPECT_EQ(Verify(table), Localization::GetString("hand_verify_holds"));
    EXPECT_EQ(history.verdictText->color, green);

    const std::string original = history.data().front();
    struct Tamper {
        const char* what;
        std::function<void(Json&)> change;
        std::function<std::string(const Json&)> says;
    };
    const auto cardOf = [](const Json& hand, const std::string& name, std::size_t k) {
        for (const auto& player : hand["playerHandDetail"])
            if (player["username"] == name)
                return HandDetailCardParts(player["openCard"])[k];
        return std::string();
    };
    const std::vector<Tamper> tampers = {
        {"the seed's last digit",
         [](Json& hand) {
             std::string seed = hand["seed"];
             seed.back() = seed.back() == '0' ? '1' : '0';
             hand["seed"] = seed;
         },
         [](const Json&) { return Localization::GetString("hand_verify_commitment_mismatch"); }},
        {"the opponent's first card",
         [&](Json& hand) {
             for (auto& player : hand["playerHandDetail"]) {
                 if (player["username"] != opponent.name)
                     continue;
                 auto parts = HandDetailCardParts(player["openCard"]);
                 parts[0] = parts[0] == "2_1" ? "3_1" : "2_1";
                 player["openCard"] = parts[0] + "," + parts[1] + "," + parts[2];
             }
         },
         [&](const Json& hand) {
             return Localization::GetString("hand_verify_card",
                                            {opponent.name, "1", cardOf(hand, opponent.name, 0),
                                             cardOf(Json::parse(original), opponent.name, 0)});
         }},
        {"another seed with its own commitment",
         [](Json& hand) {
             const std::string seed(64, 'a');
             hand["seed"] = seed;
             hand["commitment"] = fairness::SeedCommitment(*fairness::ParseSeed(seed));
         },
         [](const Json&) { return Localization::GetString("hand_verify_commitment_changed"); }},
    };
    for (const Tamper& tamper : tampers) {
        Json changed = Json::parse(original);
        tamper.change(changed);
        history.ReplaceHand(0, changed.dump());
        EXPECT_EQ(Verify(table), tamper.says(changed)) << tamper.what;
        EXPECT_NE(history.verdictText->color, green) << tamper.what;
    }
    history.ReplaceHand(0, original);
    EXPECT_EQ(Verify(table), Localization::GetString("hand_verify_holds"));

    // After the restart the table shows no commitment until the next deal.
    Pass(4);
    ASSERT_TRUE(Wait([&] { return !witness.commitmentObject->activeSelf(); }));
}

TEST_F(HandHistoryLiveTest, AHistoryAnswerShowsOnlyAtTheTableOfItsRoom) {
    Table* diwali = AFinishedHand();
    ASSERT_NE(diwali, nullptr);
    ASSERT_FALSE(HasFailure());
    OpenTable("Holi Table", 2);
    Table* holi = EnterTable("Holi Table");
    ASSERT_NE(holi, nullptr);

    // The answer of one table's room lands at that table only.
    OpenHistory(diwali, 1);
    EXPECT_TRUE(History(holi).data().empty());
    EXPECT_EQ(ListContainer::RowCount(History(holi).parent.get()), 0);
    EXPECT_EQ(ListContainer::RowCount(History(diwali).parent.get()), 3);

    // The other table's own answer (no hand there yet) leaves the first one's as it was.
    ASSERT_TRUE(Click(holi->gameObject()->FindChild("HandHistoryButton")));
    ASSERT_TRUE(Wait([&] { return History(holi).totalText->text == "0/0"; }));
    EXPECT_EQ(History(diwali).data().size(), 1u);
    EXPECT_EQ(ListContainer::RowCount(History(diwali).parent.get()), 3);
    EXPECT_EQ(History(diwali).totalText->text, "1/1");

    // The next hand's commitment shows at its own table only.
    Pass(4);
    Pass(3);
    ASSERT_TRUE(Wait([&] {
        const std::string& running = Witness(diwali).runningCommitment();
        return !running.empty() && running != commitment;
    }));
    EXPECT_TRUE(Witness(diwali).commitmentObject->activeSelf());
    EXPECT_FALSE(Witness(holi).commitmentObject->activeSelf());
    EXPECT_TRUE(Witness(holi).runningCommitment().empty());
}

} // namespace
} // namespace client
