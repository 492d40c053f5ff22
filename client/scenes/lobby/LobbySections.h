#pragma once

#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace client {
class MenuManager;
}

namespace client::lobby {

/// The sections of the lobby's menu, by their place in it: child 0 of the menu is the club
/// column, always shown; one section at a time fills the pane beside it, `Tables` when the
/// lobby opens. The club screens have their slots waiting here.
enum class LobbySection {
    Tables = 1,
    CreateTable,
    Settings,
    HowToPlay,
    CreateClub,
    JoinClub,
    Members,
    ChipCounter,
    TradeRecords,
    Statistics,
    AskForChips,
    LeaveClub,
    DisbandClub,
    Rewards,
};

/// Builds the lobby's menu (a MenuManager) and finds its sections. Every section but `Tables`
/// is a paper pane with its title ("Title"), a button back to the tables ("Back") and an empty
/// "Body" (908 x 528, below the title) for its builder to fill.
struct LobbySections {
    static constexpr engine::Vector2 kColumnSize{308, 604};
    static constexpr engine::Vector2 kSectionSize{924, 604};
    static constexpr engine::Vector2 kBodySize{908, 528};

    struct Slot {
        LobbySection section;
        // The section's object name.
        const char* name;
        // The language key of its title (empty for the tables).
        const char* titleKey;
    };
    /// Every section in menu order.
    static const std::vector<Slot>& Slots();

    /// The menu with its club column (child 0, empty) and every section, centred at `position`.
    static MenuManager* Build(engine::GameObject* parent, engine::Vector2 position);
    static engine::GameObject* Column(MenuManager& menu);
    static engine::GameObject* Section(MenuManager& menu, LobbySection section);
    /// The area a section's builder fills (for `Tables`, the whole pane).
    static engine::GameObject* Body(MenuManager& menu, LobbySection section);
    /// Shows the section in the pane.
    static void Open(MenuManager& menu, LobbySection section);
    /// Makes the button open the section.
    static void OpenWith(engine::Button* button, MenuManager& menu, LobbySection section);
    /// A line in an empty slot saying its panel is on its way; the slot's builder drops it.
    static void MarkPending(MenuManager& menu, LobbySection section);
};

} // namespace client::lobby
