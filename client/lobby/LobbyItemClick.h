#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventHandlers.h"

#include <cstdint>
#include <string>

namespace client {

// A quick-join tile of the lobby: a tap asks the server for a seat at a table of its boot and
// type, and enters the table it names. A tile is used once in its life, whatever the answer;
// a "coming soon" tile takes no taps. Put it on an object with a graphic that takes hits.
// Frame loop only.
class LobbyItemClick : public engine::Component, public engine::IPointerClickHandler {
public:
    std::int32_t bootAmount = 0;
    // A TableType name, or empty.
    std::string type;
    bool isPrivate = false;
    bool isComingSoon = false;
    // Set once the tile has been used.
    bool click = false;

    void OnPointerClick(engine::PointerEventData& data) override;
};

} // namespace client
