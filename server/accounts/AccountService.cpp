// Sections: helpers, set-up, login, sign-up, shared checks, answers and workers.
#include "server/accounts/AccountService.h"

#include "server/accounts/FieldRules.h"
#include "server/accounts/HashingWorkers.h"
#include "server/accounts/UnicodeText.h"
#include "server/core/Connection.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/storage/StoredTime.h"

#include <algorithm>
#include <asio/post.hpp>
#include <initializer_list>
#include <limits>
#include <optional>

namespace server {
namespace {

using realtime::DataObject;

// The command names are registered in Start, unregistered in the destructor and sent back with the
// answer, so all three places must use the same constant.
constexpr const char* kLogin = "l";
constexpr const char* kSignUp = "su";
constexpr const char* kLogout = "lo";
// Key of the session token, both in the answers to login and sign-up and in the logout request.
constexpr const char* kToken = "tk";
// Shared by a wrong password, an unknown user, a malformed name and an overlong password: the
// player reads one text for all four, and only the log tells them apart.
constexpr const char* kWrongCredentials = "Incorrect user name or password";
constexpr const char* kProviderDown = "Facebook sign-in is not available right now";
constexpr const char* kStorageFailed = "The server could not store the account; try again later";
constexpr const char* kBusyNetwork =
    "Too many sign-ins from your network at once. Try again in a moment.";

// A text field of a request: required ones must be there; any present one must be text.
realtime::Expected<std::string, std::string> Field(const DataObject& params, const char* key,
                                                   bool required) {
    const auto* value = params.Find(key);
    // An explicit null counts as a missing field.
    if (!value || value->IsNull()) {
        if (required) {
            return realtime::MakeUnexpected("Missing field \"" + std::string(key) + "\"");
        }
        // An absent optional field becomes an empty text, so callers cannot tell it from one sent
        // empty.
        return std::string();
    }
    const auto* text = value->TryGet<std::string>();
    if (!text) {
        return realtime::MakeUnexpected("Field \"" + std::string(key) + "\" must be text");
    }
    return *text;
}

// A typed text in NFKC, so that look-alike forms are one text (invalid UTF-8, which the
// decoder already refuses, stays as it is for the field rules to refuse).
std::string Normalized(const std::string& text) {
    return Nfkc(text).value_or(text);
}

// "3 seconds", "1 minute": a wait as the player reads it, minutes rounded up past one minute.
std::string WaitText(std::chrono::seconds wait) {
    // Adding 59 before the division rounds up: 59 s stays "59 seconds", 60 s gives 119 / 60 = "1
    // minute", 61 s gives 120 / 60 = "2 minutes".
    const auto count = wait.count() < 60 ? wait.count() : (wait.count() + 59) / 60;
    const std::string unit = wait.count() < 60 ? " second" : " minute";
    return std::to_string(count) + unit + (count == 1 ? "" : "s");
}

// Serves both the early clash search and the errors of the store's Create, so the player reads the
// same text whichever of them finds the clash.
std::string ClashText(AccountStore::CreateError::Kind kind) {
    using Kind = AccountStore::CreateError::Kind;
    switch (kind) {
    case Kind::NameTaken:
        return "User name already taken";
    case Kind::SocialIdTaken:
        return "This Facebook account is already registered";
    case Kind::EmailTaken:
        return "This e-mail address is already registered";
    case Kind::PhoneTaken:
        return "This phone number is already registered";
    // Not a clash: leaves the switch for the general storage text below.
    case Kind::Storage:
        break;
    }
    return kStorageFailed;
}

// A name as it may go into the log: control characters and overlong texts cannot forge or
// flood log lines.
std::string ForLog(const std::string& name) {
    // Counted in bytes, not characters: a name of 65 bytes is logged as its first 64 and "...".
    std::string safe = name.substr(0, 64);
    for (char& c : safe) {
        // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters,
        // would be negative there and all turn into question marks. The quote is replaced because
        // log lines put the name in quotes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"') {
            c = '?';
        }
    }
    return name.size() > 64 ? safe + "..." : safe;
}

// The first problem among a request's fields, if any.
std::optional<std::string>
FirstFieldError(std::initializer_list<const realtime::Expected<std::string, std::string>*> fields) {
    // The order of the list decides which error is reported. Pointers keep the list from copying
    // the fields.
    for (const auto* field : fields) {
        if (!*field) {
            return field->error();
        }
    }
    return std::nullopt;
}

// Why a token check does not prove the account id: what the player reads, what the log says,
// and whether it counts as a failed try (an unreachable provider does not).
struct TokenProblem {
    std::string text;
    std::string logReason;
    // True unless stated, so the problems built from two texts in CheckToken count as failed
    // tries.
    bool failedTry = true;
};

// Returns nothing when the token proves the id. The status is examined first, so the id is
// compared only for a result that is neither unreachable nor refused.
std::optional<TokenProblem> CheckToken(const TokenVerifier::Result& result, const std::string& id) {
    using Status = TokenVerifier::Result::Status;
    if (result.status == Status::Unreachable) {
        return TokenProblem{kProviderDown, result.reason, false};
    }
    if (result.status == Status::Refused) {
        return TokenProblem{"Facebook did not accept the access token", result.reason};
    }
    if (result.id != id) {
        return TokenProblem{"The access token belongs to another Facebook account",
                            "token of another account"};
    }
    return std::nullopt;
}

} // namespace

