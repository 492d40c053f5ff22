// marigolds-server as a program: the start-up line, a client served, a clean stop on a signal.
#include "ServerProgram.h"
#include "server/core/TestHarness.h"
#include "support/SignInRequests.h"

#include <csignal>
#include <fstream>

using namespace testing_support;

// Port 0 lets the system choose a free port, so the test learns the real one from the start-up
// line.
TEST(ServerApp, PrintsListeningServesAndStopsOnEachSignal) {
    const auto dataDir = std::filesystem::temp_directory_path() / "marigolds-server-app-test";
    std::filesystem::remove_all(dataDir);
    // Both rounds use one data directory, so the second program starts on what the first left
    // behind.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ServerProgram program({"--port", "0", "--data-dir", dataDir.string()});
        const std::string line = program.ReadLine(kWait);
        ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
        EXPECT_TRUE(std::filesystem::is_directory(dataDir));

        Probe probe;
        EXPECT_TRUE(probe.Connect(PortOf(line)) && probe.Login("cardroomZone", "someone"));
        program.Signal(signal);
        // A clean stop gives 0. A program that merely died of SIGTERM would give 128 + 15 = 143,
        // and one still running at the time bound -1.
        EXPECT_EQ(program.WaitExit(kWait), 0);
        auto lost = probe.Next(realtime::ClientEventType::ConnectionLost);
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->message, "Disconnected by the server: Server shutting down");
    }
    std::filesystem::remove_all(dataDir);
}

// A client that signs in the moment the program says it listens is answered by the accounts,
// never told the command is unknown.
TEST(ServerApp, AnswersASignInSentTheMomentItSaysItListens) {
    const auto dataDir = std::filesystem::temp_directory_path() / "marigolds-server-ready-test";
    std::filesystem::remove_all(dataDir);
    ServerProgram program({"--port", "0", "--data-dir", dataDir.string()});
    const std::string line = program.ReadLine(kWait);
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;

    Probe probe;
    // The directory is new and nobody signs up, so no account "early" exists.
    EXPECT_TRUE(probe.Connect(PortOf(line)) && probe.Login("cardroomZone", "early"));
    probe.client.SendExtensionRequest("l", LoginParams("early", "secret-1"));
    auto answer = probe.Next(realtime::ClientEventType::ExtensionResponse);
    // The wait for the answer is already over, so this one takes no time. It is checked before the
    // answer is asserted, so a refusal's text is printed even when no answer came.
    auto refused = probe.Next(realtime::ClientEventType::Error, std::chrono::milliseconds(0));
    EXPECT_FALSE(refused) << refused->message;
    ASSERT_TRUE(answer) << "no answer to \"l\"";
    EXPECT_EQ(answer->command, "l");
    // A refusal in the accounts' own words shows that the command reached them.
    EXPECT_EQ(answer->params->GetUtfString("m"), "Incorrect user name or password");

    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(kWait), 0);
    std::filesystem::remove_all(dataDir);
}

TEST(ServerApp, RefusesABadConfigurationWithAClearMessage) {
    auto path = std::filesystem::temp_directory_path() / "marigolds-bad-config.json";
    // The unnamed stream closes at the end of the statement, so the whole text is in the file
    // before the program starts.
    std::ofstream(path) << R"({"nonsense": true})";
    ServerProgram program({"--config", path.string()});
    // 2 is the program's own exit status, distinct from the 127 the child gives when it cannot be
    // executed.
    EXPECT_EQ(program.WaitExit(kWait), 2);
}
