/*
 * Returns stakes still recorded on tables and remembers who got what. GiveBack reads the stakes,
 * turns them into ledger movements and applies them together; Take then hands out each remembered
 * amount once, for use in a notice.
 */
#include "server/rooms/LeftStakes.h"

#include "server/economy/WireChips.h"
#include "server/rooms/SeatChips.h"

#include <cstdio>
#include <vector>

namespace server::rooms {

std::optional<std::string> LeftStakes::GiveBack(storage::Database& db, economy::Ledger& ledger,
                                                Tables tables, const Home& home,
                                                const std::string& reason,
                                                const std::string& botReason) {
    // The LEFT JOIN keeps stakes whose owner has no club_tables row; their club reads as 0.
    auto read = db.Prepare("SELECT p.owner, p.member, p.balance, COALESCE(t.club_id, 0) "
                           "FROM chip_places p LEFT JOIN club_tables t ON t.id = p.owner "
                           "WHERE p.kind = 'stake' ORDER BY p.owner, p.member");
    if (!read) {
        return read.error();
    }
    std::vector<economy::Movement> back;
    // Collected apart from the member map and merged only after Apply succeeds, so a failed return
    // leaves nobody to be told of chips he did not get.
    std::map<std::pair<std::int64_t, std::int64_t>, Chips> returned;
    storage::Statement::Step step;
    while ((step = read->Next()) == storage::Statement::Step::Row) {
        const std::int64_t table = read->Int(0);
        const std::int64_t account = read->Int(1);
        const Chips chips = read->Int(2);
        // Keeps only the asked kind: table -3 is skipped for Club and kept for Rummy. Empty stakes
        // have nothing to move.
        if ((tables == Tables::Club) != (table > 0) || chips <= 0) {
            continue;
        }
        const auto stake = economy::Place::TableStake(table, account);
        back.push_back(StakeLeaves(stake, home(table, read->Int(3), account), chips, reason,
                                   botReason, {table, std::nullopt}));
        // Bots' stakes are moved too, but no notice is remembered for them.
        if (!IsBotMember(account)) {
            returned[{table, account}] = chips;
        }
    }
    // The loop also stops on a read error, and a partial list must not be applied.
    if (step == storage::Statement::Step::Error) {
        return read->errorText();
    }
    if (back.empty()) {
        return std::nullopt;
    }
    if (auto error = ledger.Apply(back)) {
        return error->message;
    }
    returned_.merge(returned);
    return std::nullopt;
}

// Without a table, the lowest table id goes first: amounts from -5 and -2 come out in that order
// over two calls, and a third gives none.
std::optional<Chips> LeftStakes::Take(std::optional<std::int64_t> table, std::int64_t account) {
    for (auto it = returned_.begin(); it != returned_.end(); ++it) {
        if (it->first.second == account && (!table || it->first.first == *table)) {
            const Chips chips = it->second;
            returned_.erase(it);
            return chips;
        }
    }
    return std::nullopt;
}

realtime::DataObject InterruptedNotice(Chips hundredths, const std::string& where) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", economy::ChipsToWire(hundredths));
    realtime::DataObject notice;
    notice.PutDouble("chips", economy::ChipsToWire(hundredths));
    notice.PutUtfString("message",
                        std::string("The server restarted while you sat at this table: the hand "
                                    "in play was called off and every chip bet in it went back. ") +
                            amount + " chips are back in " + where + ".");
    return notice;
}

} // namespace server::rooms
