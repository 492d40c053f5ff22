#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

/// "How to play": one tab per game. Teen Patti lists the hands from the best down, Rummy the
/// groups a hand is made of and what a declaration needs, each with cards that show it.
struct HowToPlaySection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
