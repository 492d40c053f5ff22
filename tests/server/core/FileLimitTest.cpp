// The server and the process's limit on open files: the soft limit is raised at start, the
// connection cap fits under it, and an accept that fails for want of a descriptor is tried
// again later rather than at once.
#include "server/core/TestHarness.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

rlimit FileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit;
}

int HighestOpenFile() {
    int highest = 2;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    return highest;
}

// Lowers the soft limit on open files and takes every descriptor left under it; gives all back
// when destroyed.
class FilesExhausted {
public:
    FilesExhausted() : saved_(FileLimit()) {
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(HighestOpenFile() + 8);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) {
            taken_.push_back(fd);
        }
    }
    ~FilesExhausted() {
        for (int fd : taken_) {
            ::close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    FilesExhausted(const FilesExhausted&) = delete;
    FilesExhausted& operator=(const FilesExhausted&) = delete;

private:
    rlimit saved_;
    std::vector<int> taken_;
};

class FileLimitTest : public ServerFixture {
protected:
    void SetUp() override {}
};

} // namespace

TEST_F(FileLimitTest, StartRaisesTheSoftLimitToTheHardOne) {
    const rlimit saved = FileLimit();
    if (saved.rlim_max < 256) {
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    }
    rlimit lowered = saved;
    lowered.rlim_cur = std::max<rlim_t>(static_cast<rlim_t>(HighestOpenFile() + 64), 128);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    StartServer();
    const rlimit raised = FileLimit();
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(raised.rlim_cur, saved.rlim_max);
}

// Runs in a child process: the hard limit cannot be raised again once lowered.
void StartUnderALowHardLimit() {
    const rlimit low{256, 256};
    setrlimit(RLIMIT_NOFILE, &low);
    server::ServerConfig config;
    config.port = 0;
    server::Server server(config);
    const bool started = server.Start().has_value();
    const std::size_t cap = server.connectionLimit();
    server.Stop();
    std::exit(started && cap < 256 ? 0 : 1);
}

TEST(FileLimitAlone, UnderALowHardLimitTheConnectionCapFitsBelowIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUnderALowHardLimit(), ::testing::ExitedWithCode(0),
                "at most 192 connections: the process may open 256 files");
}

// With no descriptor left, accepting fails; the server tries again after a pause that grows,
// logs it once, and accepts again as soon as descriptors are back.
TEST_F(FileLimitTest, AnAcceptWithoutDescriptorsBacksOffAndRecovers) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the undefined-behaviour sanitizer checks memory through a pipe, which it "
                    "cannot open while no descriptor is left";
#endif
    StartServer();
    server->Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("echo", *r.params, r.user, nullptr);
                                    });
    });
    Probe bystander;
    ASSERT_TRUE(bystander.Connect(port) && bystander.Login("cardroomZone", "bystander"));
    asio::io_context io;
    std::vector<asio::ip::tcp::socket> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.emplace_back(io).open(asio::ip::tcp::v4());
    }
    {
        FilesExhausted exhausted;
        for (auto& socket : waiting) {
            socket.connect({asio::ip::make_address("127.0.0.1"), port});
        }
        // The bystander's round trips pace the wait: a server that retried at once would
        // have failed thousands of times before the second answer.
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        int asked = 0;
        while (server->failedAccepts() < 3 && std::chrono::steady_clock::now() < deadline) {
            DataObject params;
            params.PutInt("n", ++asked);
            bystander.client.SendExtensionRequest("echo", params);
            ASSERT_TRUE(bystander.Next(ClientEventType::ExtensionResponse))
                << "the server still answers those it has";
        }
        EXPECT_GE(server->failedAccepts(), 3u);
        EXPECT_LE(server->failedAccepts(), 6u) << "accepting was retried without a pause";
        EXPECT_EQ(log.Count("accept failed"), 1u) << "the failure is logged once";
    }
    Probe late;
    EXPECT_TRUE(late.Connect(port) && late.Login("cardroomZone", "late"))
        << "accepting goes on once descriptors are free";
}
