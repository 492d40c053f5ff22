/*
 * Drives one simulated player over a realtime client: login, sign-up, zone changes, and the timing
 * and checking of play. Pump is the heartbeat: it delivers the client's events to the listeners
 * set up in Listen, then runs the one scheduled action if it is due. Extension answers are
 * recorded by command and passed on to OnTable or OnZone of the derived player. Act starts the
 * clock on an action and Broadcast stops it. The methods of play use stats_ without a check, so
 * set_stats has to come before them.
 */
#include "SimPlayer.h"

#include "LoopbackStream.h"
#include "realtime/Codec.h"
#include "realtime/NetworkThread.h"

namespace load {

namespace {

constexpr const char* kPassword = "Load-run-7x";

double MsSince(Clock::time_point start, Clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - start).count();
}

} // namespace

SimPlayer::SimPlayer(int index, std::string name, std::shared_ptr<realtime::NetworkThread> network,
                     unsigned seed)
    : index_(index), name_(std::move(name)), random_(seed) {
    realtime::ClientOptions options;
    options.network = std::move(network);
    options.clientName = "marigolds-load";
    const auto source = PlayerAddress(index);
    options.streamFactory = [source](const asio::any_io_executor& executor) {
        return std::make_unique<LoopbackStream>(executor, source);
    };
    options.log = [this](std::string_view line) {
        if (stats_) {
            stats_->Error("client log: " + std::string(line.substr(0, 80)));
        }
    };
    client_ = std::make_unique<realtime::Client>(options);
    // The listeners capture `this`, so the player has to stay at one address for as long as its
    // client lives.
    Listen();
}

void SimPlayer::Fail(const std::string& why) {
    // Keeps the first reason only; later failures are usually consequences and are not reported
    // again.
    if (failure_.empty()) {
        failure_ = why;
        if (stats_) {
            stats_->Error(why);
        }
    }
}

void SimPlayer::Listen() {
    using realtime::ClientEventType;
    auto& c = *client_;
    c.AddEventListener(ClientEventType::Connection, [this](const realtime::ClientEvent& e) {
        connected_ = e.success;
        if (!e.success) {
            Fail("connection failed: " + e.message);
            return;
        }
        // The first login carries no token, as there is no account yet; it gives the connection a
        // zone from which to send the sign-up.
        client_->Login(name_, "", kLobbyZone);
    });
    c.AddEventListener(ClientEventType::ConnectionLost, [this](const realtime::ClientEvent& e) {
        connected_ = false;
        if (!closing_) {
            Fail("connection lost: " + e.message);
        }
    });
    c.AddEventListener(ClientEventType::Login, [this](const realtime::ClientEvent& e) {
        zone_ = e.zone;
        // The first login with a token completes the sign-up, so the time measured runs from the
        // request through the logout and the new login.
        if (!token_.empty() && !signedIn_) {
            signedIn_ = true;
            signUpMs_ = MsSince(signUpSent_, Clock::now());
        }
    });
    c.AddEventListener(ClientEventType::LoginError, [this](const realtime::ClientEvent& e) {
        Fail("login refused: " + e.message);
    });
    c.AddEventListener(ClientEventType::Logout, [this](const realtime::ClientEvent&) {
        zone_.clear();
        // Second half of a zone change: LoginTo or the sign-up answer stored the target and logged
        // out. With no target stored, the player stays logged out.
        if (!nextZone_.empty()) {
            client_->Login(name_, token_, nextZone_);
            nextZone_.clear();
        }
    });
    c.AddEventListener(ClientEventType::RoomJoinError, [this](const realtime::ClientEvent& e) {
        Fail("room join refused: " + e.message);
    });
    c.AddEventListener(ClientEventType::Error, [this](const realtime::ClientEvent& e) {
        if (stats_) {
            stats_->Error("error " + std::to_string(static_cast<int>(e.errorCode)) + ": " +
                          e.message);
        }
    });
    c.AddEventListener(ClientEventType::ExtensionResponse,
                       [this](const realtime::ClientEvent& e) { OnExtension(e); });
}

void SimPlayer::Connect(const std::string& host, std::uint16_t port) {
    client_->Connect(host, port);
}

void SimPlayer::SignUp() {
    realtime::DataObject p;
    const std::string number = std::to_string(index_);
    p.PutUtfString("u", name_);
    p.PutUtfString("p", kPassword);
    p.PutUtfString("t", "normal");
    p.PutUtfString("e", name_ + "@load.test");
    // Unique per run and player: the run's digits are in the name.
    std::string digits;
    // For example, the name "ld42_0007" gives the digits 420007 and the number 9420007.
    for (char ch : name_) {
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        }
    }
    p.PutUtfString("m", "9" + digits);
    p.PutUtfString("n", "");
    p.PutUtfString("image", "");
    p.PutUtfString("referral", "");
    p.PutUtfString("dt", "Desktop");
    p.PutUtfString("di", "load-" + number);
    p.PutUtfString("version", "0.1.0");
    signUpSent_ = Clock::now();
    client_->SendExtensionRequest("su", p);
}

void SimPlayer::LoginTo(const std::string& zone) {
    if (zone_.empty()) {
        client_->Login(name_, token_, zone);
        return;
    }
    nextZone_ = zone;
    client_->Logout();
}

