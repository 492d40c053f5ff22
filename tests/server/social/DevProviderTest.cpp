/*
 * Runs the development login provider inside a real HTTP service on loopback and talks to it as an
 * app would. A test asks the authorize page for a code, exchanges the code for a token, and reads
 * the profile with that token. Time comes from the fixture's own clock, so codes and tokens expire
 * when a test moves it, without waiting. Refusals are checked as closely as successes, including
 * whether they travel in a redirect or as a plain status.
 */
#include "server/social/DevProvider.h"

#include "server/social/DevAccount.h"
#include "social/DevOAuth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace testing_support;
using Clock = server::DevProvider::Clock;

// Each test gets its own provider and service, so no code or token carries over from another test.
class DevProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::DevProvider::Settings settings;
        // The provider reads the fixture's field at every call, so changing it in a test takes
        // effect at the next request. The field is declared before the service and therefore
        // outlives it.
        settings.clock = [this] { return now; };
        server::DevProvider::Register(std::make_shared<server::DevProvider>(settings), http);
        // Port 0 lets the system pick a free port, so tests do not collide with each other or with
        // a running server.
        ASSERT_EQ(http.Start("127.0.0.1", 0), "");
    }
    void TearDown() override { http.Stop(); }

    Clock::time_point now = Clock::now();
    server::HttpService http;
};

TEST_F(DevProviderTest, AuthorizeWithAHintRedirectsWithACodeAndTheState) {
    auto client = HttpClientOf(http);
    auto answer = client.Get(AuthorizePath("&login_hint=alice"));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 302);
    const std::string location = answer->get_header_value("Location");
    EXPECT_TRUE(location.starts_with(std::string(kRedirect) + "?code=")) << location;
    // The state must come back unchanged, since a client uses it to match the answer to its own
    // request.
    EXPECT_EQ(QueryValue(location, "state"), "xyz");
}

TEST_F(DevProviderTest, AuthorizeWithoutAHintShowsAPageThatEscapesWhatItRepeats) {
    auto client = HttpClientOf(http);
    // The state decodes to a quote, a closing angle bracket and a script tag. Repeated raw inside
    // an attribute it would end the attribute and run, so the page may contain it only in escaped
    // form.
    auto answer = client.Get(
        "/oauth/authorize?response_type=code&client_id=marigolds&redirect_uri=" +
        httplib::detail::encode_query_param(kRedirect) + "&state=%22%3E%3Cscript%3E&scope=email" +
        "&code_challenge=" + Challenge(kVerifier) + "&code_challenge_method=S256");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("name=\"login_hint\""), std::string::npos);
    EXPECT_NE(answer->body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(answer->body.find("<script>"), std::string::npos);
}

// Two kinds of refusal: with an unknown client or a redirect address that is not accepted, the
// provider answers 400 itself, because it must not send the browser there. Once both are accepted,
// the error goes to the client through the redirect.
TEST_F(DevProviderTest, AuthorizeRefusalsAnswerAsTheFlowRequires) {
    struct Case {
        const char* name;
        std::string path;
        int status;
        const char* error; // in the redirect, when status is 302
    };
    const std::string challenge = Challenge(kVerifier);
    const std::string redirect = httplib::detail::encode_query_param(kRedirect);
    // Leaves out the client and the redirect address, which the cases using it fill in with one
    // bad value each.
    const std::string base =
        "/oauth/authorize?response_type=code&state=s&code_challenge=" + challenge +
        "&code_challenge_method=S256";
    // A hint beginning with "cancel-" acts like the deny button. The https case is loopback too,
    // so its scheme is what gets it refused. The last hint decodes to a name with a space in it.
    const std::vector<Case> cases = {
        {"cancel hint", AuthorizePath("&login_hint=cancel-bob"), 302, "access_denied"},
        {"deny button", AuthorizePath("&deny=1"), 302, "access_denied"},
        {"unknown client", base + "&client_id=other&redirect_uri=" + redirect, 400, nullptr},
        {"remote redirect",
         base + "&client_id=marigolds&redirect_uri=http%3A%2F%2Fevil.example%2Fcb", 400, nullptr},
        {"https loopback",
         base + "&client_id=marigolds&redirect_uri=https%3A%2F%2F127.0.0.1%3A5%2Fcb", 400, nullptr},
        {"no challenge",
         "/oauth/authorize?response_type=code&state=s&client_id=marigolds&redirect_uri=" +
             redirect + "&login_hint=a",
         302, "invalid_request"},
        {"plain method",
         "/oauth/authorize?response_type=code&state=s&client_id=marigolds&redirect_uri=" +
             redirect + "&code_challenge=" + challenge + "&code_challenge_method=plain",
         302, "invalid_request"},
        {"token response type",
         "/oauth/authorize?response_type=token&state=s&client_id=marigolds&redirect_uri=" +
             redirect + "&code_challenge=" + challenge + "&code_challenge_method=S256",
         302, "unsupported_response_type"},
        {"bad hint", AuthorizePath("&login_hint=a%20b"), 302, "invalid_request"},
    };
    auto client = HttpClientOf(http);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = client.Get(c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // No error text means the answer is not a redirect, and there is no Location to look at.
        if (c.error) {
            const std::string location = answer->get_header_value("Location");
            EXPECT_TRUE(location.starts_with(kRedirect)) << location;
            EXPECT_EQ(QueryValue(location, "error"), c.error);
            // A refusal must not hand out a code alongside the error.
            EXPECT_FALSE(QueryValue(location, "code"));
        }
    }
}

