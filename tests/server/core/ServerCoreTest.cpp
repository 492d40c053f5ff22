/*
 * Tests the server's core behaviour through real clients: a scripted interceptor, login refusals,
 * room limits and role changes. Two further tests need no running server and call the
 * configuration loader and the default data directory directly. The client tests send a request
 * and wait for the matching event, checking the exact text of refusals because users of the
 * protocol see it.
 */
#include "server/core/Room.h"
#include "server/core/TestHarness.h"
#include "server/core/User.h"

#include <cstdlib>
#include <fstream>

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;
namespace key = realtime::key;

namespace {

class ServerCore : public ServerFixture {};

// The stream is a temporary, so the text is flushed and the file closed before the path is
// returned. An existing file is overwritten, which lets a loop reuse one name.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST_F(ServerCore, InterceptorMakesTheServerAnswerAnything) {
    server->Run([](server::World& world) {
        // The interceptor sees a message before the server's own handling. Returning true ends the
        // matter there, and false lets the message through.
        world.SetInterceptor([](server::World& w, const std::shared_ptr<server::Connection>&,
                                const std::shared_ptr<server::User>& user,
                                const DataObject& message) {
            // There is no user until login is done, so this test comes first and lets the login
            // itself pass.
            if (!user || message.GetInt(key::type) !=
                             static_cast<std::int32_t>(realtime::MessageType::JoinRoom)) {
                return false;
            }
            DataObject params;
            params.PutUtfString("said", "anything");
            w.SendExtensionResponse("scripted", params, user, nullptr);
            return true;
        });
    });
    Probe alice;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    alice.client.JoinRoom("Lobby");
    auto answer = alice.Next(ClientEventType::ExtensionResponse);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->params->GetUtfString("said"), "anything");
    // Shows that the normal join did not run in addition to the scripted answer.
    EXPECT_FALSE(alice.Received(ClientEventType::RoomJoin));
}

TEST_F(ServerCore, LoginRefusalsNameTheProblem) {
    Probe probe;
    ASSERT_TRUE(probe.Connect(port));
    // Each input is zone first, then user name, whereas the client's Login takes the user name
    // first. The last name has 65 bytes, one over the limit.
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"NoZone", "bob"}, "Zone NoZone does not exist"},
        {{"cardroomZone", ""}, "Invalid user name: the user name is empty"},
        {{"cardroomZone", "a\tb"}, "Invalid user name: the user name contains a control character"},
        {{"cardroomZone", std::string(65, 'x')},
         "Invalid user name: the user name is longer than 64 bytes"},
    };
    for (const auto& [input, text] : cases) {
        SCOPED_TRACE(text);
        // All cases share one connection, so each refusal must leave it able to try again.
        probe.client.Login(input.second, "", input.first);
        auto error = probe.Next(ClientEventType::LoginError);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, text);
    }
}

TEST_F(ServerCore, RoomLimitsForPlayersAndSpectators) {
    Probe a, b, c;
    // Only the first entry spells out std::pair; the others take their type from it.
    for (auto [probe, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
        ASSERT_TRUE(probe->Connect(port) && probe->Login("cardroomZone", name));
    }
    // The spectator a fills the spectator places of Table1, so c is turned away as a spectator. b
    // can still join as a player later on, because the two limits are counted apart.
    auto room = a.Join("Table1", realtime::JoinAs::Spectator);
    ASSERT_TRUE(room);
    c.client.JoinRoom("Table1", "", -1, realtime::JoinAs::Spectator);
    auto full = c.Next(ClientEventType::RoomJoinError);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->message, "Room Table1 is full");

    // a only watches this room, so there is no player role to give up.
    a.client.PlayerToSpectator(*room);
    auto notPlayer = a.Next(ClientEventType::PlayerToSpectatorError);
    ASSERT_TRUE(notPlayer);
    EXPECT_EQ(notPlayer->message, "a is not a player in room Table1");

    auto lobby = a.Join("Lobby");
    ASSERT_TRUE(lobby);
    a.client.SpectatorToPlayer(*lobby);
    auto notGame = a.Next(ClientEventType::SpectatorToPlayerError);
    ASSERT_TRUE(notGame);
    EXPECT_EQ(notGame->message, "Room Lobby is not a game room");
    // A refused change must leave the role in the client's copy of the room as it was.
    EXPECT_FALSE(lobby->GetUserByName("a")->IsPlayerInRoom(*lobby));

    auto bRoom = b.Join("Table1");
    ASSERT_TRUE(bRoom);
    // The third argument names the room to leave, so one request moves b from Table1 to Lobby. The
    // join event is awaited first, then the exit.
    b.client.JoinRoom("Lobby", "", bRoom->id());
    ASSERT_TRUE(b.Next(ClientEventType::RoomJoin));
    ASSERT_TRUE(b.Next(ClientEventType::UserExitRoom)) << "the room to leave is left";
    ASSERT_EQ(b.client.JoinedRooms().size(), 1u);
    EXPECT_EQ(b.client.JoinedRooms()[0]->name(), "Lobby");
}

