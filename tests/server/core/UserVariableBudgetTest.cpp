/*
 * Checks the limits on a user's variables: bytes before sign-in, bytes for one variable, and the
 * number of values held. A table of cases sends one update per fresh user and compares the
 * server's refusal text, or its absence, with the expected one. Two further tests follow a single
 * user: one across the moment his name is proved, the other through a refused update that must
 * change nothing.
 */
#include "realtime/Codec.h"
#include "realtime/DataArray.h"
#include "server/core/User.h"
#include "server/core/UserVariablesFixture.h"

#include <string>
#include <vector>

using namespace testing_support;
using realtime::DataObject;

namespace {

class UserVariableBudget : public UserVariablesFixture {};

enum class Who { LoggedIn, SignedIn };

struct Case {
    std::string name;
    Who who;
    DataObject variables;
    // The exact text of the refusal, or nullopt when the server must accept the variables.
    std::optional<std::string> refusal;
};

DataObject Text(const std::string& name, std::size_t bytes) {
    DataObject variables;
    variables.PutUtfString(name, std::string(bytes, 'x'));
    return variables;
}

// One variable whose value is an array of `count` empty objects: two bytes each on the wire,
// far more in memory.
DataObject EmptyObjects(std::size_t count) {
    realtime::DataArray array;
    for (std::size_t i = 0; i < count; ++i) {
        array.AddDataObject({});
    }
    DataObject variables;
    variables.PutDataArray("a", std::move(array));
    return variables;
}

// Empty strings have no text bytes, so this case reaches the limit on values rather than the one
// on bytes.
DataObject EmptyTexts(std::size_t count) {
    DataObject variables;
    variables.PutUtfStringArray("a", std::vector<std::string>(count));
    return variables;
}

// The cases sit close to the limits. Under the name "v", 1019 characters make 1024 bytes and 1020
// make 1025; 252 make 257, past the 256 allowed before sign-in. The array counts as a value
// itself, so 255 empty objects make 256 values and 256 make one too many. Two hundred empty
// objects stay below that count, but take 400 bytes.
std::vector<Case> Cases() {
    const std::string beforeSignIn =
        "Until the user signs in, his variables may take at most 256 bytes";
    DataObject club;
    club.PutUtfString("clubId", "c7");
    // "v" as a name: its entry is 1 + 1 + 1 (kind) + 2 (length) bytes plus the text.
    return {
        {"TheAppsClubIdBeforeSignIn", Who::LoggedIn, club, std::nullopt},
        {"AsMuchAsTheBudgetBeforeSignIn", Who::LoggedIn, Text("v", 250), std::nullopt},
        {"MoreThanTheBudgetBeforeSignIn", Who::LoggedIn, Text("v", 252), beforeSignIn},
        {"AFullVariableOnceSignedIn", Who::SignedIn, Text("v", 1019), std::nullopt},
        {"AVariableOfMoreThan1KiB", Who::SignedIn, Text("v", 1020),
         "A user variable may take at most 1024 bytes"},
        {"EmptyObjectsUpToTheValueCount", Who::SignedIn, EmptyObjects(255), std::nullopt},
        {"EmptyObjectsPastTheValueCount", Who::SignedIn, EmptyObjects(256),
         "A user's variables may hold at most 256 values"},
        {"TextsOfATextArrayCount", Who::SignedIn, EmptyTexts(256),
         "A user's variables may hold at most 256 values"},
        {"ManyEmptyObjectsBeforeSignIn", Who::LoggedIn, EmptyObjects(200), beforeSignIn},
    };
}

} // namespace

TEST_F(UserVariableBudget, EachValueAndWhatAUserMayKeepAreBounded) {
    for (auto& [name, who, variables, refusal] : Cases()) {
        SCOPED_TRACE(name);
        // The case's name is also the user's name, so each case starts with a user of its own and
        // no variables left by another.
        auto user = who == Who::SignedIn ? SignedIn(name) : LoggedIn(name);
        EXPECT_EQ(Refusal(*user, variables), refusal);
    }
}

TEST_F(UserVariableBudget, TheBudgetGrowsWhenTheNameIsProved) {
    auto ann = LoggedIn("ann");
    // At 900 characters the text is over the 256 bytes allowed before sign-in and under the 1024
    // allowed for one variable, so the same value is first refused and then accepted.
    const DataObject bio = Text("bio", 900);
    ASSERT_EQ(Refusal(*ann, bio),
              "Until the user signs in, his variables may take at most 256 bytes");
    server->Run(
        [](server::World& world) { world.MarkAuthenticated(world.FindUser("ann"), "ann"); });
    EXPECT_EQ(Refusal(*ann, bio), std::nullopt);
}

TEST_F(UserVariableBudget, ARefusedChangeKeepsTheVariablesAsTheyWere) {
    auto ann = SignedIn("ann");
    DataObject first = Text("a", 100);
    ASSERT_EQ(Refusal(*ann, first), std::nullopt);
    DataObject mixed = Text("b", 10);
    // Only "c" breaks a limit; "b" and the null for "a" come along in the same update. If the
    // server applied the entries one by one before refusing, `held` would differ from `first`.
    mixed.PutNull("a");
    mixed.PutUtfString("c", std::string(2000, 'x'));
    ASSERT_EQ(Refusal(*ann, mixed), "A user variable may take at most 1024 bytes");
    DataObject held;
    server->Run([&](server::World& world) { held = world.FindUser("ann")->variables(); });
    EXPECT_EQ(held, first);
}
