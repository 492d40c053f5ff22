/*
 * Keeps the player's hand on screen and turns his button clicks into game requests. The scene tree
 * is the record of the hand: from child 1 on, the hand area holds groups and each group holds
 * cards, and HeldCards and GroupList read them back. The selection is kept apart in `groupCard`,
 * by card id. A card put down leaves the hand only when the server's event arrives, not on the
 * click. Changes to the hand or selection mark a declaration check as wanted, which Update sends
 * once the interval allows.
 */
#include "client/rummy/BetPanel.h"

#include "client/rummy/CardParentItemList.h"
#include "client/rummy/CarditemList.h"
#include "client/rummy/GameUI.h"
#include "client/rummy/RummyCard.h"
#include "client/rummy/RummyCommands.h"
#include "client/rummy/SFSGame.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "realtime/DataObject.h"

#include <algorithm>
#include <map>

namespace client::rummy {

namespace rc = commands;

namespace {

// A button that is not set is passed over, so callers need no test of their own.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button)
        button->gameObject()->SetActive(shown);
}

bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeSelf();
}

// Detached first, so the parent's child count is right before the end of the frame.
void Remove(engine::GameObject* object) {
    object->SetParent(nullptr, false);
    engine::Destroy(object);
}

// Child 0 is skipped as no card of the hand. The result is a list of its own, so a caller can
// remove cards while going through it.
std::vector<CarditemList*> CardsOf(engine::GameObject* group) {
    std::vector<CarditemList*> cards;
    for (int i = 1; i < group->childCount(); ++i)
        if (auto* card = group->GetChild(i)->GetComponent<CarditemList>())
            cards.push_back(card);
    return cards;
}

} // namespace

void BetPanel::OnEnable() {
    // The table is local to this call, so each click handler keeps its own copy of the member
    // pointer; the buttons it lists are fields of the panel.
    const std::pair<engine::Ref<engine::Button>*, void (BetPanel::*)()> wiring[] = {
        {&pickCard, &BetPanel::PickCard},
        {&pickOpenButton, &BetPanel::OnPickOpenCard},
        {&discardButton, &BetPanel::discardButtonClick},
        {&declareButton, &BetPanel::OnDeclareClick},
        {&groupButton, &BetPanel::GroupCards},
        {&sortButton, &BetPanel::SortClick},
        {&finalDeclareButton, &BetPanel::OnFinalDeclare},
        {&submitButton, &BetPanel::OnSubmitCard},
        {&dropButton, &BetPanel::Drop},
    };
    for (const auto& [button, action] : wiring)
        if (*button)
            subscriptions_.push_back(
                (*button)->onClick.Subscribe([this, action = action] { (this->*action)(); }));
    // These events are static, not tied to one panel or player, so the handlers that concern one
    // player compare the name with MyInfo::username.
    subscriptions_.push_back(SFSGame::OnRestart.Subscribe([this] { OnRestart(); }));
    subscriptions_.push_back(SFSGame::OnDeclareStatusLoaded.Subscribe(
        [this](const LoadDeclareStatus& r) { OnDeclareTurnStatus(r); }));
    subscriptions_.push_back(SFSGame::OnDiscardLoaded.Subscribe(
        [this](const LoadDiscard& r) { OnDiscarded(r.username, r.card); }));
    subscriptions_.push_back(SFSGame::OnPlayerDeclare.Subscribe(
        [this](const LoadDeclareData& r) { RemoveConfirmed(r.username, r.card); }));
    subscriptions_.push_back(SFSGame::OnTurnLoaded.Subscribe(
        [this](const LoadTurnStatus& r) { turnPlayer_ = r.username; }));
    subscriptions_.push_back(SFSGame::OnDeclarationChecked.Subscribe(
        [this](const LoadDeclarationCheck& r) { ShowVerdict(r); }));
    subscriptions_.push_back(SFSGame::OnActionRefused.Subscribe([this](const LoadActionRefused& r) {
        // A check refused for asking too often is asked again after the interval.
        if (r.command == rc::kCheckDeclaration)
            checkWanted_ = !HeldCards().empty();
    }));
}