// One sign-in request on its way through the checks and the workers.
struct AccountService::Attempt {
    // Shared ownership keeps the user object alive while a worker runs, even if he leaves
    // meanwhile. The answering methods then compare this pointer with the world's current user of
    // that name.
    std::shared_ptr<User> user;
    std::shared_ptr<Room> room;
    std::string command;
    // Stays 0, with an empty address, when the user has no connection at the time of the request.
    std::uint64_t connection = 0;
    std::string address;
    // Name, key and device type are filled by BeginAttempt, so a refusal before it logs an empty
    // name. For social requests the name is the provider's account id.
    std::string username;
    std::string nameKey;
    std::string deviceType;
    // True only between a successful HoldConnection and Release. It tells Release whether this
    // attempt owns the entry in busy_ and the address's share of work_.
    bool holdsConnection = false;
    // Set once ReserveLogin succeeds. Both login paths dereference it without a check, so they
    // must not run before that.
    std::optional<LoginRateLimiter::Reservation> login;
    // Set once ReserveSignUp succeeds; Refuse cancels it if the sign-up comes to nothing.
    std::optional<SignUpRateLimiter::Reservation> signUp;

    static std::shared_ptr<Attempt> From(const ExtensionRequest& request) {
        auto attempt = std::make_shared<Attempt>();
        attempt->user = request.user;
        attempt->room = request.room;
        attempt->command = request.command;
        if (const auto& connection = request.user->connection()) {
            attempt->connection = connection->id();
            attempt->address = connection->address();
        }
        return attempt;
    }
};

// ---- set-up ----

realtime::Expected<std::unique_ptr<AccountService>, std::string>
AccountService::Start(Server& server, AccountSettings settings, std::unique_ptr<AccountStore> store,
                      std::unique_ptr<SessionStore> sessions) {
    std::unique_ptr<AccountService> service(
        new AccountService(server, std::move(settings), std::move(store), std::move(sessions)));
    // The handlers below keep this raw pointer, so they must be unregistered before the service is
    // gone; the destructor does that.
    AccountService* self = service.get();
    // Filled by reference inside Run and read right after it, which relies on Run returning only
    // when the function has finished.
    std::string zoneError;
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        // Checked before anything is registered, so a wrong zone name leaves no handler behind.
        if (std::find(zones.begin(), zones.end(), self->settings_.zone) == zones.end()) {
            zoneError = "the zone " + self->settings_.zone + " does not exist";
            return;
        }
        world.extensions().Register(
            self->settings_.zone, "", kLogin,
            [self](World& w, const ExtensionRequest& request) { self->HandleLogin(w, request); });
        world.extensions().Register(
            self->settings_.zone, "", kSignUp,
            [self](World& w, const ExtensionRequest& request) { self->HandleSignUp(w, request); });
        world.extensions().Register(
            self->settings_.zone, "", kLogout,
            [self](World& w, const ExtensionRequest& request) { self->HandleLogout(w, request); });
        // Lets a client that already holds a session token log in to the zone with it in place of
        // the password.
        world.SetLoginProof([self](World& w, const std::string& name, const std::string& password) {
            return self->ProvesByToken(w, name, password);
        });
        // The names sign-up refuses for showing something other than what they hold are
        // refused to guests too, so nobody plays as a look-alike of another.
        world.SetNameRule([](const std::string& name) -> std::optional<std::string> {
            if (HasInvisible(name)) {
                return "the user name holds invisible characters";
            }
            return std::nullopt;
        });
    });
    if (!zoneError.empty()) {
        // The service is destroyed on this return, so its destructor makes its unregistering calls
        // although nothing was registered.
        return realtime::MakeUnexpected("accounts: " + zoneError);
    }
    return service;
}

