/*
 * Tests the language manager from start to screen: shipped packs, a list and packs fetched from a
 * loopback HTTP server, the copies saved on disk, and the labels, dropdown and server texts that
 * show the current language. Activating a manager adds the shipped and saved packs and sends the
 * list request; the packs it names are fetched next and added after a short delay, so tests let
 * the downloads settle before they check. Much of the manager's state is static, so a new process
 * is imitated by restarting the engine or clearing that state by hand.
 */
#include "client/services/Localization.h"

#include "ShippedPack.h"
#include "client/services/LocalizationDropDown.h"
#include "client/services/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/device/CurlWebService.h"
#include "engine/device/Device.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "server/http/HttpService.h"
#include "server/localization/LocalizationCatalog.h"
#include "server/localization/LocalizationRoutes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace client {
namespace {

namespace fs = std::filesystem;
using Language = Localization::LanguageData;

class LocalizationTest : public engine::EngineFixture {
protected:
    // The server is stopped while http_ and the rest of the fixture still exist, since route
    // handlers use them.
    ~LocalizationTest() override { http_.Stop(); }

    // Starts the reference server's language routes on a loopback port.
    std::string StartServer() {
        // Routes are in place before the server starts. Tests with routes of their own add them
        // before they call this.
        server::LocalizationRoutes::Register(http_);
        // Port 0 lets the system choose a free port, so the address is known only after the start.
        // An empty result means that no error occurred.
        EXPECT_EQ(http_.Start("127.0.0.1", 0), "");
        return http_.Url(std::string(server::LocalizationCatalog::listPath));
    }

    // The manager as a scene sets it up, becoming active at once.
    Localization* StartManager(std::vector<Language> shipped, std::string listUrl) {
        // The object stays inactive until the packs and the list address are set, because
        // activation uses both. The address is static and replaces one that was set earlier.
        engine::GameObject* object = engine::GameObject::Create("Localization");
        object->SetActive(false);
        auto* manager = object->AddComponent<Localization>();
        manager->languages = std::move(shipped);
        Localization::downloadableLanguagesAddress = std::move(listUrl);
        object->SetActive(true);
        return manager;
    }

    // The key is set while the object is inactive, so LocalizedText has it when it first wakes.
    // The default text shows up in a failed check if the label was never filled.
    engine::Label* MakeLabel(const std::string& key, const std::string& text = "unset") {
        engine::GameObject* object = engine::GameObject::Create("Label " + key);
        object->SetActive(false);
        auto* label = object->AddComponent<engine::Label>(text);
        object->AddComponent<LocalizedText>()->key = key;
        object->SetActive(true);
        return label;
    }

    // Runs frames until `done` or 5 s of wall time; the virtual clock moves 1 ms a frame so the
    // web time-out is not reached while the loopback server answers.
    template <class Done> bool RunUntil(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Waiting on the transfers gives the loopback server real time to answer instead of
            // spinning through frames. With another web service the cast gives null and only
            // frames are run.
            if (auto* curl = dynamic_cast<engine::CurlWebService*>(&engine::Device::web()))
                curl->WaitForActivity(std::chrono::milliseconds(5));
            StepFrames(1, 0.001);
        }
        return true;
    }
    // Waits until no request is under way, then lets the delayed additions run.
    void SettleDownloads() {
        // No pending request is not enough: that is also true between the answer to the list and
        // the first pack request. The log line shows that this point has passed; the tests that
        // call this switch Localization::debug on first. A failed ASSERT leaves only this helper,
        // and the test goes on.
        ASSERT_TRUE(RunUntil([&] {
            return Logged("downloading new languages") && engine::Device::web().pendingCount() == 0;
        }));
        AdvanceSeconds(1.1);
    }

    static int SavedPackCount() {
        int count = 0;
        // The iterator throws if the folder does not exist, so call this only once a manager or
        // WriteSavedPack has been at work.
        for (const auto& entry :
             fs::directory_iterator(Localization::downloadedLanguagesLocation()))
            count += entry.is_regular_file();
        return count;
    }