void BetPanel::OnDisable() {
    // The handlers capture `this`, so they are dropped together here; OnEnable fills the list
    // afresh.
    subscriptions_.clear();
}

// ---- the hand

engine::GameObject* BetPanel::hand() const {
    // Null without a GameUI or a card area, which callers treat as having no hand.
    GameUI* ui = GameUI::Of(gameObject());
    return ui ? ui->mainCardParent.get() : nullptr;
}

// The group comes back empty and is not switched on here: callers add the cards first, then
// activate it. Null when the scene lacks the area or the template.
engine::GameObject* BetPanel::NewGroup() {
    GameUI* ui = GameUI::Of(gameObject());
    engine::GameObject* area = hand();
    if (!ui || !area || !ui->cardGroupParent)
        return nullptr;
    return ui->cardGroupParent.Instantiate(area)->gameObject();
}

CarditemList* BetPanel::NewCard(engine::GameObject* group, const std::string& code, int id) {
    GameUI* ui = GameUI::Of(gameObject());
    if (!ui || !group || !ui->cardTemplate)
        return nullptr;
    CarditemList* view = ui->cardTemplate.Instantiate(group);
    // The code and id are set before the view is switched on, so it does not appear without them.
    view->card(code);
    view->id = id;
    view->gameObject()->SetActive(true);
    return view;
}

void BetPanel::ClearGroups() {
    engine::GameObject* area = hand();
    if (!area)
        return;
    // Backwards, because Remove detaches at once and shifts the later children down. Child 0
    // stays.
    for (int i = area->childCount() - 1; i >= 1; --i)
        Remove(area->GetChild(i));
}

// Ids with their codes, group by group and in order within each; SortClick relies on this order.
std::vector<std::pair<int, std::string>> BetPanel::HeldCards() const {
    std::vector<std::pair<int, std::string>> held;
    engine::GameObject* area = hand();
    if (!area)
        return held;
    for (int g = 1; g < area->childCount(); ++g)
        for (CarditemList* card : CardsOf(area->GetChild(g)))
            held.emplace_back(card->id, card->card());
    return held;
}

// One text per group, codes joined by commas: a group of two cards and a group of one give two
// texts. Groups without cards are left out.
std::vector<std::string> BetPanel::GroupList() const {
    std::vector<std::string> groups;
    engine::GameObject* area = hand();
    if (!area)
        return groups;
    for (int g = 1; g < area->childCount(); ++g) {
        std::string text;
        for (CarditemList* card : CardsOf(area->GetChild(g)))
            text += (text.empty() ? "" : ",") + card->card();
        if (!text.empty())
            groups.push_back(text);
    }
    return groups;
}

// One group per suit, the suits in the order they first come, each card keeping its id and
// its selection.
void BetPanel::LayOut(const std::vector<std::pair<int, std::string>>& cards) {
    // The old views go here, so `cards` must already hold every id and code to be shown; SortClick
    // copies them out with HeldCards first.
    ClearGroups();
    std::vector<std::string> suits;
    std::map<std::string, std::vector<std::pair<int, std::string>>> bySuit;
    for (const auto& [id, code] : cards) {
        // The suit is what follows the first "_". Without one, find gives npos, npos + 1 wraps to
        // 0, and the whole code serves as the suit.
        const std::string suit = code.substr(code.find('_') + 1);
        if (!bySuit.contains(suit))
            suits.push_back(suit);
        bySuit[suit].emplace_back(id, code);
    }
    for (const std::string& suit : suits) {
        engine::GameObject* group = NewGroup();
        if (!group)
            return;
        for (const auto& [id, code] : bySuit[suit]) {
            CarditemList* view = NewCard(group, code, id);
            // Matched by id, since two cards in the hand can have the same code.
            const bool selected = std::any_of(groupCard.begin(), groupCard.end(),
                                              [id = id](const auto& e) { return e.first == id; });
            if (view && selected)
                view->SetRaised(true);
        }
        group->SetActive(true);
    }
    // Raised once the new groups are in place, so listeners see the finished layout.
    OnCardGrouped.Invoke();
    WantCheck();
}

