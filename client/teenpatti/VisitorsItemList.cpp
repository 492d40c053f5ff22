/*
 * Keeps the name apart from its label, so it can be read without one.
 */
#include "client/teenpatti/VisitorsItemList.h"

#include "engine/ui/Label.h"

namespace client {

void VisitorsItemList::username(const std::string& name) {
    username_ = name;
    if (usernameText)
        usernameText->text = name;
}

} // namespace client
