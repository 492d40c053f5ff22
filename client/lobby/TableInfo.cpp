/*
 * Puts a table's values on the panel's labels: the pot and chaal limits go through Limit, which
 * has a word for zero, the other numbers are printed as they are, and all of them end in Show,
 * which skips a label that is not set.
 */
#include "client/lobby/TableInfo.h"

#include "client/services/Localization.h"
#include "engine/ui/Label.h"

namespace client {

namespace {

void Show(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

// Just an exact 0 is replaced by the localized text: 500 gives "500", and a negative value is
// printed with its sign.
std::string Limit(std::int32_t value) {
    return value == 0 ? Localization::GetString("table_no_limit") : std::to_string(value);
}

} // namespace

void TableInfo::maxpot(std::int32_t value) {
    Show(maxPotText, Limit(value));
}
void TableInfo::maxchaal(std::int32_t value) {
    Show(maxChaalText, Limit(value));
}
void TableInfo::bootamount(std::int32_t value) {
    Show(bootAmountText, std::to_string(value));
}
void TableInfo::noofblind(std::int32_t value) {
    Show(noOfBlindText, std::to_string(value));
}
void TableInfo::minBuyIn(std::int32_t value) {
    Show(minBuyInText, std::to_string(value));
}
void TableInfo::maxBuyIn(std::int32_t value) {
    Show(maxBuyInText, std::to_string(value));
}
void TableInfo::gameMode(const std::string& value) {
    Show(gameModeText, value);
}

} // namespace client
