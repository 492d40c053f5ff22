// The table's chat and emoji in the real "Gameplay" scene over the live server: with two tables
// open each shows only its own room's lines and emoji, a pick goes out from the table in front
// only, a public message that is no chat record never breaks the table, refusals are shown, and
// lines, bubbles and emoji go on the scene's clock.
#include "TableLiveFixture.h"
#include "client/teenpatti/ChatItemList.h"
#include "client/teenpatti/EmojiItemList.h"
#include "client/teenpatti/PlayerChatitem.h"
#include "client/teenpatti/TableToggle.h"
#include "client/teenpatti/UserChatItemList.h"
#include "client/ui/ListContainer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"
#include "server/core/Room.h"
#include "server/core/User.h"

namespace client {
namespace {

constexpr const char* kHoli = "Holi Table";

// A plain chat line as the clients send it: no emoji number, no addressee and the emoji flag off.
// Tests compare against this exact JSON, so it serves both for sending and for checking what was
// heard.
std::string Line(const std::string& text) {
    return ChatMessage{0, text, "", false}.ToJson();
}

// Two tables are open at once, with both players seated at the club's table and neither given a
// seat at the Holi one. The opponent is in both rooms, so what that client hears shows which room
// a message went to.
class TableChatTest : public TableLiveFixture {
protected:
    void SetUp() override {
        TableLiveFixture::SetUp();
        // Registered before any room is joined, so no public message is missed. Each entry pairs
        // the room's name with the raw message, in order of arrival.
        opponent.client.AddEventListener(
            realtime::ClientEventType::PublicMessage, [this](const realtime::ClientEvent& e) {
                heard.emplace_back(e.room ? e.room->name() : "", e.message);
            });
        SignInMe();
        SignInOpponent();
        OpenClubTable();
        OpenTable(kHoli, 2);
        MyInfo::longitude = 77.59;
        MyInfo::latitude = 12.97;
        // Each join replaces opponent.room, so both handles are kept for sending to a given room
        // later. The club's table is joined last, which leaves opponent.room pointing at it when
        // the seat is requested below.
        holiRoom = JoinOpponent(kHoli);
        diwaliRoom = JoinOpponent(kRoom);
        diwali = EnterTable(kRoom);
        holi = EnterTable(kHoli);
        ASSERT_TRUE(diwali && holi);
        BuyIn(diwali, 0, 200);
        DataObject seat;
        seat.PutInt("seat", 1);
        seat.PutInt("buyIn", 200);
        seat.PutDouble("longitutde", 77.59);
        seat.PutDouble("latitude", 12.97);
        opponent.Send("selectSeat", seat);
        // The tests look up the opponent's seat for bubbles and emoji, so setup ends only when
        // this client has seen the opponent sit down.
        ASSERT_TRUE(Wait([&] { return Game(diwali).isPlayerPresent(opponent.name); }));
    }

    // The name is compared because opponent.room may still hold the previously joined room while
    // the new join is under way. EXPECT is used since ASSERT cannot return from a function with a
    // result.
    std::shared_ptr<realtime::Room> JoinOpponent(const std::string& room) {
        opponent.client.JoinRoom(room, "", -1, realtime::JoinAs::Player);
        EXPECT_TRUE(Wait([&] { return opponent.room && opponent.room->name() == room; })) << room;
        return opponent.room;
    }

    // Sends through the opponent's client without any table's panel, so a test can pick the room
    // and the exact text.
    void OpponentSays(const std::string& text, const std::shared_ptr<realtime::Room>& room) {
        opponent.client.SendPublicMessage(text, room.get());
    }

    static std::vector<UserChatItemList*> Lines(Table* table) {
        return ListContainer::Rows<UserChatItemList>(Game(table).chatParent.get());
    }
    static int Flying(Table* table) { return Game(table).emojiParent->childCount(); }
    // Gives -1 when the player has no seat at the table, which keeps that apart from a seat with
    // no bubble (0).
    static int Bubbles(Table* table, const std::string& name) {
        Player* seat = SeatOf(table, name);
        return seat ? seat->chatParent->childCount() : -1;
    }
    // Waits for exactly this many lines, so a list that has already grown past the count makes the
    // wait fail.
    bool WaitLines(Table* table, std::size_t count) {
        return Wait([&] { return Lines(table).size() == count; });
    }

