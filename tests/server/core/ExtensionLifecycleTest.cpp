/*
 * Checks which room and session events an extension hears, in what order, and that its timers end
 * when cancelled or when the server stops. A recording extension is attached to the "tables" group
 * of a zone on a running server, and Probe clients join, leave and drop to provoke events. Its
 * callbacks append to a list guarded by a mutex, and the test thread waits on that list with
 * WaitFor. The clock tests instead read the ticks that reach the client.
 */
#include "server/core/Extension.h"
#include "server/core/Room.h"
#include "server/core/TestHarness.h"
#include "server/core/User.h"

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

namespace {

// Writes down what it hears, as "joined alice Table1"; runs a room clock while asked to.
class RecordingExtension : public server::Extension {
public:
    RecordingExtension() {
        // The timer keeps its own shared pointer to the room, so the room outlives the request
        // that started the clock. The request must come from a room, as the tick dereferences it,
        // and clock_ remembers one timer at a time.
        Handle("startClock", [this](server::World& world, const server::ExtensionRequest& r) {
            clock_ = world.timers().Every(5ms, [this, &world, room = r.room] {
                world.SendExtensionResponseToRoom("tick", {}, *room);
            });
        });
        // Cancelling comes before the answer, so a client that has read "stopped" should see no
        // further tick.
        Handle("stopClock", [this](server::World& world, const server::ExtensionRequest& r) {
            world.timers().Cancel(clock_);
            world.SendExtensionResponse("stopped", {}, r.user, r.room.get());
        });
    }

    void OnUserJoinedRoom(server::World&, const std::shared_ptr<server::User>& user,
                          const std::shared_ptr<server::Room>& room) override {
        Add("joined " + user->name() + " " + room->name());
    }
    void OnUserLeftRoom(server::World&, const std::shared_ptr<server::User>& user,
                        const std::shared_ptr<server::Room>& room) override {
        Add("left " + user->name() + " " + room->name());
    }
    void OnUserLoggedOut(server::World&, const std::shared_ptr<server::User>& user) override {
        Add("logged out " + user->name());
    }
    void OnUserDisconnected(server::World&, const std::shared_ptr<server::User>& user) override {
        Add("disconnected " + user->name());
    }

    // Waits (bounded) until `count` notices came, and returns them all.
    std::vector<std::string> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kWait, [&] { return heard_.size() >= count; });
        return heard_;
    }

private:
    void Add(std::string notice) {
        {
            std::lock_guard lock(mutex_);
            heard_.push_back(std::move(notice));
        }
        // Notified after the lock is released, so a woken waiter need not block on it.
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> heard_;
    server::TimerService::Id clock_ = 0;
};

class ExtensionLifecycle : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Table2 joins the group the extension listens to, giving a user two rooms to be dropped
        // from. A failed ASSERT in here leaves only the lambda, not SetUp.
        server->Run([this](server::World& world) {
            world.extensions().Attach("cardroomZone", "tables", tables);
            server::RoomSettings second;
            second.name = "Table2";
            second.group = "tables";
            ASSERT_TRUE(world.CreateRoom("cardroomZone", second));
        });
    }

    // Alice at Table1 with its clock running; null when any step failed.
    std::shared_ptr<realtime::Room> StartClock(Probe& alice) {
        if (!alice.Connect(port) || !alice.Login("cardroomZone", "alice")) {
            return nullptr;
        }
        auto table = alice.Join("Table1");
        if (table) {
            // Sent without waiting for an answer, so a returned room does not yet mean the clock
            // runs; the tests wait for a tick.
            alice.client.SendExtensionRequest("startClock", DataObject{}, table.get());
        }
        return table;
    }

    // The fixture shares ownership with the server, so the tests can read the notices directly.
    std::shared_ptr<RecordingExtension> tables = std::make_shared<RecordingExtension>();
};

using Notices = std::vector<std::string>;

} // namespace

TEST_F(ExtensionLifecycle, HearsJoinLeaveLogoutAndDisconnectInOrder) {
    Probe alice;
    ASSERT_TRUE(alice.Connect(port) && alice.Login("cardroomZone", "alice"));
    auto table = alice.Join("Table1");
    ASSERT_TRUE(table);
    ASSERT_TRUE(alice.Join("Lobby")) << "a room of another group is not heard of";
    alice.client.LeaveRoom(*table);
    ASSERT_TRUE(alice.Next(ClientEventType::UserExitRoom));
    ASSERT_TRUE(alice.Join("Table1"));
    // Logging out while still at Table1 must give "left" before "logged out".
    alice.client.Logout();
    ASSERT_TRUE(alice.Next(ClientEventType::Logout));
    EXPECT_EQ(tables->WaitFor(5),
              (Notices{"joined alice Table1", "left alice Table1", "joined alice Table1",
                       "left alice Table1", "logged out alice"}));
}

TEST_F(ExtensionLifecycle, AUserDroppedMidRoomLeavesEachRoomThenDisconnectsOnce) {
    auto alice = std::make_unique<Probe>();
    ASSERT_TRUE(alice->Connect(port) && alice->Login("cardroomZone", "alice"));
    ASSERT_TRUE(alice->Join("Table1") && alice->Join("Table2"));
    // Destroying the probe drops the connection without a logout.
    alice.reset();
    // Bob's join comes after whatever the drop made the server say.
    tables->WaitFor(5);
    Probe bob;
    ASSERT_TRUE(bob.Connect(port) && bob.Login("cardroomZone", "bob") && bob.Join("Table1"));
    // A second "disconnected alice" would take the sixth place, where Bob's join is expected.
    EXPECT_EQ(tables->WaitFor(6),
              (Notices{"joined alice Table1", "joined alice Table2", "left alice Table1",
                       "left alice Table2", "disconnected alice", "joined bob Table1"}));
}

TEST_F(ExtensionLifecycle, AnswersItsCommandsAndItsClockStopsWhenCancelled) {
    Probe alice;
    auto table = StartClock(alice);
    ASSERT_TRUE(table);
    for (int i = 0; i < 3; ++i) {
        auto tick = alice.Next(ClientEventType::ExtensionResponse);
        ASSERT_TRUE(tick);
        EXPECT_EQ(tick->command, "tick");
    }
    alice.client.SendExtensionRequest("stopClock", DataObject{}, table.get());
    std::optional<realtime::ClientEvent> answer;
    // Ticks sent before the cancel may still be queued, so they are skipped. An empty result ends
    // the loop too and fails the ASSERT below.
    while ((answer = alice.Next(ClientEventType::ExtensionResponse)) && answer->command == "tick") {
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->command, "stopped");
    EXPECT_FALSE(alice.Received(ClientEventType::ExtensionResponse)) << "no tick after the stop";
}

TEST_F(ExtensionLifecycle, TimersStopWithTheServer) {
    Probe alice;
    auto table = StartClock(alice);
    ASSERT_TRUE(table);
    // The first tick proves the timer is in place before it is counted.
    ASSERT_TRUE(alice.Next(ClientEventType::ExtensionResponse));
    // The count is read inside Run, on the server's World, and handed back through the captured
    // local.
    const auto pending = [this] {
        std::size_t count = 0;
        server->Run([&](server::World& world) { count = world.timers().pending(); });
        return count;
    };
    EXPECT_EQ(pending(), 1u);
    server->Stop();
    EXPECT_EQ(pending(), 0u) << "a restarted server would not run the old clock";
}
