/*
 * Follows session tokens from the sign-up or sign-in that issues them to a later zone login, where
 * the token stands in the password's place and proves the account's name. A small command added to
 * two zones reports whether the server holds the user's name as proved, and each test asks it
 * after logging in. The fixture supplies the wall clock, so a test can let a session go idle for
 * hours without waiting. Because the command belongs to the running game server, it has to be
 * added again after a restart.
 */
#include "accounts/AccountsFixture.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <regex>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
using realtime::ClientEventType;
using realtime::DataObject;

// The accounts' sessions on a wall clock the test drives, and a command of each zone that
// answers whether its user's name is proved, as the club and table commands check it.
class SessionTokens : public AccountsFixture {
protected:
    // The clock goes into the settings before the base SetUp, and the command is added after it,
    // because adding it needs a running game server. The lambda reads the member at each call, so
    // storing a new time in it is enough to move the server's clock.
    void SetUp() override {
        settings.wallClock = [this] { return wall.load(); };
        AccountsFixture::SetUp();
        AddProofCommand();
    }

    // Registers one handler per zone, so the same question can be asked wherever a test logs in.
    void AddProofCommand() {
        gameServer().Run([](server::World& world) {
            for (const char* zone : {"cardroomZone", "RummyZone"}) {
                world.extensions().Register(
                    zone, "", "proved", [](server::World& w, const server::ExtensionRequest& r) {
                        DataObject answer;
                        answer.PutBool("a", r.user->authenticated());
                        w.SendExtensionResponse("proved", answer, r.user, nullptr);
                    });
            }
        });
    }

    // Registers the account on its own connection; returns the token of the answer.
    std::string Register(const std::string& name) {
        auto probe = SignedIntoZone(name);
        const auto answer = Ask(*probe, "su", SignUpParams(name, "secret-1"));
        EXPECT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
        return answer.GetUtfString("tk");
    }

    // The connection enters the zone as, say, "asha-device", so it does not itself hold the
    // account's name; only the login request names the account. The token belongs to the account,
    // not to this connection, which closes with the probe on return.
    std::string SignIn(const std::string& name) {
        auto probe = SignedIntoZone(name + "-device");
        const auto answer = Ask(*probe, "l", LoginParams(name, "secret-1"));
        EXPECT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
        return answer.GetUtfString("tk");
    }

    // A fresh connection logged into `zone` with `password`: whether the login's name is proved.
    struct Reconnected {
        // Owned by the result, so the name stays logged in for as long as the caller keeps it.
        std::unique_ptr<Probe> probe;
        std::string name;
        bool proved = false;
    };
    // Gives the password slot whatever the test passes, live token or not. The zone login is
    // expected to succeed in either case; what differs is the answer to "proved". The name is read
    // back from the client because the server may assign another than the one asked for.
    Reconnected LogInWith(const std::string& name, const std::string& password,
                          const std::string& zone = "cardroomZone") {
        Reconnected out;
        out.probe = std::make_unique<Probe>();
        EXPECT_TRUE(out.probe->Connect(port));
        out.probe->client.Login(name, password, zone);
        EXPECT_TRUE(out.probe->Next(ClientEventType::Login));
        out.name = out.probe->client.mySelf() ? out.probe->client.mySelf()->name() : "";
        out.proved = Ask(*out.probe, "proved", {}).GetBool("a");
        return out;
    }

