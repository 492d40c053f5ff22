// The chat of Teen Patti tables over the live server: each line and emoji in its own room only,
// the sender named by the server, and every limit refused with its reason.
#include "server/rooms/chat/TableChat.h"

#include "rooms/TableFixture.h"

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using server::rooms::chat::TableChat;

constexpr std::int64_t kDiwali = 1;
constexpr std::int64_t kHoli = 2;

// The text goes in as it stands, so a caller writes JSON escapes himself. Member order and the
// lack of spaces matter: tests compare this record character for character with what the server
// sends out.
std::string Line(const std::string& text) {
    return R"({"emojiNumber":0,"msg":")" + text + R"(","sendTo":"","sendEmoji":false})";
}
std::string Emoji(int number, const std::string& to) {
    return R"({"emojiNumber":)" + std::to_string(number) + R"(,"msg":"","sendTo":")" + to +
           R"(","sendEmoji":true})";
}

// Meera and Ravi sit at both tables of one club, which takes 200 of their 300 chips; Kiran only
// watches the Diwali one.
class TableChatTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        meera = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        kiran = SignedIn("Kiran");
        const auto club = MakeClub("Meera", {"Meera", "Ravi", "Kiran"}, 300);
        OpenTable("Diwali Table", Setup(club, kDiwali));
        OpenTable("Holi Table", Setup(club, kHoli));
        int seat = 0;
        // The seat number moves on only after the second table, so each player has the same seat
        // at both. Holi comes first and its room is kept in `holi`, because Enter replaces
        // `player->room`; Say then speaks at the Diwali Table.
        for (auto* player : {meera.get(), ravi.get()}) {
            Enter(*player, "Holi Table");
            EXPECT_TRUE(Sit(*player, seat, 100).GetBool("status")) << player->name;
            holi[player] = player->room;
            Enter(*player, "Diwali Table");
            EXPECT_TRUE(Sit(*player, seat++, 100).GetBool("status")) << player->name;
        }
        Enter(*kiran, "Diwali Table", realtime::JoinAs::Spectator);
    }

    void Say(TablePlayer& player, const std::string& text) {
        player.probe.client.SendPublicMessage(text, player.room.get());
    }

    // The next public message the player hears: the room's name, the sender, the text.
    struct Heard {
        std::string room, sender, text;
    };
    std::optional<Heard> Hear(TablePlayer& player, std::chrono::milliseconds within = kWait) {
        auto event = player.probe.Next(ClientEventType::PublicMessage, within);
        if (!event) {
            return std::nullopt;
        }
        return Heard{event->room ? event->room->name() : "", event->user ? event->user->name() : "",
                     event->message};
    }

    // Takes each refusal once, in order of arrival. When none comes in time, the text returned
    // matches no expected reason and the caller's comparison fails.
    std::string Refusal(TablePlayer& player) {
        auto answer = player.Next(TableChat::kRefused);
        if (!answer) {
            return "no refusal";
        }
        EXPECT_FALSE(answer->GetBool("status"));
        return answer->GetUtfString("message");
    }

    std::unique_ptr<TablePlayer> meera, ravi, kiran;
    std::map<TablePlayer*, std::shared_ptr<realtime::Room>> holi;
};

TEST_F(TableChatTest, ALineAndAnEmojiReachOnlyTheirOwnTableNamedByTheServer) {
    Say(*meera, Line("namaste"));
    ravi->probe.client.SendPublicMessage(Emoji(4, "Meera"), holi[ravi.get()].get());
    // Each hears both, each in its own room, and nothing else.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Diwali Table", {"Meera", Line("namaste")}}, {"Holi Table", {"Ravi", Emoji(4, "Meera")}}};
    for (auto* player : {meera.get(), ravi.get()}) {
        // Kept by room, since the two messages come from different clients and may arrive in
        // either order. Two from one room would overwrite each other and fail the comparison.
        std::map<std::string, std::pair<std::string, std::string>> heard;
        for (int i = 0; i < 2; ++i) {
            if (auto one = Hear(*player)) {
                heard[one->room] = {one->sender, one->text};
            }
        }
        EXPECT_EQ(heard, expected) << player->name;
        EXPECT_FALSE(player->probe.Received(ClientEventType::PublicMessage)) << player->name;
    }
}

TEST_F(TableChatTest, APlainLineAndALooseRecordGoOutInTheRecordsCompactForm) {
    Say(*meera, "hello all");
    auto heard = Hear(*ravi);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text, Line("hello all"));
    // Members left out are filled in, emojiNumber with 0 and sendTo with an empty text, and the
    // order and spacing become those of Line.
    Say(*meera, R"( {"sendEmoji": false, "msg": "chalo"} )");
    heard = Hear(*ravi);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text, Line("chalo"));
}

