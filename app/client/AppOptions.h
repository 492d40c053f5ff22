#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// A game server to connect to, as given by `--server HOST:PORT`.
struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;

    /// Reads "HOST:PORT" or "[IPv6]:PORT"; nothing when malformed.
    static std::optional<ServerAddress> Parse(const std::string& text);
    std::string ToString() const;
};

/// A window or surface size, as given by `--size WIDTHxHEIGHT`.
struct FrameSize {
    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 270;
    static constexpr int kMax = 8192;
    int width = 1280;
    int height = 720;

    /// Reads "WIDTHxHEIGHT" within the minimum and kMax; nothing otherwise.
    static std::optional<FrameSize> Parse(const std::string& text);
};

/// What the command line asked for.
struct AppOptions {
    /// Empty: start the embedded server and connect to it.
    std::optional<ServerAddress> server;
    bool headless = false;
    /// The window's size (made smaller to fit the display) or the off-screen surface's.
    FrameSize size;
    /// Stop after this much game time.
    std::optional<double> seconds;
    /// Save the last frame here before stopping.
    std::string screenshot;
    /// Overrides of the persistent data folder and of the settings folder.
    std::string dataDir;
    std::string configDir;
    /// The device position "LAT,LON" (a desktop has no positioning); empty: the setting.
    std::string location;
    /// Certificate authority that the game server's TLS certificate must chain to; empty: the
    /// system's store.
    std::string caFile;
    /// Write every message the client sends and receives here, with times, secrets masked.
    std::string recordFile;
    /// Play this recording's server side back into the client in place of a server.
    std::string replayFile;

    struct Parsed;
    /// Parses the arguments (argv[0] is the program). Help and version go to `out` (exit code
    /// 0); a bad command line gets one sentence on `err` saying what is wrong, and exit code 2.
    /// `exitCode` is set whenever the program should stop without running.
    static Parsed Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

struct AppOptions::Parsed {
    std::optional<AppOptions> options;
    int exitCode = 0;
};

/// The version string of this build.
const char* AppVersion();

} // namespace app
