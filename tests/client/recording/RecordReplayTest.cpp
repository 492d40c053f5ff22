// A hand at the real Teen Patti table of the reference server, the client recorded as
// `marigolds --record` records it, then the recording played back into a fresh client with no
// server behind it: the same steps end on the same screen. The recording holds no secret and
// shows the player no other player's hidden cards; a leak planted into it is found.
#include "TableLiveFixture.h"
#include "client/recording/HiddenCards.h"
#include "client/recording/SecretMask.h"
#include "client/recording/StreamFactories.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {
namespace {

using namespace recording;

// Each active object's path with the text or the picture it shows.
void Describe(engine::GameObject* object, const std::string& parent,
              std::vector<std::string>& lines) {
    if (!object->activeInHierarchy())
        return;
    const std::string path = parent + "/" + object->name;
    if (const auto* label = object->GetComponent<engine::Label>())
        lines.push_back(path + " = " + label->text);
    if (const auto* image = object->GetComponent<engine::Image>())
        lines.push_back(path + " : " + image->sprite);
    for (int i = 0; i < object->childCount(); ++i)
        Describe(object->GetChild(i), path, lines);
}

std::vector<std::string> ScreenState() {
    std::vector<std::string> lines;
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    for (int i = 0; i < scene.rootCount(); ++i)
        Describe(scene.GetRoot(i), "", lines);
    return lines;
}

std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string text;
    for (const auto& line : a)
        if (std::find(b.begin(), b.end(), line) == b.end())
            text += "  recorded only: " + line + "\n";
    for (const auto& line : b)
        if (std::find(a.begin(), a.end(), line) == a.end())
            text += "  replayed only: " + line + "\n";
    return text;
}

// Whether any text value at any depth of `object` is `text`.
bool Holds(const realtime::DataObject& object, const std::string& text) {
    for (const auto& [key, value] : object) {
        if (const auto* string = value.TryGet<std::string>(); string && *string == text)
            return true;
        if (const auto* nested = value.TryObject(); nested && Holds(*nested, text))
            return true;
    }
    return false;
}

class RecordReplayTest : public TableLiveFixture {
protected:
    Player* Winner(Table* table) {
        for (const auto& seat : Game(table).seats)
            if (seat && seat->winnerObject->activeSelf())
                return seat.get();
        return nullptr;
    }

    static int Seated(Table* table) {
        int seated = 0;
        for (const auto& seat : Game(table).seats)
            seated += seat && !seat->playerName().empty();
        return seated;
    }

    // The table entered and a seat bought through the scene: the player's own steps after his
    // sign-in, the same when recording and when replaying.
    Table* SitDown() {
        MyInfo::longitude = 77.59;
        MyInfo::latitude = 12.97;
        Table* table = EnterTable(kRoom);
        if (!table)
            return nullptr;
        BuyIn(table, 0, 500);
        // Two bots sit as he does.
        EXPECT_TRUE(Wait([&] { return Seated(table) == 3; })) << "the bots' seats";
        return table;
    }

    const std::filesystem::path file = tempDir() / "hand.recording";
};

TEST_F(RecordReplayTest, ARecordedHandReplayedEndsOnTheSameScreen) {
    auto recorder = Recorder::Create(file);
    ASSERT_TRUE(recorder) << recorder.error();
    SFS::clientOptions.streamFactory =
        RecordingStreams(recorder.value(), [] { return SFS::configuration.serverAddress; }, {});
    SignInMe();
    SignInOpponent();
    club = MakeClub();
    OpenTable(kRoom, kTable,
              [](server::rooms::teenpatti::TableSetup& setup) { setup.botSeats = 2; });
    Table* table = SitDown();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    // Two bots sit; the hand runs on the table's clock, the player's turns running out.
    ASSERT_TRUE(Wait(
        [&] {
            Pass(0.5);
            return Winner(table) != nullptr;
        },
        60s))
        << "no winner";
    Wait([] { return false; }, 500ms);
    const std::vector<std::string> recorded = ScreenState();
    ASSERT_FALSE(recorded.empty());

    const auto entries = ReadRecording(file);
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_TRUE(recorder.value()->good()) << recorder.value()->error();
    EXPECT_TRUE(FindCardLeaks(*entries).empty()) << FindCardLeaks(*entries).front().what;
    std::size_t sessions = 0;
    for (const auto& entry : *entries) {
        EXPECT_FALSE(Holds(entry.message, "secret-ravi")) << entry.message.Dump();
        if (const auto* p = entry.message.TryGet<realtime::DataObject>("p");
            p && p->TryGet<std::string>("tk") && !p->GetUtfString("tk").empty()) {
            EXPECT_EQ(p->GetUtfString("tk"), kMasked);
            ++sessions;
        }
    }
    EXPECT_GE(sessions, 1u) << "the sign-in's session token was recorded, masked";

    // A leak planted into the deal: the hands of the bots shown to the player.
    auto planted = *entries;
    const auto deal = std::find_if(planted.begin(), planted.end(), [](const Entry& entry) {
        return entry.message.GetOr("c", "") == "pc";
    });
    ASSERT_NE(deal, planted.end());
    auto params = deal->message.GetDataObject("p");
    auto hands = params.GetUtfStringArray("pc");
    for (auto& hand : hands)
        hand = hand.empty() ? "AH KH QH" : hand;
    params.PutUtfStringArray("pc", hands);
    deal->message.PutDataObject("p", params);
    const auto leaks = FindCardLeaks(planted);
    EXPECT_EQ(leaks.size(), 2u) << "one for each bot's hand";
    for (const auto& leak : leaks) {
        EXPECT_EQ(leak.entry, static_cast<std::size_t>(deal - planted.begin()));
        EXPECT_NE(leak.what.find("'s cards \"AH KH QH\" (a dealt hand)"), std::string::npos)
            << leak.what;
    }

    // A fresh client, the recording in place of the server.
    RestartEngine();
    SFS::configuration.serverAddress = "127.0.0.1";
    SFS::configuration.serverPort = live.port();
    SFS::clientOptions.streamFactory =
        ReplayStreams(ReplayScript::FromRecording(*entries), std::chrono::seconds(5));
    engine::SceneManager::Register(CommonHandler::kLobbyScene, [] {});
    Localization::Ensure();
    live.Stop();
    SignInMe();
    Table* replayed = SitDown();
    ASSERT_NE(replayed, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> shown;
    EXPECT_TRUE(Wait(
        [&] {
            shown = ScreenState();
            return shown == recorded;
        },
        20s))
        << Difference(recorded, shown);
}

} // namespace
} // namespace client
