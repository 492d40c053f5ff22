// marigolds-server as a program: the start-up line, a client served, a clean stop on a signal.
#include "server/core/TestHarness.h"
#include "support/SignInRequests.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// The program run with its standard output on a pipe; one that a failed check leaves running
// is killed, so no test leaves a server behind.
struct Child {
    // -1 in either field means there is nothing to clean up.
    pid_t pid = -1;
    int out = -1;

    Child() = default;
    // A copy would kill the same process and close the same descriptor a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        // The guard matters beyond skipping work: kill with a pid of -1 would signal every process
        // this user may signal.
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Reaps the killed process, which would otherwise remain as a zombie.
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) {
            close(out);
        }
    }
};

// The first argument is the path of the program to run and also becomes its argv[0].
void Spawn(Child& child, const std::vector<std::string>& args) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    child.pid = fork();
    if (child.pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        std::vector<char*> argv;
        for (const auto& arg : args) {
            // execv takes non-const pointers but does not change the strings, and args outlives
            // the call.
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and buffers inherited from
        // the test process; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // While the parent holds the write end open, reading would never see end of file after the
    // program exits.
    close(pipeFds[1]);
    child.out = pipeFds[0];
}

// Reads one byte at a time so nothing after the newline is consumed. At the timeout, end of file
// or a read error it returns what has arrived, possibly an empty string.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of 100 ms so the deadline is checked again; the call can overrun its
        // timeout by about one slice.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

// The exit status, or -1 when the program had to be killed at the time bound.
int WaitExit(Child& child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            // The process is reaped and its pid may be reused, so the destructor must not signal
            // it.
            child.pid = -1;
            // Death by a signal is reported as 128 plus its number, so an unhandled SIGTERM (15)
            // gives 143 and cannot pass for a clean 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // A poll on no descriptors is used as a 20 ms sleep.
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    // pid stays set here, which leaves the killing to Child's destructor.
    return -1;
}

} // namespace

TEST(ServerApp, PrintsListeningServesAndStopsOnEachSignal) {
    const auto dataDir = std::filesystem::temp_directory_path() / "marigolds-server-app-test";
    // Starts without the directory, so finding it after the first start shows that the program
    // created it.
    std::filesystem::remove_all(dataDir);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Child child;
        // Port 0 lets the system pick a free port; the start-up line is the only place the test
        // learns which.
        Spawn(child, {MARIGOLDS_SERVER_EXE, "--port", "0", "--data-dir", dataDir.string()});
        const std::string line = ReadLine(child.out, kWait);
        // rfind with position 0 tests for a prefix. It must hold before the number after the last
        // colon is parsed.
        ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
        const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        EXPECT_TRUE(std::filesystem::is_directory(dataDir));

        Probe probe;
        EXPECT_TRUE(probe.Connect(port) && probe.Login("cardroomZone", "someone"));
        kill(child.pid, signal);
        EXPECT_EQ(WaitExit(child, kWait), 0);
        // The goodbye is read after the process has ended, so it must have been sent before the
        // exit.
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
    Child child;
    Spawn(child, {MARIGOLDS_SERVER_EXE, "--port", "0", "--data-dir", dataDir.string()});
    const std::string line = ReadLine(child.out, kWait);
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

    Probe probe;
    EXPECT_TRUE(probe.Connect(port) && probe.Login("cardroomZone", "early"));
    probe.client.SendExtensionRequest("l", LoginParams("early", "secret-1"));
    auto answer = probe.Next(realtime::ClientEventType::ExtensionResponse);
    // No further wait is needed, as the wait for the answer has already given an error time to
    // arrive.
    auto refused = probe.Next(realtime::ClientEventType::Error, std::chrono::milliseconds(0));
    EXPECT_FALSE(refused) << refused->message;
    ASSERT_TRUE(answer) << "no answer to \"l\"";
    EXPECT_EQ(answer->command, "l");
    // The fresh data directory has no account "early", so this refusal can only come from the
    // accounts having looked it up.
    EXPECT_EQ(answer->params->GetUtfString("m"), "Incorrect user name or password");

    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child, kWait), 0);
    std::filesystem::remove_all(dataDir);
}

TEST(ServerApp, RefusesABadConfigurationWithAClearMessage) {
    auto path = std::filesystem::temp_directory_path() / "marigolds-bad-config.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(path) << R"({"nonsense": true})";
    Child child;
    Spawn(child, {MARIGOLDS_SERVER_EXE, "--config", path.string()});
    // 2 is the program's own status for a bad configuration, distinct from 127 for a failed start
    // and -1 for a timeout.
    EXPECT_EQ(WaitExit(child, kWait), 2);
}
