#pragma once

#include "server/accounts/LoginRateLimiter.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/SignUpRateLimiter.h"
#include "server/storage/Chips.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace server {

// Everything the sign-in commands can be configured with. Defaults suit a real server; tests
// lower the password strength and drive the clocks.
struct AccountSettings {
    // The server's database file, which SignInServices opens for the accounts.
    std::filesystem::path databaseFile;
    std::string zone = "cardroomZone";
    // Clients whose "version" is below this are told to update ("v" true).
    std::string minimumVersion = "0.1.0";
    // Whole chips a new account starts with (stored in hundredths, as every balance).
    Chips startingBalance = 10000;
    PasswordHasher::Strength passwordStrength = PasswordHasher::Strength::Interactive;
    LoginRateLimiter::Limits rateLimits;
    SignUpRateLimiter::Limits signUpLimits;
    // Password hashes and token checks queued or running for one address at a time (a
    // connection has at most one).
    std::size_t workPerAddress = 3;
    // The clock of both rate limits; null: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // The clock of the account's recorded times; null: the system clock.
    std::function<std::chrono::system_clock::time_point()> wallClock;
    // Base address of the social provider that checks access tokens; empty: social sign-in is
    // refused.
    std::string providerUrl;
    // PEM file of the authority an https provider's certificate must chain to; empty: the
    // system's store.
    std::filesystem::path providerCaFile;
    std::chrono::milliseconds providerTimeout{5000};
    // Threads for password hashing and token checks, which never run on the logic strand; 0:
    // as HashingWorkers.h counts them for the machine (one per core, as memory allows).
    int workerThreads = 0;
};

} // namespace server
