#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace client {

class GameManager;

// The take-seat button beside an empty seat: asks for the buy-in of that server seat. A table
// that admits only located players tells a player without a location why he cannot sit.
// Frame loop only.
class TakeSeat : public engine::Component {
public:
    std::int32_t seatNumber = 0;
    engine::Ref<engine::Button> takeSeatButton;
    engine::Ref<GameManager> gameManager;

    void OnTake();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