// Later members are built from earlier ones: sessions_ refers to *sessionStore_, and nearly all of
// them read settings_, so those two must be declared before their users. A workerThreads of zero
// or less selects the default number of workers.
AccountService::AccountService(Server& server, AccountSettings settings,
                               std::unique_ptr<AccountStore> store,
                               std::unique_ptr<SessionStore> sessions)
    : server_(server), settings_(std::move(settings)), store_(std::move(store)),
      sessionStore_(std::move(sessions)), sessions_(*sessionStore_, settings_.wallClock),
      hasher_(settings_.passwordStrength),
      verifier_(settings_.providerUrl, settings_.providerTimeout, settings_.providerCaFile),
      limiter_(settings_.rateLimits, settings_.clock),
      signUpLimiter_(settings_.signUpLimits, settings_.clock), work_(settings_.workPerAddress),
      workers_(settings_.workerThreads > 0 ? static_cast<std::size_t>(settings_.workerThreads)
                                           : DefaultHashingWorkers()) {}

AccountService::~AccountService() {
    // Handlers go first, so that no new request can post work or reach the service while the
    // workers are being stopped.
    server_.Run([this](World& world) {
        world.extensions().Unregister(settings_.zone, "", kLogin);
        world.extensions().Unregister(settings_.zone, "", kSignUp);
        world.extensions().Unregister(settings_.zone, "", kLogout);
        world.SetLoginProof({});
        world.SetNameRule({});
    });
    // Work not begun is dropped; work under way finishes (each is bounded by its time-out).
    workers_.stop();
    // Members are destroyed only after this body, so waiting here keeps the stores, hasher and
    // verifier alive for work still under way, including its answer through server_.Run.
    workers_.join();
}

// ---- login ----

void AccountService::HandleLogin(World& world, const ExtensionRequest& request) {
    const DataObject& params = *request.params;
    // Shared because the worker and the answer that follows it use the attempt after this handler
    // has returned.
    const auto attempt = Attempt::From(request);

    const auto username = Field(params, "u", true);
    const auto password = Field(params, "p", true);
    const auto deviceType = Field(params, "dt", false);
    const auto version = Field(params, "version", true);
    const auto token = Field(params, "accessToken", false);
    // These texts name only the field, so the same one serves the player and the log.
    if (auto error = FirstFieldError({&username, &password, &deviceType, &version, &token})) {
        Refuse(world, *attempt, *error, *error);
        return;
    }
    // The check methods answer the player themselves before returning false. The caller must just
    // return, or he would get a second answer.
    if (!BeginAttempt(world, *attempt, *username, *deviceType, *version)) {
        return;
    }
    if (username->empty() || password->empty()) {
        Refuse(world, *attempt, "Fields can't be empty", "empty user name or password");
        return;
    }
    // Comes before the hold and the reservation, so a malformed request takes neither a worker nor
    // a counted try.
    if (LoginFieldProblem(world, *attempt, *password, *deviceType, *token)) {
        return;
    }
    // The hold comes first: a second request on a busy connection is refused before it can reserve
    // a try. If the reservation fails, its Refuse gives the hold back.
    if (!HoldConnection(world, *attempt) || !ReserveLogin(world, *attempt)) {
        return;
    }
    // A token that is present and not empty selects the social path. The password must still be
    // non-empty, but is not looked at there.
    if (!token->empty()) {
        SocialLogin(world, attempt, *token);
    } else {
        PasswordLogin(world, attempt, *password);
    }
}