TEST_F(ServerCore, ConfigurationFileOverridesDefaultsAndRefusesUnknownKeys) {
    auto good = WriteFile("marigolds-config-good.json", R"({"port": 0, "host": "127.0.0.1",
        "silenceTimeoutMs": 1234, "zones": [{"name": "OnlyZone",
        "rooms": [{"name": "R", "isGame": true, "maxUsers": 4}]}]})");
    auto config = server::LoadServerConfig(good);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(config->port, 0);
    EXPECT_EQ(config->silenceTimeout, 1234ms);
    // The zones in the file make up the whole list; none are added from elsewhere.
    ASSERT_EQ(config->zones.size(), 1u);
    EXPECT_EQ(config->zones[0].rooms[0].maxUsers, 4);

    // Each entry pairs a file's text with a fragment the error must contain. The values are ones a
    // loose conversion would accept: 75469 cut to 16 bits would become port 9933, 2.5 would become
    // 2, and even 1.0 is refused where a whole number is wanted.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"prot": 1})", "unknown key \"prot\" in the configuration"},
        {R"({"port": "x"})", "type must be number"},
        {R"({"port": )", "parse error"},
        // Nothing cut down to fit, nothing of another kind read as something else.
        {R"({"port": 75469})", "port must be a whole number from 0 to 65535"},
        {R"({"ioThreads": 2.5})", "ioThreads must be a whole number"},
        {R"({"ioThreads": -1})", "ioThreads must be 0 (one per core) or more"},
        {R"({"zones": [{"name": "Z", "rooms": [{"name": "R", "maxSpectators": 1.0}]}]})",
         "maxSpectators must be a whole number"},
        {R"({"silenceTimeoutMs": 1e300})", "silenceTimeoutMs must be a whole number"},
        {R"({"maxConnections": true})", "maxConnections: type must be number"},
        {"null", "the configuration must be a JSON object"},
        {R"({"zones": {"Z": {"name": "Z"}}})", "zones must be a list"},
        {R"({"zones": [{"name": "Z", "rooms": null}]})", "rooms must be a list"},
    };
    for (const auto& [text, expected] : bad) {
        SCOPED_TRACE(text);
        auto loaded = server::LoadServerConfig(WriteFile("marigolds-config-bad.json", text));
        ASSERT_FALSE(loaded);
        // Searches for a fragment because the full message may carry more, such as the JSON
        // parser's own details.
        EXPECT_NE(loaded.error().find(expected), std::string::npos) << loaded.error();
    }
    EXPECT_FALSE(server::LoadServerConfig("/nonexistent/marigolds.json"));
}

TEST(ServerDataDir, FollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer from getenv. Afterwards the pointer
    // serves only to tell whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(server::DefaultDataDir(), "/tmp/xdg-data/marigolds-server");
    unsetenv("XDG_DATA_HOME");
    // With the variable unset, the directory falls back to a place under .local/share.
    EXPECT_EQ(server::DefaultDataDir().filename(), "marigolds-server");
    EXPECT_NE(server::DefaultDataDir().string().find(".local/share"), std::string::npos);
    // The environment is shared by the whole process, so the old value is put back. If there was
    // none, the unsetenv above already restored that state. The checks do not stop the test on
    // failure, so this is still reached.
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    }
}
