#pragma once

#include <cstddef>
#include <cstdint>

namespace server {

// How many threads hash passwords: one per core, but no more than a quarter of the machine's
// memory holds at `bytesPerHash` each (argon2id takes its whole memory limit per hash), and at
// least one.
std::size_t HashingWorkerCount(std::size_t cores, std::uint64_t memoryBytes,
                               std::size_t bytesPerHash);
// The count for this machine with the interactive argon2id limits.
std::size_t DefaultHashingWorkers();
// Once per thread: the calling worker runs below the network threads' priority, so that a
// burst of sign-ins takes the cores only while nothing else wants them; named "mg-hash".
void YieldToNetworkThreads();

} // namespace server
