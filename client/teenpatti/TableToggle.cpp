/*
 * Keeps one table's tab in step with static events for tab selection, turns and the queue. A click
 * only raises onTableToggleSelected with the tab's room name; every enabled tab, the clicked one
 * included, compares that name with its own in OnSelect, so choosing one tab unmarks those with
 * other names. The turn light comes on only for a tab that is not in front, and goes out when the
 * tab is chosen or the turn stops.
 */
#include "client/teenpatti/TableToggle.h"

#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/TableQueue.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client {

engine::StaticEvent<const std::string&> TableToggle::onTableToggleSelected;

void TableToggle::tableName(const std::string& name) {
    // Stored even without a label, since the event handlers and the queue lookup match by this
    // name.
    tableName_ = name;
    if (tableNameText)
        tableNameText->text = name;
}

void TableToggle::OnEnable() {
    if (button)
        click_ = button->onClick.Subscribe([this] { onClick(); });
    turn_ = GameManager::onIndicateTurn.Subscribe(
        [this](const std::string& room) { onTurnIndicator(room); });
    stop_ =
        GameManager::onStopIndicate.Subscribe([this](const std::string& room) { StopTurn(room); });
    select_ = onTableToggleSelected.Subscribe([this](const std::string& name) { OnSelect(name); });
    queue_ = TableQueue::onChanged.Subscribe([this] { ShowQueuePlace(); });
    // Queue changes made while the tab was disabled were not heard, so the place is read afresh.
    ShowQueuePlace();
}

void TableToggle::OnDisable() {
    click_ = {};
    turn_ = {};
    stop_ = {};
    select_ = {};
    queue_ = {};
}

void TableToggle::onClick() {
    onTableToggleSelected.Invoke(tableName_);
}

void TableToggle::OnSelect(const std::string& name) {
    engine::Debug::Log("on select table");
    isSitted = name == tableName_;
    if (selectedMark)
        selectedMark->SetActive(isSitted);
    if (isSitted && timerIndicator)
        timerIndicator->SetActive(false);
}

void TableToggle::onTurnIndicator(const std::string& room) {
    if (room != tableName_)
        return;
    engine::Debug::Log("on turn indicator");
    // The table in front needs no light, and one already lit is left alone.
    if (isSitted || !timerIndicator || timerIndicator->activeSelf())
        return;
    timerIndicator->SetActive(true);
}

void TableToggle::StopTurn(const std::string& room) {
    // Only the tab of the table whose turn ended goes out; the others keep waiting.
    if (room != tableName_)
        return;
    engine::Debug::Log("on stop turn");
    if (timerIndicator && timerIndicator->activeSelf())
        timerIndicator->SetActive(false);
}

void TableToggle::ShowQueuePlace() {
    // Place 1 shows "1" on urgentColour and place 2 shows "2" on waitingColour; 0 or less hides
    // the badge and empties the text.
    const int place = TableQueue::PositionOf(tableName_);
    if (queueBadge)
        queueBadge->SetActive(place > 0);
    if (queueText)
        queueText->text = place > 0 ? std::to_string(place) : "";
    if (queuePlate)
        queuePlate->color = place == 1 ? urgentColour : waitingColour;
}

} // namespace client
