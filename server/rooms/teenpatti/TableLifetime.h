#pragma once

#include <optional>

namespace server::rooms::teenpatti {

// How long a table still runs when its maker gave it an end (its auto-extension): the whole
// minutes left, rounded up, each time they change, and the moment the time is up. Table time.
class TableLifetime {
public:
    // `seconds` 0: the table runs until it is removed.
    explicit TableLifetime(int seconds) : left_(seconds), endless_(seconds <= 0) {}

    struct Change {
        // The minutes left, when they are fewer than before.
        std::optional<int> minutesLeft;
        // The time ran out with this step.
        bool expired = false;
    };
    Change Advance(double seconds);
    // The minutes left as a newcomer is told them; none for an endless table or one whose time
    // is up.
    std::optional<int> MinutesLeft() const;
    // The whole seconds left, rounded up, the same way.
    std::optional<int> SecondsLeft() const;

private:
    double left_;
    bool endless_;
    bool expired_ = false;
};

} // namespace server::rooms::teenpatti
