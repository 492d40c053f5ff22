/*
 * Gives the club tests steps over the wire and a direct view of the data behind them. Ask sends a
 * command and waits for its answer, setting aside the "ClubUpdate" pushes that come first, and
 * Updated later uses those up before it waits for new ones. Create and Join are built on Ask,
 * while ClubKey, Decision and Transfer just shape parameters. Store and ledger work on one
 * database object opened in SetUp, so a derived SetUp has to call this one before it touches them.
 */
#pragma once

// The club commands against the live reference server: players signed up and signed in over
// the wire, the clubs' tables and the ledger read and seeded on the server's own file.

#include "accounts/AccountsFixture.h"
#include "server/accounts/SignInServices.h"
#include "server/clubs/ClubsExtension.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/economy/Ledger.h"

#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace testing_support {

class ClubCommandsFixture : public AccountsFixture {
protected:
    using DataObject = realtime::DataObject;
    using Place = server::economy::Place;

    void SetUp() override {
        AccountsFixture::SetUp();
        auto db = server::storage::Database::Open(dir / server::SignInServices::kDatabaseName);
        // A failed open leaves SetUp here, with store and ledger still null.
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        store = std::make_unique<server::clubs::SqliteClubStore>(database);
        ledger = std::make_unique<server::economy::Ledger>(database);
    }

    // A client whose name a sign-up and a sign-in proved, logged in again under it, as the app
    // does.
    std::unique_ptr<Probe> SignedIn(const std::string& name) { return Proved(name, true); }
    // A client whose name a sign-up alone proved, logged in again under it.
    std::unique_ptr<Probe> SignedUp(const std::string& name) { return Proved(name, false); }

