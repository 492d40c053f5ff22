/*
 * Helpers that turn typed text into an amount, and a server answer into a verdict or a warning.
 */
#include "client/clubs/ClubForms.h"

#include "client/clubs/ClubsCommands.h"
#include "client/services/Localization.h"
#include "client/ui/Warning.h"
#include "engine/log/Debug.h"
#include "realtime/DataObject.h"

#include <charconv>
#include <cmath>

namespace client::club_forms {

// Trims spaces and tabs, then drops one leading plus, which from_chars does not accept: " +2.5 "
// is read as "2.5" and gives 2.5.
std::optional<double> ParseAmount(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12abc", where from_chars stops after 12 without an error; the finite
    // check refuses "inf" and "nan", which it also parses.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void WarnNotAnAmount() {
    Warning::Show(Localization::GetString("club_amount_invalid"));
}

bool Status(const realtime::DataObject& answer) {
    return answer.GetOr(clubs_commands::kStatusKey, false);
}

void ShowRefusal(const std::string& command, const realtime::DataObject& answer) {
    const std::string message = answer.GetOr(clubs_commands::kMessageKey, "");
    if (message.empty()) {
        engine::Debug::Log(command + ": refused without a reason");
        return;
    }
    Warning::Show(Localization::ServerText(message));
}

} // namespace client::club_forms
