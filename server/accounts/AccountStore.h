#pragma once

#include "realtime/Expected.h"
#include "server/accounts/Account.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Where accounts are kept. The service knows only this, so a deployment may keep them in
// another database than the server's SQLite file. Called from one thread at a time (the
// server's logic strand).
class AccountStore {
public:
    struct CreateError {
        enum class Kind { NameTaken, SocialIdTaken, EmailTaken, PhoneTaken, Storage } kind;
        std::string detail;
    };

    virtual ~AccountStore() = default;

    // Stores a new account; fills in id and referral code. Names are unique ignoring ASCII case,
    // e-mail addresses (`EmailKey`) and phone numbers (`PhoneKey`) when given, and social ids.
    virtual realtime::Expected<Account, CreateError> Create(Account account) = 0;
    // What another account already holds of the new `account`'s unique fields, checked in the
    // order of the list above; nothing when Create would not clash.
    virtual std::optional<CreateError::Kind> FindClash(const Account& account) = 0;
    virtual std::optional<Account> FindByName(const std::string& username) = 0;
    virtual std::optional<Account> FindBySocialId(SignUpType type, const std::string& socialId) = 0;
    virtual bool ReferralCodeExists(const std::string& code) = 0;
    // Records a successful sign-in: the time and the device it came from.
    virtual std::optional<std::string> RecordLogin(std::int64_t id, const std::string& time,
                                                   const std::string& deviceType) = 0;
};

} // namespace server
