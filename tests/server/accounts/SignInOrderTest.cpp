// The order docs/protocol.md promises for the sign-in answers: a check off the game's thread
// answers after later requests, and a second sign-in while one is in flight is refused at once.
#include "accounts/AccountsFixture.h"
#include "server/core/World.h"

#include <future>

namespace {

using namespace testing_support;
using realtime::ClientEventType;

// A provider whose profile answer waits until the test lets it go (bounded).
class HeldProvider {
public:
    // The handler blocks until the release, so the accounts service waits for its profile answer
    // just as long. The time bound keeps a failed test from hanging.
    HeldProvider() {
        http.Get("/me", [this](const httplib::Request&, httplib::Response& response) {
            released_.wait_for(kWait);
            response.set_content(R"({"id":"100000000000009"})", "application/json");
        });
    }
    // Releases before stopping, because a handler still waiting would hold up the stop.
    ~HeldProvider() {
        Release();
        http.Stop();
    }
    // A promise can be set only once and throws on a second try. The flag lets the destructor call
    // this after the test already has.
    void Release() {
        if (!releasedOnce_) {
            releasedOnce_ = true;
            release_.set_value();
        }
    }

    server::HttpService http;

private:
    std::promise<void> release_;
    // Taken from the promise above, which therefore has to be declared first. It is shared so that
    // more than one request can wait on it.
    std::shared_future<void> released_ = release_.get_future().share();
    bool releasedOnce_ = false;
};

class SignInOrder : public AccountsFixture {};

TEST_F(SignInOrder, ASignInAnswersAfterLaterRequestsAndOneIsInFlightAtATime) {
    HeldProvider provider;
    // Port 0 lets the system choose a free one, and an empty string from Start means success.
    ASSERT_EQ(provider.http.Start("127.0.0.1", 0), "");
    StopServer();
    settings.providerUrl = provider.http.Url("");
    ASSERT_NO_FATAL_FAILURE(StartServer());
    gameServer().Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    auto probe = SignedIntoZone("early");
    auto social = LoginParams("100000000000009", "100000000000009");
    social.PutUtfString("accessToken", "held-token");

    // Sent in the order social login, password login, echo; the answers are expected as refusal,
    // echo, social login.
    probe->client.SendExtensionRequest("l", social);
    probe->client.SendExtensionRequest("l", LoginParams("Asha", "secret-1"));
    probe->client.SendExtensionRequest("echo", {});
    auto busy = probe->Next(ClientEventType::ExtensionResponse);
    auto echo = probe->Next(ClientEventType::ExtensionResponse);
    // The two answers above were taken while the provider was still holding its own, so neither of
    // them waited for the first sign-in.
    provider.Release();
    auto first = probe->Next(ClientEventType::ExtensionResponse);

    ASSERT_TRUE(busy && echo && first);
    EXPECT_EQ(busy->command, "l");
    EXPECT_EQ(busy->params->GetUtfString("m"), "A sign-in is already under way");
    EXPECT_EQ(echo->command, "echo");
    EXPECT_EQ(first->command, "l");
    // The provider vouched for the id, but no account was registered under it. This answer
    // therefore shows that the check ran to its end.
    EXPECT_EQ(first->params->GetUtfString("m"), "Account not found");
}

} // namespace
