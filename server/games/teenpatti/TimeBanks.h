#pragma once

#include <map>
#include <string>

namespace server::games {

// Each seated player's time bank at one table: seconds he may take past his turn's own time.
// When his turn runs out the bank takes over and counts down; he packs only once it is empty.
// What he spends is gone for as long as he keeps his seat; a new seat brings a full bank.
class TimeBanks {
public:
    // `seconds` 0: the table keeps no banks, a turn that runs out packs at once.
    explicit TimeBanks(int seconds) : full_(seconds) {}

    void Open(const std::string& user) { left_[user] = full_; }
    void Close(const std::string& user) { left_.erase(user); }

    // A new turn starts on its own time.
    void TurnStarted() { running_ = false; }
    // The turn's own time ran out for `user`: whether his bank takes over, and then `counter`
    // holds the seconds in it.
    bool TakeOver(const std::string& user, int& counter);
    // One second of the running bank went; `counter` holds what is left of it.
    void Spent(const std::string& user, int counter);

    bool running() const { return running_; }
    int Left(const std::string& user) const;
    int full() const { return full_; }

private:
    int full_;
    std::map<std::string, int> left_;
    bool running_ = false;
};

} // namespace server::games
