/*
 * Drives sign-up, login and zone login through real client connections to a running server and
 * checks the answers. The fixture starts that server before each test; a test opens a connection
 * with SignedIntoZone, sends a command with Ask and reads the answer's keys: "s" for success, "m"
 * for the message, "v" for an outdated app and "ud" for the account record as JSON. Accounts made
 * early in a test stay in the database, and later steps build on them. Tests that need other
 * settings stop the server, change them and start it again, because StartServer is what hands them
 * over.
 */
#include "accounts/AccountsFixture.h"
#include "server/social/DevAccount.h"
#include "social/DevOAuth.h"

namespace {

using namespace testing_support;
using realtime::DataObject;

using AccountService = AccountsFixture;

// The steps depend on their order: the account registered as "Asha" is looked up under two other
// spellings, and its referral code then serves a second sign-up. Whichever spelling logs in, the
// record must show the registered one.
TEST_F(AccountService, SignUpThenLoginOverTheRealServer) {
    auto signUp = SignedIntoZone("Asha");
    const auto registered = Ask(*signUp, "su", SignUpParams("Asha", "secret-1"));
    ASSERT_TRUE(registered.GetBool("s")) << registered.GetUtfString("m");
    EXPECT_FALSE(registered.GetBool("v"));
    EXPECT_EQ(registered.GetUtfString("m"), "Registration successful");
    const auto record = UserDetail(registered);
    EXPECT_EQ(record["username"], "Asha");
    // This is the fixture's startingBalance of 2500, given and sent in whole chips.
    EXPECT_EQ(record["amount"], 2500);
    // The key stays in the record but must be empty, so neither the password nor its hash travels
    // back to the client.
    EXPECT_EQ(record["password"], "");
    EXPECT_EQ(record["signUpType"], "normal");
    // The fixture's contacts counter is 0 on the first SignUpParams call, which leaves the
    // helper's default e-mail and phone in place. An earlier call in this test would change both
    // expected values.
    EXPECT_EQ(record["email"], "player@example.test");
    EXPECT_EQ(record["phoneNumber"], "+91 98765 43210");
    EXPECT_EQ(record["activeStatus"], true);
    EXPECT_EQ(record["bonusDiff"], 1440);
    const std::string code = record["referralCode"];
    EXPECT_EQ(code.size(), 8u);

    // Names are unique ignoring case and come back as typed at registration.
    auto login = SignedIntoZone("asha");
    const auto answer = Ask(*login, "l", LoginParams("asha", "secret-1"));
    ASSERT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
    EXPECT_EQ(answer.GetUtfString("m"), "Login successful");
    EXPECT_EQ(UserDetail(answer)["username"], "Asha");
    EXPECT_FALSE(UserDetail(answer)["lastLoginTime"].get<std::string>().empty());
    // Full-width letters are the same name.
    const auto wide = Ask(*login, "l", LoginParams("\uFF21\uFF33\uFF28\uFF21", "secret-1"));
    ASSERT_TRUE(wide.GetBool("s")) << wide.GetUtfString("m");
    EXPECT_EQ(UserDetail(wide)["username"], "Asha");

    // This is the second SignUpParams call, so the counter gives Bela an e-mail and phone of her
    // own. With Asha's contact details the sign-up would be refused before it said anything about
    // the referral code.
    auto referred = SignedIntoZone("Bela");
    auto params = SignUpParams("Bela", "secret-2");
    params.PutUtfString("referral", code);
    EXPECT_TRUE(Ask(*referred, "su", params).GetBool("s"));
}

// One account, Asha, is registered first because the rows for taken names, e-mails and phones need
// something to clash with. Her sign-up uses the default contact details, which those rows write in
// another form.
TEST_F(AccountService, EveryRefusalAnswersWithItsMessage) {
    auto setup = SignedIntoZone("Asha");
    ASSERT_TRUE(Ask(*setup, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));

    struct Case {
        const char* name;
        const char* command;
        DataObject params;
        std::string message;
        // True only in the rows where the version is too old or unreadable; a missing version is
        // answered as a missing field and leaves the flag false.
        bool outdated = false;
    };
    // Takes the parameters by value and returns them, so a changed set can be written directly
    // inside a table row.
    const auto with = [](DataObject params, const char* key, const std::string& value) {
        params.PutUtfString(key, value);
        return params;
    };
    // Replaces the text password with a number, which reaches the check on the field's kind and
    // not the password check.
    auto wrongKind = LoginParams("Asha", "secret-1");
    wrongKind.PutInt("p", 7);
    auto noVersion = LoginParams("Asha", "secret-1");
    noVersion.Remove("version");
    // Builds a login that differs only in its token, so a refusal can be traced to the token's
    // text.
    const auto socialLogin = [](const std::string& token) {
        auto params = LoginParams("100000000000001", "x-x-x-x");
        params.PutUtfString("accessToken", token);
        return params;
    };
    // Each row breaks one rule and keeps the other fields valid, because an answer carries a
    // single message. The rows are built before any request is sent, and each SignUpParams call
    // takes the next contact number, so a contact clash arises only in the rows that set a taken
    // e-mail or phone.
    const std::vector<Case> cases = {
        {"wrong password", "l", LoginParams("Asha", "secret-2"), "Incorrect user name or password"},
        {"unknown user", "l", LoginParams("Nobody", "secret-1"), "Incorrect user name or password"},
        {"empty password", "l", LoginParams("Asha", ""), "Fields can't be empty"},
        {"social login with an empty password", "l",
         with(LoginParams("100000000000001", ""), "accessToken", "a-token"),
         "Fields can't be empty"},
        {"old version login", "l", LoginParams("Asha", "secret-1", "1.1.9"),
         "Your app is out of date. Please update it.", true},
        {"unreadable version", "l", LoginParams("Asha", "secret-1", "beta"),
         "Your app is out of date. Please update it.", true},
        {"missing version", "l", noVersion, "Missing field \"version\""},
        {"password of another kind", "l", wrongKind, "Field \"p\" must be text"},
        {"duplicate name in other case", "su", SignUpParams("ASHA", "secret-3"),
         "User name already taken"},
        {"old version sign-up", "su", with(SignUpParams("Chitra", "secret-3"), "version", "0.9"),
         "Your app is out of date. Please update it.", true},
        {"short name", "su", SignUpParams("ab", "secret-3"),
         "User name must have 3 to 20 characters"},
        {"name with a space", "su", SignUpParams("a b c", "secret-3"),
         "User name may only hold letters, digits, '_', '.' and '-'"},
        {"short password", "su", SignUpParams("Chitra", "12345"),
         "Password must have at least 6 characters"},
        {"bad e-mail", "su", with(SignUpParams("Chitra", "secret-3"), "e", "chitra.example.test"),
         "Invalid e-mail address"},
        {"empty e-mail", "su", with(SignUpParams("Chitra", "secret-3"), "e", ""),
         "Invalid e-mail address"},
        {"bad phone", "su", with(SignUpParams("Chitra", "secret-3"), "m", "12ab34"),
         "Invalid phone number"},
        {"short phone", "su", with(SignUpParams("Chitra", "secret-3"), "m", "12345"),
         "Phone number must have 6 to 15 digits"},
        {"phone padded with separators", "su",
         with(SignUpParams("Chitra", "secret-3"), "m", "98765" + std::string(40, ' ') + "43210"),
         "Phone number must have at most 30 characters"},
        {"unknown referral", "su", with(SignUpParams("Chitra", "secret-3"), "referral", "NOPE1234"),
         "Unknown referral code"},
        {"unknown sign-up type", "su", SignUpParams("Chitra", "secret-3", "google"),
         "Unknown sign-up type \"google\""},
        {"social sign-up without a token", "su", SignUpParams("100000000000001", "x", "facebook"),
         "Facebook sign-in needs an access token"},
        {"e-mail of another account, full width and in other case", "su",
         with(SignUpParams("Chitra", "secret-3"), "e", "\uFF30LAYER@Example.test"),
         "This e-mail address is already registered"},
        {"phone of another account, written otherwise", "su",
         with(SignUpParams("Chitra", "secret-3"), "m", "+91-9876543210"),
         "This phone number is already registered"},
        {"full-width form of a taken name", "su",
         SignUpParams("\uFF41\uFF53\uFF48\uFF41", "secret-3"), "User name already taken"},
        {"zero-width space in a name", "su", SignUpParams("As\u200Bha", "secret-3"),
         "User name may not hold invisible characters"},
        {"zero-width joiner in a nickname", "su",
         with(SignUpParams("Chitra", "secret-3"), "n", "Chi\u200Dtra"),
         "Nickname may not hold invisible characters"},
        {"pasted long password", "su", SignUpParams("Chitra", std::string(10000, 'x')),
         "Password must have at most 128 characters"},
        {"device type with controls at login", "l",
         with(LoginParams("Asha", "secret-1"), "dt", std::string(2000, 'a') + "\x01"),
         "Invalid device type"},
        {"overlong password at login", "l", LoginParams("Asha", std::string(129, 'x')),
         "Incorrect user name or password"},
        {"access token with CR LF", "l", socialLogin("a\r\nHost: elsewhere"),
         "Invalid access token"},
    };
    // All rows share this connection, so failed logins add up. Three rows expect the
    // wrong-credentials message, two of them for Asha, which stays below the fixture's limits of
    // three per name and five per connection. Further rows of that kind could turn a later answer
    // into the rate-limit message.
    auto probe = SignedIntoZone("Tester");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = Ask(*probe, c.command, c.params);
        EXPECT_FALSE(answer.GetBool("s"));
        EXPECT_EQ(answer.GetUtfString("m"), c.message);
        EXPECT_EQ(answer.GetBool("v"), c.outdated);
        // A refusal must carry no account record, even where the named account exists.
        EXPECT_EQ(answer.GetUtfString("ud"), "");
    }
}

