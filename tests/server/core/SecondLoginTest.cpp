/*
 * Covers what happens when a login asks for a name that another connection holds. Without proof
 * the newcomer becomes a numbered guest and the holder keeps name and rooms; a connection that
 * proved the name takes it over and the holder is logged out. The tests drive real clients and
 * reach into the server's world to set or read the proof.
 */
#include "server/core/TestHarness.h"
#include "server/core/User.h"

using namespace testing_support;
using realtime::ClientEventType;

namespace {

class SecondLogin : public ServerFixture {
protected:
    // Logs `probe` out and waits for the server's answer.
    static void LogOut(Probe& probe) {
        probe.client.Logout();
        ASSERT_TRUE(probe.Next(ClientEventType::Logout));
    }

    // The answer is written inside the callback and read straight after Run, so this relies on Run
    // finishing the callback before it returns. A name nobody holds gives false.
    bool Authenticated(const std::string& name) {
        bool authenticated = false;
        server->Run([&](server::World& world) {
            auto user = world.FindUser(name);
            authenticated = user && user->authenticated();
        });
        return authenticated;
    }
};

} // namespace

TEST_F(SecondLogin, ALoginUnderAHeldNameGetsAGuestNameAndLeavesTheHolderAlone) {
    Probe holder, second, third;
    ASSERT_TRUE(holder.Connect(port) && holder.Login("cardroomZone", "Sam"));
    ASSERT_TRUE(holder.Join("Lobby"));
    // The name collides although both the zone and the letter case differ.
    ASSERT_TRUE(second.Connect(port) && second.Login("RummyZone", "sam"));
    ASSERT_TRUE(third.Connect(port) && third.Login("cardroomZone", "SAM"));
    // The guest keeps the spelling it asked for. The number comes from one count shared by all
    // names: sam#1, SAM#2, and #3 for the long name below.
    EXPECT_EQ(second.client.mySelf()->name(), "sam#1");
    EXPECT_EQ(third.client.mySelf()->name(), "SAM#2");
    EXPECT_FALSE(holder.Received(ClientEventType::Logout));
    EXPECT_EQ(holder.client.JoinedRooms().size(), 1u);
    EXPECT_EQ(holder.client.mySelf()->name(), "Sam");
    EXPECT_FALSE(Authenticated("sam#1"));

    // A name at the length limit is cut on a character boundary to make room for the number.
    const std::string longName = std::string(61, 'x') + "\xC3\xA9y";
    Probe first, again;
    ASSERT_TRUE(first.Connect(port) && first.Login("cardroomZone", longName));
    ASSERT_TRUE(again.Connect(port) && again.Login("cardroomZone", longName));
    // The name is 61 + 2 + 1 = 64 bytes. "#3" leaves room for 62, which would split the two-byte
    // character, so the cut falls back to 61.
    EXPECT_EQ(again.client.mySelf()->name(), std::string(61, 'x') + "#3");
}

TEST_F(SecondLogin, OnlyAConnectionThatProvedTheNameTakesItOver) {
    Probe holder, owner;
    ASSERT_TRUE(holder.Connect(port) && holder.Login("cardroomZone", "Sam"));
    ASSERT_TRUE(holder.Join("Lobby"));
    ASSERT_TRUE(owner.Connect(port) && owner.Login("cardroomZone", "sam"));
    const std::string guest = owner.client.mySelf()->name();

    // The proof is set before the logout, because the user is looked up by its current name and
    // must still be logged in. The new login uses the same connection.
    const auto proveAndLogInAgain = [&](const std::string& proved) {
        server->Run([&](server::World& world) {
            world.MarkAuthenticated(world.FindUser(owner.client.mySelf()->name()), proved);
        });
        LogOut(owner);
        ASSERT_TRUE(owner.Login("cardroomZone", "sam"));
    };
    proveAndLogInAgain("bob");
    EXPECT_NE(owner.client.mySelf()->name(), "sam") << "a proof of another name is no proof";
    EXPECT_FALSE(holder.Received(ClientEventType::Logout));

    // The proof matches "sam" without regard to case, so this time the holder is put out.
    proveAndLogInAgain("SAM");
    auto logout = holder.Next(ClientEventType::Logout);
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->message, "Logged in from another connection");
    EXPECT_TRUE(holder.client.JoinedRooms().empty());
    EXPECT_EQ(owner.client.mySelf()->name(), "sam");
    EXPECT_TRUE(Authenticated("sam"));

    // The proof stays with the connection: a zone switch keeps the name and the proof.
    LogOut(owner);
    // No new proof is given before this login; the earlier one has to carry over.
    ASSERT_TRUE(owner.Login("RummyZone", "sam"));
    EXPECT_EQ(owner.client.mySelf()->name(), "sam");
    EXPECT_TRUE(Authenticated("sam"));
}
