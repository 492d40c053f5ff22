/*
 * Reads club and running-table records from JSON texts and compares them with records built in the
 * test. FromJson gives a result that tests as true and holds the record, or tests as false and
 * holds an error text. Each test of a good text asserts the result before it dereferences the
 * record, so a failed read ends the test with its error instead of touching an absent record. The
 * member count and the seated players are derived from the fields that were read, and have tests
 * of their own.
 */
#include "client/lobby/ClubDetails.h"
#include "client/lobby/RunningTableData.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(ClubDetailsTest, ReadsEveryMemberByName) {
    const auto read = ClubDetails::FromJson(R"({
        "username": "ravi", "ClubId": "C7", "clubAmount": 2500.5, "clubDescription": "Evenings",
        "clubName": "Marigold Club", "gamePlayed": 12, "totalPlayerWinning": "900",
        "joinedPlayer": {"asha": {"playerClubAmount": 10.5, "fee": 1, "winnings": 3, "hands": 4,
                                  "lastLogin": "today", "lastPlayed": "yesterday"},
                         "neha": {}},
        "clubTradeData": [{"from": "ravi", "to": "asha", "isSendOut": "true", "amount": "50",
                           "date": "2026-12-01"}],
        "tables": ["T1", "T2"]})");
    ASSERT_TRUE(read) << read.error;
    const ClubDetails& club = *read.club;
    EXPECT_EQ(club.username, "ravi");
    EXPECT_EQ(club.ClubId, "C7");
    EXPECT_EQ(club.clubAmount, 2500.5);
    EXPECT_EQ(club.clubDescription, "Evenings");
    EXPECT_EQ(club.clubName, "Marigold Club");
    EXPECT_EQ(club.gamePlayed, 12);
    EXPECT_EQ(club.totalPlayerWinning, "900");
    ASSERT_EQ(club.joinedPlayer.size(), 2u);
    // The expected values stand in the order of the struct's fields, not of the JSON: amount, fee,
    // winnings, hands, last login, last played. Reordering fields of the same type would shift
    // them without a compile error.
    EXPECT_EQ(club.joinedPlayer.at("asha"),
              (LoadPlayerClubData{10.5, 1, 3, 4, "today", "yesterday"}));
    // An empty object still makes an entry in the map, so neha counts as a member with every value
    // at its default.
    EXPECT_EQ(club.joinedPlayer.at("neha"), LoadPlayerClubData{});
    ASSERT_EQ(club.clubTradeData.size(), 1u);
    EXPECT_EQ(club.clubTradeData[0], (CLubTradeData{"ravi", "asha", "true", "50", "2026-12-01"}));
    EXPECT_EQ(club.tables, (std::vector<std::string>{"T1", "T2"}));
}

// A null member reads like an absent one and is no error. Comparing the whole record also catches
// a default that changed in a field the text never mentions.
TEST(ClubDetailsTest, MissingAndNullMembersKeepTheirZeroValues) {
    const auto read = ClubDetails::FromJson(R"({"ClubId": "C1", "clubName": null})");
    ASSERT_TRUE(read) << read.error;
    ClubDetails expected;
    expected.ClubId = "C1";
    EXPECT_EQ(*read.club, expected);
}

// The count sent by the server wins over the size of the map: one listed member with memberCount 4
// gives 4.
TEST(ClubDetailsTest, AMembersRecordCountsTheWholeClubThoughItListsHimAlone) {
    const auto member =
        ClubDetails::FromJson(R"({"joinedPlayer": {"asha": {}}, "memberCount": 4})");
    ASSERT_TRUE(member) << member.error;
    EXPECT_EQ(member.club->MemberCount(), 4u);
    // An older server leaves the count out: the listed members are all there is to count.
    const auto older = ClubDetails::FromJson(R"({"joinedPlayer": {"asha": {}, "neha": {}}})");
    ASSERT_TRUE(older) << older.error;
    EXPECT_EQ(older.club->MemberCount(), 2u);
}

TEST(RunningTableDataTest, ReadsEveryMemberByName) {
    const auto read = RunningTableData::FromJson(R"({
        "tableName": "Lotus", "tableType": "NoLimit", "startTime": "10:00", "currentTime": "10:05",
        "currentPlayers": "3", "boot": "500", "fee": 2, "totalPlayer": 6, "minPlayer": 2,
        "autoExtension": 120, "minBuyin": 5000, "isGps": true, "isIp": false})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.table, (RunningTableData{"Lotus", "NoLimit", "10:00", "10:05", "3", "500", 2, 6,
                                             2, 120, 5000, true, false}));
}

TEST(RecordReadTest, TextsThatAreNotRecordsGiveAnErrorNamingWhatIsWrong) {
    struct Case {
        const char* json;
        const char* errorPart;
    };
    // Each text has one fault, so the error can come from nowhere else. 9999999999 is a whole
    // number but past 2147483647, the largest 32-bit int, and gets a different error from a text
    // in the number's place.
    for (const Case& c : {
             Case{"not json", "not valid JSON"},
             Case{"[1, 2]", "should be a JSON object"},
             Case{R"({"fee": "two"})", "\"fee\" should be a whole number"},
             Case{R"({"fee": 9999999999})", "\"fee\" is out of range"},
             Case{R"({"isGps": 1})", "\"isGps\" should be a bool"},
             Case{R"({"boot": 500})", "\"boot\" should be a string"},
         }) {
        SCOPED_TRACE(c.json);
        const auto read = RunningTableData::FromJson(c.json);
        EXPECT_FALSE(read);
        // Only a part of the error is compared, so the wording around it may change, but the
        // faulty member must still be named.
        EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << read.error;
    }
    // These faults also lie below the top level: the error has to name the inner key, such as asha
    // or amount, for the reader to find the place.
    for (const Case& c : {
             Case{R"({"clubAmount": "lots"})", "\"clubAmount\" should be a number"},
             Case{R"({"joinedPlayer": []})", "\"joinedPlayer\" should be an object"},
             Case{R"({"joinedPlayer": {"asha": 3}})", "\"asha\""},
             Case{R"({"clubTradeData": [{"amount": 5}]})", "\"amount\" should be a string"},
             Case{R"({"tables": ["T1", 2]})", "\"tables\" should be an array of strings"},
         }) {
        SCOPED_TRACE(c.json);
        const auto read = ClubDetails::FromJson(c.json);
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << read.error;
    }
}

// The whole text has to be a number: "3 " with its trailing blank gives 0, not 3. A number too
// large for an int also gives 0 instead of an error or a wrapped value.
TEST(RunningTableDataTest, SeatedPlayersCountsNoOneForATextThatIsNotAWholeNumber) {
    for (const auto& [text, seated] : std::vector<std::pair<std::string, int>>{
             {"3", 3}, {"0", 0}, {"", 0}, {"two", 0}, {"3 ", 0}, {"99999999999", 0}}) {
        RunningTableData table;
        table.currentPlayers = text;
        EXPECT_EQ(table.seatedPlayers(), seated) << '"' << text << '"';
    }
}

} // namespace
} // namespace client