// The fixture allows three failures per name and five per connection within 60 seconds. Each half
// reaches one limit while staying below the other, so the block seen can come only from the limit
// under test.
TEST_F(AccountService, FailedLoginsAreLimitedPerNameAndPerConnection) {
    auto setup = SignedIntoZone("Asha");
    ASSERT_TRUE(Ask(*setup, "su", SignUpParams("Asha", "secret-1")).GetBool("s"));
    ASSERT_TRUE(Ask(*setup, "su", SignUpParams("Bela", "secret-2")).GetBool("s"));

    // Three failures for one name, from different connections, block that name.
    for (int i = 0; i < 3; ++i) {
        // A new connection for each guess leaves one failure on each, far from the limit of five.
        // The guesses use "asha" and the owner "Asha", so the count must ignore case.
        auto guesser = SignedIntoZone("guesser" + std::to_string(i));
        EXPECT_FALSE(Ask(*guesser, "l", LoginParams("asha", "guess")).GetBool("s"));
    }
    auto owner = SignedIntoZone("Asha");
    // The password is right, so the refusal shows that a blocked name is turned away whatever the
    // password.
    auto blocked = Ask(*owner, "l", LoginParams("Asha", "secret-1"));
    EXPECT_FALSE(blocked.GetBool("s"));
    EXPECT_EQ(blocked.GetUtfString("m"), "Too many failed sign-ins. Try again in 1 minute.");
    // The same connection still signs in under another name, which ties the block to the name and
    // not to the connection.
    EXPECT_TRUE(Ask(*owner, "l", LoginParams("Bela", "secret-2")).GetBool("s"));

    // Five failures on one connection block it for every name; others go on.
    auto noisy = SignedIntoZone("noisy");
    // The names ghost0 to ghost4 fail once each, so no name comes near three failures and only the
    // connection's count reaches five.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(
            Ask(*noisy, "l", LoginParams("ghost" + std::to_string(i), "x-x-x-x")).GetBool("s"));
    }
    EXPECT_EQ(Ask(*noisy, "l", LoginParams("Bela", "secret-2")).GetUtfString("m"),
              "Too many failed sign-ins. Try again in 1 minute.");

    // The server reads its rate-limit time from this value, which stands still until a test moves
    // it. One step of 61 seconds passes the 60-second window without waiting, and both blocks must
    // then be gone.
    now = now.load() + std::chrono::seconds(61);
    EXPECT_TRUE(Ask(*owner, "l", LoginParams("Asha", "secret-1")).GetBool("s"));
    EXPECT_TRUE(Ask(*noisy, "l", LoginParams("Bela", "secret-2")).GetBool("s"));
}

