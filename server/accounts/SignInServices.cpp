/*
 * Brings sign-in up in one call, in an order set by what the steps need: the data folder before
 * the database in it, the development provider before the account service that may be pointed at
 * it, and the stores before the service that takes them over. The account and session stores share
 * one database object, which the returned object holds as well. A failed step ends the start with
 * its error text.
 */
#include "server/accounts/SignInServices.h"

#include "server/accounts/SqliteAccountStore.h"
#include "server/core/Server.h"
#include "server/http/HttpService.h"
#include "server/social/DevProvider.h"
#include "server/storage/PrivateFiles.h"

namespace server {

realtime::Expected<std::unique_ptr<SignInServices>, std::string>
SignInServices::Start(Server& server, HttpService& http, SignInOptions options) {
    AccountSettings& settings = options.accounts;
    // When the caller names a database file, this block is skipped and the data folder is neither
    // required nor made private.
    if (settings.databaseFile.empty()) {
        if (server.config().dataDir.empty()) {
            return realtime::MakeUnexpected(std::string("accounts: the server has no data folder"));
        }
        // The folder holds the accounts: the server's user alone may look into it.
        if (auto error = storage::MakePrivateFolder(server.config().dataDir)) {
            return realtime::MakeUnexpected("accounts: " + *error);
        }
        settings.databaseFile = server.config().dataDir / kDatabaseName;
    }
    if (options.devProvider) {
        DevProvider::Register(std::make_shared<DevProvider>(), http);
        // A provider address set by the caller wins. Otherwise the address is taken from http, and
        // only if that is already running.
        if (settings.providerUrl.empty() && http.running()) {
            settings.providerUrl = http.Url("");
            if (http.tls()) {
                settings.providerCaFile = http.tls()->certificateFile;
            }
        }
    }
    auto database = storage::Database::Open(settings.databaseFile);
    if (!database) {
        return realtime::MakeUnexpected("accounts: " + database.error());
    }
    auto sessions = std::make_unique<SessionStore>(database.value());
    auto store = SqliteAccountStore::Open(database.value());
    if (!store) {
        return realtime::MakeUnexpected("accounts: " + store.error());
    }
    auto accounts = AccountService::Start(server, std::move(settings), std::move(store.value()),
                                          std::move(sessions));
    if (!accounts) {
        return realtime::MakeUnexpected(accounts.error());
    }
    return std::unique_ptr<SignInServices>(
        new SignInServices(std::move(accounts.value()), std::move(database.value())));
}

} // namespace server