    // File name -> contents of every saved pack.
    static std::map<std::string, std::string> SavedPacks() {
        // The map sorts by file name, so tests can compare the names with a fixed list whatever
        // order the folder gives.
        std::map<std::string, std::string> packs;
        for (const auto& entry :
             fs::directory_iterator(Localization::downloadedLanguagesLocation())) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            packs[entry.path().filename().string()] = text.str();
        }
        return packs;
    }

    static void WriteSavedPack(const std::string& name, const std::string& text) {
        // Needed because tests write packs before any manager has started.
        fs::create_directories(Localization::downloadedLanguagesLocation());
        // The name is appended directly, so the location has to end in a separator. The stream is
        // a temporary: the file is closed at the end of this statement and its write time can be
        // changed right after.
        std::ofstream(Localization::downloadedLanguagesLocation() + name, std::ios::binary) << text;
    }

    server::HttpService http_;
};

// The label exists before the manager does, so the start itself must fill it in. Nothing listens
// on port 1, and the failed list request must leave both the dictionary and the label as they
// were.
TEST_F(LocalizationTest, FirstStartWithOnlyTheShippedPackAndNoNetworkShowsEnglish) {
    engine::Label* label = MakeLabel("login_button");
    StartManager({ShippedPack("En-IN")}, "http://127.0.0.1:1/localization/languages");

    EXPECT_EQ(Localization::currentLanguageKey, "En-IN");
    EXPECT_EQ(label->text, "Sign in");
    EXPECT_TRUE(RunUntil([&] {
        return Logged("downloadable languages from http://127.0.0.1:1/localization/languages: ");
    }));
    EXPECT_EQ(Localization::languagesDictionary.size(), 1u);
    EXPECT_EQ(label->text, "Sign in");
}

// The list names En-IN at a revision this far from the one the app ships.
struct RevisionCase {
    // Added to the shipped revision: if that were 5, then -1, 0 and 1 would list 4, 5 and 6.
    int listedAfterShipped;
    int downloads;
    const char* name;
};

// GoogleTest calls this to describe the parameter when it reports a case.
void PrintTo(const RevisionCase& c, std::ostream* os) {
    *os << "listed " << c.name << " the shipped revision, " << c.downloads << " download(s)";
}

class LocalizationRevisionTest : public LocalizationTest,
                                 public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(LocalizationRevisionTest, ListedRevisionAtLeastTheKnownOneDownloadsAgain) {
    // The address of the pack is put together when a request comes in, because the port is not yet
    // known when the route is added. Only the list's revision varies; the pack comes from the
    // reference server's own route.
    http_.Get("/list", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            R"([{"Lang_Key":"En-IN","Lang_Rev":)" +
                std::to_string(ShippedRevision("En-IN") + GetParam().listedAfterShipped) +
                R"(,"Lang_Url":")" + http_.Url(server::LocalizationCatalog::PackPath("En-IN")) +
                "\"}]",
            "application/json");
    });
    StartServer();
    Localization::debug = true;
    int added = 0;
    // Subscribed before the manager starts, so that adding the shipped pack is counted too.
    auto counting = Localization::NewLanguageAdded.Subscribe([&] { ++added; });

    StartManager({ShippedPack("En-IN")}, http_.Url("/list"));
    SettleDownloads();

    EXPECT_EQ(SavedPackCount(), GetParam().downloads);
    // One for the shipped pack and one for each download: 1 when the listed revision is below, 2
    // when it is equal or above.
    EXPECT_EQ(added, 1 + GetParam().downloads);
    EXPECT_EQ(Localization::currentLanguageKey, "En-IN");
}

INSTANTIATE_TEST_SUITE_P(Revisions, LocalizationRevisionTest,
                         ::testing::Values(RevisionCase{-1, 0, "Below"}, RevisionCase{0, 1, "At"},
                                           RevisionCase{1, 1, "Above"}),
                         [](const auto& info) { return std::string("Listed") + info.param.name; });

// Where the first request went, whether its answer came before the handshake, and the address
// the handshake made the list's.
struct WebSideCase {
    const char* name;
    const char* first;
    // If false, the handshake comes while the first request is still under way.
    bool answeredFirst;
    const char* announced;
    int requestsA;
    int requestsB;
    // Counts list requests that failed, told by their log lines.
    int failures;
    int listsUsed; // lists whose packs were downloaded
};