void BetPanel::DistribteCard(const std::string& hand) {
    playerCard = hand;
    groupCard.clear();
    std::vector<std::pair<int, std::string>> cards;
    // Dealt cards are numbered from 1, while picked ones count from 100 after a restart. The
    // ranges stay apart as long as fewer than 100 cards are dealt; a shared id would select two
    // cards at once.
    int id = 1;
    // A hand that cannot be split counts as no cards, so LayOut leaves the area without groups.
    for (const std::string& code : RummyCard::SplitHand(hand).value_or(std::vector<std::string>{}))
        cards.emplace_back(id++, code);
    LayOut(cards);
    ManageButton();
}

void BetPanel::SortClick() {
    std::vector<std::pair<int, std::string>> held = HeldCards();
    // Suits keep the order the player's groups show them in; numbers go up within a suit.
    std::vector<std::string> suitOrder;
    for (const auto& [id, code] : held) {
        const std::string suit = code.substr(code.find('_') + 1);
        if (std::find(suitOrder.begin(), suitOrder.end(), suit) == suitOrder.end())
            suitOrder.push_back(suit);
    }
    // Pairs compare by suit place first, then by number: number 13 of the first suit is (0, 13)
    // and comes before number 2 of the second, (1, 2). A code that does not parse counts as 0 and
    // leads its suit.
    auto rank = [&](const std::string& code) {
        const auto card = RummyCard::Parse(code);
        const std::string suit = code.substr(code.find('_') + 1);
        const auto at = std::find(suitOrder.begin(), suitOrder.end(), suit) - suitOrder.begin();
        return std::pair<long, int>(at, card ? card->number : 0);
    };
    // Stable, so two cards with the same code keep their order and their ids do not trade places.
    std::stable_sort(held.begin(), held.end(),
                     [&](const auto& a, const auto& b) { return rank(a.second) < rank(b.second); });
    LayOut(held);
}

// Moves nothing itself: the tree must already hold the new arrangement, as the check reads the
// hand from it.
void BetPanel::HandRearranged() {
    OnCardGrouped.Invoke();
    WantCheck();
}

void BetPanel::AdoptLoose(CarditemList& view) {
    engine::GameObject* group = NewGroup();
    if (!group)
        return;
    // The view itself moves, so its id and selection carry over. No event is raised and no check
    // is asked for here, unlike in HandRearranged.
    view.gameObject()->SetParent(group, false);
    view.gameObject()->localPosition = {0, 0, 0};
    group->SetActive(true);
}

// ---- selection and buttons

void BetPanel::CardClick(CarditemList& view) {
    selectedCard = view.card();
    selectedCardId = view.id;
    // `isUp` is read as the state before this click: a raised card is leaving the selection. The
    // id test keeps a card from being listed twice, which would make one card count as two for the
    // buttons.
    if (view.isUp)
        Unselect(view.id);
    else if (std::none_of(groupCard.begin(), groupCard.end(),
                          [&](const auto& e) { return e.first == view.id; }))
        groupCard.emplace_back(view.id, view.card());
    // Listeners are told after `groupCard` has changed, so they find the new selection.
    OnCardSelected.Invoke(view.card(), view.id);
    ManageButton();
    WantCheck();
}

void BetPanel::Unselect(int id) {
    std::erase_if(groupCard, [id](const auto& e) { return e.first == id; });
}

std::string BetPanel::SingleSelected() const {
    // Empty for no card and for several alike; callers use that as their test for exactly one.
    return groupCard.size() == 1 ? groupCard.front().second : "";
}

void BetPanel::ManageButton() {
    const bool one = groupCard.size() == 1;
    // Discard and declare put down one card: offered only after the pick, with one selected.
    Show(discardButton, one && isPickedUp);
    Show(declareButton, one && isPickedUp);
    Show(groupButton, groupCard.size() >= 2);
}

// Leaves `submitButton` and `groupButton` as they are, which is why OnRestart hides those two
// itself.
void BetPanel::DisableButton() {
    Show(dropButton, false);
    Show(declareButton, false);
    Show(discardButton, false);
    Show(finalDeclareButton, false);
}