// Covers a sign-up, a good login, a wrong password, an outdated app and a refused social login,
// since each may write a different log line.
TEST_F(AccountService, NoPasswordOrTokenReachesTheLog) {
    const std::string password = "Zebra-Quartz-77";
    auto probe = SignedIntoZone("Dilip");
    ASSERT_TRUE(Ask(*probe, "su", SignUpParams("Dilip", password)).GetBool("s"));
    EXPECT_TRUE(Ask(*probe, "l", LoginParams("Dilip", password)).GetBool("s"));
    // The wrong password contains the right one, so the single search below would find either of
    // them in the log.
    EXPECT_FALSE(Ask(*probe, "l", LoginParams("Dilip", password + "x")).GetBool("s"));
    EXPECT_FALSE(Ask(*probe, "l", LoginParams("Dilip", password, "0.1")).GetBool("s"));
    const std::string token = AccessTokenFor(http(), "dilip-fb");
    auto social = LoginParams(server::DevAccount::ForName("dilip-fb").id, "x-x-x-x");
    social.PutUtfString("accessToken", token);
    // Nobody has registered this social account, so the login is refused even though the token was
    // issued for it.
    EXPECT_FALSE(Ask(*probe, "l", social).GetBool("s"));
    // Log lines are written on the server's strand; without this wait the searches below could run
    // before the last lines arrive.
    Settle();
    // Proves that the log is being captured at all; otherwise the two absence checks would pass on
    // an empty log. A wait of zero looks only at what is already there.
    ASSERT_TRUE(log.WaitFor("accounts: Dilip signed in", std::chrono::milliseconds(0)));
    EXPECT_FALSE(log.WaitFor(password, std::chrono::milliseconds(0)));
    EXPECT_FALSE(log.WaitFor(token, std::chrono::milliseconds(0)));
}