void PrintTo(const WebSideCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizationWebSideTest : public LocalizationTest,
                                public ::testing::WithParamInterface<WebSideCase> {
protected:
    // "a", "b": two list routes of the reference server, each counting its requests; "closed": a
    // port nobody listens on.
    std::string Address(const std::string& which) {
        return which == "closed" ? "http://127.0.0.1:1/localization/languages"
                                 : http_.Url("/" + which);
    }
    // The counter is held by reference and must live as long as requests can arrive. It is atomic
    // because the server handles them on a thread of its own.
    void CountedList(const std::string& path, std::atomic<int>& requests) {
        http_.Get(path, [this, &requests](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(server::LocalizationCatalog::ListText(http_.Url("")),
                                 "application/json");
        });
    }
    // Matches only the start of a line, so "Getting downloadable languages from", logged for a
    // request, is not counted as a failure.
    int Lines(std::string_view start) {
        int lines = 0;
        for (const auto& entry : log().entries())
            lines += entry.text.starts_with(start);
        return lines;
    }
    // Unlike SettleDownloads this does not wait for the line about downloading, because in the
    // cases with a closed port no list arrives and no pack follows.
    void AwaitAnswers() {
        ASSERT_TRUE(RunUntil([] { return engine::Device::web().pendingCount() == 0; }));
        AdvanceSeconds(1.1);
    }
};

TEST_P(LocalizationWebSideTest, AHandshakeAsksForTheListAgainOnlyWhenItsAddressChangedOrFailed) {
    const WebSideCase& c = GetParam();
    std::atomic<int> requestsA = 0, requestsB = 0;
    CountedList("/a", requestsA);
    CountedList("/b", requestsB);
    StartServer();
    Localization::debug = true;
    StartManager({ShippedPack("En-IN")}, Address(c.first));
    if (c.answeredFirst)
        AwaitAnswers();

    Localization::FollowWebSide(Address(c.announced));
    AwaitAnswers();

    EXPECT_EQ(Localization::downloadableLanguagesAddress, Address(c.announced));
    EXPECT_EQ(requestsA, c.requestsA);
    EXPECT_EQ(requestsB, c.requestsB);
    EXPECT_EQ(Lines("downloadable languages from "), c.failures);
    // Each list used logs one line for each pack file, so two lists double the number.
    EXPECT_EQ(Lines("downloaded new language"),
              c.listsUsed * int(server::LocalizationPackFiles().size()));
    EXPECT_EQ(Localization::languagesDictionary.count("Hi-IN"), c.listsUsed > 0 ? 1u : 0u);
    EXPECT_EQ(Localization::currentLanguageKey, "En-IN");
}

// The same address is not asked again, whether it has answered or is still being waited for. A new
// address is asked in both situations, but if the first answer was still outstanding only one list
// is used, so the packs are not fetched twice. After a failure even the same address is tried
// again, which gives two failures for the closed port.
INSTANTIATE_TEST_SUITE_P(
    Handshakes, LocalizationWebSideTest,
    ::testing::Values(WebSideCase{"SameAddressAnswered", "a", true, "a", 1, 0, 0, 1},
                      WebSideCase{"SameAddressStillWaiting", "a", false, "a", 1, 0, 0, 1},
                      WebSideCase{"OtherAddressAfterTheAnswer", "a", true, "b", 1, 1, 0, 2},
                      WebSideCase{"OtherAddressWhileWaiting", "a", false, "b", 1, 1, 0, 1},
                      WebSideCase{"SameAddressFailed", "closed", true, "closed", 0, 0, 2, 0},
                      WebSideCase{"OtherAddressAfterAFailure", "closed", true, "a", 1, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, AHandshakeBeforeTheStartMovesTheFirstRequest) {
    std::atomic<int> requests = 0;
    http_.Get("/announced", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("[]", "application/json");
    });
    StartServer();
    // With no manager alive this only stores the address; the request goes out when a manager
    // starts.
    Localization::FollowWebSide(http_.Url("/announced"));
    EXPECT_EQ(engine::Device::web().pendingCount(), 0u) << "no manager yet, no request";

    // StartManager is not used here because it would overwrite the address that has just been
    // announced.
    engine::GameObject::Create("Localization")->AddComponent<Localization>();
    ASSERT_TRUE(RunUntil([] { return engine::Device::web().pendingCount() == 0; }));
    EXPECT_EQ(requests, 1);
}

TEST_F(LocalizationTest, PacksOfTheReferenceServerAreSavedAndReadAtTheNextStart) {
    std::string list = StartServer();
    Localization::debug = true;
    StartManager({ShippedPack("En-IN")}, list);
    SettleDownloads();

    ASSERT_TRUE(Localization::languagesDictionary.count("Hi-IN") == 1);
    // En-IN is saved besides Hi-IN, although it was shipped, since a listed revision equal to the
    // known one is downloaded again.
    EXPECT_EQ(SavedPackCount(), 2);
    EXPECT_NE(Localization::languagesDictionary["Hi-IN"].textFileLocation, "");

    // A new process: nothing shipped, no network; the saved packs alone.
    Localization::languagesDictionary.clear();
    // The dictionary, the current key, the initialized flag and the instance all outlive the first
    // manager, so each is reset by hand. What the next start finds can then only come from the
    // saved files.
    Localization::currentLanguageKey.clear();
    Localization::initialized = false;
    Localization::instance.Reset();
    StartManager({}, "http://127.0.0.1:1/none");
    EXPECT_TRUE(Localization::languagesDictionary.count("Hi-IN") == 1);
    EXPECT_EQ(Localization::currentLanguageKey, "En-IN");
}

TEST_F(LocalizationTest, EveryStartReplacesTheSavedFileOfEachDownloadedKey) {
    // Serves as loop counter and as the number in each greeting, so a pack's text tells which
    // start downloaded it. It is atomic because the server's thread reads it.
    std::atomic<int> start = 0;
    // At the shipped English pack's revision, so that each start downloads the packs again.
    const std::string rev = std::to_string(ShippedRevision("En-IN"));
    auto pack = [&](const std::string& key) {
        return R"({"Lang_Key":")" + key + R"(","Lang_Rev":)" + rev + R"(,"greeting":")" + key +
               " start " + std::to_string(start.load()) + "\"}";
    };
    http_.Get("/list", [&](const httplib::Request&, httplib::Response& response) {
        std::string list = "[";
        // "broken" is listed like the others, but its address answers with text that is no pack;
        // it must not keep the two good ones from being saved.
        for (std::string key : {"En-IN", "Hi-IN", "broken"})
            list += R"({"Lang_Key":")" + key + R"(","Lang_Rev":)" + rev + R"(,"Lang_Url":")" +
                    http_.Url("/pack/" + key) + "\"},";
        // Each entry ends in a comma, so the last comma is overwritten to close the array.
        list.back() = ']';
        response.set_content(list, "application/json");
    });
    http_.Get(
        R"(/pack/([A-Za-z-]+))", [&](const httplib::Request& request, httplib::Response& response) {
            std::string key = request.matches[1];
            response.set_content(key == "broken" ? "not a pack" : pack(key), "application/json");
        });
    ASSERT_EQ(http_.Start("127.0.0.1", 0), "");

    for (start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The first round uses the engine the fixture has already set up.
        if (start > 1)
            RestartEngine();
        // Otherwise SettleDownloads and the check on the unsaved pack could be satisfied by lines
        // from the start before.
        log().Clear();
        Localization::debug = true;
        StartManager({ShippedPack("En-IN")}, http_.Url("/list"));
        SettleDownloads();

        std::map<std::string, std::string> saved = SavedPacks();
        // Still two files on the third start, not six: each download takes the place of the saved
        // copy with the same key.
        ASSERT_EQ(saved.size(), 2u);
        std::vector<std::string> texts;
        for (const auto& [name, text] : saved)
            texts.push_back(text);
        // The test does not rely on the names of the saved files, so only their contents are
        // compared, in sorted order.
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string>{pack("En-IN"), pack("Hi-IN")}));
        EXPECT_EQ(Localization::GetString("greeting"), "En-IN start " + std::to_string(start));
        EXPECT_TRUE(Logged("downloaded language pack not saved"));
        for (const auto& entry : fs::directory_iterator(tempDir()))
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

