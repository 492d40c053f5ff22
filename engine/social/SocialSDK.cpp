// Sections: state; initialisation; login (authorize, redirect, token, account id); graph.
#include "engine/social/SocialSDK.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Subscription.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/HttpClient.h"
#include "engine/social/LoopbackRedirect.h"
#include "engine/social/Pkce.h"
#include "engine/social/ProviderAnswers.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A login from the opening of the browser until Finish. While State holds one, a second login is
// refused.
struct PendingLogin {
    std::vector<std::string> permissions;
    Pkce pkce;
    LoopbackRedirect redirect;
    SocialSDK::LoginDelegate done;
    std::chrono::steady_clock::time_point deadline;
    // Set once the code is being exchanged. Poll then neither takes redirects nor checks the
    // deadline, so the deadline limits only the wait for the browser.
    bool exchanging = false;
};

struct State {
    bool initialized = false;
    std::string providerUrl;
    std::string clientId;
    SocialSDK::HideAppDelegate onHideApp;
    std::optional<AccessToken> token;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<PendingLogin> login;
    Subscription poll;
};

void Poll();

// The one State lives in a function-local static and registers its reset on first use. The reset
// drops the frame subscription first, so Poll is not called on a half-cleared state, and discards
// a pending login without running its `done`.
State& state() {
    static State* s = [] {
        static State instance;
        ProcessState::Register(&instance, [] {
            instance.poll = {};
            instance.login.reset();
            instance.http.reset();
            instance = State{};
        });
        return &instance;
    }();
    return *s;
}

// Creates the client on first use and hooks Poll into the frame loop. The subscription is tested
// separately from the client: if no engine existed at the first call, a later call still makes it.
HttpClient& http() {
    State& s = state();
    if (!s.http)
        s.http = std::make_unique<HttpClient>();
    if (!s.poll.active() && Engine::exists())
        s.poll = Engine::current().earlyUpdate().Subscribe([] { Poll(); });
    return *s.http;
}

