#include "server/accounts/HashingWorkers.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024ull * kMiB;

} // namespace

TEST(HashingWorkers, FollowTheCoresAsFarAsAQuarterOfTheMemoryHoldsTheirHashes) {
    struct Case {
        std::size_t cores;
        std::uint64_t memory;
        std::size_t expected;
    };
    const Case cases[] = {
        {15, 24 * kGiB, 15}, // memory enough: one per core
        {15, 1 * kGiB, 4},   // a quarter of 1 GiB holds four 64 MiB hashes
        {64, 8 * kGiB, 32},  // many cores, memory the bound
        {4, 100 * kMiB, 1},  // not even one fits: one all the same
        {8, 0, 1},           // memory unknown: the least
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cores) + " cores, " + std::to_string(c.memory) + " bytes");
        EXPECT_EQ(server::HashingWorkerCount(c.cores, c.memory, 64 * kMiB), c.expected);
    }
}
