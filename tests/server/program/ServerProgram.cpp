/*
 * Runs the server executable as a forked child and lets a test read its output, signal it and
 * collect its exit status. The constructor joins the child's standard output and error to two
 * pipes and keeps the read ends. pid_ is the shared state: it is positive while there is a child
 * to signal or reap, and WaitExit sets it back to -1 once the child is reaped, so that neither
 * Signal nor the destructor touches a process id the system may have given to another process.
 */
#include "ServerProgram.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ServerProgram::ServerProgram(const std::vector<std::string>& args) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<std::string> all = {MARIGOLDS_SERVER_EXE};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, which must not change from here until
        // execv.
        std::vector<char*> argv;
        for (auto& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // The parent gives up its write ends; while it held them, its reads would not see the end of
    // the pipe after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
}

ServerProgram::~ServerProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {out_, err_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Reads a byte at a time, so nothing after the newline is taken and the next call starts on the
// next line. The newline is not returned; at the end of the pipe or the time bound the text so far
// is.
std::string ServerProgram::ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        // Waits in slices of 100 ms, so the deadline is checked again even when the child stays
        // silent.
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c;
        if (read(out_, &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

std::string ServerProgram::ReadErrors() {
    std::string text;
    char buffer[512];
    pollfd p{err_, POLLIN, 0};
    // The program has exited, so the pipe ends soon; the poll only bounds a stray writer.
    while (::poll(&p, 1, 1000) > 0) {
        const ssize_t got = read(err_, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Polls for the exit without blocking, about every 20 ms. At the time bound the child is left
// running and pid_ kept, so the destructor kills and reaps it.
int ServerProgram::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // Death by a signal is reported as a shell does it: SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    return -1;
}

void ServerProgram::Signal(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

// The '0' put before the digits lets a line that ends in its colon give 0 instead of making stoi
// throw: ":" reads "0", and ":5000" reads "05000", which is 5000 in base ten.
std::uint16_t PortOf(const std::string& line) {
    const auto colon = line.rfind(':');
    return colon == std::string::npos
               ? 0
               : static_cast<std::uint16_t>(std::stoi('0' + line.substr(colon + 1)));
}

} // namespace testing_support
