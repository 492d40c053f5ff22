#include "server/accounts/HashingWorkers.h"

#include <algorithm>
#include <pthread.h>
#include <sodium.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace server {
namespace {

// Nice value of the workers: well below the io threads, still above idle work.
constexpr int kWorkerNice = 10;

std::uint64_t MemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace

std::size_t HashingWorkerCount(std::size_t cores, std::uint64_t memoryBytes,
                               std::size_t bytesPerHash) {
    const std::uint64_t fit = bytesPerHash == 0 ? cores : memoryBytes / 4 / bytesPerHash;
    return std::max<std::size_t>(1, std::min<std::uint64_t>(cores, fit));
}

std::size_t DefaultHashingWorkers() {
    return HashingWorkerCount(std::max(1u, std::thread::hardware_concurrency()), MemoryBytes(),
                              crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

void YieldToNetworkThreads() {
    thread_local bool lowered = false;
    if (!lowered) {
        // Per thread on Linux; a failure leaves the worker at the normal priority, no harm.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
        pthread_setname_np(pthread_self(), "mg-hash");
        lowered = true;
    }
}

} // namespace server
