// Sends arbitrary zone requests (sign-in, lobby, tables, clubs, rewards) to the reference server
// running in this process, from two players whose names a sign-in proved and one guest, over
// loopback as the app sends them. The server keeps its data across inputs, as a live one does;
// texts it answers (club ids, table names, session tokens) become values later requests send, so
// the fuzzer gets past "no such club". Input: one request per step: the sender and the command,
// then one byte per key of the command: absent, null, a value of one kind or another, a text
// seen before; at most 8 requests an input (a request costs the whole server's work, about a
// millisecond under the sanitizers). The server's memory lives across inputs, so its flags turn
// libFuzzer's per-input leak check off; the suite's sanitizer run checks for leaks. What must
// hold: every request is answered under its own command (no handler throws, nothing goes
// unanswered), a refusal says why, the connection stays up, and the chips on the server's file
// add up.
#include "fuzz/support/ScratchFile.h"
#include "realtime/Client.h"
#include "realtime/NetworkThread.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SignInServices.h"
#include "server/assembly/ReferenceServer.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

void Require(bool holds, const std::string& why) {
    if (!holds) {
        std::cerr << "broken promise: " << why << "\n";
        std::abort();
    }
}

constexpr const char* kZone = "cardroomZone";

struct Command {
    const char* name;
    std::vector<const char*> keys;
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"l", {"u", "p", "version", "dt", "accessToken"}},
        {"su", {"u", "p", "t", "e", "m", "n", "image", "referral", "dt", "di", "version"}},
        {"lo", {"tk"}},
        {"ClubDetails", {}},
        {"GetRunningTables", {"clubid"}},
        {"JoinPrivateRoom", {"roomName"}},
        {"JoinTable",
         {"bootAmount", "buyIn", "turnTime", "fee", "minimumPlayer", "maxPlayer", "autoExtension",
          "botSeats", "tablename", "clubId", "type", "isIp", "isGps", "isPrivate"}},
        {"CreateClub", {"clubName", "description"}},
        {"ClubRequest", {"clubId"}},
        {"LeaveClub", {"clubId"}},
        {"DisbandClub", {"id"}},
        {"ClubAmountRequest", {"clubId", "amount"}},
        {"GetAllClubRequest", {"clubId"}},
        {"JoinClub", {"username", "ClubId", "join"}},
        {"GetClubMemberDetail", {"clubId"}},
        {"SendOut", {"amount", "clubId", "users"}},
        {"ClaimBack", {"amount", "clubId", "users"}},
        {"TradeRecord", {"clubId"}},
        {"ClubData", {"clubId", "from", "to", "utcOffset"}},
        {"ClubLedger", {"clubId", "from", "to", "utcOffset", "after"}},
        {"GetRewards", {}},
        {"CollectReward", {"day"}},
    };
    return commands;
}

// Texts a request may carry: fixed ones, then what the server answered lately. All are UTF-8:
// a frame with a text that is not is malformed, and the server rightly closes its connection.
class Texts {
public:
    const std::string& Pick(std::uint8_t byte) const {
        static const std::array<std::string, 16> fixed = {"",
                                                          "Meera",
                                                          "Ravi",
                                                          "Guest",
                                                          "secret-Meera",
                                                          "1.2.0",
                                                          "normal",
                                                          "facebook",
                                                          "2026/12/24",
                                                          "2026/02/30",
                                                          "Classic",
                                                          "Variation",
                                                          "player@example.test",
                                                          "+91 98765 43210",
                                                          std::string(300, 'x'),
                                                          "a\x01\n\u00e9\u200b"};
        if (byte < fixed.size() || seen_.empty())
            return fixed[byte % fixed.size()];
        return seen_[byte % seen_.size()];
    }
    void Learn(const realtime::DataObject& params) {
        for (const char* key : {"ClubId", "clubId", "name", "tk", "next", "username"}) {
            if (const auto* text = params.TryGet<std::string>(key); text && !text->empty()) {
                seen_.push_back(*text);
                if (seen_.size() > 64)
                    seen_.pop_front();
            }
        }
    }

private:
    std::deque<std::string> seen_;
};

void Put(realtime::DataObject& params, const char* key, std::uint8_t byte, const Texts& texts) {
    const std::uint8_t value = byte >> 3;
    switch (byte & 7) {
    case 0:
        break;
    case 1:
        params.PutNull(key);
        break;
    case 2:
        params.PutInt(key, value < 24 ? value * 25 - 100 : (value & 1 ? INT32_MAX : INT32_MIN));
        break;
    case 3:
        params.PutBool(key, value & 1);
        break;
    case 4:
        params.PutDouble(key, value < 28 ? value * 12.5 - 50 : value & 1 ? 1e300 : -0.001);
        break;
    case 5:
    case 6:
        // A text from the fixed ones, or (6) one the server answered.
        params.PutUtfString(
            key, texts.Pick(static_cast<std::uint8_t>(value + ((byte & 7) == 6 ? 32 : 0))));
        break;
    default:
        params.PutUtfStringArray(key, {texts.Pick(value), texts.Pick(value / 2 + 1)});
        break;
    }
}