TEST_F(TableChatTest, AMessageOutsideTheLimitsIsRefusedWithItsReasonAndGoesNowhere) {
    // A second client under a seated player's name that never signed in: the name alone must not
    // let it chat.
    auto guest = Guest("Meera");
    Enter(*guest, "Diwali Table", realtime::JoinAs::Spectator);
    struct Case {
        const char* what;
        TablePlayer* from;
        std::string text;
        std::string reason;
    };
    // The length case is one over the limit of 120. The bell is still an escape in the record's
    // text and becomes a control character only when the record is decoded.
    const std::vector<Case> cases = {
        {"too long", meera.get(), Line(std::string(121, 'a')),
         "A chat line holds at most 120 characters"},
        {"a bell", meera.get(), Line("ring\\u0007"),
         "A chat line may not hold control or invisible characters"},
        {"a line break", meera.get(), "two\nlines",
         "A chat line may not hold control or invisible characters"},
        {"a zero-width space", meera.get(), "hid\u200Bden",
         "A chat line may not hold control or invisible characters"},
        {"only spaces", meera.get(), "   ", "A chat line is empty"},
        {"a forged sender", meera.get(),
         R"({"emojiNumber":0,"msg":"I am Ravi","sendTo":"","sendEmoji":false,"sender":"Ravi"})",
         "The server names the sender: a chat record holds only emojiNumber, msg, sendTo and "
         "sendEmoji"},
        {"not JSON", meera.get(), "{not a record", "Not a chat record"},
        {"a member of another kind", meera.get(), R"({"msg":5})", "A chat record's msg is a text"},
        {"an emoji number out of the set", meera.get(), Emoji(13, "Ravi"), "No such emoji"},
        {"an emoji at a watcher", meera.get(), Emoji(1, "Kiran"),
         "That player is not at this table"},
        {"an emoji at oneself", meera.get(), Emoji(1, "Meera"), "That player is not at this table"},
        {"a watcher's emoji", kiran.get(), Emoji(1, "Meera"), "Take a seat to throw emoji"},
        {"an emoji with text", meera.get(),
         R"({"emojiNumber":1,"msg":"boo","sendTo":"Ravi","sendEmoji":true})",
         "An emoji carries no text"},
        {"a line aimed at a player", meera.get(),
         R"({"emojiNumber":0,"msg":"hi","sendTo":"Ravi","sendEmoji":false})",
         "A chat line names no player and no emoji"},
        {"a name not proved", guest.get(), Line("hi"), "Sign in to chat at this table"},
    };
    // Waiting for each refusal pairs it with its case. Meera sends more than five refused lines
    // while the tables' clock stands still, yet each gets its own reason and not the rate limit's.
    for (const auto& c : cases) {
        Say(*c.from, c.text);
        EXPECT_EQ(Refusal(*c.from), c.reason) << c.what;
    }
    EXPECT_FALSE(ravi->probe.Received(ClientEventType::PublicMessage)) << "a refusal went out";
}

TEST_F(TableChatTest, ARoomOfTheGroupThatRunsNoTableRelaysAsAnyRoom) {
    live.CreateRoom(kZone, "Lounge");
    auto guest = Guest("Asha");
    // No table is opened in this room, so Join is used directly: Enter would wait for a table's
    // "i" and fail.
    guest->room = guest->probe.Join("Lounge");
    meera->room = meera->probe.Join("Lounge");
    ASSERT_TRUE(guest->room && meera->room);
    // An unproved sender and a broken record are both refused at a table; here the text must pass
    // unchanged.
    Say(*guest, "{not a record");
    auto heard = Hear(*meera);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->room, "Lounge");
    EXPECT_EQ(heard->text, "{not a record");
}

TEST_F(TableChatTest, EachUserSpendsHisLinesAndEmojiAtTheirRateOnTheTablesClock) {
    // No table time passes between these lines, so five use up the allowance and the sixth is
    // refused.
    for (int i = 0; i < 5; ++i) {
        Say(*meera, Line("line " + std::to_string(i)));
    }
    Say(*meera, Line("one too many"));
    EXPECT_EQ(Refusal(*meera), "Too many chat lines: wait 2 s");
    // Her allowance is hers: Ravi still speaks, and her emoji count apart.
    Say(*ravi, Line("my turn"));
    for (int i = 0; i < 3; ++i) {
        Say(*meera, Emoji(1, "Ravi"));
    }
    Say(*meera, Emoji(2, "Ravi"));
    EXPECT_EQ(Refusal(*meera), "Too many emoji: wait 3 s");
    // The other table's chat is the same allowance.
    meera->probe.client.SendPublicMessage(Line("elsewhere"), holi[meera.get()].get());
    EXPECT_EQ(Refusal(*meera), "Too many chat lines: wait 2 s");

    std::vector<std::string> texts;
    // Half a second of silence ends the reading. Ravi also hears his own line, hence the sender
    // check. Five lines and three emoji of hers make the eight; her three refused messages must be
    // missing.
    while (auto heard = Hear(*ravi, std::chrono::milliseconds(500))) {
        if (heard->sender == "Meera") {
            texts.push_back(heard->text);
        }
    }
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts.front(), Line("line 0"));

    // Two seconds is exactly the wait the refusal named, enough for one more line. Ravi's earlier
    // messages were all read above, so the next he hears is this one.
    Pass(2);
    Say(*meera, Line("again"));
    auto heard = Hear(*ravi);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text, Line("again"));
}

} // namespace
