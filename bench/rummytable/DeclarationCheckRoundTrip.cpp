// The declaration check's round trip ("CheckDeclaration" to a Rummy room of the reference server,
// "DeclarationCheck" back) against a plain extension round trip (an echo of the same zone) on
// loopback, interleaved in one run. The player sits with one bot; the room's clock (manual) moves
// a second after every four checks, as the server allows four a second, and the player picks
// and discards the same card on his turns so that his hand stays the one checked. Prints p50
// and p99 of both and their ratio.
#include "realtime/Client.h"
#include "rooms/ManualRoomClock.h"
#include "server/assembly/ReferenceServer.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/rooms/rummy/RummyRooms.h"
#include "support/SignInRequests.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using server::rooms::rummy::RummyRooms;

// The main loop runs until both series hold at least this many samples. A round with a hand adds
// four to each, so 2000 takes 500 such rounds.
constexpr int kSamples = 2000;
constexpr const char* kMe = "bencher";

// One extension response, with its own copy of the params, so that it can wait in the queue after
// the event that brought it is gone.
struct Answer {
    std::string command;
    realtime::DataObject params;
};

// One client and what it received, waited for with a bound.
class Player {
public:
    // The listeners capture this, so a Player has to stay where it was built, neither copied nor
    // moved, while its client can still deliver events. They run inside ProcessEvents, which is
    // why other code sees a change only after Until or Drain.
    Player() {
        client.AddEventListener(realtime::ClientEventType::Connection,
                                [this](const realtime::ClientEvent& e) { connected = e.success; });
        client.AddEventListener(realtime::ClientEventType::Login,
                                [this](const realtime::ClientEvent&) { loggedIn = true; });
        client.AddEventListener(realtime::ClientEventType::Logout,
                                [this](const realtime::ClientEvent&) { loggedIn = false; });
        client.AddEventListener(realtime::ClientEventType::RoomJoin,
                                [this](const realtime::ClientEvent& e) { room = e.room; });
        client.AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                [this](const realtime::ClientEvent& e) {
                                    answers.push_back({e.command, *e.params});
                                });
    }

    // The condition is tested before any waiting, so one that already holds returns without
    // processing events. Each wait is capped at 50 ms, so the five-second limit is looked at even
    // when nothing arrives.
    template <class Done> bool Until(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!done() && Clock::now() < deadline) {
            client.WaitForEvents(std::chrono::milliseconds(50));
            client.ProcessEvents();
        }
        // The condition is evaluated afresh here, so what the last pass of events brought still
        // counts even if the time ran out during it.
        return done();
    }
    // The next answer `command` (of `user`, when given); the others seen meanwhile stay.
    std::optional<realtime::DataObject> Next(const std::string& command,
                                             const std::string& user = "") {
        std::optional<realtime::DataObject> found;
        Until([&] {
            for (auto it = answers.begin(); it != answers.end(); ++it)
                if (it->command == command &&
                    (user.empty() || it->params.GetOr("username", std::string()) == user)) {
                    // The params are copied out before the erase destroys them, and the return
                    // follows at once because the erase also invalidates the iterator.
                    found = it->params;
                    answers.erase(it);
                    return true;
                }
            return false;
        });
        return found;
    }

    // Takes in what has arrived, until nothing more comes for a few milliseconds.
    void Drain() {
        // Only a change in the number of answers keeps the loop going: a pass that brings just a
        // join or a login event ends it.
        std::size_t before = 0;
        do {
            before = answers.size();
            client.WaitForEvents(std::chrono::milliseconds(3));
            client.ProcessEvents();
        } while (answers.size() != before);
    }

    realtime::Client client;
    bool connected = false, loggedIn = false;
    // Null until the join event arrives. Later it is the target of the requests that belong to the
    // table.
    std::shared_ptr<realtime::Room> room;
    std::deque<Answer> answers;
};

// Because this never returns, main can use a result straight after its check without an else
// branch.
[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "bench_rummy_check: " << why << "\n";
    std::exit(1);
}

