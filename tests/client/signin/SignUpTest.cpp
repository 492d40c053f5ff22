/*
 * Drives the sign-up form against the live server, from the press of the button to the lobby or to
 * a message beside the form. Each test fills the form, submits it, waits for the screen to settle,
 * and then compares what the player sees with the requests the server recorded. Blank fields must
 * stop in the client, a refused registration must mark its field, and a failed connection or zone
 * login must show in the same status line.
 */
#include "SignInFixture.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/signin/Login.h"
#include "client/signin/LoginManager.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class SignUpTest : public SignInFixture {
protected:
    void Submit() { Click(ButtonAt("SignUpPanel/SignUpButton")->gameObject()); }
};

TEST_F(SignUpTest, EmptyOrBlankRequiredFieldsAreRefused) {
    struct Row {
        const char* what;
        std::string name, password, email, phone;
    };
    // Each row blanks one required field: an empty string, one space, a tab, or three spaces.
    // Whitespace alone therefore counts as empty.
    const Row rows[] = {{"name", "", "secret1", "a@mail.com", "5550100"},
                        {"password", "ann", " ", "a@mail.com", "5550100"},
                        {"e-mail", "ann", "secret1", "\t", "5550100"},
                        {"phone of spaces", "ann", "secret1", "a@mail.com", "   "}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that the message of the row before cannot satisfy the check
        // below.
        LabelAt("SignUpPanel/Status")->text = "";
        FillSignUp(row.name, row.password, row.email, row.phone);
        Submit();
        EXPECT_EQ(SignUpStatus(), "Fields can't be empty");
        EXPECT_FALSE(LoaderShown());
    }
    // The last row blanked the phone and the one before it the e-mail, so this also shows that an
    // old mark goes away on the next submit.
    EXPECT_TRUE(Marked("SignUpPanel/Phone"));
    EXPECT_FALSE(Marked("SignUpPanel/Email"));
    // Nothing reached the server in any of the rows, not even a zone login.
    EXPECT_TRUE(Sequence().empty());
}

TEST_F(SignUpTest, SignUpReachesTheLobbyThenTheSameAccountSignsIn) {
    FillSignUp("gina", "secret1", "gina@mail.com", "5550100");
    Submit();
    ASSERT_TRUE(WaitForLobby()) << SignUpStatus() << WarningText();
    const auto sent = Sent("su");
    ASSERT_EQ(sent.size(), 1u);
    const auto& p = sent[0].params;
    // The one name typed goes out as both "u" and "n"; a social sign-up sends an account id in the
    // first and a display name in the second.
    EXPECT_EQ(p.GetUtfString("u"), "gina");
    EXPECT_EQ(p.GetUtfString("n"), "gina");
    EXPECT_EQ(p.GetUtfString("p"), "secret1");
    EXPECT_EQ(p.GetUtfString("e"), "gina@mail.com");
    EXPECT_EQ(p.GetUtfString("m"), "5550100");
    EXPECT_EQ(p.GetUtfString("image"), "");
    EXPECT_EQ(p.GetUtfString("referral"), "");
    EXPECT_EQ(p.GetUtfString("t"), "normal");
    EXPECT_FALSE(p.GetUtfString("di").empty());
    EXPECT_EQ(p.GetUtfString("version"), Login::appVersion);
    EXPECT_FALSE(p.ContainsKey("accessToken"));
    EXPECT_EQ(MyInfo::username, "gina");
    EXPECT_EQ(MyInfo::myBalance, 10000);
    // The lobby's toast says the account was made; a plain sign-in later says nothing of it.
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), "Welcome to Marigolds, gina! Your account is ready.");
    // Emptied here so that the check at the end sees only toasts of the second sign-in.
    Toast::msgs.clear();

    Click(engine::GameObject::Find("Canvas")->FindChild("TopBar/SignOutButton"));
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Login"; }));
    StepFrames(1);
    EXPECT_FALSE(SFS::connected());
    TypeLogin("gina", "secret1");
    Click(ButtonAt("LoginPanel/LoginButton")->gameObject());
    ASSERT_TRUE(WaitForLobby()) << WarningText();
    EXPECT_EQ(MyInfo::username, "gina");
    EXPECT_TRUE(Toast::msgs.empty());
}

