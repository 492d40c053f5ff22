/*
 * Each setter keeps the value as given and writes a text made from it to its label, with a
 * translated prefix for fee and boot.
 */
#include "client/clubs/ClubGameItemList.h"

#include "client/clubs/ServerTime.h"
#include "client/services/Localization.h"
#include "engine/ui/Label.h"

namespace client {

namespace {

void Show(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

void ClubGameItemList::fee(std::int32_t value) {
    fee_ = value;
    Show(feeText, Localization::GetString("lobby_fee") + std::to_string(value));
}

void ClubGameItemList::bootAmount(std::int32_t value) {
    bootAmount_ = value;
    Show(bootAmountText, Localization::GetString("lobby_boot") + std::to_string(value));
}

void ClubGameItemList::type(const std::string& value) {
    type_ = value;
    Show(typeText, value);
}

// Only the label gets the converted time; the getter still returns the server's text.
void ClubGameItemList::createdTime(const std::string& value) {
    createdTime_ = value;
    Show(createdTimeText, LocalTimeText(value));
}

} // namespace client