// Refuses the attempt itself on the first problem and also returns it, so the caller needs only to
// stop. The assignments inside the conditions are intended: each keeps the text of the rule that
// failed.
std::optional<std::string> AccountService::LoginFieldProblem(World& world, Attempt& attempt,
                                                             const std::string& password,
                                                             const std::string& deviceType,
                                                             const std::string& token) {
    std::optional<std::string> problem, logReason;
    if ((problem = FieldRules::DeviceField("device type", deviceType))) {
        logReason = "invalid field: " + *problem;
    } else if (!token.empty() && (problem = FieldRules::AccessToken(token))) {
        logReason = "malformed access token";
    } else if (FieldRules::UserName(attempt.username)) {
        // No account can have such a name or password: nothing to hash, and no guess to count.
        problem = kWrongCredentials;
        // The rule's own text is dropped in favour of the common one, so the answer reads like
        // that to any wrong login.
        logReason = "malformed user name";
    } else if (token.empty() && CharacterCount(password) > FieldRules::kPasswordMax) {
        problem = kWrongCredentials;
        logReason = "overlong password";
    }
    if (problem) {
        Refuse(world, attempt, *problem, *logReason);
    }
    return problem;
}

// The account is looked up here, on the world's side; only the password check goes to a worker.
// The account is captured by value, so the answer uses the record as it was when the request came.
void AccountService::PasswordLogin(World& world, const std::shared_ptr<Attempt>& attempt,
                                   const std::string& password) {
    auto account = store_->FindByName(attempt->username);
    if (account && account->signUpType != SignUpType::Normal) {
        Refuse(world, *attempt, "This account signs in with Facebook",
               "password login of a social account");
        return;
    }
    // Two steps: the outer function runs on a worker and touches only the hasher, and the one it
    // returns runs with the world, where limiter, store and answers are used.
    Offload(attempt, [this, attempt, account, password]() -> Continuation {
        bool good = false;
        if (account) {
            good = hasher_.Verify(account->passwordHash, password);
        } else {
            // An unknown name goes through the hasher as well, and the result stays false.
            hasher_.VerifyNothing(password);
        }
        return [this, attempt, account, good](World& w) {
            // good can be true only when an account was found, so *account below this check has a
            // value.
            if (!good) {
                Refuse(w, *attempt, kWrongCredentials, account ? "wrong password" : "unknown user");
                return;
            }
            // Without this call the reservation stands as a failed try, which is what the refusal
            // above leaves it as.
            limiter_.Succeeded(*attempt->login);
            SignedIn(w, *attempt, *account, "Login successful");
        };
    });
}

// The request's user name is the provider's account id here. A worker asks the provider about the
// token; everything that follows runs with the world.
void AccountService::SocialLogin(World&, const std::shared_ptr<Attempt>& attempt,
                                 const std::string& token) {
    Offload(attempt, [this, attempt, token]() -> Continuation {
        auto result = verifier_.Verify(token);
        return [this, attempt, result](World& w) {
            if (auto problem = CheckToken(result, attempt->username)) {
                // With the provider unreachable nothing was proved or disproved, so the try is not
                // held against the player.
                if (!problem->failedTry) {
                    limiter_.Undecided(*attempt->login);
                }
                Refuse(w, *attempt, problem->text, problem->logReason);
                return;
            }
            // Looked up only after the token is proved, so whether an id has an account is told
            // only to the holder of its token.
            auto account = store_->FindBySocialId(SignUpType::Facebook, attempt->username);
            // The token proved the id either way: a good try, whether or not it has an account.
            limiter_.Succeeded(*attempt->login);
            if (!account) {
                Refuse(w, *attempt, "Account not found", "unknown social account");
                return;
            }
            SignedIn(w, *attempt, *account, "Login successful");
        };
    });
}

// ---- sessions ----