    Table* diwali = nullptr;
    Table* holi = nullptr;
    std::shared_ptr<realtime::Room> diwaliRoom, holiRoom;
    std::vector<std::pair<std::string, std::string>> heard;
};

TEST_F(TableChatTest, ALineAndAnEmojiShowOnlyAtTheTableOfTheirRoom) {
    OpponentSays(Line("namaste"), diwaliRoom);
    ASSERT_TRUE(WaitLines(diwali, 1));
    EXPECT_EQ(Lines(diwali)[0]->username(), opponent.name);
    EXPECT_EQ(Lines(diwali)[0]->chat(), "namaste");
    EXPECT_EQ(Bubbles(diwali, opponent.name), 1);
    OpponentSays(ChatMessage{5, "", kMe, true}.ToJson(), diwaliRoom);
    ASSERT_TRUE(Wait([&] { return Flying(diwali) == 1; }));
    // The emoji leaves meena's seat for ravi's and lands on it within its second.
    AdvanceSeconds(GameManager::kEmojiFlightSeconds + 0.1);
    // The emoji is still under emojiParent after landing, because it stays for kEmojiStaySeconds
    // before it goes.
    const auto landed = Game(diwali).emojiParent->GetChild(0)->position();
    const auto target = SeatOf(diwali, kMe)->gameObject()->position();
    EXPECT_NEAR(landed.x, target.x, 1);
    EXPECT_NEAR(landed.y, target.y, 1);

    // A line at the other table stays there; it shows no bubble, meena has no seat there.
    OpponentSays(Line("holi hai"), holiRoom);
    // Waiting for the line to arrive at its own table first gives meaning to the check below that
    // the other list still holds one line.
    ASSERT_TRUE(WaitLines(holi, 1));
    EXPECT_EQ(Lines(holi)[0]->chat(), "holi hai");
    EXPECT_EQ(Lines(diwali).size(), 1u);
    EXPECT_EQ(Flying(holi), 0);
}

TEST_F(TableChatTest, APickIsSentByTheTableInFrontOnlyToItsOwnRoom) {
    // Puts the club's table in front; picks made from now on have to go to its room.
    TableToggle::onTableToggleSelected.Invoke(kRoom);
    // Meena's seat's emoji button aims the pick, and opens the picker.
    ASSERT_TRUE(Click(SeatOf(diwali, opponent.name)->gameObject()->FindChild("EmojiButton")));
    ASSERT_TRUE(Game(diwali).chatObject->activeSelf());
    ASSERT_TRUE(Click(Game(diwali).chatObject->FindChild("Emoji3")));
    EXPECT_FALSE(Game(diwali).chatObject->activeSelf());
    // The emoji pick closed the picker, so it is opened again for the phrase.
    ASSERT_TRUE(Click(diwali->gameObject()->FindChild("ChatButton")));
    ASSERT_TRUE(Click(Game(diwali).chatObject->FindChild("Phrase0")));
    ASSERT_TRUE(Wait([&] { return heard.size() >= 2; }));
    // The extra frames give a duplicate, or a copy sent to the other room, time to arrive before
    // the exact comparison. The opponent is in both rooms, so a stray message would be heard under
    // the Holi table's name.
    StepFrames(10);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kRoom, ChatMessage{3, "", opponent.name, true}.ToJson()},
        {kRoom, Line(Localization::GetString("chat_phrase_hello"))}};
    EXPECT_EQ(heard, expected);
    // An emoji aimed at nobody of a table says so and sends nothing.
    TableToggle::onTableToggleSelected.Invoke(kHoli);
    // Opened directly and not through a seat's emoji button, so no player has been aimed at.
    Game(holi).chatObject->SetActive(true);
    ASSERT_TRUE(Click(Game(holi).chatObject->FindChild("Emoji1")));
    EXPECT_EQ(Game(holi).chatRefusalText->text, Localization::GetString("table_emoji_pick_player"));
    StepFrames(10);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TableChatTest, APublicMessageThatIsNoChatRecordIsAPlainLineOrDroppedWithADebugLine) {
    // Sent inside the server's world in meena's name, since the texts are ones the table's own
    // panel would not produce.
    live.game().Run([&](server::World& world) {
        auto room = world.FindRoom(kZone, kRoom);
        auto meena = world.FindUser(opponent.name);
        // A failed ASSERT leaves only this lambda; the test body carries on after Run.
        ASSERT_TRUE(room && meena);
        // Three kinds of odd message: text that is not JSON becomes a plain line, a record whose
        // number is a string is dropped, and a well-formed record with number 99 is read but finds
        // no picture.
        world.SendPublicMessage(meena, *room, "just words", nullptr);
        world.SendPublicMessage(meena, *room, R"({"emojiNumber":"five"})", nullptr);
        world.SendPublicMessage(meena, *room,
                                R"({"emojiNumber":99,"sendTo":"ravi","sendEmoji":true})", nullptr);
    });
    ASSERT_TRUE(WaitLines(diwali, 1));
    EXPECT_EQ(Lines(diwali)[0]->chat(), "just words");
    ASSERT_TRUE(Wait([&] { return Logged("dropped a public message from meena"); }));
    ASSERT_TRUE(Wait([&] { return Logged("emoji 99 from meena to ravi has no picture"); }));
    EXPECT_EQ(Flying(diwali), 0);
    // Still one line after both log entries have appeared, so neither record added a line of its
    // own.
    EXPECT_EQ(Lines(diwali).size(), 1u);
}

