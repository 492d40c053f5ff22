#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace load {

// What /proc says of a process at one moment.
struct ProcessSample {
    double cpuSeconds = 0; // user and system, all threads
    double residentMiB = 0;
    int threads = 0;
};

// The process's figures now, or none when it is gone.
std::optional<ProcessSample> SampleProcess(int pid);

// A marigolds-server child on a free loopback port with its own data folder and the demo on;
// its log goes to server.log in that folder.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Empty on success (once the server printed that it listens), else why not.
    std::string Start(const std::filesystem::path& binary, const std::filesystem::path& dataDir,
                      const std::filesystem::path& configFile);
    // SIGTERM, then waits up to `seconds` for a clean exit (SIGKILL after). Empty: it stopped
    // with status 0; else what happened.
    std::string Stop(int seconds = 60);

    int pid() const { return pid_; }
    std::uint16_t port() const { return port_; }

private:
    int pid_ = 0;
    std::uint16_t port_ = 0;
};

} // namespace load
