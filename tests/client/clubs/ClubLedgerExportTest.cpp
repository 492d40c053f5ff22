/*
 * Checks the CSV export of a club's ledger from the quoting of a field, through the row and file
 * name, up to a whole run against scripted answers. A run asks for a page of rows and sends the
 * answer's "next" back as "after" until "next" is empty, then writes a single file under Exports.
 * The outcome comes over time, so the tests wait for running() to turn false before they look at
 * the file and the messages.
 */
#include "client/clubs/ClubLedgerExport.h"

#include "ClubsFixture.h"
#include "client/clubs/ClubData.h"
#include "client/clubs/ClubsCommands.h"
#include "client/clubs/CsvText.h"
#include "client/ui/Toast.h"
#include "engine/core/Application.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace client {
namespace {

namespace fs = std::filesystem;

// Two rules work together. Text starting with =, +, -, @ or a tab gets an apostrophe in front, so
// that a spreadsheet reads it as text; a field with a comma, quote, CR or LF is put in quotes with
// inner quotes doubled. The =HYPERLINK case needs both, and its apostrophe ends up inside the
// quotes. Only the first character counts for the first rule, so "a=b" stays as it is.
TEST(CsvText, FieldsAreQuotedAsRfc4180SaysAndFormulasAreDefused) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"sent out", "sent out"},
        {"", ""},
        {"Ravi, Asha", "\"Ravi, Asha\""},
        {"the \"big\" hand", "\"the \"\"big\"\" hand\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+91 98765", "'+91 98765"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"a=b", "a=b"},
        {"'quoted", "'quoted"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv_text::Field(c.text), c.field) << c.text;
    // An empty last field still leaves its comma, and a row ends in CR LF.
    EXPECT_EQ(csv_text::Row({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

// Amounts get two decimals, 1.5 becoming 1.50. A movement outside any hand has hand 0 and an empty
// table, and both columns are left empty, while the row keeps its seven columns.
TEST(ClubLedgerExportRows, AMovementRecordBecomesOneRowOfItsSevenColumns) {
    EXPECT_EQ(ClubLedgerExport::Header(), "time,from,to,amount,reason,table,hand\r\n");
    EXPECT_EQ(ClubLedgerExport::Row(R"({"time":"2026-12-24T16:05:09Z","from":"Ravi's stake",)"
                                    R"("to":"club fees","amount":1.5,"reason":"hand fee",)"
                                    R"("table":"Friday, late","hand":42})"),
              "2026-12-24T16:05:09Z,Ravi's stake,club fees,1.50,hand fee,\"Friday, late\",42\r\n");
    EXPECT_EQ(ClubLedgerExport::Row(R"({"time":"2026-12-24T16:05:09Z","from":"minted",)"
                                    R"("to":"bank","amount":1000,"reason":"=1+1","table":"",)"
                                    R"("hand":0})"),
              "2026-12-24T16:05:09Z,minted,bank,1000.00,'=1+1,,\r\n");
    // An empty result marks a record that could not be read; a good row is never empty, since it
    // has at least its commas and line end.
    for (const char* wrong : {"", "[]", "{\"time\":5,\"amount\":1}", "{\"time\":\"t\"}", "{"})
        EXPECT_EQ(ClubLedgerExport::Row(wrong), "") << wrong;
    EXPECT_EQ(ClubLedgerExport::FileName("12", "2026/12/01", "2026/12/24"),
              "club-12-2026_12_01-2026_12_24.csv");
    // Each dot and slash becomes an underscore, so "../../etc" turns into six of them and "etc"
    // and cannot lead out of the folder. An empty date becomes a single underscore.
    EXPECT_EQ(ClubLedgerExport::FileName("../../etc", "", "x/y"), "club-______etc-_-x_y.csv");
}

class ClubLedgerExportTest : public ClubsFixture {
protected:
    void SetUp() override {
        ClubsFixture::SetUp();
        root = Root("Statistics");
        data = root->AddComponent<ClubData>();
        exporter = root->AddComponent<ClubLedgerExport>();
        exporter->data = data;
        root->SetActive(true);
        // The exporter takes its range from the ClubData beside it, so the test sets the dates
        // there directly. They also decide the name that Exported expects.
        data->date = "2026/12/01";
        data->endDate = "2026/12/24";
        // The list of messages is shared by the whole class, so one left by an earlier test could
        // satisfy Toasted.
        Toast::msgs.clear();
    }

    // The number decides day and amount: 0 is the 1st with 0.25, 1 is the 2nd with 1.25. Record 1
    // alone has a comma in its name, so one row of the file needs quotes. The remainder keeps the
    // day a single digit.
    static std::string Movement(int n) {
        return nlohmann::json{{"time", "2026-12-0" + std::to_string(1 + n % 9) + "T10:00:00Z"},
                              {"from", "bank"},
                              {"to", n == 1 ? "Ravi, the elder" : "Asha"},
                              {"amount", n + 0.25},
                              {"reason", "sent out"},
                              {"table", ""},
                              {"hand", 0}}
            .dump();
    }

    fs::path Exported() const {
        return fs::path(engine::Application::persistentDataPath()) / "Exports" /
               "club-C1-2026_12_01-2026_12_24.csv";
    }

    // Whether a toast with `text` is shown or waits to be.
    static bool Toasted(const std::string& text) {
        return std::find(Toast::msgs.begin(), Toast::msgs.end(), text) != Toast::msgs.end();
    }

    engine::GameObject* root = nullptr;
    ClubData* data = nullptr;
    ClubLedgerExport* exporter = nullptr;
};

TEST_F(ClubLedgerExportTest, PagesThroughTheAnswersAndWritesOneFileForTheRange) {
    // Plays a server with two pages: without "after" it gives records 0 and 1 and the mark "17",
    // with it record 2 and an empty mark, which ends the run.
    Answer(clubs_commands::kClubLedger, [](const realtime::DataObject& request) {
        const std::string after = request.GetOr<std::string>("after", std::string());
        realtime::DataObject answer = Status(true);
        answer.PutUtfString("clubId", "C1");
        std::vector<std::string> rows;
        const int first = after.empty() ? 0 : 2;
        for (int n = first; n < first + (after.empty() ? 2 : 1); ++n)
            rows.push_back(Movement(n));
        answer.PutUtfStringArray("rows", rows);
        answer.PutUtfString("next", after.empty() ? "17" : "");
        return answer;
    });
    exporter->OnExport();
    exporter->OnExport(); // a second press while it runs asks nothing more
    ASSERT_TRUE(WaitUntil([&] { return !exporter->running(); }));
    const auto asked = Received(clubs_commands::kClubLedger);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].GetUtfString("clubId"), "C1");
    EXPECT_EQ(asked[0].GetUtfString("from"), "2026/12/01");
    EXPECT_EQ(asked[0].GetUtfString("to"), "2026/12/24");
    EXPECT_TRUE(asked[0].ContainsKey("utcOffset"));
    // The first request leaves "after" out altogether instead of sending it empty.
    EXPECT_FALSE(asked[0].ContainsKey("after"));
    EXPECT_EQ(asked[1].GetUtfString("after"), "17");

    // Binary mode keeps the CR LF line ends as written, so the comparison sees the exact bytes.
    std::ifstream in(Exported(), std::ios::binary);
    ASSERT_TRUE(in) << Exported();
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "time,from,to,amount,reason,table,hand\r\n"
                          "2026-12-01T10:00:00Z,bank,Asha,0.25,sent out,,\r\n"
                          "2026-12-02T10:00:00Z,bank,\"Ravi, the elder\",1.25,sent out,,\r\n"
                          "2026-12-03T10:00:00Z,bank,Asha,2.25,sent out,,\r\n");
    EXPECT_TRUE(Toasted("Club ledger saved to " + Exported().string()));
    // The extension is added to the full name, giving ".csv.part"; no such file may remain once
    // the run is over.
    EXPECT_FALSE(fs::exists(fs::path(Exported()).concat(".part")));
}

