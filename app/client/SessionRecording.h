#pragma once

#include <string>

namespace app {

// `--record FILE`: the session's connections write what passes into FILE. False, with the
// reason, when the file cannot be made.
bool RecordSession(const std::string& file, std::string& error);

// `--replay FILE`: the session's connections play FILE's server side back; `serverAddress` says
// so for the log. False, with the reason, when FILE is no recording.
bool ReplaySession(const std::string& file, std::string& serverAddress, std::string& error);

} // namespace app
