/*
 * Runs a server as a child process and reads process figures from /proc. Start forks, sends the
 * child's output to files and polls the output file for the port, which the kernel picks because
 * the server is started with port 0. Stop asks with SIGTERM, polls, and kills when the time is up.
 * A pid_ of 0 means there is no child to signal, so both clear it once the child has been reaped.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace load {

std::optional<ProcessSample> SampleProcess(int pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream statFile(base + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // The last parenthesis is the one that ends the name, since the name may itself contain ")". A
    // missing stat file reads as an empty string and ends here too.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Fields after the name, which is in parentheses and may hold spaces; the state is field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    ProcessSample sample;
    for (int i = 3; fields >> field; ++i) {
        // A child that exited but was not yet waited for still has its /proc entry, in state Z; it
        // counts as gone.
        if (i == 3 && field == "Z") {
            return std::nullopt;
        }
        // Fields 14 and 15 are user and system time in clock ticks, field 20 the thread count;
        // nothing after it is needed.
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        } else if (i == 20) {
            sample.threads = std::stoi(field);
            break;
        }
    }
    sample.cpuSeconds = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream status(base + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // VmRSS is given in kB: 204800 becomes 200 MiB.
            sample.residentMiB = std::stod(line.substr(6)) / 1024.0;
        }
    }
    return sample;
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        Stop(10);
    }
}

std::string ServerProcess::Start(const std::filesystem::path& binary,
                                 const std::filesystem::path& dataDir,
                                 const std::filesystem::path& configFile) {
    // Its output goes to files, which never fill up as a pipe nobody reads would.
    const std::string log = (dataDir / "server.log").string();
    const std::string out = (dataDir / "server.out").string();
    std::vector<std::string> args = {
        binary.string(),     "--host", "127.0.0.1",  "--port",         "0",
        "--http-port",       "0",      "--data-dir", dataDir.string(), "--config",
        configFile.string(), "--demo"};
    const pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || logFd < 0) {
            // _exit skips the exit handlers and the stdio buffers copied from the parent, which
            // would otherwise be flushed twice.
            _exit(126);
        }
        dup2(outFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    pid_ = child;
    // The first line, "listening on HOST:PORT", once every command answers.
    const std::string prefix = "listening on ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(out);
        std::string line;
        // When getline stops at the end of the file instead of a newline, the line may be half
        // written and its port cut short, so it is read again at the next poll.
        if (std::getline(file, line) && !file.eof() && line.rfind(prefix, 0) == 0) {
            const auto colon = line.rfind(':');
            port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
            return {};
        }
        int status = 0;
        // This call reaps the child, after which its pid may be reused; clearing pid_ keeps the
        // destructor from signalling a stranger.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return "the server exited before it listened (log: " + log + ")";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop(5);
    return "the server did not say where it listens within 60 s (log: " + log + ")";
}

std::string ServerProcess::Stop(int seconds) {
    if (pid_ <= 0) {
        return "not running";
    }
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string outcome;
    if (done == 0) {
        kill(pid_, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait may block; it also reaps the child.
        waitpid(pid_, &status, 0);
        outcome = "did not stop within " + std::to_string(seconds) + " s of SIGTERM (killed)";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome = WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                      : "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    pid_ = 0;
    return outcome;
}

} // namespace load
