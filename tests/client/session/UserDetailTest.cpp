/*
 * Checks how a JSON text becomes a UserDetail: a complete record, one with members left out, and
 * texts that must be refused. Each test calls FromJson and looks at a result that converts to true
 * when it carries a detail and otherwise has an error text. The refused texts are table rows run
 * through one parameterized test.
 */
#include "client/session/UserDetail.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(UserDetailTest, ReadsEveryMemberByName) {
    // The value of bonusDiff needs more than 32 bits, so a narrower field would fail here. The
    // array under unknownMember shows that a member the record does not know is skipped and does
    // not cause an error.
    auto result = UserDetail::FromJson(R"({
        "username":"asha","password":"pw","email":"a@x.in","phoneNumber":"98","deviceType":"Android",
        "deviceId":"d1","lastLoginTime":"t1","signUpDateTime":"t2","bonusCollectTime":"t3",
        "bonusDiff":-86400000000,"currentDay":3,"amount":2500,"signUpType":"facebook",
        "activeStatus":true,"referralCode":"R7","unknownMember":[1,2]})");
    ASSERT_TRUE(result) << result.error;
    const UserDetail& d = *result.detail;
    EXPECT_EQ(d.username, "asha");
    EXPECT_EQ(d.password, "pw");
    EXPECT_EQ(d.email, "a@x.in");
    EXPECT_EQ(d.phoneNumber, "98");
    EXPECT_EQ(d.deviceType, "Android");
    EXPECT_EQ(d.deviceId, "d1");
    EXPECT_EQ(d.lastLoginTime, "t1");
    EXPECT_EQ(d.signUpDateTime, "t2");
    EXPECT_EQ(d.bonusCollectTime, "t3");
    EXPECT_EQ(d.bonusDiff, -86400000000);
    EXPECT_EQ(d.currentDay, 3);
    EXPECT_EQ(d.amount, 2500);
    EXPECT_EQ(d.signUpType, "facebook");
    EXPECT_TRUE(d.activeStatus);
    EXPECT_EQ(d.referralCode, "R7");
}

TEST(UserDetailTest, AbsentAndNullMembersKeepTheirDefaults) {
    auto result = UserDetail::FromJson(R"({"username":"ravi","amount":null})");
    ASSERT_TRUE(result) << result.error;
    UserDetail expected;
    expected.username = "ravi";
    // Comparing whole records also catches a member that was changed without being named in the
    // text; the null amount must equal the default just like the absent ones.
    EXPECT_EQ(*result.detail, expected);
}

struct BadText {
    const char* name;
    const char* json;
    const char* errorPart;
};

class UserDetailBadTextTest : public testing::TestWithParam<BadText> {};

TEST_P(UserDetailBadTextTest, GivesAClearErrorAndNoRecord) {
    auto result = UserDetail::FromJson(GetParam().json);
    EXPECT_FALSE(result);
    // Only a part of the message is compared, so the wording around it can change without breaking
    // the test.
    EXPECT_NE(result.error.find(GetParam().errorPart), std::string::npos) << result.error;
}

// The rows cover broken syntax, a wrong top-level type, wrong member types and range. 1e999 is
// beyond the largest double, about 1.8e308, and is refused as bad JSON. 4294967296 is 2^32, which
// cut to 32 bits would silently become 0, so it has to be reported. Strings such as "100" and
// "true" are not converted. The first field becomes part of the test's name, so it must be unique
// and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDetailBadTextTest,
    testing::Values(BadText{"Empty", "", "not valid JSON"},
                    BadText{"Truncated", R"({"username":"a)", "not valid JSON"},
                    BadText{"NumberBeyondDouble", R"({"amount":1e999})", "not valid JSON"},
                    BadText{"NotAnObject", "[1,2]", "should be a JSON object"},
                    BadText{"StringForInt", R"({"amount":"100"})", "\"amount\" should be a whole"},
                    BadText{"FractionForInt", R"({"amount":1.5})", "\"amount\" should be a whole"},
                    BadText{"IntOutOfRange", R"({"currentDay":4294967296})", "out of range"},
                    BadText{"NumberForString", R"({"email":5})", "\"email\" should be a string"},
                    BadText{"StringForBool", R"({"activeStatus":"true"})", "should be a bool"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace client
