#pragma once

#include "server/core/ServerConfig.h"

#include <string>
#include <string_view>

namespace server {

// `text` as it may go into a log line: control characters (C0, DEL, C1), line and paragraph
// separators and bidirectional overrides become "\xNN" or "\uNNNN", and so does every byte that
// is not part of well-formed UTF-8; everything else, printable UTF-8 included, stays as it is.
// A value from outside can then neither start a line of its own nor rewrite what a terminal
// shows. Escaping escaped text changes nothing.
std::string EscapeLogText(std::string_view text);

// Writes every line escaped to `sink`, or to standard error when `sink` is empty: the one place
// log lines pass, so that no caller can forget to escape what it took from outside.
LogSink EscapingLogSink(LogSink sink);

} // namespace server