// Takes a copy, so the caller's samples keep their order. The index is rounded down: with 2000
// values, p 0.5 gives 999.5 and picks index 999, and p 0.99 gives 1979.01 and picks 1979. The
// values must not be empty, since size() - 1 would wrap around.
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1))];
}

} // namespace

int main() {
    // The six X's are required by mkdtemp, which overwrites them in place, so that folder then
    // holds the name of the directory really made.
    std::string folder = std::filesystem::temp_directory_path() / "marigolds-rummy-check-XXXXXX";
    if (!mkdtemp(folder.data()))
        Fail("no temporary folder");
    auto clock = std::make_shared<testing_support::ManualRoomClock>();
    server::ReferenceServerOptions options;
    options.game.host = "127.0.0.1";
    // Port 0 lets the system pick a free port; the client asks game.port() for it once the server
    // runs.
    options.game.port = 0;
    options.game.dataDir = folder;
    options.game.log = [](std::string_view) {};
    options.httpPort = 0;
    options.tableClock = clock;
    options.rummyBotSeats = 1;
    server::ZoneConfig rummy{"RummyZone", {}};
    server::RoomSettings room;
    room.name = RummyRooms::kFirstRoom;
    room.group = RummyRooms::kGroup;
    room.isGame = true;
    room.maxUsers = 6;
    room.maxSpectators = 100;
    rummy.rooms.push_back(room);
    // Two zones, because the player signs up in the first and then logs in to the second, where
    // the table is.
    options.game.zones = {{"cardroomZone", {}}, rummy};
    // The options are moved from here and must not be read again. The clock is still reachable
    // through main's own shared pointer, which pass needs.
    auto started = server::ReferenceServer::Start(std::move(options));
    if (!started)
        Fail(started.error());
    auto& game = started.value()->game();
    // The echo returns the request's params unchanged to its sender, with no room on either leg,
    // so its time is that of the messaging alone.
    game.Run([](server::World& world) {
        world.extensions().Register("RummyZone", "", "Echo",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("Echo", *r.params, r.user, nullptr);
                                    });
    });
    // Advancing the clock needs the World, which Run hands to the function, so the table's time
    // moves through here and not by touching the clock directly.
    const auto pass = [&](double seconds) {
        game.Run([&](server::World& world) { clock->Advance(world, seconds); });
    };

    Player me;
    me.client.Connect("127.0.0.1", game.port());
    if (!me.Until([&] { return me.connected; }))
        Fail("no connection");
    me.client.Login(kMe, "", "cardroomZone");
    if (!me.Until([&] { return me.loggedIn; }))
        Fail("no login");
    // The sign-up's answer carries a success flag "s" and a string "tk", which the second login
    // passes in place of the empty one used above.
    me.client.SendExtensionRequest("su", testing_support::SignUpParams(kMe, "secret-bencher"));
    const auto signUp = me.Next("su");
    if (!signUp || !signUp->GetBool("s"))
        Fail("no sign-up");
    me.client.Logout();
    // Waiting for the flag to fall matters: otherwise the wait after the next login would pass at
    // once on the value left by the first.
    me.Until([&] { return !me.loggedIn; });
    me.client.Login(kMe, signUp->GetUtfString("tk"), "RummyZone");
    if (!me.Until([&] { return me.loggedIn; }))
        Fail("no Rummy login");
    me.client.JoinRoom(RummyRooms::kFirstRoom, "", -1, realtime::JoinAs::Spectator);
    if (!me.Until([&] { return me.room != nullptr; }))
        Fail("no room");

    std::string hand;
    std::vector<double> checks, echoes;
    // A fixed seed, so each run draws the same sequence of orders.
    std::mt19937 order(7);
    realtime::DataObject echo;
    // Shaped like the check's params: a "cards" array with a single string of comma-separated
    // cards.
    echo.PutUtfStringArray("cards", {"2_1,3_1,4_1"});
    // The time runs from just before the send until Next hands over the answer, so it includes the
    // client's own sending, waking and decoding, the same way for both commands. The samples are
    // in microseconds.
    const auto timed = [&](const char* command, const realtime::DataObject& params,
                           const char* answer, std::vector<double>& into) {
        const auto start = Clock::now();
        me.client.SendExtensionRequest(command, params,
                                       std::string(command) == "Echo" ? nullptr : me.room.get());
        const auto got = me.Next(answer);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        // Next gave up after its five seconds. The answers still queued show what the server sent
        // instead, with the message of any refusal.
        if (!got) {
            std::string seen;
            for (const Answer& a : me.answers)
                seen +=
                    " " + a.command +
                    (a.command == "ActionRefused" ? " (" + a.params.GetUtfString("message") + ")"
                                                  : "");
            Fail(std::string("no answer to ") + command + "; came:" + seen);
        }
        into.push_back(us);
    };
    // The cap on rounds ends the loop even if no hand is ever dealt. Every round moves the table
    // by one second, whether or not it yields samples.
    for (int second = 0; second < 100000 && (checks.size() < kSamples || echoes.size() < kSamples);
         ++second) {
        pass(1);
        me.Drain();
        // The deal and the turns: the hand as dealt, kept by discarding each pick.
        for (std::size_t i = 0; i < me.answers.size();) {
            // A copy, because the queue is changed below while this is in scope.
            const Answer a = me.answers[i];
            if (a.command == "playerCard") {
                const auto& names = a.params.GetUtfStringArray("username");
                const auto& hands = a.params.GetUtfStringArray("playerCard");
                // The two arrays run in parallel: with our name second, at is 1 and the hand is
                // hands[1]. If the name is missing, at equals the number of names, which lies past
                // the end of equally long hands and leaves the hand empty.
                const auto at = std::find(names.begin(), names.end(), kMe) - names.begin();
                hand = std::size_t(at) < hands.size() ? hands[std::size_t(at)] : "";
            } else if (a.command == "Restart") {
                // The old hand no longer counts, so no checks are sent until the next
                // "playerCard".
                hand.clear();
            } else if (a.command == "TurnStatus" && a.params.GetUtfString("username") == kMe &&
                       a.params.GetInt("counter") == 20 && !hand.empty()) {
                // Removed before the turn is played, so the next answer slides into position i;
                // that is why this branch continues without advancing i. Answers that arrive
                // during the turn are appended and scanned by the same loop.
                me.answers.erase(me.answers.begin() + std::ptrdiff_t(i));
                me.client.SendExtensionRequest("PickCard", {}, me.room.get());
                // Filtered by name, since the same command can be reported for another player's
                // turn.
                const auto pick = me.Next("PickCard", kMe);
                realtime::DataObject discard;
                discard.PutUtfString("card", pick ? pick->GetUtfString("card") : "");
                me.client.SendExtensionRequest("Discard", discard, me.room.get());
                me.Next("Discard", kMe);
                continue;
            }
            ++i;
        }
        // Leftovers must go before timing, or an old answer with the same command could be taken
        // for the reply to a new request.
        me.answers.clear();
        if (hand.empty())
            continue;
        realtime::DataObject check;
        check.PutUtfStringArray("cards", {hand});
        // Each pass measures both commands once, so the two series stay equally long, and a random
        // draw decides which goes first, so that neither gains from a fixed place in the pair.
        for (int k = 0; k < 4; ++k) {
            if (order() % 2 == 0) {
                timed("CheckDeclaration", check, "DeclarationCheck", checks);
                timed("Echo", echo, "Echo", echoes);
            } else {
                timed("Echo", echo, "Echo", echoes);
                timed("CheckDeclaration", check, "DeclarationCheck", checks);
            }
        }
    }
    // The server goes first because its data directory is the folder removed next. From here on
    // game and pass must not be used.
    started.value().reset();
    std::filesystem::remove_all(folder);
    const double check50 = Percentile(checks, 0.5), echo50 = Percentile(echoes, 0.5);
    std::printf("%zu declaration checks, %zu echoes on loopback\n", checks.size(), echoes.size());
    std::printf("CheckDeclaration: p50 %7.1f us, p99 %7.1f us\n", check50,
                Percentile(checks, 0.99));
    std::printf("plain extension:  p50 %7.1f us, p99 %7.1f us\n", echo50, Percentile(echoes, 0.99));
    std::printf("ratio (check / plain) at p50: %.2f\n", check50 / echo50);
    return 0;
}