void AccountService::HandleLogout(World& world, const ExtensionRequest& request) {
    // No Attempt is made here: logout runs wholly on the world's side, without workers, holds or
    // rate limits.
    const auto token = Field(*request.params, kToken, true);
    std::optional<std::string> problem;
    if (!token) {
        problem = token.error();
    } else if (auto error = sessions_.End(*token)) {
        world.Log("accounts: a session could not be ended: " + *error);
        problem = kStorageFailed;
    }
    DataObject answer;
    // Success is the absence of a problem; the message falls back to "Logged out" in the same
    // case.
    answer.PutBool("s", !problem);
    answer.PutUtfString("m", problem.value_or("Logged out"));
    world.SendExtensionResponse(kLogout, answer, request.user, request.room.get());
}

// The password of the zone login is taken as a session token. False means only that this proof
// failed; the reason goes to the log, not to the player.
bool AccountService::ProvesByToken(World& world, const std::string& name,
                                   const std::string& password) {
    const auto proved = sessions_.Prove(password);
    if (!proved) {
        world.Log("accounts: the zone login of \"" + ForLog(name) +
                  "\" is not proved by a session: " + proved.error());
        return false;
    }
    // The session yields the account's name, and the typed one must match it after NFKC and
    // folding, so another spelling of case is accepted but another account's token is not.
    if (FoldUserName(Normalized(name)) != FoldUserName(*proved)) {
        world.Log("accounts: the zone login of \"" + ForLog(name) +
                  "\" is not proved by a session: the session is another account's");
        return false;
    }
    world.Log("accounts: " + *proved + " proved again by a session");
    return true;
}

// ---- sign-up ----

void AccountService::HandleSignUp(World& world, const ExtensionRequest& request) {
    const DataObject& params = *request.params;
    const auto attempt = Attempt::From(request);

    const auto username = Field(params, "u", true);
    // Optional at this point because social sign-ups have no password. A normal one without it is
    // judged as an empty text by the password rule below.
    const auto password = Field(params, "p", false);
    const auto nickname = Field(params, "n", false);
    const auto email = Field(params, "e", false);
    const auto phone = Field(params, "m", false);
    const auto image = Field(params, "image", false);
    const auto referral = Field(params, "referral", false);
    const auto deviceType = Field(params, "dt", false);
    const auto deviceId = Field(params, "di", false);
    const auto version = Field(params, "version", true);
    const auto type = Field(params, "t", true);
    const auto token = Field(params, "accessToken", false);
    if (auto error =
            FirstFieldError({&username, &password, &nickname, &email, &phone, &image, &referral,
                             &deviceType, &deviceId, &version, &type, &token})) {
        Refuse(world, *attempt, *error, *error);
        return;
    }
    if (!BeginAttempt(world, *attempt, *username, *deviceType, *version)) {
        return;
    }
    // The type alone decides the path here, unlike in login, where the presence of a token does. A
    // social sign-up without a token is refused further down.
    const bool social = *type == "facebook";
    if (!social && *type != "normal") {
        Refuse(world, *attempt, "Unknown sign-up type \"" + *type + "\"", "unknown sign-up type");
        return;
    }
    // Normalized before the checks, so that the rules, the clash search and the stored account all
    // see the same text.
    const std::string nick = Normalized(*nickname), mail = Normalized(*email),
                      number = Normalized(*phone);
    // Checks in the order of the form; the first problem is the one reported.
    std::optional<std::string> problem = FieldRules::UserName(attempt->username);
    if (!problem && !social) {
        problem = FieldRules::Password(*password);
    }
    // A social sign-up may leave out e-mail and phone, but whatever it does send must pass the
    // same rules.
    if (!problem && (!social || !mail.empty())) {
        problem = FieldRules::Email(mail);
    }
    if (!problem && (!social || !number.empty())) {
        problem = FieldRules::Phone(number);
    }
    // A social nickname is not judged here; it is cleaned and shortened when the account is filled
    // in.
    if (!problem && !social) {
        problem = FieldRules::Nickname(nick);
    }
    if (!problem) {
        problem = FieldRules::Image(*image);
    }
    if (!problem) {
        problem = FieldRules::DeviceField("device type", *deviceType);
    }
    if (!problem) {
        problem = FieldRules::DeviceField("device identifier", *deviceId);
    }
    // The length is tested first, so an overlong code never reaches the store.
    if (!problem && !referral->empty() &&
        (referral->size() > FieldRules::kReferralMax || !store_->ReferralCodeExists(*referral))) {
        problem = "Unknown referral code";
    }
    if (!problem && social) {
        problem = token->empty() ? "Facebook sign-in needs an access token"
                                 : FieldRules::AccessToken(*token);
    }
    if (problem) {
        Refuse(world, *attempt, *problem, "invalid field: " + *problem);
        return;
    }

    Account account;
    account.username = attempt->username;
    // A provider's name is not typed by the player: what shows nothing is dropped, not refused.
    const std::string shown =
        social ? FirstCharacters(WithoutInvisible(nick), FieldRules::kNicknameMax) : nick;
    // Also covers a social name that consisted of invisible characters only: it is empty after
    // cleaning, and the user name takes its place.
    account.nickname = shown.empty() ? attempt->username : shown;
    account.email = mail;
    account.phoneNumber = number;
    account.image = *image;
    account.deviceType = *deviceType;
    account.deviceId = *deviceId;
    account.signUpType = social ? SignUpType::Facebook : SignUpType::Normal;
    // A social account carries the provider's id twice: as its user name and as the id that
    // SocialLogin searches by.
    account.socialId = social ? attempt->username : "";
    account.referredBy = *referral;
    // The setting is in whole chips; no real one comes near the limit of hundredths.
    account.amount = std::min(settings_.startingBalance,
                              std::numeric_limits<Chips>::max() / kHundredthsPerChip) *
                     kHundredthsPerChip;
    account.signUpDateTime = Now();
    // An early look that spares hashing or a provider call for a name already taken. It does not
    // settle the matter: another sign-up may be stored while the worker runs, so Create can still
    // report a clash.
    if (auto clash = store_->FindClash(account)) {
        Refuse(world, *attempt, ClashText(*clash), "already registered: " + ClashText(*clash));
        return;
    }
    // Last of all checks, so a form with mistakes uses up none of the address's allowance of new
    // accounts.
    if (!HoldConnection(world, *attempt) || !ReserveSignUp(world, *attempt)) {
        return;
    }
    if (social) {
        SignUpSocial(world, attempt, std::move(account), *token);
    } else {
        SignUpNormal(world, attempt, std::move(account), *password);
    }
}

