// The clubs step of the setup: the Teen Patti players' load clubs and their tables.
#include "Setup.h"
#include "SetupSupport.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace load {

namespace {

constexpr int kBuyIn = 2000; // the most a boot-10 table takes: ten times its least
// Twice the table buy-in, so sitting down with 2000 leaves a member another 2000.
constexpr int kClubChipsEach = 2 * kBuyIn;
constexpr double kBankRequest = 100000; // approved at once on a demo server

} // namespace

// Works in lockstep over all clubs: every phase sends its requests for all of them, then waits
// once, so the clubs are served side by side. The phases depend on each other: the club id is
// needed for bank requests and joining, the bank has to hold chips before SendOut, and members
// need a table before SitAt.
Step Setup::Clubs(const std::string& tag) {
    const auto start = Clock::now();
    auto& players = crowd_.teenPatti;
    const int asked = static_cast<int>(players.size()) - CountFailed(players);
    std::vector<std::vector<TeenPattiPlayer*>> clubs;
    for (auto* player : players) {
        if (player->failed()) {
            continue;
        }
        // Fills clubs in order: 45 players with a club size of 20 make clubs of 20, 20 and 5. The
        // first player of each becomes its manager, so no club is empty and front() is valid
        // below.
        if (clubs.empty() || static_cast<int>(clubs.back().size()) >= options_.clubSize) {
            clubs.emplace_back();
        }
        clubs.back().push_back(player);
    }
    crowd_.clubs = static_cast<int>(clubs.size());
    auto managersAnswered = [](const std::string& command, int count) {
        // Captures by value because the returned predicate outlives this call's parameters.
        // Players that are not managers pass at once.
        return [command, count](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            return !tp || !tp->manager || p.Answers(command) >= count;
        };
    };
    // The managers make their clubs and fill their banks.
    for (std::size_t c = 0; c < clubs.size(); ++c) {
        auto* manager = clubs[c].front();
        // Set before the first wait, since the predicates tell managers from members by this flag.
        manager->manager = true;
        realtime::DataObject p;
        p.PutUtfString("clubName", "Load " + tag + " club " + std::to_string(c + 1));
        p.PutUtfString("description", "load run");
        manager->Send("CreateClub", p);
    }
    PumpUntil(managersAnswered("CreateClub", 1), 60);
    std::map<const SimPlayer*, int> bankRequests;
    for (auto& club : clubs) {
        auto* manager = club.front();
        if (!Status(*manager, "CreateClub")) {
            // Without a club nobody in the group can go on, so all fail with the manager's reason.
            for (auto* member : club) {
                member->Fail("CreateClub: " + Message(*manager, "CreateClub", "message"));
            }
            continue;
        }
        const std::string id = Message(*manager, "CreateClub", "ClubId");
        for (auto* member : club) {
            member->clubId = id;
        }
        // Rounded up to whole requests: 30 members need 120000 chips, which takes 2 requests of
        // 100000, while 25 need exactly 1.
        const int needed = static_cast<int>(
            std::ceil(static_cast<double>(club.size()) * kClubChipsEach / kBankRequest));
        bankRequests[manager] = needed;
        for (int r = 0; r < needed; ++r) {
            realtime::DataObject p;
            p.PutUtfString("clubId", id);
            p.PutDouble("amount", kBankRequest);
            manager->Send("ClubAmountRequest", p);
        }
    }
    PumpUntil(
        [&](SimPlayer& p) {
            // Managers whose club was not made have no entry and are not waited for.
            const auto found = bankRequests.find(&p);
            return found == bankRequests.end() || p.Answers("ClubAmountRequest") >= found->second;
        },
        60);
    // The members ask to join; the manager accepts each.
    for (auto& club : clubs) {
        // Starts at 1 because member 0 is the manager, who made the club and does not ask to join
        // it.
        for (std::size_t m = 1; m < club.size(); ++m) {
            if (!club[m]->failed()) {
                realtime::DataObject p;
                p.PutUtfString("clubId", club[m]->clubId);
                club[m]->Send("ClubRequest", p);
            }
        }
    }
    PumpUntil(
        [](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            return !tp || tp->manager || p.Answers("ClubRequest") > 0;
        },
        60);
    for (auto& club : clubs) {
        for (std::size_t m = 1; m < club.size(); ++m) {
            if (club[m]->failed()) {
                continue;
            }
            // A refusal costs only this member his place; the rest of the club goes on.
            if (!Status(*club[m], "ClubRequest")) {
                club[m]->Fail("ClubRequest: " + Message(*club[m], "ClubRequest", "message"));
                continue;
            }
            realtime::DataObject p;
            p.PutUtfString("username", club[m]->name());
            p.PutUtfString("ClubId", club[m]->clubId);
            p.PutBool("join", true);
            club.front()->Send("JoinClub", p);
        }
    }
    PumpUntil(
        [&](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            if (!tp || !tp->manager) {
                return true;
            }
            const auto club = std::find_if(clubs.begin(), clubs.end(),
                                           [&](const auto& c) { return c.front() == tp; });
            return p.Answers("JoinClub") >= static_cast<int>(club->size()) - 1;
        },
        60);
    // The chips each member plays with, in one batch; then the club's tables.
    for (auto& club : clubs) {
        std::vector<std::string> names;
        // Includes the manager, who plays at the tables like the others and needs chips too.
        for (auto* member : club) {
            if (!member->failed()) {
                names.push_back(member->name());
            }
        }
        realtime::DataObject p;
        p.PutDouble("amount", kClubChipsEach);
        p.PutUtfString("clubId", club.front()->clubId);
        p.PutUtfStringArray("users", names);
        club.front()->Send("SendOut", p);
    }
    PumpUntil(managersAnswered("SendOut", 1), 60);
    const int persons = options_.personsPerTable;
    // At least four seats and at least one for a bot: 2 persons give 4 seats with 2 bots, 3 give 4
    // with 1, and 5 give 6 with 1.
    const int seats = std::max(4, persons + 1);
    int rounds = 0;
    for (auto& club : clubs) {
        if (!Status(*club.front(), "SendOut")) {
            for (auto* member : club) {
                member->Fail("SendOut: " + Message(*club.front(), "SendOut", "message"));
            }
        }
        // Tables for the largest club, rounded up: 10 members at 3 persons each need (10 + 2) / 3
        // = 4.
        rounds = std::max(rounds, static_cast<int>((club.size() + persons - 1) / persons));
    }
    std::vector<std::vector<std::string>> tables(clubs.size());
    // One table per club and round. Only the latest answer to a command is kept, so each round's
    // table name has to be read before the next JoinTable goes out.
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t c = 0; c < clubs.size(); ++c) {
            auto* manager = clubs[c].front();
            // Skips clubs that already have enough tables: with 3 persons a table, a club of 5
            // takes part in rounds 1 and 2, and in round 3 it stops as 6 >= 5.
            if (manager->failed() || (round - 1) * persons >= static_cast<int>(clubs[c].size())) {
                continue;
            }
            realtime::DataObject p;
            p.PutInt("bootAmount", 10);
            p.PutInt("buyIn", 200);
            p.PutInt("turnTime", 15);
            p.PutInt("fee", 0);
            p.PutInt("minimumPlayer", 2);
            p.PutInt("maxPlayer", seats);
            p.PutInt("autoExtension", 0);
            p.PutInt("botSeats", seats - persons);
            p.PutUtfString("tablename", "Load " + tag + " " + std::to_string(c + 1) + "." +
                                            std::to_string(round));
            p.PutUtfString("clubId", manager->clubId);
            p.PutUtfString("type", "Classic");
            p.PutBool("isIp", false);
            p.PutBool("isGps", false);
            p.PutBool("isPrivate", false);
            manager->Send("JoinTable", p);
        }
        PumpUntil(
            [&](SimPlayer& p) {
                auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
                if (!tp || !tp->manager) {
                    return true;
                }
                const auto club = std::find_if(clubs.begin(), clubs.end(),
                                               [&](const auto& c) { return c.front() == tp; });
                return (round - 1) * persons >= static_cast<int>(club->size()) ||
                       p.Answers("JoinTable") >= round;
            },
            60);
        for (std::size_t c = 0; c < clubs.size(); ++c) {
            auto* manager = clubs[c].front();
            if (manager->failed() || (round - 1) * persons >= static_cast<int>(clubs[c].size())) {
                continue;
            }
            if (Status(*manager, "JoinTable")) {
                tables[c].push_back(Message(*manager, "JoinTable", "name"));
            } else {
                // Recorded without failing the manager, who can still make the club's other
                // tables. The reason is read from the same key that holds the table name on
                // success.
                manager->stats().Error("JoinTable: " + Message(*manager, "JoinTable", "name"));
                // An empty name keeps the place, so that the table of round r stays at index r -
                // 1.
                tables[c].push_back("");
            }
        }
    }
    // Each member's table and seat: persons take the seats above the bot's.
    crowd_.teenPattiTables = 0;
    for (std::size_t c = 0; c < clubs.size(); ++c) {
        for (const auto& table : tables[c]) {
            crowd_.teenPattiTables += table.empty() ? 0 : 1;
        }
        for (std::size_t m = 0; m < clubs[c].size(); ++m) {
            const auto& table = tables[c][m / static_cast<std::size_t>(persons)];
            if (table.empty()) {
                clubs[c][m]->Fail("no table for the club");
            } else {
                // With 3 persons and 4 seats, member 4 goes to the second table (4 / 3 = 1) and
                // seat 1 + 4 % 3 = 2; seat 0 is left to the bot.
                clubs[c][m]->SitAt(table, seats - persons + static_cast<int>(m) % persons, kBuyIn);
            }
        }
    }
    return {"clubs: made, banked, joined, chips sent out, tables made (" +
                std::to_string(crowd_.teenPattiTables) + " tables in " +
                std::to_string(clubs.size()) + " clubs)",
            SecondsSince(start), static_cast<int>(players.size()) - CountFailed(players), asked};
}

} // namespace load
