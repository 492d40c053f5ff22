#pragma once

#include "engine/core/Template.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace client::rummy {

class CardParentItemList;
class CarditemList;
class PlayerSeat;
class Scoreboard;

// The builders of the Rummy screen's pieces (RummyScene.cpp puts them together).
struct RummySceneParts {
    // Six seats around the table, hidden until the server seats someone; seat 0 is the local
    // player's, then clockwise. `collectPos` is where the chips meet.
    static std::vector<PlayerSeat*> Seats(engine::GameObject* canvas,
                                          engine::GameObject* collectPos);
    static engine::Template<CarditemList> HandCard();
    static engine::Template<CardParentItemList> HandGroup();
    // The end-of-game panel on `canvas`, hidden until a scoreboard arrives.
    static Scoreboard* ScoreboardPanel(engine::GameObject* canvas);
};

} // namespace client::rummy