    // Starts at a fixed time, so that no result depends on the day the test runs. It is atomic
    // because the test changes it while the server is running and may be reading it.
    std::atomic<std::chrono::system_clock::time_point> wall{
        std::chrono::system_clock::from_time_t(1'900'000'000)};
};

TEST_F(SessionTokens, TheSignInsTokenProvesTheNameAtALaterZoneLoginInAnyZone) {
    const std::string fromSignUp = Register("Asha");
    const std::string fromLogin = SignIn("asha");
    // A token is exactly 64 lower-case hex digits. The capitals case of the next test relies on
    // that form.
    const std::regex hex("[0-9a-f]{64}");
    EXPECT_TRUE(std::regex_match(fromSignUp, hex)) << fromSignUp;
    EXPECT_TRUE(std::regex_match(fromLogin, hex)) << fromLogin;
    EXPECT_NE(fromSignUp, fromLogin);

    // A device that keeps the name logged in, as a connection the server has not seen drop.
    auto holder = LogInWith("Asha", fromSignUp);
    EXPECT_TRUE(holder.proved);
    EXPECT_EQ(holder.name, "Asha");

    // Each sign-in keeps its own session: the other device's token proves the name too, and
    // takes it over from the holder.
    auto again = LogInWith("Asha", fromLogin);
    EXPECT_TRUE(again.proved);
    EXPECT_EQ(again.name, "Asha");
    auto kicked = holder.probe->Next(ClientEventType::Logout);
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->message, "Logged in from another connection");

    auto rummy = LogInWith("Asha", fromLogin, "RummyZone");
    EXPECT_TRUE(rummy.proved);
    EXPECT_EQ(rummy.name, "Asha");

    // A token in a log line would let whoever reads it log in under the name, so neither may
    // appear there.
    Settle();
    EXPECT_EQ(log.Count(fromSignUp), 0u);
    EXPECT_EQ(log.Count(fromLogin), 0u);
}

TEST_F(SessionTokens, ATokenThatIsNotLiveGivesAPlainLoginUnderTheName) {
    const std::string asha = Register("Asha");
    const std::string ravi = Register("Ravi");
    const std::string loggedOut = SignIn("Asha");
    const std::string idle = SignIn("Asha");
    const std::string used = SignIn("Asha");
    {
        // The logout is sent by a connection that is not logged in as Asha: the token in the
        // request decides which session ends.
        auto probe = SignedIntoZone("leaving");
        DataObject params;
        params.PutUtfString("tk", loggedOut);
        const auto answer = Ask(*probe, "lo", params);
        EXPECT_TRUE(answer.GetBool("s"));
        EXPECT_EQ(answer.GetUtfString("m"), "Logged out");
    }
    // Idle for less than a day, a use refreshes the session; a whole day unused ends it.
    wall = wall.load() + 23h;
    {
        auto refreshed = LogInWith("Asha", used);
        EXPECT_TRUE(refreshed.proved);
        refreshed.probe->client.Logout();
        EXPECT_TRUE(refreshed.probe->Next(ClientEventType::Logout));
    }
    // The clock has now moved 23 + 2 = 25 hours since the sign-ins. The idle token went unused all
    // that time and is past its day, while the used one was refreshed at 23 hours and has been
    // idle for only 2.
    wall = wall.load() + 2h;

    std::string wrong = asha;
    // Swaps one digit for a different one that is still valid hex, so the token keeps its length
    // and form and only its value is wrong.
    wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
    // Made from the one token that is still live, so a comparison that ignored case would prove
    // the name.
    std::string upper = used;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const struct {
        const char* why;
        std::string token;
    } cases[] = {
        {"a wrong token", wrong},
        {"another account's token", ravi},
        {"a token ended by its logout", loggedOut},
        {"a token idle for a day", idle},
        {"not a token at all", "secret-1"},
        {"the token in capitals", upper},
    };
    // Each round logs out and waits for the confirmation, which leaves the name free for the next
    // round. Otherwise a login without proof could not keep "Asha".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto login = LogInWith("Asha", c.token);
        EXPECT_EQ(login.name, "Asha") << "the name is free: the login keeps it";
        EXPECT_FALSE(login.proved);
        login.probe->client.Logout();
        EXPECT_TRUE(login.probe->Next(ClientEventType::Logout));
    }
    // The live token still works after all the failed tries, so those neither ended its session
    // nor failed for some unrelated reason.
    EXPECT_TRUE(LogInWith("Asha", used).proved) << "used within the day";
    Settle();
    // Text that proved nothing is kept out of the log as well; one of these is the account's real
    // password.
    for (const auto& c : cases) {
        EXPECT_EQ(log.Count(c.token), 0u) << c.why;
    }
}

TEST_F(SessionTokens, ALogoutNeedsItsTokenAndSessionsOutliveARestart) {
    const std::string token = Register("Asha");
    auto probe = SignedIntoZone("leaving");
    // A missing token and one of the wrong type get different messages, and neither ends a
    // session.
    EXPECT_EQ(Ask(*probe, "lo", {}).GetUtfString("m"), "Missing field \"tk\"");
    DataObject notText;
    notText.PutInt("tk", 7);
    const auto refused = Ask(*probe, "lo", notText);
    EXPECT_FALSE(refused.GetBool("s"));
    EXPECT_EQ(refused.GetUtfString("m"), "Field \"tk\" must be text");
    probe.reset();

    // The token was issued before the restart, so it can prove the name only if sessions are kept
    // beyond the life of the server that made them.
    StopServer();
    StartServer();
    AddProofCommand();
    EXPECT_TRUE(LogInWith("Asha", token).proved);
}

} // namespace
