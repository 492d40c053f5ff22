#include "SessionRecording.h"

#include "client/recording/StreamFactories.h"
#include "client/session/SFS.h"

#include <chrono>

namespace app {

namespace {

// How long a recorded message waits for the player's own step before it comes anyway: long
// enough for a person re-doing the steps, short enough for a replay nobody drives.
constexpr std::chrono::seconds kReplayPatience{3};

} // namespace

bool RecordSession(const std::string& file, std::string& error) {
    auto recorder = client::recording::Recorder::Create(file);
    if (!recorder) {
        error = recorder.error();
        return false;
    }
    client::SFS::clientOptions.streamFactory = client::recording::RecordingStreams(
        recorder.value(), [] { return client::SFS::configuration.serverAddress; },
        client::SFS::clientOptions.tls);
    return true;
}

bool ReplaySession(const std::string& file, std::string& serverAddress, std::string& error) {
    auto entries = client::recording::ReadRecording(file);
    if (!entries) {
        error = "cannot replay " + entries.error();
        return false;
    }
    client::SFS::clientOptions.streamFactory = client::recording::ReplayStreams(
        client::recording::ReplayScript::FromRecording(entries.value()), kReplayPatience);
    // Resolved before the stream takes over, so a name that always resolves.
    client::SFS::configuration.serverAddress = "127.0.0.1";
    serverAddress = "replay of " + file;
    return true;
}

} // namespace app