// A refusal shows the server's own message as a warning, while a bad record or a failed write
// gives a general toast. Each time running() has to turn false again, or the next OnExport would
// do nothing.
TEST_F(ClubLedgerExportTest, ARefusalOrABadAnswerOrAFolderThatCannotBeMadeWritesNoFile) {
    AnswerWith(clubs_commands::kClubLedger, Status(false, "Only the club's manager can do this"));
    exporter->OnExport();
    ASSERT_TRUE(WaitUntil([&] { return !exporter->running(); }));
    EXPECT_EQ(WarningShown(), "Only the club's manager can do this");

    auto bad = Status(true);
    // One unreadable row fails the whole export; it is not skipped, so a file with a gap never
    // appears.
    bad.PutUtfStringArray("rows", {"not a record"});
    bad.PutUtfString("next", "");
    AnswerWith(clubs_commands::kClubLedger, bad);
    exporter->OnExport();
    ASSERT_TRUE(WaitUntil([&] { return !exporter->running(); }));
    EXPECT_TRUE(Toasted("The club ledger could not be exported."));
    EXPECT_FALSE(fs::exists(Exported()));

    // A file where the folder should be.
    std::ofstream(fs::path(engine::Application::persistentDataPath()) / "Exports") << "x";
    auto fine = Status(true);
    fine.PutUtfStringArray("rows", {Movement(0)});
    fine.PutUtfString("next", "");
    AnswerWith(clubs_commands::kClubLedger, fine);
    // The previous failure showed the very same text, so without this the last check would pass on
    // the old toast.
    Toast::msgs.clear();
    exporter->OnExport();
    ASSERT_TRUE(WaitUntil([&] { return !exporter->running(); }));
    EXPECT_TRUE(Toasted("The club ledger could not be exported."));
}

} // namespace
} // namespace client
