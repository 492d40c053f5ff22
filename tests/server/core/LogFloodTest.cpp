/*
 * Checks against a running server that a peer can neither split a log line in two nor fill the
 * log. The fixture gives the server a sink that copies each line into a list behind a mutex; the
 * tests send requests over a raw connection and then search that list by text. Because the server
 * logs while the test runs, a test settles it first or waits on the list with a time bound. The
 * server has to stop before the list is destroyed.
 */
#include "server/core/TestHarness.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace testing_support;
using realtime::DataObject;
using realtime::MessageType;

namespace {

// Every line the server logs, to be counted.
class LogLines {
public:
    // The returned sink holds a pointer to this object, which must therefore outlive whatever logs
    // through it.
    server::LogSink Sink() {
        return [this](std::string_view line) {
            {
                std::lock_guard lock(mutex_);
                lines_.emplace_back(line);
            }
            // Notified after the lock is released, so that a woken waiter can take the mutex at
            // once.
            changed_.notify_all();
        };
    }
    std::vector<std::string> Containing(std::string_view text) const {
        std::lock_guard lock(mutex_);
        return Filter(text);
    }
    // Waits (bounded) until `done` holds for the lines containing `text`.
    bool WaitUntil(std::string_view text,
                   const std::function<bool(const std::vector<std::string>&)>& done) const {
        std::unique_lock lock(mutex_);
        // The predicate runs with the mutex held, so `done` must not call Containing, which would
        // lock it again.
        return changed_.wait_for(lock, kWait, [&] { return done(Filter(text)); });
    }

private:
    // Takes no lock itself: its callers already hold the mutex, which is not recursive.
    std::vector<std::string> Filter(std::string_view text) const {
        std::vector<std::string> found;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(text) != line.npos; });
        return found;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
};

class LogFlood : public ServerFixture {
protected:
    void SetUp() override {
        StartServer([this](server::ServerConfig& config) { config.log = lines.Sink(); });
    }
    // Before `lines` goes: the server logs until it has stopped.
    void TearDown() override { live.Stop(); }

    static DataObject Message(MessageType type) {
        DataObject message;
        message.PutInt(realtime::key::type, static_cast<std::int32_t>(type));
        return message;
    }

    void LogIn(RawPeer& peer, const std::string& name) {
        peer.Handshake();
        DataObject login = Message(MessageType::Login);
        login.PutUtfString(realtime::key::zone, "cardroomZone");
        login.PutUtfString(realtime::key::userName, name);
        login.PutUtfString(realtime::key::password, "");
        peer.Send(login);
        ASSERT_TRUE(peer.ReadType(MessageType::LoginOk));
    }

    // A member of the derived fixture is destroyed before the base class part, hence the explicit
    // stop in TearDown.
    LogLines lines;
};

// The number in "connection N: COUNT log lines dropped".
std::size_t DroppedCount(const std::string& line) {
    const auto end = line.find(" log line");
    // In "connection 4: 37 log lines dropped", `end` is the space after 37; searching back from
    // the character before it finds the space after the colon, which leaves "37".
    const auto start = line.rfind(' ', end - 1) + 1;
    return std::stoul(line.substr(start, end - start));
}

} // namespace

TEST_F(LogFlood, ACommandNameCannotForgeALogLine) {
    RawPeer peer(port);
    LogIn(peer, "mallory");
    DataObject request = Message(MessageType::ExtensionRequest);
    request.PutUtfString(realtime::key::command, "x\nconnection 1: user admin signed in");
    request.PutDataObject(realtime::key::params, {});
    peer.Send(request);
    ASSERT_TRUE(peer.ReadType(MessageType::Error));
    live.Settle();
    const auto logged = lines.Containing("no extension handles");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("\"x\\x0aconnection 1: user admin signed in\""), std::string::npos)
        << logged[0];
    EXPECT_TRUE(lines.Containing("\n").empty());
}

TEST_F(LogFlood, AFloodOfBadRequestsWritesABoundedLogAndSaysHowManyLinesItDropped) {
    constexpr std::size_t kRequests = 10'000;
    auto peer = std::make_unique<RawPeer>(port);
    LogIn(*peer, "flood");
    DataObject bad = Message(MessageType::JoinRoom);
    // The room name goes out as a number instead of a string, which makes each request malformed
    // and due one log line, written or counted.
    bad.PutInt(realtime::key::roomName, 7);
    std::vector<std::uint8_t> one;
    ASSERT_TRUE(realtime::AppendFrame(bad, one));
    std::vector<std::uint8_t> all;
    for (std::size_t i = 0; i < kRequests; ++i) {
        all.insert(all.end(), one.begin(), one.end());
    }
    const auto started = std::chrono::steady_clock::now();
    peer->Write(all);
    for (std::size_t i = 0; i < kRequests; ++i) {
        ASSERT_TRUE(peer->ReadType(MessageType::Error)) << "every request is answered: " << i;
    }
    // The budget refills with time, so a slow run may write more lines: 3.2 s allows 20 + 6 + 1 =
    // 27.
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);

    // Someone else is still served while the flooder is connected.
    Probe other;
    ASSERT_TRUE(other.Connect(port) && other.Login("cardroomZone", "ann"));
    EXPECT_TRUE(other.Join("Lobby"));

    // The last count comes when the connection closes.
    const std::size_t written = lines.Containing("malformed request").size();
    peer.reset();
    const auto dropped = [](const std::vector<std::string>& counts) {
        std::size_t sum = 0;
        for (const auto& line : counts) {
            sum += DroppedCount(line);
        }
        return sum;
    };
    // Drops may be told in several lines, so their sum is awaited and not a single line: 25
    // written needs counts adding up to 9975.
    EXPECT_TRUE(lines.WaitUntil(" dropped", [&](const auto& counts) {
        return written + dropped(counts) == kRequests;
    })) << "every line is written or counted";
    // A burst of 20, then one line per half second earned back.
    EXPECT_LE(written, 20 + static_cast<std::size_t>(2 * seconds.count()) + 1);
    // Leaves room for one count per written line and the final one at the close.
    EXPECT_LE(lines.Containing(" dropped").size(), written + 1);
}