TEST_F(DevProviderTest, TokenNeedsTheRightVerifierAndACodeWorksOnce) {
    auto client = HttpClientOf(http);
    // Runs the authorize step anew at each call, so the failed exchange below cannot use up the
    // code of the good one.
    auto code = [&] {
        auto answer = client.Get(AuthorizePath("&login_hint=carol"));
        return QueryValue(answer->get_header_value("Location"), "code").value_or("");
    };
    // 43 characters is a permitted length, so the refusal comes from the mismatch with the
    // challenge and not from the verifier's form.
    auto wrong = ExchangeCode(client, code(), std::string(43, 'a'));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(nlohmann::json::parse(wrong->body)["error"], "invalid_grant");

    const std::string good = code();
    auto first = ExchangeCode(client, good);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const auto body = nlohmann::json::parse(first->body);
    EXPECT_EQ(body["token_type"], "bearer");
    EXPECT_EQ(body["expires_in"], 3600);
    const std::string token = body["access_token"];
    EXPECT_EQ(token.size(), 43u);

    auto again = ExchangeCode(client, good);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 400);
    // The second use withdraws the token the first one gave.
    auto me = client.Get("/me", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    // The token was issued only moments ago on a clock that has not moved, so its age cannot be
    // the cause of the 401.
    EXPECT_EQ(me->status, 401);

    // Every other parameter is missing too, yet the error is about the grant type, so that is
    // judged first.
    auto missing = client.Post("/oauth/token", httplib::Params{{"grant_type", "password"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(nlohmann::json::parse(missing->body)["error"], "unsupported_grant_type");
}

TEST_F(DevProviderTest, ACodeExpiresAfterAMinute) {
    auto client = HttpClientOf(http);
    auto answer = client.Get(AuthorizePath("&login_hint=dave"));
    const auto code = QueryValue(answer->get_header_value("Location"), "code").value_or("");
    // One second past the minute a code lives; the verifier is right, so age is the only reason
    // left to refuse.
    now += std::chrono::seconds(61);
    auto exchanged = ExchangeCode(client, code);
    ASSERT_TRUE(exchanged);
    EXPECT_EQ(exchanged->status, 400);
}

// The login uses "Alice" and the expected account "alice": both must lead to the same id, so
// letter case makes no difference to who someone is.
TEST_F(DevProviderTest, MeGivesTheRequestedFieldsOfTheTokensAccount) {
    const std::string token = AccessTokenFor(http, "Alice");
    ASSERT_FALSE(token.empty());
    auto client = HttpClientOf(http);
    auto me = client.Get("/me?fields=name,first_name,last_name,email",
                         {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    ASSERT_EQ(me->status, 200);
    const auto profile = nlohmann::json::parse(me->body);
    const auto alice = server::DevAccount::ForName("alice");
    EXPECT_EQ(profile["id"], alice.id);
    EXPECT_EQ(profile["id"].get<std::string>().size(), 15u);
    EXPECT_EQ(profile["name"], "Alice Tester");
    EXPECT_EQ(profile["first_name"], "Alice");
    EXPECT_EQ(profile["last_name"], "Tester");
    EXPECT_EQ(profile["email"], "alice@example.test");
    EXPECT_NE(server::DevAccount::ForName("bob").id, alice.id);

    // A hint beginning with "noemail-" gives an account without an address. The field is then
    // absent from the answer even though it was asked for, so a client has to cope with the
    // missing key.
    const std::string noEmail = AccessTokenFor(http, "noemail-erin");
    auto other = client.Get("/me?fields=name,email", {{"Authorization", "Bearer " + noEmail}});
    ASSERT_TRUE(other);
    EXPECT_FALSE(nlohmann::json::parse(other->body).contains("email"));
}

TEST_F(DevProviderTest, MeRefusesAMissingForgedOrExpiredToken) {
    const std::string token = AccessTokenFor(http, "frank");
    auto client = HttpClientOf(http);
    // No header at all, a token nobody issued, and a real token without the "Bearer " scheme in
    // front: the last one shows that a genuine token does not count when sent in the wrong form.
    for (const httplib::Headers& headers :
         {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer forged"}},
          httplib::Headers{{"Authorization", token}}}) {
        auto me = client.Get("/me?fields=name", headers);
        ASSERT_TRUE(me);
        EXPECT_EQ(me->status, 401);
        EXPECT_EQ(nlohmann::json::parse(me->body)["error"]["code"], 190);
    }
    // Tokens are announced with 3600 seconds of life, so this is one second beyond the end.
    now += std::chrono::seconds(3601);
    auto expired = client.Get("/me", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 401);
}

TEST_F(DevProviderTest, PictureIsAPngOfTheAskedSize) {
    auto client = HttpClientOf(http);
    const std::string id = server::DevAccount::ForName("gina").id;
    auto large = client.Get("/" + id + "/picture?type=large");
    ASSERT_TRUE(large);
    ASSERT_EQ(large->status, 200);
    EXPECT_EQ(large->get_header_value("Content-Type"), "image/png");
    // The PNG signature and the header's width and height fill the first 24 bytes, so the reads
    // below stay inside the body.
    ASSERT_GT(large->body.size(), 24u);
    // The signature starts with a non-text byte, and the three letters follow it.
    EXPECT_EQ(large->body.substr(1, 3), "PNG");
    // A PNG keeps its width big-endian in bytes 16 to 19, and the low two are enough for these
    // sizes. The casts matter: 200 does not fit a signed char and would turn negative without
    // them.
    const auto width = [](const std::string& png) {
        return (static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]);
    };
    EXPECT_EQ(width(large->body), 200);
    auto small = client.Get("/" + id + "/picture?type=small");
    EXPECT_EQ(width(small->body), 50);
    // An unknown size is a bad request, while a path without a valid id is not found.
    EXPECT_EQ(client.Get("/" + id + "/picture?type=huge")->status, 400);
    EXPECT_EQ(client.Get("/not-an-id/picture")->status, 404);
}

} // namespace
