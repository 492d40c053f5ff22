#pragma once

#include "client/rummy/RummyRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

namespace client::rummy {

class CarditemList;
class SFSGame;

// The local player's side of the Rummy table: the hand in groups, the selection, grouping and
// sorting, pick, discard, declare, the final grouping and drop, with only the buttons that fit
// the moment; and, while he arranges his groups, the server's verdict on whether they would make
// a valid declaration and what they would count. Every table request is sent from here.
// Frame loop only.
class BetPanel : public engine::Component {
public:
    // How often the declaration check may ask the server at most (the server allows 4 a second).
    static constexpr double kCheckInterval = 0.3;

    engine::Ref<SFSGame> game;
    engine::Ref<engine::Button> declareButton, discardButton, sortButton, pickCard, pickOpenButton,
        groupButton, finalDeclareButton, dropButton, submitButton;
    // The declaration check's verdict; optional.
    engine::Ref<engine::Label> checkText;

    std::string playerCard;
    // The card tapped last, whether the tap selected it or not.
    std::string selectedCard;
    int selectedCardId = -1;
    // The selected cards (id, code), in the order they were selected.
    std::vector<std::pair<int, std::string>> groupCard;
    bool isPickedUp = false;
    bool isDone = false;
    int pickCardId = 100;
    bool isFinalDeclare = false;
    bool isFinalSubmit = false;

    engine::Event<> OnCardGrouped;
    engine::Event<const std::string&, int> OnCardSelected;
    // The table put down a card of this hand that the player did not discard (his turn's time
    // ran out).
    engine::Event<const std::string&> OnDiscardedForMe;

    int cardSelectedCount() const { return static_cast<int>(groupCard.size()); }

    void DistribteCard(const std::string& hand);
    void OnMyTurn();
    void OnPickCard(const std::string& card);
    void CardClick(CarditemList& view);
    void GroupCards();
    void SortClick();
    void PickCard();
    void OnPickOpenCard();
    void discardButtonClick();
    void OnDeclareClick();
    void OnFinalDeclare();
    void OnSubmitCard();
    void Drop();
    // A drag moved a card: groups left empty go, and the verdict is asked again.
    void HandRearranged();
    // A dragged card whose group is gone joins a new last group.
    void AdoptLoose(CarditemList& view);

    // The hand's groups as the server reads them: one hand string per group with cards.
    std::vector<std::string> GroupList() const;
    // Every card the hand holds now, group by group.
    std::vector<std::pair<int, std::string>> HeldCards() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ManageButton();
    void DisableButton();
    void OnRestart();
    void OnDeclareTurnStatus(const LoadDeclareStatus& status);
    void RemoveConfirmed(const std::string& username, const std::string& card);
    void OnDiscarded(const std::string& username, const std::string& card);
    void Send(const std::string& cmd);
    void SendCard(const std::string& cmd);
    void SendGroups(const std::string& cmd);
    // The single selected card, or "" unless exactly one is selected.
    std::string SingleSelected() const;
    void Unselect(int id);

    engine::GameObject* hand() const;
    engine::GameObject* NewGroup();
    CarditemList* NewCard(engine::GameObject* group, const std::string& code, int id);
    void ClearGroups();
    void LayOut(const std::vector<std::pair<int, std::string>>& cards);

    void WantCheck();
    void ShowVerdict(const LoadDeclarationCheck& verdict);

    std::string turnPlayer_;
    // The card of the discard sent and not yet confirmed.
    std::string discardSent_;
    bool checkWanted_ = false;
    double lastCheck_ = -1e9;
    std::vector<engine::Subscription> subscriptions_;
};

} // namespace client::rummy
