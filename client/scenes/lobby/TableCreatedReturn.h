#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace client {
class MenuManager;
}

namespace client::lobby {

// On the table creation section: once the server says the table is made, the lobby goes back
// to the club's tables, where the new one is listed. Frame loop only.
class TableCreatedReturn : public engine::Component {
public:
    engine::Ref<MenuManager> menu;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription responses_;
};

} // namespace client::lobby
