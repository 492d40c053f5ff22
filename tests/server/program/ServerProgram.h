#pragma once

// marigolds-server run as a child process, its standard output and error on pipes. Every read
// and wait has a time bound; a program that a failed check leaves running is killed.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class ServerProgram {
public:
    // Starts MARIGOLDS_SERVER_EXE with `args` (the program's own path not included).
    explicit ServerProgram(const std::vector<std::string>& args);
    ~ServerProgram();
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    // The next line of its standard output, or what came of it by the time bound.
    std::string ReadLine(std::chrono::milliseconds timeout);
    // All of its standard error once it has exited.
    std::string ReadErrors();
    // The exit status, or -1 when it had to be killed at the time bound.
    int WaitExit(std::chrono::milliseconds timeout);
    void Signal(int signal);

private:
    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

// The port of a "... on HOST:PORT" line.
std::uint16_t PortOf(const std::string& line);

} // namespace testing_support