// Four numbered files hold Hi-IN. Revision 3 beats 1 and 2, and of the two files at revision 3 the
// one written later, 1002.lang, is used; 1001, 1003 and 1004 are deleted. mine.lang also holds an
// old copy but has no numbered name, so it is kept and only logged. The file that is no pack and
// the one for En-IN stay as well.
TEST_F(LocalizationTest, SavedCopiesOfOneKeyKeepTheHighestRevisionAndOnlyOwnOlderCopiesGo) {
    auto hindi = [](int rev, const std::string& greeting) {
        return R"({"Lang_Key":"Hi-IN","Lang_Rev":)" + std::to_string(rev) + R"(,"greeting":")" +
               greeting + "\"}";
    };
    WriteSavedPack("1001.lang", hindi(2, "two"));
    WriteSavedPack("1002.lang", hindi(3, "three"));
    WriteSavedPack("1003.lang", hindi(3, "three, written earlier"));
    WriteSavedPack("1004.lang", hindi(1, "one"));
    WriteSavedPack("mine.lang", hindi(1, "put there by hand"));
    WriteSavedPack("1005.lang", "not a pack");
    WriteSavedPack("1006.lang", R"({"Lang_Key":"En-IN","Lang_Rev":1,"greeting":"english"})");
    std::string folder = Localization::downloadedLanguagesLocation();
    // The files are written one right after the other, so their times could be equal. Setting 1003
    // back by an hour settles the tie, and against the order of the names.
    fs::last_write_time(folder + "1003.lang",
                        fs::last_write_time(folder + "1002.lang") - std::chrono::hours(1));

    StartManager({}, "http://127.0.0.1:1/none");
    Localization::SetCurrentLanguage("Hi-IN");

    EXPECT_EQ(Localization::GetString("greeting"), "three");
    EXPECT_EQ(Localization::languagesDictionary["Hi-IN"].textFileLocation, folder + "1002.lang");
    std::vector<std::string> left;
    for (const auto& [name, text] : SavedPacks())
        left.push_back(name);
    // In the sorted map digits come before letters, which puts mine.lang last.
    EXPECT_EQ(left, (std::vector<std::string>{"1002.lang", "1005.lang", "1006.lang", "mine.lang"}));
    EXPECT_TRUE(Logged("mine.lang also holds language pack Hi-IN"));
}