// One client of the zone, logged in under its name.
class Player {
public:
    Player(std::shared_ptr<realtime::NetworkThread> network, std::uint16_t port,
           const std::string& name, bool signIn) {
        realtime::ClientOptions options;
        options.network = std::move(network);
        options.log = [](std::string_view) {};
        client_ = std::make_unique<realtime::Client>(options);
        client_->AddEventListener(realtime::ClientEventType::ExtensionResponse,
                                  [this](const realtime::ClientEvent& e) { events_.push_back(e); });
        client_->AddEventListener(realtime::ClientEventType::Error,
                                  [this](const realtime::ClientEvent& e) { events_.push_back(e); });
        for (auto type :
             {realtime::ClientEventType::Connection, realtime::ClientEventType::Login,
              realtime::ClientEventType::Logout, realtime::ClientEventType::ConnectionLost})
            client_->AddEventListener(type, [this](const realtime::ClientEvent& e) {
                if (e.type == realtime::ClientEventType::ConnectionLost) {
                    lost_ = true;
                    why_ = e.message;
                }
                states_.push_back(e.type);
            });
        client_->Connect("127.0.0.1", port);
        Expect(realtime::ClientEventType::Connection);
        client_->Login(name, "", kZone);
        Expect(realtime::ClientEventType::Login);
        if (!signIn)
            return;
        realtime::DataObject params;
        params.PutUtfString("u", name);
        params.PutUtfString("p", "secret-" + name);
        params.PutUtfString("t", "normal");
        params.PutUtfString("e", name + "@example.test");
        params.PutUtfString("m", name == "Meera" ? "+91 98765 43210" : "+91 91234 56789");
        params.PutUtfString("version", "1.2.0");
        const auto answer = Ask("su", params);
        Require(answer.GetOr("s", false), "the fuzzer's player could not sign up");
        client_->Logout();
        Expect(realtime::ClientEventType::Logout);
        client_->Login(name, answer.GetUtfString("tk"), kZone);
        Expect(realtime::ClientEventType::Login);
    }

    // The answer to `command`; pushes and table messages that come first are passed over.
    realtime::DataObject Ask(const std::string& command, const realtime::DataObject& params) {
        client_->SendExtensionRequest(command, params);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            while (!events_.empty()) {
                const realtime::ClientEvent event = std::move(events_.front());
                events_.pop_front();
                Require(event.type != realtime::ClientEventType::Error,
                        "\"" + command + "\" failed: " + event.message);
                if (event.command == command && !event.room)
                    return event.params ? *event.params : realtime::DataObject();
            }
            Require(!lost_, "the connection was lost after \"" + command + "\": " + why_);
            Require(std::chrono::steady_clock::now() < deadline,
                    "no answer to \"" + command + "\"");
            client_->WaitForEvents(std::chrono::milliseconds(50));
            client_->ProcessEvents();
        }
    }

private:
    void Expect(realtime::ClientEventType type) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::find(states_.begin(), states_.end(), type) == states_.end()) {
            Require(!lost_ && std::chrono::steady_clock::now() < deadline,
                    std::string("no ") + realtime::EventTypeName(type));
            client_->WaitForEvents(std::chrono::milliseconds(50));
            client_->ProcessEvents();
        }
        states_.clear();
    }

    std::unique_ptr<realtime::Client> client_;
    std::deque<realtime::ClientEvent> events_;
    std::vector<realtime::ClientEventType> states_;
    bool lost_ = false;
    std::string why_;
};

struct Zone {
    std::unique_ptr<server::ReferenceServer> server;
    std::shared_ptr<realtime::NetworkThread> network = std::make_shared<realtime::NetworkThread>();
    std::vector<std::unique_ptr<Player>> players;
    Texts texts;
    std::size_t inputs = 0;

    Zone() {
        server::ReferenceServerOptions options;
        options.game.host = "127.0.0.1";
        options.game.port = 0;
        options.game.dataDir = fuzz::ScratchFolder() / "server";
        options.game.log = [](std::string_view) {};
        // One thread: a request is read, handled and answered on the spot, no hand-overs.
        options.game.ioThreads = 1;
        options.httpPort.reset();
        options.signIn->accounts.passwordStrength = server::PasswordHasher::Strength::Minimum;
        options.rummyBotSeats = 0;
        auto started = server::ReferenceServer::Start(std::move(options));
        Require(bool(started), "the server did not start");
        server = std::move(started.value());
        players.push_back(std::make_unique<Player>(network, server->port(), "Meera", true));
        players.push_back(std::make_unique<Player>(network, server->port(), "Ravi", true));
        players.push_back(std::make_unique<Player>(network, server->port(), "Guest", false));
    }

    void Audit() {
        auto db = server::storage::Database::Open(fuzz::ScratchFolder() / "server" /
                                                  server::SignInServices::kDatabaseName);
        Require(bool(db), "the server's file does not open");
        auto report = server::economy::Ledger(db.value()).Audit();
        Require(report && report.value().ok(), "the chips do not add up");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Zone zone;
    const auto& commands = Commands();
    std::size_t at = 0;
    for (int requests = 0; at + 2 <= size && requests < 8; ++requests) {
        Player& player = *zone.players[data[at] % zone.players.size()];
        const Command& command = commands[data[at + 1] % commands.size()];
        at += 2;
        realtime::DataObject params;
        for (const char* key : command.keys)
            Put(params, key, at < size ? data[at++] : 0, zone.texts);
        const auto answer = player.Ask(command.name, params);
        zone.texts.Learn(answer);
        const bool refused = !answer.GetOr("status", answer.GetOr("s", true));
        if (refused) {
            const std::string* message = answer.TryGet<std::string>("message");
            if (!message)
                message = answer.TryGet<std::string>("m");
            if (!message)
                message = answer.TryGet<std::string>("name");
            Require(message && !message->empty(),
                    std::string("\"") + command.name + "\" refused without a reason");
        }
    }
    if (++zone.inputs % 512 == 0)
        zone.Audit();
    return 0;
}
