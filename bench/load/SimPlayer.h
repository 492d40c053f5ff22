#pragma once

#include "LoadStats.h"
#include "realtime/Client.h"
#include "realtime/DataObject.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace realtime {
class NetworkThread;
}

namespace load {

using Clock = std::chrono::steady_clock;

inline constexpr const char* kLobbyZone = "cardroomZone";
inline constexpr const char* kRummyZone = "RummyZone";

// One simulated player over the real protocol: his own loopback address, the sign-up and the
// zone logins, the answers he got (the setup's steps wait on them), and what every table game
// needs: actions timed as a person's, their latency to the broadcast, and a digest of each
// hand's messages. The games are the subclasses. One thread drives a player at a time.
class SimPlayer {
public:
    SimPlayer(int index, std::string name, std::shared_ptr<realtime::NetworkThread> network,
              unsigned seed);
    virtual ~SimPlayer() = default;
    SimPlayer(const SimPlayer&) = delete;
    SimPlayer& operator=(const SimPlayer&) = delete;

    void Connect(const std::string& host, std::uint16_t port);
    // "su" with a throwaway account of this player's name; on success the re-login under it.
    void SignUp();
    // Logs into `zone` under the proved name with the session token.
    void LoginTo(const std::string& zone);
    void Send(const std::string& command, const realtime::DataObject& params, bool toRoom = false);
    void Join(const std::string& room, realtime::JoinAs as = realtime::JoinAs::Player);

    // Applies what arrived, then runs the action that is due.
    void Pump(Clock::time_point now);
    // Actions sent and never answered by their broadcast go to the stats as lost.
    void Finish(Clock::time_point now);

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    bool connected() const { return connected_; }
    bool signedIn() const { return signedIn_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& zone() const { return zone_; }
    bool InRoom(const std::string& room) const { return client_->GetRoomByName(room) != nullptr; }
    // How often `command` was answered, and its latest answer (null before).
    int Answers(const std::string& command) const;
    const realtime::DataObject* Last(const std::string& command) const;
    // Sign-up sent to the re-login done, in milliseconds (0 until done).
    double signUpMs() const { return signUpMs_; }

    void set_stats(LoadStats* stats) { stats_ = stats; }
    // A person's thinking time before an action, drawn evenly from [minMs, maxMs].
    void set_think(int minMs, int maxMs) {
        thinkMinMs_ = minMs;
        thinkMaxMs_ = maxMs;
    }
    LoadStats& stats() { return *stats_; }
    void Fail(const std::string& why);

protected:
    virtual void OnTable(const std::string& command, const realtime::DataObject& params,
                         Clock::time_point now) = 0;
    virtual void OnZone(const std::string&, const realtime::DataObject&, Clock::time_point) {}

    // Runs `action` after a person's thinking time (or `delay`), replacing any action waiting.
    void After(std::function<void()> action);
    void AfterMs(int ms, std::function<void()> action);
    // Sends a table action and waits for its broadcast: `kind` names it in the report.
    void Act(const std::string& kind, const std::string& command,
             const realtime::DataObject& params);
    // The broadcast of the action waiting, if `kind` matches: its latency is recorded.
    void Broadcast(const std::string& kind, Clock::time_point now);
    // A refusal of the action waiting: it is answered, not lost.
    void Refused(const std::string& command, const std::string& message);

    // The hand digest: from `hand`'s start to its end, every table message of the room.
    void BeginHand(const std::string& room, std::int64_t number);
    void MixMessage(const std::string& command, const realtime::DataObject* params);
    void EndHand();

    std::mt19937& random() { return random_; }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    realtime::Client& client() { return *client_; }

private:
    void Listen();
    void OnExtension(const realtime::ClientEvent& event);

    int index_;
    std::string name_;
    std::unique_ptr<realtime::Client> client_;
    std::mt19937 random_;
    LoadStats* stats_ = nullptr;
    bool connected_ = false;
    int thinkMinMs_ = 300;
    int thinkMaxMs_ = 1500;
    bool signedIn_ = false;
    bool closing_ = false;
    std::string failure_;
    std::string token_;
    std::string zone_;
    std::string nextZone_;
    Clock::time_point signUpSent_;
    double signUpMs_ = 0;
    std::map<std::string, int> answers_;
    std::map<std::string, std::shared_ptr<const realtime::DataObject>> last_;

    std::function<void()> due_;
    Clock::time_point dueAt_;
    std::string waitingKind_;
    Clock::time_point sentAt_;

    std::string handKey_;
    std::uint64_t digest_ = 0;
    std::map<std::string, std::int64_t> lastHand_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace load
