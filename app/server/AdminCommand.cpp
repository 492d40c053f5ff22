/*
 * Runs one administrator command against a server's database and turns the outcome into an exit
 * status. RunAdmin parses the arguments, checks that the data folder and database file exist,
 * opens the database, then lists, approves or refuses through SqliteChipRequests. Results go to
 * one stream and errors to the other, where the helpers add a common prefix and choose the status.
 */
#include "app/server/AdminCommand.h"

#include "server/accounts/SignInServices.h"
#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteChipRequests.h"
#include "server/core/ServerConfig.h"
#include "server/economy/Ledger.h"
#include "server/economy/WireChips.h"
#include "server/storage/Database.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <ostream>

namespace server::admin {
namespace {

constexpr const char* kPrefix = "marigolds-server admin: ";

// Errors arrive here as text only, so a lock is recognised by its wording; a changed message would
// be reported as a plain failure.
bool Locked(const std::string& message) {
    return message.find("database is locked") != std::string::npos ||
           message.find("database is busy") != std::string::npos;
}

int Failed(std::ostream& err, const std::string& message) {
    if (Locked(message)) {
        err << kPrefix << "the data folder's database stayed locked by another process; try again"
            << std::endl;
    } else {
        err << kPrefix << "the database failed: " << message << std::endl;
    }
    return kDatabaseFailed;
}

// A storage error goes through Failed and ends with kDatabaseFailed; the other kinds mean the
// request itself could not be decided and end with kNotDecided.
int NotDecided(std::ostream& err, const clubs::ChipDecisionError& error) {
    if (error.kind == clubs::ChipDecisionError::Kind::Storage) {
        return Failed(err, error.message);
    }
    err << kPrefix << error.message << "." << std::endl;
    return kNotDecided;
}

void List(const std::vector<clubs::ChipRequest>& requests, std::ostream& out) {
    out << "id\tstatus\tclub\tclub name\tasked by\tamount\tasked\tdecided\tdecided by\treason\n";
    for (const auto& request : requests) {
        out << request.id << '\t' << clubs::StatusName(request.status) << '\t' << request.club
            << '\t' << request.clubName << '\t' << request.username << '\t'
            << economy::ChipsText(request.amount) << '\t' << request.time << '\t' << request.decided
            << '\t' << request.decidedBy << '\t' << request.reason << '\n';
    }
    out.flush();
}

} // namespace

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"The administrator's decisions on the clubs' chip requests",
                 "marigolds-server admin"};
    // Exactly one subcommand must be given, which lets the code below treat "neither list nor
    // approve" as refuse.
    app.require_subcommand(1);
    std::filesystem::path dataDir = DefaultDataDir();
    app.add_option("--data-dir", dataDir, "Data folder of the server (default as the server's)");
    auto* list = app.add_subcommand("list", "List the chip requests, the waiting ones first");
    // Shared by approve and refuse, since only one of them can be parsed in a run.
    std::int64_t id = 0;
    auto* approve = app.add_subcommand(
        "approve", "Approve a waiting request: its chips are minted into the club's bank");
    approve->add_option("id", id, "The request's id (from list)")->required();
    auto* refuse = app.add_subcommand("refuse", "Refuse a waiting request; no chip moves");
    refuse->add_option("id", id, "The request's id (from list)")->required();
    std::string reason;
    refuse->add_option("--reason", reason, "Why, kept with the request");
    try {
        // CLI11 takes a vector of arguments last first, so "approve 7" has to be passed as {"7",
        // "approve"}.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Asking for help also arrives as a ParseError: exit prints it to out and returns 0, which
        // becomes kDone. CLI11's own error codes are all folded into kBadUse.
        const int status = app.exit(error, out, err);
        return status == 0 ? kDone : kBadUse;
    }

    // Opening a missing file would make an empty database where the administrator meant another
    // folder.
    const auto file = dataDir / SignInServices::kDatabaseName;
    // With an error_code these checks return false on a failure instead of throwing, so an
    // unreadable path ends as kBadUse.
    std::error_code ignored;
    if (!std::filesystem::is_directory(dataDir, ignored)) {
        err << kPrefix << "there is no data folder " << dataDir.string() << std::endl;
        return kBadUse;
    }
    if (!std::filesystem::is_regular_file(file, ignored)) {
        err << kPrefix << dataDir.string() << " holds no " << SignInServices::kDatabaseName
            << ": it is no server's data folder" << std::endl;
        return kBadUse;
    }
    auto db = storage::Database::Open(file);
    if (!db) {
        return Failed(err, db.error());
    }
    economy::Ledger ledger(*db);
    clubs::SqliteChipRequests requests(*db, ledger);

    if (list->parsed()) {
        auto listed = requests.List();
        if (!listed) {
            return Failed(err, listed.error());
        }
        List(*listed, out);
        return kDone;
    }
    if (approve->parsed()) {
        auto approved = requests.Approve(id, "administrator", clubs::NowUtc());
        if (!approved) {
            return NotDecided(err, approved.error());
        }
        out << "Approved chip request " << id << ": " << economy::ChipsText(approved->amount)
            << " chips minted into the bank of " << approved->clubName << " (club "
            << approved->club << ")." << std::endl;
        return kDone;
    }
    // Refuse returns an error when it fails and nothing when it succeeds, the reverse of the
    // result that Approve gives.
    if (auto error = requests.Refuse(id, "administrator", reason, clubs::NowUtc())) {
        return NotDecided(err, *error);
    }
    out << "Refused chip request " << id << "." << std::endl;
    return kDone;
}

} // namespace server::admin