void SimPlayer::Send(const std::string& command, const realtime::DataObject& params, bool toRoom) {
    // Kept in a variable so that the room stays alive during the call; a null room sends the
    // request to the zone.
    const auto room = toRoom ? client_->lastJoinedRoom() : nullptr;
    client_->SendExtensionRequest(command, params, room.get());
}

void SimPlayer::Join(const std::string& room, realtime::JoinAs as) {
    client_->JoinRoom(room, "", -1, as);
}

int SimPlayer::Answers(const std::string& command) const {
    const auto found = answers_.find(command);
    return found == answers_.end() ? 0 : found->second;
}

// The result is the stored entry, which the next answer to the same command replaces, so it should
// be used before pumping again.
const realtime::DataObject* SimPlayer::Last(const std::string& command) const {
    const auto found = last_.find(command);
    return found == last_.end() ? nullptr : found->second.get();
}

void SimPlayer::OnExtension(const realtime::ClientEvent& event) {
    const auto now = Clock::now();
    // Recorded before the dispatch, so handlers already see this answer through Answers and Last.
    // Messages from a room are counted as well.
    ++answers_[event.command];
    last_[event.command] = event.params;
    if (event.command == "su" && event.room == nullptr) {
        if (!event.params->GetOr("s", false)) {
            Fail("sign-up refused: " + event.params->GetOr("m", std::string_view("")));
            return;
        }
        token_ = event.params->GetOr("tk", std::string_view(""));
        // The account exists now, but the session is still the one without a token; logging out
        // and in again puts the token to use.
        nextZone_ = kLobbyZone;
        client_->Logout();
        return;
    }
    if (event.room) {
        OnTable(event.command, *event.params, now);
    } else {
        OnZone(event.command, *event.params, now);
    }
}

void SimPlayer::Pump(Clock::time_point now) {
    client_->ProcessEvents();
    if (due_ && now >= dueAt_) {
        auto action = std::move(due_);
        // Cleared before the call because the action may schedule the next one; clearing it
        // afterwards would wipe that out.
        due_ = nullptr;
        action();
    }
}

// From here on a lost connection is no failure. An action still waiting counts as lost only after
// 5 s; a younger one is dropped uncounted, since its broadcast may yet have come.
void SimPlayer::Finish(Clock::time_point now) {
    closing_ = true;
    if (!waitingKind_.empty() && MsSince(sentAt_, now) > 5000) {
        ++stats_->actionsLost;
        stats_->Error("no broadcast of " + waitingKind_);
    }
    waitingKind_.clear();
}

void SimPlayer::After(std::function<void()> action) {
    AfterMs(std::uniform_int_distribution<int>(thinkMinMs_, thinkMaxMs_)(random_),
            std::move(action));
}

void SimPlayer::AfterMs(int ms, std::function<void()> action) {
    // There is a single slot: scheduling replaces an action that has not run yet.
    due_ = std::move(action);
    dueAt_ = Clock::now() + std::chrono::milliseconds(ms);
}

void SimPlayer::Act(const std::string& kind, const std::string& command,
                    const realtime::DataObject& params) {
    // One action is tracked at a time. If the previous one has waited 6 s it is counted as lost;
    // after 3 s it is just replaced.
    if (!waitingKind_.empty() && MsSince(sentAt_, Clock::now()) > 5000) {
        ++stats_->actionsLost;
        stats_->Error("no broadcast of " + waitingKind_);
    }
    waitingKind_ = kind;
    sentAt_ = Clock::now();
    ++stats_->actionsSent;
    // Relaxed order is enough for a plain count that no other data depends on.
    LoadStats::SentByAll().fetch_add(1, std::memory_order_relaxed);
    Send(command, params, true);
}

void SimPlayer::Broadcast(const std::string& kind, Clock::time_point now) {
    // Only the kind being waited for is timed, and the first match ends the wait, so a repeat of
    // it adds no second latency.
    if (waitingKind_ == kind) {
        stats_->latencies[kind].push_back(MsSince(sentAt_, now));
        waitingKind_.clear();
    }
}

void SimPlayer::Refused(const std::string& command, const std::string& message) {
    stats_->Error("ActionRefused " + command + ": " + message);
    waitingKind_.clear();
}

void SimPlayer::BeginHand(const std::string& room, std::int64_t number) {
    auto& last = lastHand_[room];
    // A last number of 0 means no hand was seen in this room yet, so any start is accepted. After
    // hand 7 only 8 is in sequence; 9, or 7 again, adds one to the count.
    if (last != 0 && number != last + 1) {
        ++stats_->handsOutOfSequence;
    }
    last = number;
    handKey_ = room + "#" + std::to_string(number);
    digest_ = kDigestStart;
}

void SimPlayer::MixMessage(const std::string& command, const realtime::DataObject* params) {
    if (handKey_.empty()) {
        return;
    }
    // The extra byte is the string's terminating zero, which separates the command from the
    // parameters: "ab" with "c" mixes differently from "a" with "bc".
    digest_ = Mix(digest_, command.data(), command.size() + 1);
    if (params) {
        scratch_.clear();
        realtime::EncodeTo(*params, scratch_);
        digest_ = Mix(digest_, scratch_.data(), scratch_.size());
    }
}

void SimPlayer::EndHand() {
    // After a lost connection the digest may lack messages and would not compare with that of
    // another player at the table, so it is left out.
    if (!handKey_.empty() && connected_) {
        stats_->handDigests.emplace_back(handKey_, digest_);
    }
    handKey_.clear();
}

} // namespace load