void BetPanel::GroupCards() {
    if (groupCard.size() < 2)
        return;
    engine::GameObject* area = hand();
    if (!area)
        return;
    // Selected cards are taken out wherever they lie. A group emptied this way is not removed
    // here, but GroupList passes over it.
    for (int g = area->childCount() - 1; g >= 1; --g) {
        std::vector<CarditemList*> cards = CardsOf(area->GetChild(g));
        for (auto it = cards.rbegin(); it != cards.rend(); ++it)
            if (std::any_of(groupCard.begin(), groupCard.end(),
                            [id = (*it)->id](const auto& e) { return e.first == id; }))
                Remove((*it)->gameObject());
    }
    // The views are made anew in the order the cards were selected, under their old ids. They
    // start unraised, in step with the selection cleared below.
    if (engine::GameObject* group = NewGroup()) {
        for (const auto& [id, code] : groupCard)
            NewCard(group, code, id);
        group->SetActive(true);
    }
    groupCard.clear();
    OnCardGrouped.Invoke();
    Show(groupButton, false);
    ManageButton();
    WantCheck();
}

// ---- requests

void BetPanel::Send(const std::string& cmd) {
    if (game)
        game->Send(cmd, realtime::DataObject{});
}

void BetPanel::SendCard(const std::string& cmd) {
    // Sends nothing unless exactly one card is selected.
    const std::string card = SingleSelected();
    if (card.empty() || !game)
        return;
    realtime::DataObject params;
    params.PutUtfString(rc::kCard, card);
    game->Send(cmd, params);
}

void BetPanel::SendGroups(const std::string& cmd) {
    if (!game)
        return;
    realtime::DataObject params;
    params.PutUtfStringArray(rc::kCards, GroupList());
    game->Send(cmd, params);
}

void BetPanel::PickCard() {
    // `turnPlayer_` is the name from the last turn event; on another player's turn the click is
    // only logged.
    if (turnPlayer_ != MyInfo::username) {
        engine::Debug::Log("not your turn");
        return;
    }
    Send(rc::kPickCard);
}

void BetPanel::OnPickOpenCard() {
    if (turnPlayer_ != MyInfo::username) {
        engine::Debug::Log("not your turn");
        return;
    }
    Send(rc::kPickOpenCard);
}

void BetPanel::discardButtonClick() {
    if (SingleSelected().empty())
        return;
    // Cleared without waiting for the answer, so ManageButton does not offer discard or declare
    // again if the selection changes meanwhile.
    isPickedUp = false;
    // Kept so OnDiscarded can tell the discard asked for here from one made in the player's place.
    discardSent_ = SingleSelected();
    SendCard(rc::kDiscard);
    DisableButton();
}

void BetPanel::OnDeclareClick() {
    if (SingleSelected().empty())
        return;
    SendCard(rc::kDeclare);
    DisableButton();
}

void BetPanel::OnFinalDeclare() {
    // Keeps OnDeclareTurnStatus from bringing the button back once the groups are sent; OnRestart
    // clears it.
    isFinalDeclare = true;
    SendGroups(rc::kFinalDeclare);
    DisableButton();
}

void BetPanel::OnSubmitCard() {
    // The same guard for `submitButton`, which DisableButton does not hide.
    isFinalSubmit = true;
    SendGroups(rc::kSubmitCard);
    DisableButton();
}

void BetPanel::Drop() {
    Send(rc::kDrop);
}

// ---- what the server says

void BetPanel::OnMyTurn() {
    // Offers the drop once: while `isDone` holds, later turns do not bring back a button that
    // DisableButton has hidden.
    if (!isDone) {
        isDone = true;
        Show(dropButton, true);
    }
}

void BetPanel::OnPickCard(const std::string& card) {
    isPickedUp = true;
    // The picked card gets a group of its own after the existing ones, so the player's arrangement
    // is not disturbed.
    if (engine::GameObject* group = NewGroup()) {
        NewCard(group, card, pickCardId);
        group->SetActive(true);
    }
    // Each pick takes a new id: after a restart the first is 100, the next 101.
    ++pickCardId;
    ManageButton();
    WantCheck();
}

