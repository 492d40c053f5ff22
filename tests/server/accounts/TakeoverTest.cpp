/*
 * Tests who may take a name that is already logged in. Sign-in has two phases: a zone login under
 * a name, then a login request with credentials, after which the client logs out and in again
 * under the name the server returned. The test walks a holder and a second client through both
 * phases, for a password account and for a social one. Only after good credentials may the second
 * client displace the holder.
 */
#include "accounts/AccountsFixture.h"
#include "server/core/User.h"
#include "server/social/DevAccount.h"
#include "social/DevOAuth.h"

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

class Takeover : public AccountsFixture {
protected:
    // The second half of sign-in: log out and in again under the name the server returned.
    void LogInAgain(Probe& probe, const DataObject& answer) {
        // The logout has to be confirmed before the new login, since the connection is still
        // logged in until then. The name comes from the server's answer and not from what was
        // typed: a login as "ASHA" comes back as "Asha".
        probe.client.Logout();
        ASSERT_TRUE(probe.Next(ClientEventType::Logout));
        ASSERT_TRUE(probe.Login("cardroomZone", UserDetail(answer)["username"].get<std::string>()));
    }

    // Looks the user up inside Run, where the world may be used, and copies the result out. A name
    // that nobody holds gives false.
    bool Authenticated(const std::string& name) {
        bool authenticated = false;
        gameServer().Run([&](server::World& world) {
            auto user = world.FindUser(name);
            authenticated = user && user->authenticated();
        });
        return authenticated;
    }
};

TEST_F(Takeover, TypingAHeldNameKicksNobodyAndGoodCredentialsTakeTheNameOver) {
    const auto hema = server::DevAccount::ForName("hema");
    auto socialSignUp = SignUpParams(hema.id, hema.id, "facebook");
    socialSignUp.PutUtfString("n", hema.name);
    socialSignUp.PutUtfString("e", *hema.email);
    socialSignUp.PutUtfString("m", "");
    socialSignUp.PutUtfString("accessToken", AccessTokenFor(http(), "hema"));
    auto socialLogin = LoginParams(hema.id, hema.id);
    socialLogin.PutUtfString("accessToken", AccessTokenFor(http(), "hema"));
    auto forgedLogin = LoginParams(hema.id, hema.id);
    // Differs from the good login in its access token alone, so the token must be what gets it
    // refused.
    forgedLogin.PutUtfString("accessToken", "forged-token");

    struct Case {
        const char* kind;
        std::string name;
        DataObject signUp, badLogin, goodLogin;
    };
    // The password logins spell the name "asha" and "ASHA" while the account is "Asha", so they
    // also show that case does not matter.
    const std::vector<Case> cases = {
        {"password", "Asha", SignUpParams("Asha", "secret-1"), LoginParams("asha", "wrong-1"),
         LoginParams("ASHA", "secret-1")},
        {"social", hema.id, socialSignUp, forgedLogin, socialLogin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto holder = SignedIntoZone(c.name);
        const auto registered = Ask(*holder, "su", c.signUp);
        ASSERT_TRUE(registered.GetBool("s")) << registered.GetUtfString("m");
        LogInAgain(*holder, registered);
        ASSERT_TRUE(holder->Join("Lobby"));
        EXPECT_TRUE(Authenticated(c.name));

        // Phase one under the held name: a guest name, the holder untouched, no privileges.
        auto other = SignedIntoZone(c.name);
        EXPECT_NE(other->client.mySelf()->name(), c.name);
        EXPECT_FALSE(Authenticated(other->client.mySelf()->name()));
        EXPECT_FALSE(Ask(*other, "l", c.badLogin).GetBool("s"));
        other->client.Logout();
        ASSERT_TRUE(other->Next(ClientEventType::Logout));
        ASSERT_TRUE(other->Login("cardroomZone", c.name));
        EXPECT_NE(other->client.mySelf()->name(), c.name) << "refused credentials prove nothing";
        // Checked after a plain login, a refused sign-in and another login under the held name,
        // any of which might have displaced the holder.
        EXPECT_FALSE(holder->Received(ClientEventType::Logout));

        // The owner on a second device: good credentials, then the re-login takes over.
        const auto good = Ask(*other, "l", c.goodLogin);
        ASSERT_TRUE(good.GetBool("s")) << good.GetUtfString("m");
        LogInAgain(*other, good);
        auto kicked = holder->Next(ClientEventType::Logout);
        ASSERT_TRUE(kicked);
        EXPECT_EQ(kicked->message, "Logged in from another connection");
        // The second client now has the exact name and not a guest one, and the name is still
        // proved after changing hands.
        EXPECT_EQ(other->client.mySelf()->name(), c.name);
        EXPECT_TRUE(Authenticated(c.name));
    }
}

} // namespace
