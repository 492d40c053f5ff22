// Sections: helpers, set-up, login, sign-up, shared checks, answers and workers.
#include "server/accounts/AccountService.h"

#include "server/accounts/FieldRules.h"
#include "server/core/Connection.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <asio/post.hpp>
#include <ctime>
#include <initializer_list>
#include <optional>

namespace server {
namespace {

using realtime::DataObject;

constexpr const char* kLogin = "l";
constexpr const char* kSignUp = "su";
constexpr const char* kWrongCredentials = "Incorrect user name or password";
constexpr const char* kProviderDown = "Facebook sign-in is not available right now";
constexpr const char* kStorageFailed = "The server could not store the account; try again later";

// A text field of a request: required ones must be there; any present one must be text.
realtime::Expected<std::string, std::string> Field(const DataObject& params, const char* key,
                                                   bool required) {
    const auto* value = params.Find(key);
    if (!value || value->IsNull()) {
        if (required) {
            return realtime::MakeUnexpected("Missing field \"" + std::string(key) + "\"");
        }
        return std::string();
    }
    const auto* text = value->TryGet<std::string>();
    if (!text) {
        return realtime::MakeUnexpected("Field \"" + std::string(key) + "\" must be text");
    }
    return *text;
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

// A name as it may go into the log: control characters and overlong texts cannot forge or
// flood log lines.
std::string ForLog(const std::string& name) {
    std::string safe = name.substr(0, 64);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"') {
            c = '?';
        }
    }
    return name.size() > 64 ? safe + "..." : safe;
}

std::string FormatTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseTime(const std::string& text) {
    std::tm utc{};
    if (text.empty() || !strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &utc)) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

// The first problem among a request's fields, if any.
std::optional<std::string>
FirstFieldError(std::initializer_list<const realtime::Expected<std::string, std::string>*> fields) {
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
    bool failedTry = true;
};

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
    std::shared_ptr<User> user;
    std::shared_ptr<Room> room;
    std::string command;
    std::uint64_t connection = 0;
    std::string username;
    std::string nameKey;
    std::string deviceType;
    bool holdsConnection = false;

    static std::shared_ptr<Attempt> From(const ExtensionRequest& request) {
        auto attempt = std::make_shared<Attempt>();
        attempt->user = request.user;
        attempt->room = request.room;
        attempt->command = request.command;
        attempt->connection = request.user->connection() ? request.user->connection()->id() : 0;
        return attempt;
    }
};

// ---- set-up ----

realtime::Expected<std::unique_ptr<AccountService>, std::string>
AccountService::Start(Server& server, AccountSettings settings,
                      std::unique_ptr<AccountStore> store) {
    std::unique_ptr<AccountService> service(
        new AccountService(server, std::move(settings), std::move(store)));
    AccountService* self = service.get();
    std::string zoneError;
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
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
    });
    if (!zoneError.empty()) {
        return realtime::MakeUnexpected("accounts: " + zoneError);
    }
    return service;
}

AccountService::AccountService(Server& server, AccountSettings settings,
                               std::unique_ptr<AccountStore> store)
    : server_(server), settings_(std::move(settings)), store_(std::move(store)),
      hasher_(settings_.passwordStrength),
      verifier_(settings_.providerUrl, settings_.providerTimeout),
      limiter_(settings_.rateLimits, settings_.clock),
      workers_(static_cast<std::size_t>(std::max(1, settings_.workerThreads))) {}

AccountService::~AccountService() {
    server_.Run([this](World& world) {
        world.extensions().Unregister(settings_.zone, "", kLogin);
        world.extensions().Unregister(settings_.zone, "", kSignUp);
    });
    // Work not begun is dropped; work under way finishes (each is bounded by its time-out).
    workers_.stop();
    workers_.join();
}

// ---- login ----

void AccountService::HandleLogin(World& world, const ExtensionRequest& request) {
    const DataObject& params = *request.params;
    const auto attempt = Attempt::From(request);

    const auto username = Field(params, "u", true);
    const auto password = Field(params, "p", true);
    const auto deviceType = Field(params, "dt", false);
    const auto version = Field(params, "version", true);
    const auto token = Field(params, "accessToken", false);
    if (auto error = FirstFieldError({&username, &password, &deviceType, &version, &token})) {
        Refuse(world, *attempt, *error, *error);
        return;
    }
    if (!BeginAttempt(world, *attempt, *username, *deviceType, *version)) {
        return;
    }
    if (username->empty() || password->empty()) {
        Refuse(world, *attempt, "Fields can't be empty", "empty user name or password");
        return;
    }
    if (auto wait = limiter_.Blocked(attempt->nameKey, attempt->connection)) {
        const auto minutes = (wait->count() + 59) / 60;
        Refuse(world, *attempt,
               "Too many failed sign-ins. Try again in " + std::to_string(minutes) +
                   (minutes == 1 ? " minute." : " minutes."),
               "rate limited");
        return;
    }
    if (!HoldConnection(world, *attempt)) {
        return;
    }
    if (!token->empty()) {
        SocialLogin(world, attempt, *token);
    } else {
        PasswordLogin(world, attempt, *password);
    }
}

