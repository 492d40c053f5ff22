#pragma once

#include "client/clubs/MemberDataType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
}

namespace client {

// A button of the member screen's statistic chooser. Frame loop only.
class MemberTypeItemList : public engine::Component {
public:
    engine::Ref<engine::Button> memberButton;
    MemberDataType type = MemberDataType::Fee;

    // Raised with `type` when the button is clicked.
    static engine::StaticEvent<MemberDataType> OnMemberSelected;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
