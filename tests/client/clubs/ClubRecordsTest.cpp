/*
 * Checks how the club records are read from JSON text. Each FromJson gives an optional: a record
 * in which absent members keep their zero value, or nothing, with the reason in the error string.
 */
#include "client/clubs/ClubRecords.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// A null counts as missing, so "lastLogin" stays empty instead of failing the record. Games in the
// list follow the same rule, each with only some of its members present.
TEST(ClubRecordsTest, MembersMissingFromTheTextKeepTheirZeroValue) {
    std::string error;
    const auto member = MemberData::FromJson(R"({"fee": 4, "lastLogin": null})", error);
    ASSERT_TRUE(member) << error;
    EXPECT_EQ(member->fee, 4);
    EXPECT_EQ(member->playerClubAmount, 0);
    EXPECT_EQ(member->lastLogin, "");

    const auto statistics = LoadClubData::FromJson(
        R"({"gamePlayed": 3, "fee": 1.5, "gameData": [{"bootAmount": 10}, {"type": "Classic"}]})",
        error);
    ASSERT_TRUE(statistics) << error;
    ASSERT_EQ(statistics->gameData.size(), 2u);
    EXPECT_EQ(statistics->gameData[0].bootAmount, 10);
    EXPECT_EQ(statistics->gameData[1].type, "Classic");
    EXPECT_EQ(statistics->totalPlayerWinning, 0);
}

// Values of the wrong type are refused, not converted: 1.5 is not cut to 1, and the text "true" is
// no boolean. The expected reason is just a part of the message, enough to show that it names the
// member at fault.
TEST(ClubRecordsTest, TextsThatAreNotTheRecordGiveAReason) {
    struct Case {
        const char* name;
        bool (*read)(const char* json, std::string& error);
        const char* json;
        const char* reason;
    };
    // These lambdas capture nothing and reduce each result to a bool, so readers of different
    // record types fit the one function pointer in Case.
    const auto member = [](const char* json, std::string& error) {
        return MemberData::FromJson(json, error).has_value();
    };
    const auto trade = [](const char* json, std::string& error) {
        return LoadTradeData::FromJson(json, error).has_value();
    };
    const auto balance = [](const char* json, std::string& error) {
        return LoadClubDetail::FromJson(json, error).has_value();
    };
    const auto statistics = [](const char* json, std::string& error) {
        return LoadClubData::FromJson(json, error).has_value();
    };
    const auto request = [](const char* json, std::string& error) {
        return LoadUserDetail::FromJson(json, error).has_value();
    };
    const Case cases[] = {
        {"member fee with a fraction", member, R"({"fee": 1.5})", "\"fee\""},
        {"member not an object", member, "[1]", "JSON object"},
        {"trade direction as text", trade, R"({"isSendOut": "true"})", "\"isSendOut\""},
        {"balance not JSON", balance, "chips", "not valid JSON"},
        {"games not a list", statistics, R"({"gameData": {}})", "\"gameData\""},
        {"game not an object", statistics, R"({"gameData": [3]})", "a game"},
        {"request name as number", request, R"({"username": 7})", "\"username\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(c.read(c.json, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
} // namespace client
