#pragma once

namespace engine {
class GameObject;
}

namespace client::lobby {

/// The top bar's "Rummy" button: opens the Rummy table screen, which enters the Rummy zone
/// under the signed-in player and takes a seat at a table with room for him.
struct RummyEntry {
    static constexpr const char* kScene = "Rummy";
    static void Build(engine::GameObject* bar);
};

} // namespace client::lobby