void BetPanel::OnDiscarded(const std::string& username, const std::string& card) {
    if (username != MyInfo::username)
        return;
    // Compared before the clear below. With no discard sent from here the text is empty and
    // differs from the card's code, so OnDiscardedForMe is raised.
    const bool mine = card == discardSent_;
    discardSent_.clear();
    isPickedUp = false;
    RemoveConfirmed(username, card);
    DisableButton();
    if (!mine)
        OnDiscardedForMe.Invoke(card);
}

void BetPanel::RemoveConfirmed(const std::string& username, const std::string& card) {
    if (username != MyInfo::username)
        return;
    // Two decks: the hand may hold the card twice, and the one selected is the one put down.
    CarditemList* removed = nullptr;
    engine::GameObject* area = hand();
    // The first match stands unless a later one is raised. With the card in two groups, the raised
    // one is taken wherever it lies; with neither raised, the one in the later group. Without an
    // area the loop does not run.
    for (int g = area ? area->childCount() - 1 : 0; g >= 1; --g)
        for (CarditemList* view : CardsOf(area->GetChild(g)))
            if (view->card() == card && (!removed || view->isUp))
                removed = view;
    if (removed) {
        // Unselected while the view can still give its id. An entry left in `groupCard` would
        // count towards the buttons with no card behind it.
        Unselect(removed->id);
        Remove(removed->gameObject());
    }
    OnCardGrouped.Invoke();
    ManageButton();
    WantCheck();
}

void BetPanel::OnDeclareTurnStatus(const LoadDeclareStatus& status) {
    // The declaring player is offered the final declare, the others the submit button, each only
    // until its groups have been sent.
    if (status.username != MyInfo::username) {
        if (submitButton && !isFinalSubmit && !Shown(submitButton))
            Show(submitButton, true);
        return;
    }
    Show(declareButton, false);
    Show(discardButton, false);
    if (finalDeclareButton && !isFinalDeclare && !Shown(finalDeclareButton))
        Show(finalDeclareButton, true);
}

void BetPanel::OnRestart() {
    // The groups go before DisableButton and the hiding of the other two buttons, and the
    // selection with them, so no id from the old hand is carried into the next.
    ClearGroups();
    groupCard.clear();
    DisableButton();
    Show(submitButton, false);
    Show(groupButton, false);
    pickCardId = 100;
    discardSent_.clear();
    // With both flags down, the final declare and submit buttons can be offered again in the next
    // round.
    isFinalDeclare = false;
    isFinalSubmit = false;
    // Withdraws a check still waiting for the old hand.
    checkWanted_ = false;
    if (checkText)
        checkText->text = "";
}

// ---- the declaration check

void BetPanel::WantCheck() {
    // Assigned, not just set: a hand that has become empty withdraws a check already waiting.
    checkWanted_ = !HeldCards().empty();
}

void BetPanel::Update() {
    if (!checkWanted_ || !game)
        return;
    // Unscaled time keeps the interval in real seconds, whatever the game's time scale.
    const double now = engine::Time::unscaledTime();
    // The wish stays set while the interval runs, so several quick changes end in one request, and
    // that one carries the groups as they stand when it is sent.
    if (now - lastCheck_ < kCheckInterval)
        return;
    lastCheck_ = now;
    checkWanted_ = false;
    realtime::DataObject params;
    params.PutUtfStringArray(rc::kCards, GroupList());
    // With the picked card still held, the check leaves out the card he would put down.
    if (isPickedUp && !SingleSelected().empty())
        params.PutUtfString(rc::kCard, SingleSelected());
    game->Send(rc::kCheckDeclaration, params);
}

void BetPanel::ShowVerdict(const LoadDeclarationCheck& verdict) {
    if (!checkText)
        return;
    // Both texts are given the points, whether or not the declaration is valid.
    checkText->text =
        Localization::GetString(verdict.valid ? "rummy_check_valid" : "rummy_check_invalid",
                                {std::to_string(verdict.points)});
}

} // namespace client::rummy