// A guest's zone login is held to sign-up's rule against invisible characters, which would let
// a name pass for another; visible letters of any script still log in.
TEST_F(AccountService, ZoneLoginsRefuseNamesWithInvisibleCharacters) {
    // This probe connects without logging in, because the zone login itself is under test here.
    Probe probe;
    ASSERT_TRUE(probe.Connect(port));
    // The invisible character stands at the end, inside and at the start of the name, so trimming
    // the ends would not be enough to pass.
    for (const char* name :
         {"Asha\u200B", "A\u200Dsha", "\uFEFFAsha", "As\u00ADha", "Asha\u2028"}) {
        SCOPED_TRACE(name);
        probe.client.Login(name, "", "cardroomZone");
        auto error = probe.Next(realtime::ClientEventType::LoginError);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, "Invalid user name: the user name holds invisible characters");
    }
    // The same connection logs in after five refusals, so a refused name does not use up the
    // connection. The name mixes Devanagari, a space and an accented Latin letter.
    EXPECT_TRUE(probe.Login("cardroomZone", "\u0906\u0936\u093E R\u0101o"));
}

// Follows one social account from unknown to registered to signed in. The order matters: the
// refusals before the sign-up must leave nothing behind, and those after it need the account to
// exist.
TEST_F(AccountService, SocialSignInNeedsATokenOfThatAccount) {
    const auto hema = server::DevAccount::ForName("hema");
    const std::string token = AccessTokenFor(http(), "hema");
    ASSERT_FALSE(token.empty());
    const auto social = [](DataObject params, const std::string& accessToken) {
        params.PutUtfString("accessToken", accessToken);
        return params;
    };
    auto probe = SignedIntoZone("hema-phone");

    // Not registered yet: the client falls through to the sign-up.
    auto unknown = Ask(*probe, "l", social(LoginParams(hema.id, hema.id), token));
    EXPECT_FALSE(unknown.GetBool("s"));
    EXPECT_EQ(unknown.GetUtfString("m"), "Account not found");

    // A social account uses the provider's id as its user name. The id also fills the password
    // field, and the login with the id alone further down shows that it opens nothing.
    auto signUp = SignUpParams(hema.id, hema.id, "facebook");
    signUp.PutUtfString("n", hema.name);
    signUp.PutUtfString("e", *hema.email);
    // The phone is emptied, and the sign-up below still succeeds: a social account may come
    // without one.
    signUp.PutUtfString("m", "");
    // The forged token must be refused without creating the account, or the real sign-up that
    // follows would find the name taken.
    const auto forged = Ask(*probe, "su", social(signUp, "forged-token"));
    EXPECT_FALSE(forged.GetBool("s"));
    EXPECT_EQ(forged.GetUtfString("m"), "Facebook did not accept the access token");

    const auto registered = Ask(*probe, "su", social(signUp, token));
    ASSERT_TRUE(registered.GetBool("s")) << registered.GetUtfString("m");
    EXPECT_EQ(UserDetail(registered)["username"], hema.id);
    EXPECT_EQ(UserDetail(registered)["signUpType"], "facebook");

    // The account id alone never signs anyone in.
    auto idOnly = Ask(*probe, "l", LoginParams(hema.id, hema.id));
    EXPECT_FALSE(idOnly.GetBool("s"));
    EXPECT_EQ(idOnly.GetUtfString("m"), "This account signs in with Facebook");
    // Ivan's token is genuine, so this fails only because the server compares the token's owner
    // with the account being signed in.
    auto otherToken =
        Ask(*probe, "l", social(LoginParams(hema.id, hema.id), AccessTokenFor(http(), "ivan")));
    EXPECT_EQ(otherToken.GetUtfString("m"), "The access token belongs to another Facebook account");

    auto good = Ask(*probe, "l", social(LoginParams(hema.id, hema.id), token));
    ASSERT_TRUE(good.GetBool("s")) << good.GetUtfString("m");
    EXPECT_EQ(UserDetail(good)["username"], hema.id);
}