void AccountService::PasswordLogin(World& world, const std::shared_ptr<Attempt>& attempt,
                                   const std::string& password) {
    auto account = FieldRules::UserName(attempt->username) ? std::nullopt
                                                           : store_->FindByName(attempt->username);
    if (account && account->signUpType != SignUpType::Normal) {
        limiter_.RecordFailure(attempt->nameKey, attempt->connection);
        Refuse(world, *attempt, "This account signs in with Facebook",
               "password login of a social account");
        return;
    }
    Offload(attempt, [this, attempt, account, password]() -> Continuation {
        bool good = false;
        if (account) {
            good = hasher_.Verify(account->passwordHash, password);
        } else {
            hasher_.VerifyNothing(password);
        }
        return [this, attempt, account, good](World& w) {
            if (!good) {
                limiter_.RecordFailure(attempt->nameKey, attempt->connection);
                Refuse(w, *attempt, kWrongCredentials, account ? "wrong password" : "unknown user");
                return;
            }
            limiter_.RecordSuccess(attempt->nameKey);
            SignedIn(w, *attempt, *account, "Login successful");
        };
    });
}

void AccountService::SocialLogin(World&, const std::shared_ptr<Attempt>& attempt,
                                 const std::string& token) {
    Offload(attempt, [this, attempt, token]() -> Continuation {
        auto result = verifier_.Verify(token);
        return [this, attempt, result](World& w) {
            if (auto problem = CheckToken(result, attempt->username)) {
                if (problem->failedTry) {
                    limiter_.RecordFailure(attempt->nameKey, attempt->connection);
                }
                Refuse(w, *attempt, problem->text, problem->logReason);
                return;
            }
            auto account = store_->FindBySocialId(SignUpType::Facebook, attempt->username);
            if (!account) {
                Refuse(w, *attempt, "Account not found", "unknown social account");
                return;
            }
            limiter_.RecordSuccess(attempt->nameKey);
            SignedIn(w, *attempt, *account, "Login successful");
        };
    });
}

// ---- sign-up ----

void AccountService::HandleSignUp(World& world, const ExtensionRequest& request) {
    const DataObject& params = *request.params;
    const auto attempt = Attempt::From(request);

    const auto username = Field(params, "u", true);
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
    const bool social = *type == "facebook";
    if (!social && *type != "normal") {
        Refuse(world, *attempt, "Unknown sign-up type \"" + *type + "\"", "unknown sign-up type");
        return;
    }
    // Checks in the order of the form; the first problem is the one reported.
    std::optional<std::string> problem = FieldRules::UserName(*username);
    if (!problem && !social) {
        problem = FieldRules::Password(*password);
    }
    if (!problem && (!social || !email->empty())) {
        problem = FieldRules::Email(*email);
    }
    if (!problem && (!social || !phone->empty())) {
        problem = FieldRules::Phone(*phone);
    }
    if (!problem && !social) {
        problem = FieldRules::Nickname(*nickname);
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
    if (!problem && !referral->empty() &&
        (referral->size() > FieldRules::kReferralMax || !store_->ReferralCodeExists(*referral))) {
        problem = "Unknown referral code";
    }
    if (!problem && social && token->empty()) {
        problem = "Facebook sign-in needs an access token";
    }
    if (problem) {
        Refuse(world, *attempt, *problem, "invalid field: " + *problem);
        return;
    }
    if (store_->FindByName(*username)) {
        Refuse(world, *attempt, "User name already taken", "user name taken");
        return;
    }
    if (!HoldConnection(world, *attempt)) {
        return;
    }

    Account account;
    account.username = *username;
    account.nickname =
        nickname->empty() ? *username : FirstCharacters(*nickname, FieldRules::kNicknameMax);
    account.email = *email;
    account.phoneNumber = *phone;
    account.image = *image;
    account.deviceType = *deviceType;
    account.deviceId = *deviceId;
    account.signUpType = social ? SignUpType::Facebook : SignUpType::Normal;
    account.socialId = social ? *username : "";
    account.referredBy = *referral;
    account.amount = settings_.startingBalance;
    account.signUpDateTime = Now();
    account.lastLoginTime = account.signUpDateTime;
    if (social) {
        SignUpSocial(world, attempt, std::move(account), *token);
    } else {
        SignUpNormal(world, attempt, std::move(account), *password);
    }
}

void AccountService::SignUpNormal(World&, const std::shared_ptr<Attempt>& attempt, Account account,
                                  const std::string& password) {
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
                const bool taken =
                    created.error().kind == AccountStore::CreateError::Kind::NameTaken;
                Refuse(w, *attempt, taken ? "User name already taken" : kStorageFailed,
                       created.error().detail);
                return;
            }
            SignedIn(w, *attempt, created.value(), "Registration successful");
        };
    });
}

