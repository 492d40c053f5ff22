#pragma once

#include "client/recording/Recorder.h"
#include "client/recording/ReplayStream.h"
#include "realtime/ClientOptions.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace client::recording {

using StreamFactory = decltype(realtime::ClientOptions::streamFactory);

// The stream the client would make for the server `host()` names (TLS or plain TCP, as `tls`
// says), with `recorder` listening.
StreamFactory RecordingStreams(std::shared_ptr<Recorder> recorder,
                               std::function<std::string()> host, realtime::TlsClientSettings tls);

// Each connection the client makes plays the next recorded one back; past the last, connecting
// fails as to a server that is not there.
StreamFactory ReplayStreams(std::vector<ReplayScript> scripts, std::chrono::milliseconds patience);

} // namespace client::recording
