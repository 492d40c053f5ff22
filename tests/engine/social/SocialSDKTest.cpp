#include "engine/social/SocialSDK.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/Pkce.h"
#include "engine/testing/EngineFixture.h"
#include "server/http/HttpService.h"
#include "server/social/DevProvider.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <optional>

namespace engine {
namespace {

// The player's browser: performs the authorize GET with a login hint and follows the redirect
// to the loopback listener; `tamper` may rewrite the redirect first.
class Browser final : public UrlOpener {
public:
    std::string hint = "alice";
    std::function<std::string(std::string)> tamper;
    std::vector<std::string> opened;

    // The whole trip happens before this returns, so the loopback listener must already be
    // accepting connections when it is called. Anything but a 302 from the provider returns false
    // without touching the listener.
    bool Open(const std::string& url) override {
        opened.push_back(url);
        const auto split = [](const std::string& address) {
            const auto path = address.find('/', address.find("://") + 3);
            return std::pair{address.substr(0, path), address.substr(path)};
        };
        auto [base, path] = split(url);
        httplib::Client provider(base);
        // The hint is appended with "&", so the address must already carry a query. httplib does
        // not follow redirects unless told to, so the 302 itself arrives here and can be
        // rewritten.
        auto page = provider.Get(path + "&login_hint=" + hint);
        if (!page || page->status != 302)
            return false;
        std::string location = page->get_header_value("Location");
        if (tamper)
            location = tamper(location);
        auto [loopback, back] = split(location);
        httplib::Client client(loopback);
        client.set_read_timeout(5);
        return static_cast<bool>(client.Get(back));
    }
};

class SocialSDKTest : public EngineFixture {
protected:
    // Port 0 lets the system pick a free port, so the address can be stored only after Start.
    // Start returns an empty string on success, and a constructor cannot use the ASSERT macros.
    SocialSDKTest() : browser_(std::make_shared<Browser>()) {
        server::DevProvider::Register(std::make_shared<server::DevProvider>(), http_);
        EXPECT_EQ(http_.Start("127.0.0.1", 0), "");
        PlayerPrefs::SetString(SocialSDK::kProviderUrlKey, http_.Url("/"));
        Application::SetUrlOpener(browser_);
    }
    // The engine is shut down while the provider is still running, so that its requests do not
    // lose their server midway.
    ~SocialSDKTest() override {
        ShutdownEngine();
        http_.Stop();
    }

    // Gives an empty optional if no callback came within the time limit, so callers must check it
    // before reading.
    std::optional<LoginResult> LogIn() {
        std::optional<LoginResult> result;
        SocialSDK::LogInWithReadPermissions({"public_profile", "email"},
                                            [&](const LoginResult& r) { result = r; });
        WaitFor([&] { return result.has_value(); });
        return result;
    }
    // Tests the condition before stepping, so a callback that already ran costs no frame. The
    // steady clock keeps the limit at five seconds even if the system time is changed.
    void WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            StepFrames(1);
    }

