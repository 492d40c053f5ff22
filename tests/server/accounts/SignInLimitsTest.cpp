/*
 * Tests the limits on sign-ins and sign-ups: failures per name and address, delays per name,
 * queued work per address and new accounts per address. The racing tests first occupy the single
 * worker with a social login that waits on a silent provider, then send their requests, and free
 * the worker only after the immediate decisions are in. The others restart the server with small
 * limits and move the fixture's clock instead of sleeping. Settings are changed before the server
 * starts, and accounts are signed up before the worker is held.
 */
#include "accounts/AccountsFixture.h"
#include "accounts/LoopbackPeers.h"

#include <algorithm>

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

// The same answer serves a wrong password for Asha and a login to an account that does not exist,
// such as "ghost0", so it does not tell which names are taken.
constexpr const char* kWrongCredentials = "Incorrect user name or password";

// The accounts service with its one worker held: a social login waits on a provider that
// answers nothing until the test releases it, so every request that needs the worker is still
// queued when the test looks, and what the strand decided for each is plain.
class SignInLimits : public AccountsFixture {
protected:
    // Releasing the provider first ends the held login at once; otherwise the worker could stay
    // busy until the provider's timeout of 10 seconds while the server is being stopped.
    void TearDown() override {
        provider.Release();
        AccountsFixture::TearDown();
    }