    // Logs in to the zone, signs up, signs in if asked, then logs out and in again on the same
    // client. The password is "secret-" plus the name, a rule that tests signing in by themselves
    // repeat. Account answers use the short keys "s" and "m", unlike the "status" and "message" of
    // club commands.
    std::unique_ptr<Probe> Proved(const std::string& name, bool signInToo) {
        auto probe = SignedIntoZone(name);
        const auto answer =
            AccountsFixture::Ask(*probe, "su", SignUpParams(name, "secret-" + name));
        EXPECT_TRUE(answer.GetBool("s")) << answer.GetUtfString("m");
        if (signInToo) {
            const auto login =
                AccountsFixture::Ask(*probe, "l", LoginParams(name, "secret-" + name));
            EXPECT_TRUE(login.GetBool("s")) << login.GetUtfString("m");
        }
        probe->client.Logout();
        // The logout has to be confirmed before the next login is sent, or its event would still
        // be in the queue when later steps read from it.
        EXPECT_TRUE(probe->Next(realtime::ClientEventType::Logout));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    std::int64_t AccountOf(const std::string& name) {
        auto account = store->AccountOf(name);
        // Two layers: the lookup worked, and it found an account. If either fails, the failure is
        // recorded and 0 returned, so nothing empty is dereferenced.
        EXPECT_TRUE(account && *account) << name;
        return account && *account ? **account : 0;
    }

    // The answer to `command`; the "ClubUpdate" pushes that come first are counted for Updated.
    DataObject Ask(Probe& probe, const std::string& command, const DataObject& params) {
        probe.client.SendExtensionRequest(command, params);
        // Ends when Next yields no event, which is recorded as a failure with an empty object
        // returned. An answer to some other command fails the check below but is still handed
        // back.
        while (auto answer = probe.Next(realtime::ClientEventType::ExtensionResponse)) {
            if (answer->command == "ClubUpdate") {
                ++updates[&probe];
                continue;
            }
            EXPECT_EQ(answer->command, command);
            return *answer->params;
        }
        ADD_FAILURE() << "no answer to " << command;
        return {};
    }

    // Whether a "ClubUpdate" reached the probe (waiting a bounded while for one).
    bool Updated(Probe& probe) {
        // Uses up one push counted by Ask, such as one that came just before an answer. A count of
        // 2 satisfies two calls without waiting.
        if (updates[&probe] > 0) {
            --updates[&probe];
            return true;
        }
        // Takes whatever extension response comes next, so call it when no command's answer is
        // outstanding.
        const auto pushed = probe.Next(realtime::ClientEventType::ExtensionResponse,
                                       std::chrono::milliseconds(1000));
        return pushed && pushed->command == "ClubUpdate";
    }

    // Creates a club over the wire; its id.
    std::string Create(Probe& manager, const std::string& name) {
        DataObject params;
        params.PutUtfString("clubName", name);
        params.PutUtfString("description", name + " plays on Fridays");
        const auto answer = Ask(manager, "CreateClub", params);
        EXPECT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        // An answer without an id gives an empty string, after the failure above is recorded.
        return answer.ContainsKey("ClubId") ? answer.GetUtfString("ClubId") : "";
    }

    // A member by a request and its acceptance, both over the wire.
    void Join(Probe& manager, Probe& player, const std::string& name, const std::string& club) {
        // The request must exist before the manager can accept it. `name` has to be the player's
        // own, since the decision finds him by name and not by his probe.
        const auto asked = Ask(player, "ClubRequest", ClubKey("clubId", club));
        EXPECT_TRUE(asked.GetBool("status")) << asked.GetUtfString("message");
        const auto settled = Ask(manager, "JoinClub", Decision(name, club, true));
        EXPECT_TRUE(settled.GetBool("status")) << settled.GetUtfString("message");
    }

    // The key is a parameter because commands differ: "clubId" for most, "id" for DisbandClub.
    static DataObject ClubKey(const std::string& key, const std::string& club) {
        DataObject params;
        params.PutUtfString(key, club);
        return params;
    }

    static DataObject Decision(const std::string& name, const std::string& club, bool join) {
        DataObject params;
        params.PutUtfString("username", name);
        params.PutUtfString("ClubId", club);
        params.PutBool("join", join);
        return params;
    }

    // The amount is for each user, not shared among them: 25.5 to two users takes 51 from the
    // bank. It must be put as a double, as the server refuses an int.
    static DataObject Transfer(const std::string& club, double amount,
                               std::vector<std::string> users) {
        DataObject params;
        params.PutDouble("amount", amount);
        params.PutUtfString("clubId", club);
        params.PutUtfStringArray("users", std::move(users));
        return params;
    }

    // Each array element is a JSON text of its own. A missing key gives an empty list rather than
    // a failure, so check the size before indexing.
    static std::vector<nlohmann::json> Records(const DataObject& answer, const char* key) {
        std::vector<nlohmann::json> records;
        if (answer.ContainsKey(key)) {
            for (const auto& text : answer.GetUtfStringArray(key)) {
                records.push_back(nlohmann::json::parse(text));
            }
        }
        return records;
    }

    // In hundredths of a chip; -1 marks a failed read.
    server::Chips Held(const Place& place) {
        auto held = ledger->Balance(place);
        EXPECT_TRUE(held) << held.error().message;
        return held ? *held : -1;
    }

    void ExpectAuditHolds() {
        auto audit = ledger->Audit();
        // ASSERT leaves just this helper, before a failed audit would be dereferenced; the calling
        // test goes on.
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_TRUE(audit->ok()) << audit->Summary();
    }

    static bool IsIsoUtc(const std::string& text) {
        // Checks the shape alone, over the whole text: a month of 13 would pass, while fractions
        // of a second or an offset in place of Z would not. Static, so the pattern is compiled
        // once.
        static const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
        return std::regex_match(text, iso);
    }

    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::clubs::SqliteClubStore> store;
    std::unique_ptr<server::economy::Ledger> ledger;
    // Pushes counted but not yet used, kept per client by the probe's address.
    std::map<Probe*, int> updates;
};

} // namespace testing_support