TEST_F(SignUpTest, DeviceTypeIsAndroidOnlyWhenTheConnectionHadToBeOpened) {
    struct Row {
        const char* path;
        const char* zone; // "" connected without a zone, nullptr not connected
        const char* deviceType;
    };
    // The zone column picks the state before the sign-up: nullptr skips both branches below, ""
    // only connects, and a name also logs in to that zone. Only the first row leaves the
    // connection to be opened by the sign-up itself, and it alone expects "Android".
    const Row rows[] = {{"fresh start", nullptr, "Android"},
                        {"connected, no zone", "", "Desktop"},
                        {"in cardroomZone", "cardroomZone", "Desktop"},
                        {"in another zone", "CorvaneZone", "Desktop"}};
    // Numbers the user names, dt0 to dt3, so that no row registers a name an earlier row has
    // taken.
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        Restart();
        if (row.zone && *row.zone) {
            LoginAs("dt" + std::to_string(n), row.zone);
        } else if (row.zone) {
            bool connected = false;
            SFS::Connect([&] { connected = true; });
            ASSERT_TRUE(WaitUntil([&] { return connected; }));
        }
        // Comes after the login that sets up the row, so that the record holds only what the
        // sign-up causes.
        ClearRecord();
        FillSignUp("dt" + std::to_string(n), "secret1", "dt@mail.com", "5550100", "FRIEND1");
        Submit();
        ASSERT_TRUE(WaitUntil([&] { return !Sent("su").empty(); }));
        EXPECT_EQ(Sent("su")[0].params.GetUtfString("dt"), row.deviceType);
        EXPECT_EQ(Sent("su")[0].params.GetUtfString("referral"), "FRIEND1");
        // The result is not checked, as the request is what this test is about; the wait lets the
        // sign-up finish before the next restart.
        WaitForLobby();
        ++n;
    }
}

TEST_F(SignUpTest, RefusalsShowBesideTheFormOnTheFieldAtFaultUntilThatFieldIsEdited) {
    // Makes "hank" a taken name for the first row. The other rows use hank2 and hank3, so only
    // their e-mail or phone can be refused.
    Register("hank", "secret1");
    struct Row {
        const char* what;
        std::string name, email, phone;
        const char* field; // the one marked
        const char *english, *hindi;
    };
    const Row rows[] = {
        {"name taken", "hank", "hank@mail.com", "5550100", "SignUpPanel/Username",
         "User name already taken", "यह उपयोगकर्ता नाम पहले से लिया जा चुका है"},
        {"bad e-mail", "hank2", "hank.mail.com", "5550100", "SignUpPanel/Email",
         "Invalid e-mail address", "ई-मेल पता सही नहीं है"},
        {"short phone", "hank3", "hank@mail.com", "555", "SignUpPanel/Phone",
         "Phone number must have 6 to 15 digits", "फ़ोन नंबर में 6 से 15 अंक होने चाहिए"},
    };
    for (const char* language : {"En-IN", "Hi-IN"}) {
        Localization::ChooseLanguage(language);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(language) + ", " + row.what);
            FillSignUp(row.name, "secret2", row.email, row.phone);
            Submit();
            ASSERT_TRUE(WaitForIdle());
            EXPECT_FALSE(WarningShown());
            EXPECT_EQ(LoginManager::LoadLoginData::message, row.english) << "as the server sent it";
            // The stored message stays in English in both languages; only the label is translated.
            // In Hindi the two therefore differ for the same refusal.
            EXPECT_EQ(SignUpStatus(), std::string(language) == "En-IN" ? row.english : row.hindi);
            // Exactly one of the four fields may be marked. For the bad e-mail that is Email, with
            // the name, password and phone unmarked, whatever the row before had marked.
            for (const char* field : {"SignUpPanel/Username", "SignUpPanel/Password",
                                      "SignUpPanel/Email", "SignUpPanel/Phone"})
                EXPECT_EQ(Marked(field), std::string(field) == row.field) << field;
            EXPECT_EQ(ActiveScene(), "Login");

            // Editing another field leaves the refusal; editing the one at fault clears it.
            Field("SignUpPanel/Referral")->text("X");
            EXPECT_FALSE(SignUpStatus().empty());
            // Appending a character makes sure that the text really changes, whichever value the
            // row typed.
            Field(row.field)->text(Field(row.field)->text() + "x");
            EXPECT_EQ(SignUpStatus(), "");
            EXPECT_FALSE(Marked(row.field));
        }
    }
}

TEST_F(SignUpTest, FirstPhaseFailuresShowInTheSignUpStatus) {
    RefuseNextZoneLogin("cardroomZone", "Zone is full");
    FillSignUp("ivy", "secret1", "ivy@mail.com", "5550100");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(SignUpStatus(), "Zone is full");
    EXPECT_TRUE(Logged("login Error : Zone is full"));

    // The second attempt starts from a login in another zone and reuses the form as filled. The
    // refusal has a new text, so the status cannot be left over from the first one.
    LoginAs("ivy", "CorvaneZone");
    RefuseNextZoneLogin("cardroomZone", "Zone is closed");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(SignUpStatus(), "Zone is closed");

    Restart();
    // Set after the restart and before the submit, so that opening the connection is what fails.
    // The wording of that failure is not fixed here, only that some message shows.
    SFS::configuration.serverPort = 1;
    FillSignUp("ivy", "secret1", "ivy@mail.com", "5550100");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_FALSE(SignUpStatus().empty());
    // A failure in the connection or zone login ends the attempt before the registration request
    // is sent.
    EXPECT_TRUE(Sent("su").empty());
}

} // namespace
} // namespace client
