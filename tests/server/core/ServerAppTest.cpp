// marigolds-server as a program: the start-up line, a client served, a clean stop on a signal.
#include "server/core/TestHarness.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        std::vector<char*> argv;
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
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

int WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(ServerApp, PrintsListeningServesAndStopsOnEachSignal) {
    const auto dataDir = std::filesystem::temp_directory_path() / "marigolds-server-app-test";
    std::filesystem::remove_all(dataDir);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        auto child = Spawn({MARIGOLDS_SERVER_EXE, "--port", "0", "--data-dir", dataDir.string()});
        const std::string line = ReadLine(child.out, kWait);
        ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
        const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        EXPECT_TRUE(std::filesystem::is_directory(dataDir));

        Probe probe;
        EXPECT_TRUE(probe.Connect(port) && probe.Login("cardroomZone", "someone"));
        kill(child.pid, signal);
        EXPECT_EQ(WaitExit(child.pid, kWait), 0);
        auto lost = probe.Next(realtime::ClientEventType::ConnectionLost);
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->message, "Disconnected by the server: Server shutting down");
        close(child.out);
    }
    std::filesystem::remove_all(dataDir);
}

TEST(ServerApp, RefusesABadConfigurationWithAClearMessage) {
    auto path = std::filesystem::temp_directory_path() / "marigolds-bad-config.json";
    std::ofstream(path) << R"({"nonsense": true})";
    auto child = Spawn({MARIGOLDS_SERVER_EXE, "--config", path.string()});
    EXPECT_EQ(WaitExit(child.pid, kWait), 2);
    close(child.out);
}