TEST_F(LocalizationTest, APackNestedTooDeeplyIsRefusedAndLookUpsStillWork) {
    StartManager({ShippedPack("En-IN")}, "http://127.0.0.1:1/none");
    // Deep enough that a parser or a clean-up that calls itself for each level could run out of
    // stack.
    const int depth = 300000;
    Language deep;
    // The pack uses the key of the current language and redefines login_button, so if any of it
    // were taken in, the last check would no longer find "Sign in".
    deep.textAsset = R"({"Lang_Key":"En-IN","Lang_Rev":2,"login_button":)" +
                     std::string(depth, '[') + std::string(depth, ']') + "}";

    EXPECT_FALSE(Localization::AddNewLanguage(deep));
    EXPECT_TRUE(Logged("nested more than"));
    EXPECT_EQ(Localization::GetString("login_button"), "Sign in");
}

TEST_F(LocalizationTest, ChoosingInTheDropdownUpdatesEveryActiveLabelAtOnce) {
    StartManager(Localization::ShippedLanguages(), "http://127.0.0.1:1/none");
    engine::Label* login = MakeLabel("login_button");
    engine::Label* quit = MakeLabel("lobby_quit");
    engine::Label* plain = MakeLabel("", "kept");
    engine::GameObject* object = engine::GameObject::Create("Languages");
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    object->AddComponent<LocalizationDropDown>();
    ASSERT_EQ(dropdown->options.size(), 2u);
    EXPECT_EQ(dropdown->options[0].text, "English");
    EXPECT_EQ(dropdown->options[1].text, "हिन्दी");
    EXPECT_EQ(dropdown->options[dropdown->value()].text, "English");

    // No frame is run between this and the checks, so the labels have to change within the call
    // itself.
    dropdown->Select(1);

    EXPECT_EQ(Localization::currentLanguageKey, "Hi-IN");
    EXPECT_EQ(login->text, "साइन इन करें");
    EXPECT_EQ(quit->text, "बाहर निकलें");
    EXPECT_EQ(plain->text, "kept");
}