void AccountService::SignUpSocial(World&, const std::shared_ptr<Attempt>& attempt, Account account,
                                  const std::string& token) {
    Offload(attempt, [this, attempt, account, token]() mutable -> Continuation {
        auto result = verifier_.Verify(token);
        return [this, attempt, account, result](World& w) mutable {
            if (auto problem = CheckToken(result, attempt->username)) {
                Refuse(w, *attempt, problem->text, problem->logReason);
                return;
            }
            auto created = store_->Create(std::move(account));
            if (!created) {
                using Kind = AccountStore::CreateError::Kind;
                const auto kind = created.error().kind;
                Refuse(w, *attempt,
                       kind == Kind::NameTaken       ? "User name already taken"
                       : kind == Kind::SocialIdTaken ? "This Facebook account is already registered"
                                                     : kStorageFailed,
                       created.error().detail);
                return;
            }
            SignedIn(w, *attempt, created.value(), "Registration successful");
        };
    });
}

// ---- shared checks ----

bool AccountService::BeginAttempt(World& world, Attempt& attempt, const std::string& username,
                                  const std::string& deviceType, const std::string& version) {
    attempt.username = username;
    attempt.nameKey = FoldUserName(username);
    attempt.deviceType = deviceType;
    if (IsVersionBelow(version, settings_.minimumVersion).value_or(true)) {
        Refuse(world, attempt, "Your app is out of date. Please update it.",
               "app version " + ForLog(version) + " is below " + settings_.minimumVersion, true);
        return false;
    }
    return true;
}

bool AccountService::HoldConnection(World& world, Attempt& attempt) {
    if (busy_.contains(attempt.connection)) {
        Refuse(world, attempt, "A sign-in is already under way", "a sign-in is under way");
        return false;
    }
    busy_.insert(attempt.connection);
    attempt.holdsConnection = true;
    return true;
}

// ---- answers and workers ----

void AccountService::SignedIn(World& world, const Attempt& attempt, Account account,
                              const std::string& text) {
    if (attempt.holdsConnection) {
        busy_.erase(attempt.connection);
    }
    if (!account.activeStatus) {
        Refuse(world, attempt, "This account is disabled", "inactive account");
        return;
    }
    if (attempt.command == kLogin) {
        account.lastLoginTime = Now();
        account.deviceType = attempt.deviceType;
        if (auto error =
                store_->RecordLogin(account.id, account.lastLoginTime, attempt.deviceType)) {
            world.Log("accounts: the login time of " + account.username +
                      " was not stored: " + *error);
        }
    }
    if (world.FindUser(attempt.user->name()) != attempt.user) {
        world.Log("accounts: " + account.username + " left before the answer");
        return;
    }
    // The connection has now proved the name: its re-login under it may take it over.
    world.MarkAuthenticated(attempt.user, account.username);
    DataObject answer;
    answer.PutUtfString("ud", account.UserDetailJson(BonusDiff(account)));
    answer.PutUtfString("m", text);
    answer.PutBool("s", true);
    answer.PutBool("v", false);
    world.SendExtensionResponse(attempt.command, answer, attempt.user, attempt.room.get());
    world.Log("accounts: " + account.username +
              (attempt.command == kLogin ? " signed in" : " registered") + " (connection " +
              std::to_string(attempt.connection) + ")");
}

void AccountService::Refuse(World& world, const Attempt& attempt, const std::string& text,
                            const std::string& logReason, bool outdated) {
    if (attempt.holdsConnection) {
        busy_.erase(attempt.connection);
    }
    world.Log("accounts: \"" + attempt.command + "\" of \"" + ForLog(attempt.username) +
              "\" refused: " + logReason);
    if (world.FindUser(attempt.user->name()) != attempt.user) {
        return;
    }
    DataObject answer;
    answer.PutUtfString("ud", "");
    answer.PutUtfString("m", text);
    answer.PutBool("s", false);
    answer.PutBool("v", outdated);
    world.SendExtensionResponse(attempt.command, answer, attempt.user, attempt.room.get());
}

void AccountService::Offload(const std::shared_ptr<Attempt>& attempt,
                             std::function<Continuation()> work) {
    asio::post(workers_, [this, attempt, work = std::move(work)] {
        Continuation then;
        try {
            then = work();
        } catch (const std::exception& error) {
            const std::string why = error.what();
            then = [this, attempt, why](World& w) {
                Refuse(w, *attempt, kStorageFailed, "worker failed: " + why);
            };
        }
        server_.Run([&](World& world) {
            try {
                then(world);
            } catch (const std::exception& error) {
                world.Log(std::string("accounts: answering failed: ") + error.what());
            }
        });
    });
}

std::string AccountService::Now() const {
    return FormatTime(settings_.wallClock ? settings_.wallClock()
                                          : std::chrono::system_clock::now());
}

std::int64_t AccountService::BonusDiff(const Account& account) const {
    constexpr std::int64_t kDay = 24 * 60;
    const auto collected = ParseTime(account.bonusCollectTime);
    if (!collected) {
        return kDay;
    }
    const auto now = settings_.wallClock ? settings_.wallClock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::minutes>(now - *collected).count();
}

} // namespace server
