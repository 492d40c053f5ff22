#pragma once

#include "client/rummy/RummyRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client::rummy {

class BetPanel;
class DeckCard;
class GameMessage;
class JokerCardItem;
class PlayerSeat;

// The Rummy table's reaction to the server: who sits where (the local player in seat 0, the
// others in the server's order after him), the dealer, turns, the deal, the joker and the open
// pile, card flights, drops, the chips losers pay the winner, and the restart. Frame loop only.
class SFSEventHandler : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    std::vector<engine::Ref<PlayerSeat>> playerSeat;
    engine::Ref<engine::GameObject> jokerCardParent, openCardParent;
    engine::Template<JokerCardItem> jokerCardTemplate;
    engine::Template<DeckCard> openCardTemplate;
    engine::Ref<BetPanel> bettingPanel;
    engine::Ref<engine::GameObject> openCardPosition, deckPosition, flyingCard;
    engine::Ref<GameMessage> messagePopUp;
    // Names the winner of the game that ended, seated or not; optional.
    engine::Ref<engine::Label> winnerText;

    std::string lastTurnPlayer;

    bool isPlayerPresent(const std::string& name) const;
    // The first seat showing `name`, or null.
    PlayerSeat* SeatOf(const std::string& name) const;

    void HandleInfo(const LoadInfo& info);
    void HandleDealer(const LoadDealer& dealer);
    void HandleDistributeCard(const LoadCardDistribute& deal);
    void HandleTurnStatus(const LoadTurnStatus& turn);
    void HandlePick(const std::string& username, const std::string& card, bool fromOpenPile);
    void HandlePutDown(const std::string& username, const std::string& card);
    void HandleDeclareStatus(const LoadDeclareStatus& status);
    void HandleWinner(const LoadWinner& winner);
    void HandleDrop(const LoadDrop& drop);
    void HandleRestart();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill(PlayerSeat& seat, const LoadInfo& info, std::size_t entry);
    void Refresh(PlayerSeat& seat, const LoadInfo& info, std::size_t entry);
    void Message(const std::string& text);
    void NewTurn();
    void Fly(engine::GameObject* from, engine::GameObject* to);

    std::vector<engine::Subscription> subscriptions_;
};

} // namespace client::rummy
