#pragma once

#include "client/rummy/RummyRecords.h"
#include "client/rummy/ScoreboardData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client::rummy {

class ScoreboardCardItem;

// One scoreboard row: the name, how he left the game (a drop or a wrong declaration), the points
// (green for the winner, red for the others) and the player's groups of card pictures.
class ScoreboardItemList : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText, amountText;
    // Says a drop or a wrong declaration; optional.
    engine::Ref<engine::Label> statusText;
    engine::Ref<engine::GameObject> mainParent;
    engine::Template<engine::Component> groupTemplate;
    engine::Template<ScoreboardCardItem> cardTemplate;

    bool isDropped = false;
    bool wrongDeclaration = false;

    void username(const std::string& name);
    void points(std::int32_t value);
    void isWinner(bool winner);
    // Sets isDropped and wrongDeclaration and says them.
    void outcome(bool dropped, bool wrong);
    void cards(const std::vector<std::string>& groups);
};

// The end-of-game table: opens with the server's scoreboard, one row per player, and closes at
// the restart. It listens while its holder is active; `panel` is what it shows and hides.
class Scoreboard : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    // The rows: a fixed first child, then one row per player.
    engine::Ref<engine::GameObject> parent;
    engine::Template<ScoreboardItemList> rowTemplate;

    void Load(const LoadScoreboard& scoreboard);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Subscription> subscriptions_;
};

} // namespace client::rummy