void AccountService::SignUpNormal(World&, const std::shared_ptr<Attempt>& attempt, Account account,
                                  const std::string& password) {
    // The worker only hashes. The function it returns gets the hash but not the password, and is
    // mutable so that the account can be moved into the store.
    Offload(attempt, [this, attempt, account, password]() mutable -> Continuation {
        auto hash = hasher_.Hash(password);
        return [this, attempt, account, hash](World& w) mutable {
            if (!hash) {
                Refuse(w, *attempt, kStorageFailed, "password hashing failed (memory)");
                return;
            }
            account.passwordHash = *hash;
            auto created = store_->Create(std::move(account));
            if (!created) {
                // The kind gives the player's text; the detail goes only to the log.
                Refuse(w, *attempt, ClashText(created.error().kind), created.error().detail);
                return;
            }
            Registered(w, *attempt, created.value());
        };
    });
}

// Same two steps as SignUpNormal, with the provider's check in place of hashing. passwordHash
// stays empty.
void AccountService::SignUpSocial(World&, const std::shared_ptr<Attempt>& attempt, Account account,
                                  const std::string& token) {
    Offload(attempt, [this, attempt, account, token]() mutable -> Continuation {
        auto result = verifier_.Verify(token);
        return [this, attempt, account, result](World& w) mutable {
            // failedTry is not consulted: no login reservation exists here, and Refuse cancels the
            // sign-up one for any of the problems.
            if (auto problem = CheckToken(result, attempt->username)) {
                Refuse(w, *attempt, problem->text, problem->logReason);
                return;
            }
            auto created = store_->Create(std::move(account));
            if (!created) {
                Refuse(w, *attempt, ClashText(created.error().kind), created.error().detail);
                return;
            }
            Registered(w, *attempt, created.value());
        };
    });
}

// The account is stored by now. The optional hook runs before the answer, and so even for a player
// who has left meanwhile.
void AccountService::Registered(World& world, Attempt& attempt, const Account& account) {
    if (accountCreated_) {
        accountCreated_(world, account);
    }
    SignedIn(world, attempt, account, "Registration successful");
}

