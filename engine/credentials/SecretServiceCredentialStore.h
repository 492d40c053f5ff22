#pragma once

#include "engine/credentials/CredentialStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

// The desktop keyring (the Secret Service: GNOME Keyring, KWallet...) through libsecret. Each
// credential is an item of the default collection with the attributes "application" =
// "marigolds" and "name". The keyring is another process, so a worker thread of this store talks
// to it; Poll() hands the answers to the frame loop and cancels a call that has taken longer than
// the time-out (a session bus without a keyring can keep a call waiting for half a minute).
// Where no keyring answers, operations fail with libsecret's reason; nothing is written
// anywhere else. Public members: frame loop only; the worker touches only the queues.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    static constexpr double kDefaultTimeoutSeconds = 5.0;

    explicit SecretServiceCredentialStore(double timeoutSeconds = kDefaultTimeoutSeconds);
    // Cancels the call under way and joins the worker; a cancelled call returns at once.
    ~SecretServiceCredentialStore() override;
    SecretServiceCredentialStore(const SecretServiceCredentialStore&) = delete;
    SecretServiceCredentialStore& operator=(const SecretServiceCredentialStore&) = delete;

    void Store(const std::string& name, const std::string& secret, Done done) override;
    void Lookup(const std::string& name, Found found) override;
    void Erase(const std::string& name, Done done) override;
    void Poll() override;
    std::size_t pendingCount() const override { return waiting_.size(); }

private:
    enum class Kind { Store, Lookup, Erase };
    struct Job {
        std::uint64_t id = 0;
        Kind kind = Kind::Lookup;
        std::string name;
        std::string secret;
    };
    struct Answer {
        std::uint64_t id = 0;
        CredentialLookup lookup;
    };
    struct Waiting {
        Done done;
        Found found;
    };

    std::uint64_t Enqueue(Kind kind, const std::string& name, const std::string& secret);
    void Work();
    CredentialLookup Run(Job& job, void* cancellable);

    double timeoutSeconds_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Waiting> waiting_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Answer> answers_;
    // The call under way: its id, when it began, and its GCancellable.
    std::uint64_t runningId_ = 0;
    std::chrono::steady_clock::time_point runningSince_;
    void* runningCancellable_ = nullptr;
    bool timedOut_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
