#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace client {

// A table's tab: choosing it brings its table to the front; its indicator lights while the
// local player's turn waits at that table behind another. Frame loop only.
class TableToggle : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> timerIndicator;
    engine::Ref<engine::Label> tableNameText;
    // Marks the tab whose table is in front (optional).
    engine::Ref<engine::GameObject> selectedMark;
    // Its place in the queue of tables waiting for the local player (TableQueue), shown while
    // it waits: the number, on a plate of `urgentColour` for the most urgent.
    engine::Ref<engine::GameObject> queueBadge;
    engine::Ref<engine::Label> queueText;
    engine::Ref<engine::Image> queuePlate;
    engine::Color urgentColour, waitingColour;
    // This tab's table is in front.
    bool isSitted = false;
    // The table view this tab brings to the front.
    engine::Ref<engine::GameObject> table;

    // Raised with the chosen table's room.
    static engine::StaticEvent<const std::string&> onTableToggleSelected;

    const std::string& tableName() const { return tableName_; }
    void tableName(const std::string& name);

    void onClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSelect(const std::string& name);
    void onTurnIndicator(const std::string& room);
    void StopTurn(const std::string& room);
    void ShowQueuePlace();

    std::string tableName_;
    engine::Subscription click_, turn_, stop_, select_, queue_;
};

} // namespace client