    // Takes the probe and hands it back, so a test can create, connect and log in a client in one
    // expression. The name is only the zone login, not an account.
    std::unique_ptr<Probe> Entered(std::unique_ptr<Probe> probe, const std::string& name) {
        EXPECT_TRUE(probe->Connect(port));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    void HoldTheWorker() {
        StopServer();
        settings.workerThreads = 1;
        settings.providerUrl = provider.Url();
        settings.providerTimeout = std::chrono::seconds(10);
        ASSERT_NO_FATAL_FAILURE(StartServer());
        holder = Entered(ProbeFrom("127.0.0.9"), "holder");
        auto params = LoginParams("100000000000009", "x-x-x-x");
        params.PutUtfString("accessToken", "held-token");
        holder->client.SendExtensionRequest("l", params);
        ASSERT_TRUE(provider.WaitFor("GET /me"));
    }

    // Each probe sends `params` twice. The second is answered at once (the first is under way,
    // or both were refused), so once each probe has one answer the strand has decided every
    // first request; then the worker goes free and every answer is collected.
    std::vector<std::string> Race(std::vector<std::unique_ptr<Probe>>& probes,
                                  const std::function<DataObject(std::size_t)>& params) {
        // Both requests carry the same index and so the same parameters. The result holds two
        // answers per probe, those decided at once first.
        for (std::size_t i = 0; i < probes.size(); ++i) {
            probes[i]->client.SendExtensionRequest("l", params(i));
            probes[i]->client.SendExtensionRequest("l", params(i));
        }
        std::vector<std::string> answers;
        const auto take = [&](Probe& probe) {
            auto answer = probe.Next(ClientEventType::ExtensionResponse);
            EXPECT_TRUE(answer);
            answers.push_back(answer ? answer->params->GetUtfString("m") : "");
        };
        for (auto& probe : probes) {
            take(*probe);
        }
        // Freeing the worker any sooner could let one guess be evaluated while others were still
        // undecided, and the test would no longer show that guesses are counted on arrival.
        provider.Release();
        for (auto& probe : probes) {
            take(*probe);
        }
        return answers;
    }

    SilentProvider provider;
    std::unique_ptr<Probe> holder;
};

// With a limit of 3, three guesses are queued; each gives one "already under way" and, after the
// release, one wrong-credentials answer. The other 57 probes are refused twice, which makes 114,
// or 2 * 60 - 2 * 3. Were failures counted only after evaluation, all 60 would have been let
// through.
TEST_F(SignInLimits, RacingGuessesAtOneNameAreCountedBeforeAnyIsEvaluated) {
    auto owner = SignedIntoZone("Asha");
    ASSERT_TRUE(Ask(*owner, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));
    // Above the 60 guessers, so the share per address does not refuse any of them before the name
    // limit does.
    settings.workPerAddress = 100;
    ASSERT_NO_FATAL_FAILURE(HoldTheWorker());

    std::vector<std::unique_ptr<Probe>> guessers;
    for (int i = 0; i < 60; ++i) {
        guessers.push_back(Entered(ProbeFrom("127.0.0.1"), "guesser" + std::to_string(i)));
    }
    const auto answers = Race(guessers, [](std::size_t) { return LoginParams("asha", "guess"); });
    EXPECT_EQ(std::count(answers.begin(), answers.end(), kWrongCredentials),
              static_cast<std::ptrdiff_t>(settings.rateLimits.perNameAndAddress));
    EXPECT_EQ(std::count(answers.begin(), answers.end(),
                         "Too many failed sign-ins. Try again in 1 minute."),
              2 * 60 - 2 * static_cast<std::ptrdiff_t>(settings.rateLimits.perNameAndAddress));
}

// Of ten connections from one address, two fill its share of 2. Each of those gets "already under
// way" and later wrong credentials, and the other eight are refused on both requests, 16 answers
// in all. Every connection tries a different name, so the limit on failures per name plays no
// part.
TEST_F(SignInLimits, ConnectionsFromOneAddressQueueOnlyTheirShareOfHashing) {
    auto owner = SignedIntoZone("Asha");
    ASSERT_TRUE(Ask(*owner, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));
    settings.workPerAddress = 2;
    ASSERT_NO_FATAL_FAILURE(HoldTheWorker());

    std::vector<std::unique_ptr<Probe>> flood;
    for (int i = 0; i < 10; ++i) {
        flood.push_back(Entered(ProbeFrom("127.0.0.2"), "flood" + std::to_string(i)));
    }
    // The real player, elsewhere, queues behind the held worker only.
    auto player = Entered(ProbeFrom("127.0.0.3"), "Asha");
    // Sent before the flood and from another address, so it draws on a share of its own. Its one
    // answer comes after the release and is read at the end.
    player->client.SendExtensionRequest("l", LoginParams("Asha", "secret-1"));
    const auto answers = Race(
        flood, [](std::size_t i) { return LoginParams("ghost" + std::to_string(i), "x-x-x-x"); });
    EXPECT_EQ(std::count(answers.begin(), answers.end(), kWrongCredentials), 2);
    EXPECT_EQ(std::count(answers.begin(), answers.end(),
                         "Too many sign-ins from your network at once. Try again in a moment."),
              2 * 8);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "A sign-in is already under way"), 2);
    auto signedIn = player->Next(ClientEventType::ExtensionResponse);
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(signedIn->params->GetBool("s")) << signedIn->params->GetUtfString("m");
}

// Two limits work together here: one on failures from the same address at the same name, and one
// on all failures of a name, set to 4. The first stops a single stranger while the owner can still
// sign in; the second only adds a short wait.
TEST_F(SignInLimits, AStrangerCannotLockTheOwnerOutAndManyOnlySlowTheNameDown) {
    StopServer();
    settings.rateLimits.perNameBeforeDelays = 4;
    ASSERT_NO_FATAL_FAILURE(StartServer());
    auto owner = SignedIntoZone("Asha");
    ASSERT_TRUE(Ask(*owner, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));

    auto stranger = Entered(ProbeFrom("127.0.0.2"), "stranger");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Ask(*stranger, "l", LoginParams("Asha", "guess")).GetUtfString("m"),
                  kWrongCredentials);
    }
    // This refused try does not count as a failure of the name. If it did, the count would already
    // be 4 and the owner's login just below would have to wait.
    EXPECT_EQ(Ask(*stranger, "l", LoginParams("Asha", "guess")).GetUtfString("m"),
              "Too many failed sign-ins. Try again in 1 minute.");
    const auto own = Ask(*owner, "l", LoginParams("Asha", "secret-1"));
    EXPECT_TRUE(own.GetBool("s")) << own.GetUtfString("m");

    // A fourth failure of the name from anywhere: each further try waits, the owner's too.
    auto another = Entered(ProbeFrom("127.0.0.3"), "another");
    // The stranger's three failures and this one make four, so the owner's successful login in
    // between did not clear the count.
    EXPECT_EQ(Ask(*another, "l", LoginParams("Asha", "guess")).GetUtfString("m"),
              kWrongCredentials);
    // Both send the right password and are still told to wait, so the delay is applied before the
    // password counts for anything.
    for (Probe* probe : {another.get(), owner.get()}) {
        EXPECT_EQ(Ask(*probe, "l", LoginParams("Asha", "secret-1")).GetUtfString("m"),
                  "Too many failed sign-ins. Try again in 1 second.");
    }
    // Moving the clock by exactly the announced second is enough; the wait is over at its end, not
    // after it.
    now = now.load() + std::chrono::seconds(1);
    EXPECT_TRUE(Ask(*owner, "l", LoginParams("Asha", "secret-1")).GetBool("s"));
}

