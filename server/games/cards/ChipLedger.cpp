/*
 * Keeps chip balances by account name, with running sums of what came in and went out. Transfer
 * leaves those sums alone because it only shifts chips between accounts.
 */
#include "cards/ChipLedger.h"

#include <cassert>

namespace server::games {

void ChipLedger::Deposit(const std::string& player, Chips amount) {
    assert(amount >= 0 && "a deposit is never negative");
    accounts_[player] += amount;
    deposited_ += amount;
}

Chips ChipLedger::WithdrawAll(const std::string& player) {
    auto it = accounts_.find(player);
    if (it == accounts_.end())
        return 0;
    // The amount is copied first, since erasing invalidates the iterator.
    Chips amount = it->second;
    withdrawn_ += amount;
    accounts_.erase(it);
    return amount;
}

Status ChipLedger::Transfer(const std::string& from, const std::string& to, Chips amount) {
    if (amount < 0)
        return Status::Fail("negative transfer");
    // An unknown account has balance 0, so it can't pay out.
    if (balance(from) < amount)
        return Status::Fail("not enough chips");
    // Returning here keeps a zero transfer from creating empty accounts.
    if (amount == 0)
        return Status::Ok();
    accounts_[from] -= amount;
    accounts_[to] += amount;
    return Status::Ok();
}

Chips ChipLedger::balance(const std::string& account) const {
    auto it = accounts_.find(account);
    return it == accounts_.end() ? 0 : it->second;
}

Chips ChipLedger::total() const {
    Chips sum = 0;
    for (const auto& [name, amount] : accounts_)
        sum += amount;
    return sum;
}

} // namespace server::games