// ---- shared checks ----

bool AccountService::BeginAttempt(World& world, Attempt& attempt, const std::string& username,
                                  const std::string& deviceType, const std::string& version) {
    attempt.username = Normalized(username);
    // The folded key makes the login limiter count all spellings of a name that differ only in
    // case as one.
    attempt.nameKey = FoldUserName(attempt.username);
    attempt.deviceType = deviceType;
    // A version that cannot be compared counts as too old, through value_or(true). The last
    // argument of the refusal sets "v", which tells the client to update.
    if (IsVersionBelow(version, settings_.minimumVersion).value_or(true)) {
        Refuse(world, attempt, "Your app is out of date. Please update it.",
               "app version " + ForLog(version) + " is below " + settings_.minimumVersion, true);
        return false;
    }
    return true;
}

bool AccountService::HoldConnection(World& world, Attempt& attempt) {
    // One attempt per connection at a time. This refusal must not free the earlier attempt's hold,
    // and does not, because holdsConnection is still false here.
    if (busy_.contains(attempt.connection)) {
        Refuse(world, attempt, "A sign-in is already under way", "a sign-in is under way");
        return false;
    }
    // Limits the attempts one address may have under way, whatever connections they come from.
    // Each successful Take needs exactly one Give, made in Release.
    if (!work_.Take(attempt.address)) {
        Refuse(world, attempt, kBusyNetwork, "the address has its most sign-ins under way");
        return false;
    }
    busy_.insert(attempt.connection);
    attempt.holdsConnection = true;
    return true;
}

bool AccountService::ReserveLogin(World& world, Attempt& attempt) {
    // Reserved before the password or token is checked, so attempts running side by side are
    // counted too and not only finished ones. On failure the error is the time to wait.
    auto reservation = limiter_.Reserve(attempt.nameKey, attempt.address, attempt.connection);
    if (!reservation) {
        Refuse(world, attempt,
               "Too many failed sign-ins. Try again in " + WaitText(reservation.error()) + ".",
               "rate limited");
        return false;
    }
    attempt.login = std::move(reservation.value());
    return true;
}

bool AccountService::ReserveSignUp(World& world, Attempt& attempt) {
    // Counted by address alone, since a new name says nothing about who signs up.
    auto reservation = signUpLimiter_.Reserve(attempt.address);
    if (!reservation) {
        Refuse(world, attempt,
               "Too many new accounts from your network. Try again in " +
                   WaitText(reservation.error()) + ".",
               "sign-ups rate limited");
        return false;
    }
    attempt.signUp = std::move(reservation.value());
    return true;
}

// May be called repeatedly: the flag makes the second call do nothing. SignedIn relies on this
// when it releases and then refuses a disabled account.
void AccountService::Release(Attempt& attempt) {
    if (attempt.holdsConnection) {
        busy_.erase(attempt.connection);
        work_.Give(attempt.address);
        attempt.holdsConnection = false;
    }
}

// ---- answers and workers ----

void AccountService::SignedIn(World& world, Attempt& attempt, Account account,
                              const std::string& text) {
    // The work is over, so the hold ends before any of the returns below.
    Release(attempt);
    // Checked only after the credentials are proved, so nobody else learns that the account is
    // disabled.
    if (!account.activeStatus) {
        Refuse(world, attempt, "This account is disabled", "inactive account");
        return;
    }
    // A sign-up signs the player in as well: it is his first login.
    account.lastLoginTime = Now();
    // Changes this method's own copy, so that the record sent below shows the present login.
    account.deviceType = attempt.deviceType;
    // A failure is only logged: the player has proved who he is and is signed in anyway.
    if (auto error = store_->RecordLogin(account.id, account.lastLoginTime, attempt.deviceType)) {
        world.Log("accounts: the login time of " + account.username + " was not stored: " + *error);
    }
    // He may have left while the worker ran, and the name may belong to a new user by now;
    // comparing the objects catches both. It stands before the session is issued, so none is made
    // for a player who is gone.
    if (world.FindUser(attempt.user->name()) != attempt.user) {
        world.Log("accounts: " + account.username + " left before the answer");
        return;
    }
    // The connection has now proved the name: its re-login under it may take it over.
    world.MarkAuthenticated(attempt.user, account.username);
    auto token = sessions_.Issue(account.id);
    // Sign-in still succeeds without a session: "tk" is then empty, and the client has no token to
    // prove itself with later.
    if (!token) {
        world.Log("accounts: no session for " + account.username + ": " + token.error());
    }
    DataObject answer;
    answer.PutUtfString(kToken, token ? *token : "");
    answer.PutUtfString("ud", account.UserDetailJson(BonusDiff(account)));
    answer.PutUtfString("m", text);
    answer.PutBool("s", true);
    // "v" is true only when the app is out of date, which BeginAttempt has ruled out by now.
    answer.PutBool("v", false);
    world.SendExtensionResponse(attempt.command, answer, attempt.user, attempt.room.get());
    world.Log("accounts: " + account.username +
              (attempt.command == kLogin ? " signed in" : " registered") + " (connection " +
              std::to_string(attempt.connection) + ")");
}