    server::HttpService http_;
    std::shared_ptr<Browser> browser_;
};

TEST(PkceTest, ChallengeIsTheBase64UrlSha256OfTheVerifier) {
    // Worked out independently (Python's hashlib and base64).
    EXPECT_EQ(Pkce::ChallengeOf("dBjftJeZ4CVP-mJ92K9qgX5ImJRrYnnnoP4a0P1F4yk"),
              "2V6-nWe6g6_W2YazWyQGBT5_5U25ipp80BdC8cJoAyQ");
    const Pkce pkce = Pkce::Make();
    // 32 bytes are 256 bits; at 6 bits a character that makes 43 characters of base64url without
    // padding, the shortest verifier PKCE allows.
    EXPECT_EQ(pkce.verifier.size(), 43u);
    EXPECT_EQ(pkce.challenge, Pkce::ChallengeOf(pkce.verifier));
    EXPECT_EQ(pkce.state.size(), 32u);
    EXPECT_NE(Pkce::Make().verifier, pkce.verifier);
    EXPECT_EQ(Pkce::UrlEncode("http://127.0.0.1:5/cb a,b"),
              "http%3A%2F%2F127.0.0.1%3A5%2Fcb%20a%2Cb");
}

TEST_F(SocialSDKTest, LoginGetsATokenAndTheGraphAnswersWithIt) {
    std::vector<bool> shown;
    bool initialised = false;
    SocialSDK::Init([&] { initialised = true; }, [&](bool isShown) { shown.push_back(isShown); });
    ASSERT_TRUE(initialised);
    ASSERT_TRUE(SocialSDK::IsInitialized());
    // The preference was stored with a trailing slash, which the SDK must drop so that paths can
    // be appended.
    EXPECT_EQ(SocialSDK::providerUrl(), http_.Url(""));

    const auto result = LogIn();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->accessToken) << result->error;
    // The callback hears false when the login takes over from the game and true when it gives
    // control back, both before the result is read here.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    const AccessToken& token = *result->accessToken;
    EXPECT_EQ(token.userId.size(), 15u);
    EXPECT_EQ(token.permissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_GT(token.expirationTime, Clock::Now());
    // The raw answer given to the game must not contain the token itself.
    EXPECT_EQ(result->rawResult.find(token.tokenString), std::string::npos);
    EXPECT_TRUE(SocialSDK::IsLoggedIn());
    ASSERT_EQ(browser_->opened.size(), 1u);
    EXPECT_NE(browser_->opened[0].find("code_challenge_method=S256"), std::string::npos);
    EXPECT_NE(browser_->opened[0].find("scope=public_profile%2Cemail"), std::string::npos);

    std::optional<GraphResult> profile;
    SocialSDK::API("/me?fields=name,first_name,last_name,email", WebMethod::Get,
                   [&](const GraphResult& r) { profile = r; });
    WaitFor([&] { return profile.has_value(); });
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->error.empty()) << profile->error;
    // The profile must belong to the account named in the token, which ties the two requests
    // together.
    EXPECT_NE(profile->rawResult.find("\"id\":\"" + token.userId + "\""), std::string::npos);
    EXPECT_NE(profile->rawResult.find("alice@example.test"), std::string::npos);
    EXPECT_EQ(SocialSDK::PictureUrl(token.userId),
              http_.Url("/" + token.userId + "/picture?type=large"));

    SocialSDK::LogOut();
    EXPECT_FALSE(SocialSDK::IsLoggedIn());
    std::optional<GraphResult> refused;
    // Without a login the callback runs inside the call, so no frames are stepped before the
    // check.
    SocialSDK::API("/me", WebMethod::Get, [&](const GraphResult& r) { refused = r; });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(SocialSDKTest, ARefusalOrAForeignRedirectGivesNoToken) {
    SocialSDK::Init();
    browser_->hint = "cancel-bob";
    auto result = LogIn();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_FALSE(result->accessToken);

    browser_->hint = "bob";
    // Replaces everything from "state=" to the end, so "?code=c&state=abc" becomes
    // "?code=c&state=forged" and the login must reject a code that it would otherwise take.
    browser_->tamper = [](std::string location) {
        const auto at = location.find("state=");
        return location.substr(0, at) + "state=forged";
    };
    result = LogIn();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->accessToken);
    EXPECT_FALSE(result->error.empty());
    EXPECT_FALSE(SocialSDK::IsLoggedIn());
}

TEST_F(SocialSDKTest, WithoutAProviderOrWhileALoginIsUnderWayLoginFailsAtOnce) {
    // An address that is not a web address leaves the SDK uninitialised, and a login then fails
    // inside the call.
    PlayerPrefs::SetString(SocialSDK::kProviderUrlKey, "file:///etc/passwd");
    SocialSDK::Init();
    EXPECT_FALSE(SocialSDK::IsInitialized());
    std::optional<LoginResult> result;
    SocialSDK::LogInWithReadPermissions({}, [&](const LoginResult& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error.empty());

    PlayerPrefs::SetString(SocialSDK::kProviderUrlKey, http_.Url(""));
    // Init reads the preference again, so it can be repeated after a failed attempt.
    SocialSDK::Init();
    // With this opener in place of the browser, nobody brings a redirect back, and the first login
    // stays open for the second to run into.
    Application::SetUrlOpener(std::make_shared<RecordingUrlOpener>());
    SocialSDK::LogInWithReadPermissions({"email"}, {});
    // Clears the earlier failure, so the check below cannot pass on an old result.
    result.reset();
    SocialSDK::LogInWithReadPermissions({"email"}, [&](const LoginResult& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "A social login is already under way");
}

} // namespace
} // namespace engine
