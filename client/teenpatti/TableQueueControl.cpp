/*
 * Tracks which table is in front and offers a jump to the most urgent one behind it. The button
 * and the Tab key both go through JumpToNext, which only announces the choice; the subscription
 * made in OnEnable then records the new front table and refreshes the button, just as for a tab
 * the player clicks.
 */
#include "client/teenpatti/TableQueueControl.h"

#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/teenpatti/LiveTableTexts.h"
#include "client/teenpatti/TableQueue.h"
#include "client/teenpatti/TableToggle.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

void TableQueueControl::OnEnable() {
    if (nextButton)
        click_ = nextButton->onClick.Subscribe([this] { JumpToNext(); });
    selected_ = TableToggle::onTableToggleSelected.Subscribe([this](const std::string& room) {
        inFront_ = room;
        Refresh();
    });
    changed_ = TableQueue::onChanged.Subscribe([this] { Refresh(); });
    joined_ = TableQueue::onJoined.Subscribe([this](const std::string& room) {
        // Until a first table has been selected inFront_ is empty, and no sound is played.
        if (!inFront_.empty() && room != inFront_)
            AudioPlayer::PlaySFX(kSound);
    });
    Refresh();
}

void TableQueueControl::OnDisable() {
    click_ = {};
    selected_ = {};
    changed_ = {};
    joined_ = {};
}

void TableQueueControl::Update() {
    // Tab still moves between the fields of a form the player is typing in.
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab) && !engine::InputModule::keyTarget())
        JumpToNext();
}

bool TableQueueControl::JumpToNext() {
    const std::string next = TableQueue::NextBehind(inFront_);
    if (next.empty())
        return false;
    // inFront_ is not set here; the handler of this same event does it, so this works only while
    // the component is enabled.
    TableToggle::onTableToggleSelected.Invoke(next);
    return true;
}

// Counts the waiting tables except the front one: with A, B and C waiting and B in front, the
// button shows 2.
void TableQueueControl::Refresh() {
    int behind = 0;
    for (const std::string& room : TableQueue::Order())
        behind += room != inFront_ ? 1 : 0;
    if (nextButton)
        nextButton->gameObject()->SetActive(behind > 0);
    if (nextText)
        nextText->text =
            Localization::GetString(live_table_texts::kQueueNext, {std::to_string(behind)});
}

} // namespace client