TEST_F(SignInLimits, NewAccountsAreLimitedPerAddressOverTheWindow) {
    StopServer();
    settings.signUpLimits = {2, std::chrono::minutes(10)};
    ASSERT_NO_FATAL_FAILURE(StartServer());
    auto home = SignedIntoZone("home");
    ASSERT_TRUE(Ask(*home, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));
    auto refused = SignUpParams("Bela", "secret-2");
    // A sign-up refused for its e-mail uses up nothing: Asha is the first account, Bela's
    // corrected sign-up the second, and only Chitra goes over the limit of 2.
    refused.PutUtfString("e", "not an address");
    EXPECT_FALSE(Ask(*home, "su", refused).GetBool("s"));
    ASSERT_TRUE(Ask(*home, "su", SignUpParams("Bela", "secret-2")).GetBool("s"));
    const auto third = Ask(*home, "su", SignUpParams("Chitra", "secret-3"));
    EXPECT_FALSE(third.GetBool("s"));
    EXPECT_EQ(third.GetUtfString("m"),
              "Too many new accounts from your network. Try again in 10 minutes.");

    auto elsewhere = Entered(ProbeFrom("127.0.0.2"), "elsewhere");
    EXPECT_TRUE(Ask(*elsewhere, "su", SignUpParams("Chitra", "secret-3")).GetBool("s"));
    // A full window after the first accounts they no longer count, so the same address can
    // register again.
    now = now.load() + std::chrono::minutes(10);
    EXPECT_TRUE(Ask(*home, "su", SignUpParams("Dilip", "secret-4")).GetBool("s"));
}

// Covers line breaks, a space, padding with nothing before it, and plain length: the last token
// holds only valid letters but has 2049 of them. Login and sign-up are both tried, as each takes a
// token from the client.
TEST_F(SignInLimits, ATokenThatCouldSplitTheProvidersRequestIsRefusedUnsent) {
    StopServer();
    settings.providerUrl = provider.Url();
    ASSERT_NO_FATAL_FAILURE(StartServer());
    const std::string tokens[] = {
        "abc\r\n\r\nGET /elsewhere HTTP/1.1\r\nHost: other.test",
        "abc\nX-Injected: 1",
        "two words",
        "===",
        std::string(2049, 'a'),
    };
    auto probe = SignedIntoZone("mallory");
    for (const auto& token : tokens) {
        // Shortened so that a failure does not print the whole 2049-letter token.
        SCOPED_TRACE(token.substr(0, 20));
        auto login = LoginParams("100000000000003", "x-x-x-x");
        login.PutUtfString("accessToken", token);
        EXPECT_EQ(Ask(*probe, "l", login).GetUtfString("m"), "Invalid access token");
        auto signUp = SignUpParams("100000000000003", "x", "facebook");
        signUp.PutUtfString("accessToken", token);
        EXPECT_EQ(Ask(*probe, "su", signUp).GetUtfString("m"), "Invalid access token");
    }
    EXPECT_EQ(provider.connections(), 0) << provider.received();
}

} // namespace
