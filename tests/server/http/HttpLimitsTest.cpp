// Clients that are slow, greedy or many: each costs a connection and a bounded amount of memory,
// and the others are still served.
#include "LoopbackSocket.h"
#include "server/http/HttpService.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using marigolds_test::LoopbackSocket;
using Clock = LoopbackSocket::Clock;

constexpr std::string_view kProbe =
    "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

struct Outcome {
    // The answer's status; 0 when the server closed without answering.
    int status = 0;
    // Whether the server closed the connection within the bound.
    bool closed = false;
    // How much of the request the server never took.
    std::size_t unsent = 0;
};

// Sends `request` from `from` while reading, until the server closes the connection (every
// request here asks it to) or `bound` has passed.
Outcome Exchange(int port, std::string_view request, const char* from = "127.0.0.1",
                 Clock::duration bound = 5s) {
    LoopbackSocket socket(from, port);
    if (!socket.open()) {
        return {};
    }
    Outcome outcome;
    const auto deadline = Clock::now() + bound;
    while (!outcome.closed && Clock::now() < deadline) {
        outcome.closed = !socket.Pump(request, 50ms);
    }
    outcome.status = socket.Status();
    outcome.unsent = request.size();
    return outcome;
}

std::string ProbeWithHeaders(std::size_t count, std::size_t valueBytes) {
    std::string request = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    const std::string value(valueBytes, 'v');
    for (std::size_t i = 0; i < count; ++i) {
        request += "X-Pad-" + std::to_string(i) + ": " + value + "\r\n";
    }
    return request + "\r\n";
}

TEST(HttpServiceLimits, SlowClientsDoNotKeepAProbeWaiting) {
    constexpr int kSlowClients = 30;
    server::HttpService service;
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    std::vector<LoopbackSocket> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.emplace_back("127.0.0.1", service.port());
        ASSERT_TRUE(slow.back().open());
        std::string_view start = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        ASSERT_TRUE(slow.back().Pump(start, 100ms));
        ASSERT_TRUE(start.empty());
    }

    LoopbackSocket probe("127.0.0.1", service.port());
    ASSERT_TRUE(probe.open());
    std::string_view unsent = kProbe;
    const auto start = Clock::now();
    auto nextByte = start;
    bool answered = false;
    // The slow clients go on sending a byte a second while the probe waits for its answer.
    while (!answered && Clock::now() < start + 2s) {
        if (Clock::now() >= nextByte) {
            for (LoopbackSocket& client : slow) {
                std::string_view byte = "x";
                client.Pump(byte, 0ms);
            }
            nextByte += 1s;
        }
        answered = !probe.Pump(unsent, 20ms);
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_EQ(probe.Status(), 200) << "no answer after " << waited.count() << " ms";
    EXPECT_NE(probe.received().find("\r\n\r\nok"), std::string::npos);
    // Stopping does not wait for the slow clients either.
    service.Stop();
}

struct HeadCase {
    const char* name;
    std::size_t count;
    std::size_t valueBytes;
    bool served;
};

void PrintTo(const HeadCase& head, std::ostream* out) {
    *out << head.name;
}

class HttpServiceHeads : public ::testing::TestWithParam<HeadCase> {};

