#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// What the HTTP side lets one client, or all of them together, cost. A slow or greedy client
// holds one connection and its bounded memory until a deadline, and nothing more.
struct HttpLimits {
    // Connections open at once; past this, new ones wait in the listen backlog.
    unsigned connections = 512;
    // Connections open at once from one address; past this, new ones are closed unanswered.
    unsigned connectionsPerAddress = 32;
    // Memory each connection has for a request's line and headers and its answer's headers. A
    // request head that does not fit (past about 28 KiB in a few headers, or some 300 small
    // headers) is refused with 431, or by closing the connection.
    std::size_t connectionMemory = 32 * 1024;
    // Largest request body; a larger one is refused with 413 without being read.
    std::size_t bodyBytes = 16 * 1024;
    // From a connection's opening, or its previous answer, until the next answer has been sent;
    // a connection still busy at its deadline is closed.
    std::chrono::milliseconds requestDeadline{10'000};
    // Silence after which a connection is closed.
    std::chrono::seconds idleTimeout{5};
    // Threads that run the handlers, off the network loop.
    unsigned handlerThreads = 4;
};

} // namespace server
