/*
 * Runs blocking libsecret calls on a worker thread and returns their results to the frame loop. A
 * request leaves its callbacks in waiting_ under a fresh id and queues a job; Work() takes jobs
 * one at a time, Run() makes the call, and the answer goes to answers_ for Poll() to match by id.
 * The mutex guards the queues, the stop flag and the state of the running call, while waiting_ and
 * nextId_ stay on the frame loop and need no lock.
 */
#include "engine/credentials/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

namespace engine {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.marigolds.Credential",
                                        SECRET_SCHEMA_NONE,
                                        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

constexpr const char* kApplication = "marigolds";

// Takes ownership of the error and frees it, so callers must not use it afterwards. The fallback
// covers a call that failed without setting an error.
std::string TakeError(GError* error, const char* fallback) {
    if (!error)
        return fallback;
    std::string text = std::string("Keyring: ") + error->message;
    g_error_free(error);
    return text;
}

} // namespace

// The thread starts in the initializer list and uses the mutex and queues at once, which works
// because worker_ is the last member declared.
SecretServiceCredentialStore::SecretServiceCredentialStore(double timeoutSeconds)
    : timeoutSeconds_(timeoutSeconds), worker_([this] { Work(); }) {}

// Jobs not yet started are dropped, and callbacks still in waiting_ are destroyed without being
// called.
SecretServiceCredentialStore::~SecretServiceCredentialStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        if (runningCancellable_)
            g_cancellable_cancel(static_cast<GCancellable*>(runningCancellable_));
    }
    wake_.notify_all();
    worker_.join();
}

std::uint64_t SecretServiceCredentialStore::Enqueue(Kind kind, const std::string& name,
                                                    const std::string& secret) {
    const std::uint64_t id = nextId_++;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, kind, name, secret});
    }
    wake_.notify_one();
    return id;
}

void SecretServiceCredentialStore::Store(const std::string& name, const std::string& secret,
                                         Done done) {
    // The worker may finish the job before this entry exists, but answers are matched only in
    // Poll(), on this same thread, so none can miss its callback.
    waiting_[Enqueue(Kind::Store, name, secret)] = {std::move(done), {}};
}

void SecretServiceCredentialStore::Lookup(const std::string& name, Found found) {
    waiting_[Enqueue(Kind::Lookup, name, "")] = {{}, std::move(found)};
}

void SecretServiceCredentialStore::Erase(const std::string& name, Done done) {
    waiting_[Enqueue(Kind::Erase, name, "")] = {std::move(done), {}};
}

void SecretServiceCredentialStore::Poll() {
    std::deque<Answer> ready;
    {
        std::lock_guard lock(mutex_);
        // Time counts from the start of the call, not from the request: with a limit of 5 seconds,
        // a call begun at second 10 is cancelled by the first Poll() after second 15. timedOut_
        // keeps later polls from cancelling it again.
        if (runningCancellable_ && !timedOut_ &&
            std::chrono::steady_clock::now() - runningSince_ >
                std::chrono::duration<double>(timeoutSeconds_)) {
            timedOut_ = true;
            g_cancellable_cancel(static_cast<GCancellable*>(runningCancellable_));
        }
        // Taking the answers out under the lock lets the callbacks run without it; one that asks
        // for another operation locks mutex_ again in Enqueue().
        ready.swap(answers_);
    }
    for (Answer& answer : ready) {
        auto it = waiting_.find(answer.id);
        if (it == waiting_.end())
            continue;
        // The entry leaves waiting_ before its callback runs, so pendingCount() no longer includes
        // it and the callback may add new requests.
        Waiting waiting = std::move(it->second);
        waiting_.erase(it);
        if (waiting.found)
            waiting.found(answer.lookup);
        if (waiting.done)
            waiting.done(answer.lookup.error);
    }
}

void SecretServiceCredentialStore::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        GCancellable* cancellable = g_cancellable_new();
        runningId_ = job.id;
        runningSince_ = std::chrono::steady_clock::now();
        runningCancellable_ = cancellable;
        timedOut_ = false;
        // The call can block for seconds, so the lock is released to let Enqueue() and Poll()
        // proceed on the frame loop.
        lock.unlock();

        CredentialLookup result = Run(job, cancellable);
        job.secret.assign(job.secret.size(), '\0');

        lock.lock();
        // The time-out message replaces whatever Run() returned, including a result that arrived
        // just as the call was cancelled.
        if (timedOut_)
            result = {std::nullopt, "The keyring did not answer in time"};
        // Cleared under the lock before the unref, so neither Poll() nor the destructor can cancel
        // a released object.
        runningCancellable_ = nullptr;
        runningId_ = 0;
        g_object_unref(cancellable);
        answers_.push_back({job.id, std::move(result)});
    }
}

CredentialLookup SecretServiceCredentialStore::Run(Job& job, void* cancellableHandle) {
    auto* cancellable = static_cast<GCancellable*>(cancellableHandle);
    GError* error = nullptr;
    CredentialLookup result;
    switch (job.kind) {
    case Kind::Store: {
        const std::string label = "Marigolds " + job.name;
        if (!secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                        job.secret.c_str(), cancellable, &error, "application",
                                        kApplication, "name", job.name.c_str(), nullptr))
            result.error = TakeError(error, "Keyring: the secret was not stored");
        break;
    }
    case Kind::Lookup: {
        gchar* secret =
            secret_password_lookup_sync(Schema(), cancellable, &error, "application", kApplication,
                                        "name", job.name.c_str(), nullptr);
        // A null secret without an error means that no item matched, and the result stays empty.
        if (error)
            result.error = TakeError(error, "");
        else if (secret)
            result.secret = std::string(secret);
        if (secret)
            secret_password_free(secret);
        break;
    }
    case Kind::Erase:
        secret_password_clear_sync(Schema(), cancellable, &error, "application", kApplication,
                                   "name", job.name.c_str(), nullptr);
        // The call also returns false when nothing matched, so only the error tells a failure from
        // a missing credential.
        if (error)
            result.error = TakeError(error, "");
        break;
    }
    return result;
}

} // namespace engine
