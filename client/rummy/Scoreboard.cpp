/*
 * Fills and shows the table of results at the end of a game. While enabled, Scoreboard listens to
 * two SFSGame events: a scoreboard rebuilds the rows and opens the panel, a restart closes it.
 * Load reads each player's JSON through ScoreboardData and hands the values to a
 * ScoreboardItemList cloned from the row template, which writes its labels and clones the card
 * groups.
 */
#include "client/rummy/Scoreboard.h"

#include "client/rummy/RummyCard.h"
#include "client/rummy/SFSGame.h"
#include "client/rummy/TableCards.h"
#include "client/services/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

namespace client::rummy {

void ScoreboardItemList::username(const std::string& name) {
    if (usernameText)
        usernameText->text = name;
}

void ScoreboardItemList::points(std::int32_t value) {
    if (amountText)
        amountText->text = std::to_string(value);
}

void ScoreboardItemList::isWinner(bool winner) {
    if (amountText)
        amountText->color = winner ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

// A wrong declaration outranks a drop: with both flags true the label names the wrong declaration,
// and with neither it is emptied.
void ScoreboardItemList::outcome(bool dropped, bool wrong) {
    isDropped = dropped;
    wrongDeclaration = wrong;
    if (statusText)
        statusText->text = wrong     ? Localization::GetString("rummy_wrong_declaration")
                           : dropped ? Localization::GetString("rummy_dropped")
                                     : "";
}

void ScoreboardItemList::cards(const std::vector<std::string>& groups) {
    if (!mainParent || !groupTemplate || !cardTemplate)
        return;
    for (const std::string& text : groups) {
        engine::GameObject* group = groupTemplate.Instantiate(mainParent.get())->gameObject();
        // A group that SplitHand cannot read counts as having no cards; it still appears, empty,
        // and the groups after it are built as usual.
        for (const std::string& code :
             RummyCard::SplitHand(text).value_or(std::vector<std::string>{})) {
            ScoreboardCardItem* item = cardTemplate.Instantiate(group);
            item->card(code);
            item->gameObject()->SetActive(true);
        }
        group->SetActive(true);
    }
}

void Scoreboard::OnEnable() {
    // The callbacks capture `this`, so they must not outlive the component's enabled state;
    // OnDisable clears them.
    subscriptions_.push_back(
        SFSGame::OnScoreboard.Subscribe([this](const LoadScoreboard& r) { Load(r); }));
    subscriptions_.push_back(SFSGame::OnRestart.Subscribe([this] {
        if (panel)
            panel->SetActive(false);
    }));
}

void Scoreboard::OnDisable() {
    subscriptions_.clear();
}

void Scoreboard::Load(const LoadScoreboard& scoreboard) {
    if (!parent || !rowTemplate)
        return;
    // Walks from the end because detaching a row shifts the indexes after it. With four children
    // it removes 3, 2 and 1 and stops before 0, the fixed child. Detaching first takes the row out
    // of the parent without relying on when Destroy takes effect.
    for (int i = parent->childCount() - 1; i >= 1; --i) {
        engine::GameObject* row = parent->GetChild(i);
        row->SetParent(nullptr, false);
        engine::Destroy(row);
    }
    for (const std::string& element : scoreboard.data) {
        const auto data = ScoreboardData::Read(element);
        if (!data) {
            engine::Debug::LogError("Rummy scoreboard: a player's result is not JSON");
            // An unreadable entry ends the list: the rows built before it stay, later players get
            // none, and the panel still opens.
            break;
        }
        ScoreboardItemList* row = rowTemplate.Instantiate(parent.get());
        row->username(data->username);
        row->points(data->points);
        row->isWinner(data->isWinner);
        row->outcome(data->isDropped, data->wrongDeclaration);
        row->cards(data->cards);
        row->gameObject()->SetActive(true);
    }
    if (panel)
        panel->SetActive(true);
}

} // namespace client::rummy
