#pragma once

#include "realtime/Expected.h"
#include "server/accounts/AccountSettings.h"
#include "server/accounts/AccountStore.h"
#include "server/accounts/LoginRateLimiter.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SessionStore.h"
#include "server/accounts/SessionTokens.h"
#include "server/accounts/SignUpRateLimiter.h"
#include "server/accounts/TokenVerifier.h"
#include "server/accounts/WorkBudget.h"

#include <asio/thread_pool.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace server {

class Server;
class World;
struct ExtensionRequest;

// The sign-in commands "l" (login) and "su" (sign-up) of the main zone, answered with "ud"
// (the user record as JSON), "m" (message), "s" (success) and "v" (app out of date).
// Handlers run on the logic strand; password hashing and token checks run on worker threads
// and post their result back to the strand. Every check that bounds the workers' load (one
// sign-in at a time per connection, the work per address, the rate limits) takes its place on
// the strand before the work is queued, so requests that race are counted before any of them
// is answered. A success also opens a session whose token ("tk") later proves the name at a zone
// login in any zone (World::SetLoginProof); "lo" ends a session. Destroy it before the server
// stops.
class AccountService {
public:
    // Registers the commands and the login proof on the server; the accounts are those of
    // `store`, their sessions those of `sessions`.
    static realtime::Expected<std::unique_ptr<AccountService>, std::string>
    Start(Server& server, AccountSettings settings, std::unique_ptr<AccountStore> store,
          std::unique_ptr<SessionStore> sessions);
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    const AccountSettings& settings() const { return settings_; }

    // Called on the strand with each account a sign-up has just stored, before the answer goes
    // out, so what it does is there when the player asks. Set before the game server starts.
    using AccountCreated = std::function<void(World&, const Account&)>;
    void OnAccountCreated(AccountCreated hook) { accountCreated_ = std::move(hook); }

private:
    struct Attempt;
    using Continuation = std::function<void(World&)>;

    AccountService(Server& server, AccountSettings settings, std::unique_ptr<AccountStore> store,
                   std::unique_ptr<SessionStore> sessions);
    void HandleLogin(World& world, const ExtensionRequest& request);
    void HandleSignUp(World& world, const ExtensionRequest& request);
    void HandleLogout(World& world, const ExtensionRequest& request);
    // Whether a zone login's password is a live session token of the account `name`.
    bool ProvesByToken(World& world, const std::string& name, const std::string& password);
    void PasswordLogin(World& world, const std::shared_ptr<Attempt>& attempt,
                       const std::string& password);
    void SocialLogin(World& world, const std::shared_ptr<Attempt>& attempt,
                     const std::string& token);
    void SignUpNormal(World& world, const std::shared_ptr<Attempt>& attempt, Account account,
                      const std::string& password);
    void SignUpSocial(World& world, const std::shared_ptr<Attempt>& attempt, Account account,
                      const std::string& token);
    // Records who the attempt is for (the name in NFKC) and from what device; refuses it (and
    // returns false) when the app is out of date.
    bool BeginAttempt(World& world, Attempt& attempt, const std::string& username,
                      const std::string& deviceType, const std::string& version);
    // The login's own field checks, before any work: the problem, if any.
    std::optional<std::string> LoginFieldProblem(World& world, Attempt& attempt,
                                                 const std::string& password,
                                                 const std::string& deviceType,
                                                 const std::string& token);
    // Marks the connection busy and takes a place of the address's work; refuses the attempt
    // (and returns false) when either is full.
    bool HoldConnection(World& world, Attempt& attempt);
    // Reserves the try under the login or the sign-up rate limit; refuses it when blocked.
    bool ReserveLogin(World& world, Attempt& attempt);
    bool ReserveSignUp(World& world, Attempt& attempt);
    void SignedIn(World& world, Attempt& attempt, Account account, const std::string& text);
    // A new account stored: the creation hook, then the player signed in.
    void Registered(World& world, Attempt& attempt, const Account& account);
    // A refused sign-up gives its reservation back; a refused login's stays as its failure.
    void Refuse(World& world, Attempt& attempt, const std::string& text,
                const std::string& logReason, bool outdated = false);
    // Gives back the connection and the address's place of work.
    void Release(Attempt& attempt);
    // Runs `work` on a worker thread; the continuation it returns runs on the strand.
    void Offload(const std::shared_ptr<Attempt>& attempt, std::function<Continuation()> work);
    std::string Now() const;
    std::int64_t BonusDiff(const Account& account) const;

    Server& server_;
    AccountSettings settings_;
    std::unique_ptr<AccountStore> store_;
    std::unique_ptr<SessionStore> sessionStore_;
    SessionTokens sessions_;
    PasswordHasher hasher_;
    TokenVerifier verifier_;
    LoginRateLimiter limiter_;
    SignUpRateLimiter signUpLimiter_;
    WorkBudget work_;
    // Connections with a sign-in in flight: one at a time each.
    std::set<std::uint64_t> busy_;
    asio::thread_pool workers_;
    AccountCreated accountCreated_;
};

} // namespace server
