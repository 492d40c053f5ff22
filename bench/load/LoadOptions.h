#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace load {

struct LoadOptions {
    int players = 1000;
    // Of the players, the share that plays Rummy; the others play Teen Patti.
    double rummyShare = 0.5;
    int seconds = 600;
    // Seconds at the start of play left out of the memory slope (tables fill, games start).
    int warmUpSeconds = 60;
    int sampleSeconds = 10;
    // Persons per Teen Patti table; each table has one bot seat more.
    int personsPerTable = 4;
    // Players per load club (one of them its manager).
    int clubSize = 40;
    // A player's thinking time before he acts, drawn evenly from this range.
    int thinkMinMs = 300;
    int thinkMaxMs = 1500;
    int loaders = 4;
    int networkThreads = 4;
    // The server to start; empty: the marigolds-server built next to this program.
    std::filesystem::path serverBinary;
    // Set: use the server already listening there instead of starting one.
    std::string address;
    // With --address: the server's process (for CPU and memory) and its data folder (for the
    // ledger audit), when known.
    int serverPid = 0;
    std::filesystem::path serverDataDir;
    bool keepData = false;
    unsigned seed = 1;
};

// The options, or an error text for the command line.
std::optional<std::string> ParseOptions(int argc, char** argv, LoadOptions& options);
const char* Usage();

} // namespace load
