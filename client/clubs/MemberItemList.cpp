/*
 * Each setter stores the value before writing it to its label, and an unset label is skipped, so
 * the getters return the value even on a row without labels.
 */
#include "client/clubs/MemberItemList.h"

#include "engine/ui/Label.h"

namespace client {

namespace {

void Show(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

void MemberItemList::username(const std::string& value) {
    username_ = value;
    Show(usernameText, value);
}

void MemberItemList::userId(const std::string& value) {
    userId_ = value;
    Show(useridText, value);
}

void MemberItemList::data(const std::string& value) {
    data_ = value;
    Show(dataText, value);
}

} // namespace client