void ShowApp(bool shown) {
    if (state().onHideApp)
        state().onHideApp(shown);
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

// Ends the login under way with `result`; the SDK is ready for another one when `done` runs.
void Finish(LoginResult result) {
    State& s = state();
    if (!s.login)
        return;
    // The login leaves the state before `done` runs, so the callback can start a new login without
    // being told that one is under way. The local pointer keeps `done` alive meanwhile.
    std::unique_ptr<PendingLogin> login = std::move(s.login);
    login->redirect.Stop();
    // Stored before `done`, which therefore already sees the new token. A failed or cancelled
    // login leaves the token of an earlier one in place.
    if (result.accessToken)
        s.token = result.accessToken;
    if (login->done)
        login->done(result);
}

// `cancelled` stays false, which tells a failure from a player's refusal or a timeout.
LoginResult Failed(std::string error) {
    LoginResult result;
    result.error = error;
    result.rawResult = nlohmann::json{{"error", error}}.dump();
    return result;
}

// Last step of a login: asks whose token this is. The token travels in the callback's own copy and
// reaches the state only through Finish, so a login without an account id leaves no token behind.
void FetchAccountId(AccessToken token) {
    http().Send(WebMethod::Get, state().providerUrl + "/me?fields=id",
                {"Authorization: Bearer " + token.tokenString}, {},
                [token](const HttpAnswer& answer) mutable {
                    if (!answer.error.empty())
                        return Finish(Failed(answer.error));
                    auto id = ReadAccountId(answer.body);
                    if (!id)
                        return Finish(Failed("The login provider sent no account id"));
                    token.userId = std::move(*id);
                    LoginResult result;
                    // Built before the token is moved into the result, since it reads the token's
                    // fields.
                    result.rawResult =
                        nlohmann::json{{"user_id", token.userId},
                                       {"granted_permissions", token.permissions},
                                       {"expiration_timestamp", token.expirationTime.ToString()}}
                            .dump();
                    result.accessToken = std::move(token);
                    Finish(std::move(result));
                });
}

// Needs a login in the state, which Poll has checked. The login stays there during both requests,
// and each path through the callbacks ends it with Finish.
void ExchangeCode(const std::string& code) {
    PendingLogin& login = *state().login;
    login.exchanging = true;
    WebForm form;
    form.AddField("grant_type", "authorization_code");
    form.AddField("code", code);
    // OAuth requires the same redirect address here as in the authorize request.
    form.AddField("redirect_uri", login.redirect.redirectUri());
    form.AddField("client_id", state().clientId);
    // The authorize request carried only the hash of this verifier; sending it now proves that the
    // code is redeemed by whoever began the login.
    form.AddField("code_verifier", login.pkce.verifier);
    // Copied because the callback must not depend on the pending login still existing when the
    // answer comes.
    const std::vector<std::string> permissions = login.permissions;
    http().Send(WebMethod::Post, state().providerUrl + "/oauth/token", {}, form,
                [permissions](const HttpAnswer& answer) {
                    if (!answer.error.empty())
                        return Finish(Failed(answer.error));
                    auto token = ReadTokenAnswer(answer.body, Clock::Now());
                    if (!token)
                        return Finish(Failed("The login provider sent no access token"));
                    token->permissions = permissions;
                    FetchAccountId(std::move(*token));
                });
}

void Poll() {
    State& s = state();
    // Requests are served first: their callbacks may finish the login, so s.login is tested only
    // afterwards.
    if (s.http)
        s.http->Poll();
    if (!s.login || s.login->exchanging)
        return;
    // The redirect is looked at before the deadline, so one that arrives in the same frame as the
    // timeout still counts.
    if (auto parameters = s.login->redirect.Take()) {
        ShowApp(true);
        const RedirectAnswer redirect = ReadRedirect(*parameters, s.login->pkce.state);
        if (redirect.kind == RedirectAnswer::Kind::Foreign)
            return Finish(Failed("The login redirect does not belong to this login"));
        if (redirect.kind == RedirectAnswer::Kind::Refused) {
            // A refusal is marked by `cancelled`, with the provider's error only in rawResult;
            // `error` stays empty. The timeout below reports itself in the same way.
            LoginResult result;
            result.cancelled = true;
            result.rawResult =
                nlohmann::json{{"cancelled", true}, {"error", redirect.error}}.dump();
            return Finish(std::move(result));
        }
        return ExchangeCode(redirect.code);
    }
    if (std::chrono::steady_clock::now() > s.login->deadline) {
        ShowApp(true);
        LoginResult result;
        result.cancelled = true;
        result.rawResult = nlohmann::json{{"cancelled", true}, {"error", "timeout"}}.dump();
        Finish(std::move(result));
    }
}

// rfind with position 0 is a prefix test. It is case-sensitive and does not look at what follows
// the scheme.
bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

void SocialSDK::Init(InitDelegate onInitComplete, HideAppDelegate onHideApp) {
    State& s = state();
    s.providerUrl = PlayerPrefs::GetString(kProviderUrlKey);
    // Paths are appended with their own leading '/', so every trailing slash goes: an address
    // ending in "//" loses both.
    while (!s.providerUrl.empty() && s.providerUrl.back() == '/')
        s.providerUrl.pop_back();
    s.clientId = PlayerPrefs::GetString(kClientIdKey, kDefaultClientId);
    s.onHideApp = std::move(onHideApp);
    s.initialized = IsWebAddress(s.providerUrl) && !s.clientId.empty();
    if (!s.initialized)
        Debug::LogWarning("Social login: no provider address in the setting \"" +
                          std::string(kProviderUrlKey) + "\"");
    if (onInitComplete)
        onInitComplete();
}

bool SocialSDK::IsInitialized() {
    return state().initialized;
}

// At the exact expiration time the token already counts as expired. It stays in the state, but
// currentAccessToken no longer hands it out.
bool SocialSDK::IsLoggedIn() {
    const auto& token = state().token;
    return token && Clock::Now() < token->expirationTime;
}

void SocialSDK::LogInWithReadPermissions(std::vector<std::string> permissions, LoginDelegate done) {
    State& s = state();
    if (!s.initialized) {
        if (done)
            done(Failed("The social SDK is not initialised"));
        return;
    }
    if (s.login) {
        if (done)
            done(Failed("A social login is already under way"));
        return;
    }
    // Called for its side effect: without the Poll subscription neither the redirect nor the
    // deadline would be noticed.
    http();
    auto login = std::make_unique<PendingLogin>();
    login->permissions = std::move(permissions);
    login->pkce = Pkce::Make();
    login->done = std::move(done);
    // The steady clock keeps the wait at its full length when the system time is changed.
    login->deadline = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(kLoginWaitSeconds));
    // The login is not in the state yet, so Finish would do nothing here and `done` is called
    // directly.
    if (std::string error = login->redirect.Start(); !error.empty()) {
        if (login->done)
            login->done(Failed(error));
        return;
    }
    // State and challenge go in unencoded: hex digits and base64url hold only unreserved
    // characters.
    const std::string url =
        s.providerUrl +
        "/oauth/authorize?response_type=code&client_id=" + Pkce::UrlEncode(s.clientId) +
        "&redirect_uri=" + Pkce::UrlEncode(login->redirect.redirectUri()) +
        "&state=" + login->pkce.state + "&scope=" + Pkce::UrlEncode(Join(login->permissions)) +
        "&code_challenge=" + login->pkce.challenge + "&code_challenge_method=S256";
    // Stored before the browser opens, so that Finish below has a login to end if opening fails.
    s.login = std::move(login);
    ShowApp(false);
    if (!Application::OpenURL(url)) {
        ShowApp(true);
        Finish(Failed("Cannot open the browser for the social login"));
    }
}

std::optional<AccessToken> SocialSDK::currentAccessToken() {
    return IsLoggedIn() ? state().token : std::nullopt;
}

// `query` is appended as it stands and needs its leading '/'. Without a valid token `done` runs at
// once with status 0 and nothing is sent. The form is passed on only for a Post.
void SocialSDK::API(const std::string& query, WebMethod method, GraphDelegate done,
                    WebForm formData) {
    const auto token = currentAccessToken();
    if (!token) {
        if (done)
            done({0, "", "Not logged in with the social network"});
        return;
    }
    http().Send(method, state().providerUrl + query,
                {"Authorization: Bearer " + token->tokenString},
                method == WebMethod::Post ? formData : WebForm{}, [done](const HttpAnswer& answer) {
                    if (done)
                        done({answer.statusCode, answer.body, answer.error});
                });
}

// Only builds the address, without a request or a login. The id is encoded, so a '/' in it cannot
// add a path segment.
std::string SocialSDK::PictureUrl(const std::string& userId) {
    return state().providerUrl + "/" + Pkce::UrlEncode(userId) + "/picture?type=large";
}

// Forgets the token locally; the provider is not told, and a login under way goes on.
void SocialSDK::LogOut() {
    state().token.reset();
}

// The reference is to the live setting, so its text changes with the next Init or engine reset.
const std::string& SocialSDK::providerUrl() {
    return state().providerUrl;
}

} // namespace engine