TEST_F(TableChatTest, TheServersRefusalIsShownInThePanel) {
    TableToggle::onTableToggleSelected.Invoke(kRoom);
    GameManager& game = Game(diwali);
    // Six lines in quick succession exceed what the server accepts at once. The panel is switched
    // on before each click because a pick can close it.
    for (int i = 0; i < 6; ++i) {
        game.chatObject->SetActive(true);
        ASSERT_TRUE(Click(game.chatObject->FindChild("Phrase1")));
    }
    ASSERT_TRUE(Wait([&] { return !game.chatRefusalText->text.empty(); }));
    EXPECT_EQ(game.chatRefusalText->text, "Too many chat lines: wait 2 s");
    EXPECT_TRUE(game.chatObject->activeSelf());
    // The typed line goes once the table's clock gave a line back, and empties its field.
    Pass(2);
    Type(game.chatField.get(), "ok, waiting", false);
    ASSERT_TRUE(Click(game.chatObject->FindChild("SendButton")));
    EXPECT_EQ(game.chatField->text(), "");
    // Compares the last message heard, since the phrases accepted earlier are in the list before
    // it.
    ASSERT_TRUE(Wait([&] { return !heard.empty() && heard.back().second == Line("ok, waiting"); }));
}

TEST_F(TableChatTest, LinesBubblesAndEmojiGoOnTheScenesClockAndTheListStaysShort) {
    for (int i = 0; i < 5; ++i)
        OpponentSays(Line("line " + std::to_string(i)), diwaliRoom);
    // Waits for the newest line and not for a count, because the list is cut to kChatLines and may
    // never hold all five.
    ASSERT_TRUE(Wait([&] {
        const auto lines = Lines(diwali);
        return !lines.empty() && lines.back()->chat() == "line 4";
    }));
    // Lets the table's clock give back sending allowance after the burst of five; otherwise the
    // next messages could be refused.
    Pass(10);
    for (int i = 5; i < 8; ++i)
        OpponentSays(Line("line " + std::to_string(i)), diwaliRoom);
    OpponentSays(ChatMessage{1, "", kMe, true}.ToJson(), diwaliRoom);
    ASSERT_TRUE(Wait([&] {
        const auto lines = Lines(diwali);
        return !lines.empty() && lines.back()->chat() == "line 7" && Flying(diwali) == 1;
    }));
    const auto lines = Lines(diwali);
    ASSERT_EQ(lines.size(), GameManager::kChatLines);
    EXPECT_EQ(lines.front()->chat(), "line " + std::to_string(8 - GameManager::kChatLines));
    // One bubble at a time over a seat, the newest.
    EXPECT_EQ(Bubbles(diwali, opponent.name), 1);

    // The advances add up: bubbles and lines age during this one too. Each check therefore proves
    // that an item is gone by then, not the exact moment it goes.
    AdvanceSeconds(GameManager::kEmojiFlightSeconds + GameManager::kEmojiStaySeconds + 0.1);
    EXPECT_EQ(Flying(diwali), 0);
    AdvanceSeconds(Player::kChatSeconds);
    EXPECT_EQ(Bubbles(diwali, opponent.name), 0);
    AdvanceSeconds(GameManager::kChatLineSeconds);
    EXPECT_TRUE(Lines(diwali).empty());
}

} // namespace
} // namespace client