TEST_F(LocalizationTest, TheLanguageChosenIsTheOneOfTheNextStart) {
    StartManager(Localization::ShippedLanguages(), "http://127.0.0.1:1/none");
    engine::GameObject* object = engine::GameObject::Create("Languages");
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    object->AddComponent<LocalizationDropDown>();
    dropdown->Select(1);
    ASSERT_EQ(Localization::currentLanguageKey, "Hi-IN");

    // A new process on the same settings folder: the choice comes back from the settings file,
    // though En-IN, the fallback, is added first.
    RestartEngine();
    StartManager(Localization::ShippedLanguages(), "http://127.0.0.1:1/none");
    engine::Label* login = MakeLabel("login_button");
    EXPECT_EQ(Localization::currentLanguageKey, "Hi-IN");
    EXPECT_EQ(login->text, "साइन इन करें");
    engine::GameObject* again = engine::GameObject::Create("Languages");
    auto* shown = again->AddComponent<engine::Dropdown>();
    again->AddComponent<LocalizationDropDown>();
    // A new dropdown must show the language in use, not simply its first option.
    EXPECT_EQ(shown->options[shown->value()].text, "हिन्दी");

    // Back to English, and that is kept too.
    shown->Select(0);
    // The test saves nothing itself, so choosing a language has to be enough for it to last.
    RestartEngine();
    StartManager(Localization::ShippedLanguages(), "http://127.0.0.1:1/none");
    EXPECT_EQ(Localization::currentLanguageKey, "En-IN");
}

TEST_F(LocalizationTest, ServerTextsAreTranslatedWhenThePackHasThemAndShownAsSentOtherwise) {
    StartManager(Localization::ShippedLanguages(), "http://127.0.0.1:1/none");
    struct Row {
        const char* language;
        const char* sent;
        const char* shown;
    };
    // A text the pack lacks, such as "Zone is full", is shown as sent. For a key with marks the
    // values are cut out of the text and put into the translation: "between 20 and 80" gives 20
    // and 80. A value that looks like a mark, "{1}", is carried over as plain text. Two spaces
    // around nothing in "from  waits" fit no key, because a value may not be missing.
    const Row rows[] = {
        {"En-IN", "Incorrect user name or password", "Incorrect user name or password"},
        {"Hi-IN", "Incorrect user name or password", "उपयोगकर्ता नाम या पासवर्ड ग़लत है"},
        {"Hi-IN", "Phone number must have 6 to 15 digits", "फ़ोन नंबर में 6 से 15 अंक होने चाहिए"},
        {"Hi-IN", "Zone is full", "Zone is full"},
        // A text with variable parts is translated by the key it fits, its values kept.
        {"En-IN", "No join request from asha.k waits", "No join request from asha.k waits"},
        {"Hi-IN", "No join request from asha.k waits", "asha.k का जुड़ने का कोई अनुरोध रुका नहीं है"},
        {"Hi-IN", "The stake must be between 20 and 80", "दाँव 20 और 80 के बीच होना चाहिए"},
        {"Hi-IN", "The club's bank holds only 12.50 chips", "क्लब के बैंक में केवल 12.50 चिप्स हैं"},
        {"Hi-IN", "Unknown variation \"{1}\"", "अनजाना वेरिएशन \"{1}\""},
        {"Hi-IN", " is named twice", " is named twice"},
        {"Hi-IN", "No join request from  waits", "No join request from  waits"},
        {"Hi-IN", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.sent);
        Localization::SetCurrentLanguage(row.language);
        EXPECT_EQ(Localization::ServerText(row.sent), row.shown);
    }
}

TEST_F(LocalizationTest, ValuesFillTheNumberedMarksOfAText) {
    Language pack;
    pack.textAsset = R"({"Lang_Key":"En-IN","Lang_Rev":1,"two":"{1} after {0}, {0}; {2} {x} {"})";
    ASSERT_TRUE(Localization::AddNewLanguage(pack));
    // {0} is filled both times and {1} receives the text "{1}", which is not filled again. {2} has
    // no value, {x} is no number and the last brace is never closed, so all three stay as written.
    EXPECT_EQ(Localization::GetString("two", {"a", "{1}"}), "{1} after a, a; {2} {x} {");
}

TEST_F(LocalizationTest, AKeyTheCurrentPackLacksEmptiesTheLabel) {
    engine::Label* label = MakeLabel("no_such_key", "before");
    EXPECT_EQ(label->text, "no_such_key"); // no pack known yet: the key itself
    // The label was already active, so the start must refresh it: with a pack in use a missing key
    // gives an empty text instead of the key.
    StartManager({ShippedPack("En-IN")}, "http://127.0.0.1:1/none");
    EXPECT_EQ(label->text, "");
}

} // namespace
} // namespace client
