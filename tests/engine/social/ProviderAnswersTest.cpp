/*
 * Feeds literal provider replies and redirect parameters to the parsing functions, with no network
 * involved. Token and account replies either yield a complete value or nothing, while a redirect
 * is sorted into one of three kinds by comparing its state with that of the login.
 */
#include "engine/social/ProviderAnswers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A fixed present makes the expected expiry exact, whatever the real clock says.
const DateTime kNow{2024, 6, 1, 12, 0, 0, 0};

TEST(ProviderAnswersTest, TokenAnswerGivesTheTokenExpiringAsItSays) {
    struct Case {
        const char* body;
        std::int64_t lifetimeSeconds;
    };
    // A missing or negative lifetime does not refuse the token; it expires at kNow itself.
    for (const Case& c : {
             Case{R"({"access_token":"AbC-1._~+/=","token_type":"bearer","expires_in":60})", 60},
             Case{R"({"access_token":"AbC-1._~+/="})", 0},
             Case{R"({"access_token":"AbC-1._~+/=","expires_in":-5})", 0},
             // Beyond any date the clock can reach: taken as the longest lifetime.
             Case{R"({"access_token":"AbC-1._~+/=","expires_in":3e99})",
                  kLongestTokenLifetimeSeconds},
         }) {
        SCOPED_TRACE(c.body);
        const auto token = ReadTokenAnswer(c.body, kNow);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->tokenString, "AbC-1._~+/=");
        // Lifetimes are in seconds and the difference in milliseconds, so 60 becomes 60000.
        EXPECT_EQ((token->expirationTime - kNow).milliseconds, c.lifetimeSeconds * 1000);
    }
}

TEST(ProviderAnswersTest, TokenAnswerWithoutABearerTokenIsRefused) {
    // A lifetime of the wrong type refuses the whole answer instead of counting as 0. The token
    // must be printable ASCII without spaces or line breaks, since a line break would start a new
    // header line in a request. An equals sign may close a token but not stand inside it or make
    // up all of it.
    for (const char* body :
         {"", "[]", "{}", R"({"access_token":""})", R"({"access_token":5})",
          R"({"access_token":"t","expires_in":"60"})", R"({"access_token":"t\r\nX-Injected: 1"})",
          R"({"access_token":"t\u007f"})", R"({"access_token":"caf\u00e9"})",
          R"({"access_token":"a b"})", R"({"access_token":"a=b"})", R"({"access_token":"==="})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadTokenAnswer(body, kNow));
    }
}

TEST(ProviderAnswersTest, AccountIdIsTheAnswersOwnAndNeverEmpty) {
    EXPECT_EQ(ReadAccountId(R"({"id":"100000000000042","name":"Alice"})"), "100000000000042");
    // A numeric id is refused, not converted to text.
    for (const char* body : {"", "[]", R"({"id":""})", R"({"id":42})", R"({"name":"Alice"})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadAccountId(body));
    }
}

TEST(ProviderAnswersTest, RedirectLeadsToACodeOnlyForThisLoginsState) {
    using Kind = RedirectAnswer::Kind;
    const std::string state = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::map<std::string, std::string> parameters;
        Kind kind;
        std::string code, error;
    };
    // A missing or different state makes the redirect Foreign, and its code is not passed on. With
    // the right state an error outranks a code, and having neither counts as Refused with no error
    // text.
    for (const Case& c : {
             Case{{{"code", "c1"}, {"state", state}}, Kind::Code, "c1", ""},
             Case{{{"error", "access_denied"}, {"state", state}},
                  Kind::Refused,
                  "",
                  "access_denied"},
             Case{{{"code", "c1"}, {"error", "server_error"}, {"state", state}},
                  Kind::Refused,
                  "",
                  "server_error"},
             Case{{{"state", state}}, Kind::Refused, "", ""},
             Case{{{"code", "c1"}, {"state", "forged"}}, Kind::Foreign, "", ""},
             Case{{{"code", "c1"}}, Kind::Foreign, "", ""},
         }) {
        const auto answer = ReadRedirect(c.parameters, state);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.error, c.error);
    }
}

} // namespace
} // namespace engine