TEST_P(HttpServiceHeads, AHeadOverTheLimitIsRefusedAfterABoundedRead) {
    server::HttpService service;
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    const std::string request = ProbeWithHeaders(GetParam().count, GetParam().valueBytes);
    const Outcome outcome = Exchange(service.port(), request);
    EXPECT_TRUE(outcome.closed);
    if (GetParam().served) {
        EXPECT_EQ(outcome.status, 200);
        return;
    }
    // Refused with 431, or the connection closed on it.
    EXPECT_TRUE(outcome.status == 431 || outcome.status == 0) << outcome.status;
    // The server stopped reading long before the client was done: what it held stayed small.
    EXPECT_GT(outcome.unsent, request.size() / 2) << "of " << request.size() << " bytes";
    EXPECT_EQ(Exchange(service.port(), kProbe).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Heads, HttpServiceHeads,
                         ::testing::Values(HeadCase{"FiftySmallHeaders", 50, 40, true},
                                           HeadCase{"ThreeHeadersOf4KiB", 3, 4096, true},
                                           HeadCase{"OneHeaderOf16MiB", 1, 16 * 1024 * 1024, false},
                                           HeadCase{"AMillionHeaders", 1'000'000, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpServiceLimits, AnAddressOverItsCapIsRefusedWhileAnotherIsServed) {
    server::HttpLimits limits;
    limits.connectionsPerAddress = 4;
    server::HttpService service(limits);
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    std::vector<LoopbackSocket> held;
    for (unsigned i = 0; i < limits.connectionsPerAddress; ++i) {
        held.emplace_back("127.0.0.1", service.port());
        ASSERT_TRUE(held.back().open());
    }

    const Outcome over = Exchange(service.port(), kProbe, "127.0.0.1");
    EXPECT_TRUE(over.closed);
    EXPECT_EQ(over.status, 0);
    EXPECT_EQ(Exchange(service.port(), kProbe, "127.0.0.2").status, 200);

    // The cap counts open connections: once they close, the address is served again.
    held.clear();
    int status = 0;
    for (auto deadline = Clock::now() + 2s; status != 200 && Clock::now() < deadline;) {
        status = Exchange(service.port(), kProbe, "127.0.0.1", 1s).status;
    }
    EXPECT_EQ(status, 200);
}

TEST(HttpServiceLimits, ARequestStillArrivingAtItsDeadlineIsCut) {
    server::HttpLimits limits;
    limits.requestDeadline = 1s;
    server::HttpService service(limits);
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    LoopbackSocket slow("127.0.0.1", service.port());
    ASSERT_TRUE(slow.open());
    std::string_view start = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    const auto opened = Clock::now();
    bool closed = !slow.Pump(start, 100ms);
    // A byte every 100 ms: never idle, never done.
    while (!closed && Clock::now() < opened + 4s) {
        std::string_view byte = "x";
        closed = !slow.Pump(byte, 0ms) || !slow.Pump(start, 100ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(Clock::now() - opened, 900ms);
    EXPECT_EQ(slow.Status(), 0);
    EXPECT_EQ(Exchange(service.port(), kProbe).status, 200);
}

struct BodyCase {
    const char* name;
    std::string request;
    // 0: the connection is closed unanswered.
    int status;
};

void PrintTo(const BodyCase& body, std::ostream* out) {
    *out << body.name;
}

class HttpServiceBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(HttpServiceBodies, ABodyOverTheLimitIsRefusedUnread) {
    server::HttpService service;
    service.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(std::to_string(request.body.size()), "text/plain");
    });
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    const Outcome outcome = Exchange(service.port(), GetParam().request);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.status, GetParam().status);
}

std::string Post(const std::string& headers, const std::string& body) {
    return "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/octet-stream\r\n" +
           headers + "\r\n" + body;
}

std::string Chunked(std::size_t chunks, std::size_t chunkBytes) {
    std::string body;
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
    for (std::size_t i = 0; i < chunks; ++i) {
        body += size + std::string(chunkBytes, 'c') + "\r\n";
    }
    return body + "0\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpServiceBodies,
    ::testing::Values(
        BodyCase{"Small", Post("Content-Length: 1000\r\n", std::string(1000, 'b')), 200},
        BodyCase{"ChunkedSmall", Post("Transfer-Encoding: chunked\r\n", Chunked(4, 1024)), 200},
        // Only the head is sent: the refusal must not wait for the megabyte.
        BodyCase{"DeclaredMegabyte", Post("Content-Length: 1048576\r\n", ""), 413},
        // Its length is known only as it comes: the connection is closed when it is too long.
        BodyCase{"ChunkedPastTheLimit", Post("Transfer-Encoding: chunked\r\n", Chunked(64, 1024)),
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpServiceLimits, ASlowHandlerDoesNotHoldUpTheProbe) {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    server::HttpService service;
    service.Get("/hold", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait_for(lock, 5s, [&] { return released; });
        response.set_content("late", "text/plain");
    });
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    LoopbackSocket held("127.0.0.1", service.port());
    std::string_view hold = "GET /hold HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(held.Pump(hold, 100ms));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 2s, [&] { return entered; }));
    }

    EXPECT_EQ(Exchange(service.port(), kProbe, "127.0.0.1", 2s).status, 200);

    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(held.ClosedBy("", Clock::now() + 2s));
    EXPECT_EQ(held.Status(), 200);
}

} // namespace
