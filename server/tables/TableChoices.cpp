/*
 * Checks a creation form and a table name against the configured choices, returning the first
 * reason to refuse or none. Refusal runs its checks in a fixed order, and later ones lean on
 * earlier ones: the boot's position picks the buy-in, and the bot limit uses a seat count already
 * in range.
 */
#include "server/tables/TableChoices.h"

#include "realtime/Codec.h"

#include <algorithm>
#include <type_traits>

namespace server::tables {
namespace {

// "a, b or c".
template <typename T> std::string OneOf(const std::vector<T>& values) {
    // {15, 20, 30} becomes "15, 20 or 30"; a single value stands alone, and an empty list gives
    // empty text.
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += i + 1 == values.size() ? " or " : ", ";
        }
        if constexpr (std::is_same_v<T, std::string>) {
            text += values[i];
        } else {
            text += std::to_string(values[i]);
        }
    }
    return text;
}

template <typename T> bool Offered(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

std::optional<std::string> TableChoices::Refusal(const TableForm& form) const {
    const auto boot = std::find(boots.begin(), boots.end(), form.boot);
    if (boot == boots.end()) {
        return "Boot must be " + OneOf(boots);
    }
    // With the default lists a boot of 50 is step 2, so the buy-in must be 1000. A boot past the
    // end of `buyIns` is refused with "none".
    const auto step = static_cast<std::size_t>(boot - boots.begin());
    if (step >= buyIns.size() || buyIns[step] != form.buyIn) {
        return "Buy-in for a boot of " + std::to_string(form.boot) + " must be " +
               (step < buyIns.size() ? std::to_string(buyIns[step]) : std::string("none"));
    }
    if (!Offered(turnTimes, form.turnTime)) {
        return "Turn time must be " + OneOf(turnTimes) + " seconds";
    }
    if (!Offered(fees, form.fee)) {
        return "Fee must be " + OneOf(fees);
    }
    if (form.minimumPlayers < fewestMinimumPlayers || form.minimumPlayers > mostMinimumPlayers) {
        return "Minimum players must be " + std::to_string(fewestMinimumPlayers) + " to " +
               std::to_string(mostMinimumPlayers);
    }
    if (form.maximumPlayers < fewestSeats || form.maximumPlayers > mostSeats) {
        return "Maximum players must be " + std::to_string(fewestSeats) + " to " +
               std::to_string(mostSeats);
    }
    if (form.minimumPlayers > form.maximumPlayers) {
        return std::string("Minimum players must not be more than maximum players");
    }
    // The form sends seconds: 90 fails because 30 are left over, while 600 just passes a limit of
    // 10 minutes.
    if (form.autoExtension < 0 || form.autoExtension % 60 != 0 ||
        form.autoExtension > mostExtensionMinutes * 60) {
        return "Auto-extension must be whole minutes up to " + std::to_string(mostExtensionMinutes);
    }
    // An empty type passes here; the caller puts in `defaultType`.
    if (!form.type.empty() && !Offered(types, form.type)) {
        return "Table type must be " + OneOf(types);
    }
    // One seat at least stays out of the bots' reach: 4 seats allow 0 to 3.
    if (form.botSeats < 0 || form.botSeats >= form.maximumPlayers) {
        return "Bot seats must be 0 to " + std::to_string(form.maximumPlayers - 1);
    }
    return std::nullopt;
}

std::optional<std::string> TableChoices::NameRefusal(const std::string& name) const {
    if (name.empty()) {
        return std::string("Enter Table Name!");
    }
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without the cast.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (control || !realtime::IsValidUtf8(name)) {
        return std::string("Table name must be plain text");
    }
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two
    // bytes but counts once. This needs the validity check above.
    const auto characters =
        static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        }));
    if (characters > mostNameCharacters) {
        return "Table name must be at most " + std::to_string(mostNameCharacters) + " characters";
    }
    return std::nullopt;
}

} // namespace server::tables
