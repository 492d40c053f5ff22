#pragma once

#include "realtime/Expected.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/AccountSettings.h"
#include "server/storage/Database.h"

#include <filesystem>
#include <memory>
#include <string>

namespace server {

class HttpService;
class Server;

struct SignInOptions {
    // Empty `accounts.databaseFile`: kDatabaseName in the server's data folder. Empty
    // `accounts.providerUrl`: the development provider on `http`, which must already serve
    // (over https, its certificate is the authority its tokens are checked against).
    AccountSettings accounts;
    // Serve the development social provider on the HTTP side: anyone signs in as anyone, so
    // only a development server (the app's embedded one, the tests') turns it on.
    bool devProvider = false;
};

// Sign-in as the server program wires it: the accounts and their commands on the game server,
// the development provider on the HTTP side. Destroy it before stopping the game server.
class SignInServices {
public:
    // The server's one database file, named for what it first held: files in use keep it.
    static constexpr const char* kDatabaseName = "accounts.sqlite3";

    static realtime::Expected<std::unique_ptr<SignInServices>, std::string>
    Start(Server& server, HttpService& http, SignInOptions options);

    AccountService& accounts() { return *accounts_; }
    // The server's database, for the stores that keep their tables next to the accounts.
    const std::shared_ptr<storage::Database>& database() const { return database_; }

private:
    SignInServices(std::unique_ptr<AccountService> accounts,
                   std::shared_ptr<storage::Database> database)
        : accounts_(std::move(accounts)), database_(std::move(database)) {}

    std::unique_ptr<AccountService> accounts_;
    std::shared_ptr<storage::Database> database_;
};

} // namespace server