// The restart is needed because the provider address is passed on in StartServer. An unreachable
// provider must lead to a refusal, never to a login without a token check.
TEST_F(AccountService, SocialSignInWithTheProviderDownIsRefused) {
    StopServer();
    settings.providerUrl = "http://127.0.0.1:1";
    // StartServer uses ASSERT_EQ, which returns only from that helper; this wrapper also ends the
    // test when the start fails.
    ASSERT_NO_FATAL_FAILURE(StartServer());
    auto probe = SignedIntoZone("jaya");
    auto params = LoginParams("100000000000002", "x-x-x-x");
    params.PutUtfString("accessToken", "anything");
    const auto answer = Ask(*probe, "l", params);
    EXPECT_FALSE(answer.GetBool("s"));
    EXPECT_EQ(answer.GetUtfString("m"), "Facebook sign-in is not available right now");
}

TEST_F(AccountService, TheServerProgramsWiringKeepsAccountsInTheDataFolder) {
    // A data folder and a file of an older server, open to everyone, are the server's alone
    // once it starts.
    namespace fs = std::filesystem;
    StopServer();
    // Opens the folder to group and others, as 755, so that the 700 expected after the restart
    // must come from the server.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // The file exists already because SetUp started the server once; this call throws if it does
    // not. It goes from 644 here to 600 after the restart.
    fs::permissions(dir / "accounts.sqlite3", fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
    ASSERT_NO_FATAL_FAILURE(StartServer());
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir / "accounts.sqlite3").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_NE(live.accounts(), nullptr);
    // The fixture sets neither the database file nor the provider address, so both values show
    // what the server's own wiring filled in.
    EXPECT_EQ(live.accounts()->settings().databaseFile, dir / "accounts.sqlite3");
    EXPECT_EQ(live.accounts()->settings().providerUrl, http().Url(""));

    const auto lata = server::DevAccount::ForName("lata");
    auto probe = SignedIntoZone("lata");
    auto params = SignUpParams(lata.id, lata.id, "facebook");
    params.PutUtfString("accessToken", AccessTokenFor(http(), "lata"));
    const auto answer = Ask(*probe, "su", params);
    // A social sign-up goes through only if the wired provider address answers, so this checks
    // that the address works and not just that it is set.
    EXPECT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
    EXPECT_TRUE(std::filesystem::exists(dir / "accounts.sqlite3"));
}

} // namespace
