#include "client/signin/RefusalField.h"

#include <array>
#include <utility>

namespace client {

RefusalField RefusalFieldOf(std::string_view refusal) {
    // The first matching start wins, so the wrong-credentials text goes to the password, which
    // is what a player mistypes more often than his name.
    static constexpr std::array<std::pair<std::string_view, RefusalField>, 12> kStarts = {{
        {"Incorrect user name or password", RefusalField::Password},
        {"User name", RefusalField::UserName},
        {"Password", RefusalField::Password},
        {"Invalid e-mail", RefusalField::Email},
        {"E-mail", RefusalField::Email},
        {"This e-mail", RefusalField::Email},
        {"Invalid phone", RefusalField::Phone},
        {"Phone", RefusalField::Phone},
        {"This phone", RefusalField::Phone},
        {"Invalid referral", RefusalField::Referral},
        {"Referral", RefusalField::Referral},
        {"Unknown referral", RefusalField::Referral},
    }};
    for (const auto& [start, field] : kStarts)
        if (refusal.starts_with(start))
            return field;
    return RefusalField::None;
}

} // namespace client