// The common end of every failed login or sign-up: frees the hold, gives back a sign-up
// reservation, logs and answers. A login reservation is left as it is, so the try stays counted
// unless the caller settled it first.
void AccountService::Refuse(World& world, Attempt& attempt, const std::string& text,
                            const std::string& logReason, bool outdated) {
    Release(attempt);
    if (attempt.signUp) {
        signUpLimiter_.Cancel(*attempt.signUp);
        attempt.signUp.reset();
    }
    world.Log("accounts: \"" + attempt.command + "\" of \"" + ForLog(attempt.username) +
              "\" refused: " + logReason);
    // The log line above is written even for a player who has left; only the answer is dropped.
    if (world.FindUser(attempt.user->name()) != attempt.user) {
        return;
    }
    DataObject answer;
    // Carries the same members as a successful answer, so the client can read both in one way.
    answer.PutUtfString(kToken, "");
    answer.PutUtfString("ud", "");
    answer.PutUtfString("m", text);
    answer.PutBool("s", false);
    answer.PutBool("v", outdated);
    world.SendExtensionResponse(attempt.command, answer, attempt.user, attempt.room.get());
}

void AccountService::Offload(const std::shared_ptr<Attempt>& attempt,
                             std::function<Continuation()> work) {
    // Captures the service by raw pointer, which holds because the destructor waits for the
    // workers before any member goes.
    asio::post(workers_, [this, attempt, work = std::move(work)] {
        YieldToNetworkThreads();
        Continuation then;
        // An exception here would otherwise escape into the pool's thread, and the attempt would
        // keep its hold on the connection. It becomes an ordinary refusal instead, which releases
        // it.
        try {
            then = work();
        } catch (const std::exception& error) {
            // Copied because the exception object is gone by the time the refusal runs.
            const std::string why = error.what();
            then = [this, attempt, why](World& w) {
                Refuse(w, *attempt, kStorageFailed, "worker failed: " + why);
            };
        }
        // Captures the continuation by reference, which again relies on Run returning only after
        // the function has finished.
        server_.Run([&](World& world) {
            try {
                then(world);
            } catch (const std::exception& error) {
                // Only logged: a refusal from here could follow an answer already sent.
                world.Log(std::string("accounts: answering failed: ") + error.what());
            }
        });
    });
}

std::string AccountService::Now() const {
    // An empty wallClock setting means the system clock; a set one lets the caller decide what
    // time it is, here and in BonusDiff alike.
    return FormatStoredTime(settings_.wallClock ? settings_.wallClock()
                                                : std::chrono::system_clock::now());
}

std::int64_t AccountService::BonusDiff(const Account& account) const {
    constexpr std::int64_t kDay = 24 * 60;
    const auto collected = ParseStoredTime(account.bonusCollectTime);
    if (!collected) {
        // An account that never collected a bonus, or whose stored time cannot be read, counts as
        // a full day since the last one: 1440 minutes.
        return kDay;
    }
    const auto now = settings_.wallClock ? settings_.wallClock() : std::chrono::system_clock::now();
    // Whole minutes, the rest cut off: collected at 14:00:00 and asked at 15:30:59 gives 90.
    return std::chrono::duration_cast<std::chrono::minutes>(now - *collected).count();
}

} // namespace server
