#pragma once

#include "server/storage/Chips.h"

#include <cstdint>
#include <string>

namespace server {

// How an account signs in: with a password, or through a social provider's token.
enum class SignUpType { Normal, Facebook };

// "normal" / "facebook": the texts of the sign-up request's "t".
const char* SignUpTypeName(SignUpType type);

// One stored account. Times are UTC, "YYYY-MM-DD HH:MM:SS"; empty when it never happened.
struct Account {
    std::int64_t id = 0;
    // As typed at registration; unique ignoring ASCII case.
    std::string username;
    std::string nickname;
    // argon2id in libsodium's string form; empty for social accounts, which have no password.
    std::string passwordHash;
    std::string email;
    std::string phoneNumber;
    std::string image;
    std::string deviceType;
    std::string deviceId;
    SignUpType signUpType = SignUpType::Normal;
    // The provider's account id of a social account.
    std::string socialId;
    std::string referralCode;
    std::string referredBy;
    // The chip balance, in hundredths; the ledger (server/economy) moves it.
    Chips amount = 0;
    std::int32_t currentDay = 0;
    bool activeStatus = true;
    std::string signUpDateTime;
    std::string lastLoginTime;
    std::string bonusCollectTime;

    // The user record the client reads, as JSON text. `bonusDiff` is minutes since the last
    // collected bonus. The password member is always empty: no secret leaves the server. The
    // client reads "amount" as a 32-bit int of whole chips, so the hundredths are dropped and a
    // balance beyond that range is sent as the nearest value within it; the stored balance is
    // unchanged.
    std::string UserDetailJson(std::int64_t bonusDiff) const;
};

} // namespace server
