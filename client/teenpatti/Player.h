#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace client {

class GameManager;
class PlayerChatitem;
class SFSManager;

// One seat of a table view: the player's name, chips and badges, his turn timer ring, his cards
// (face down, or face up where this player may see them), the chip that flies to the pot on a
// bet and the pot that flies back on a win, and his speech bubbles. Every hand event reaches
// every seat; each compares the name itself. Frame loop only.
class Player : public engine::Component {
public:
    enum class Chips { Deduct, Win };

    // How long the ring lasts: full at this counter (or at a longer turn's first), empty at 0.
    static constexpr float kTurnSeconds = 15.0f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kBetChipSeconds = 0.8f;
    // How long a speech bubble stays before it goes.
    static constexpr float kChatSeconds = 4.0f;

    engine::Ref<engine::Image> playerProfilePic;
    engine::Ref<engine::Label> playerNameText, playerBalanceText;
    engine::Ref<engine::Image> dealerIcon;
    engine::Ref<engine::GameObject> bootObject;
    engine::Ref<engine::Label> bootObjectText, betStatusText;
    engine::Ref<engine::GameObject> turnObject;
    engine::Ref<engine::Label> turnText;
    engine::Ref<engine::Image> turnImage;
    // Shown while the player's time bank runs; the ring then spans the bank.
    engine::Ref<engine::GameObject> timeBankObject;
    engine::Ref<engine::GameObject> packedObject, winnerObject, sitOutObject;
    engine::Ref<engine::Label> winAmountText;
    engine::Template<PlayerChatitem> chatObject;
    engine::Ref<engine::GameObject> chatParent;

    // The table's decoder, set by the controller when it fills the seat.
    engine::Ref<SFSManager> sfsManager;
    // The hand string, stored by the controller.
    std::string playerCards;
    // This seat has opened its card holder.
    bool isShowinCard = false;

    const std::string& playerProfile() const { return playerProfile_; }
    void playerProfile(const std::string& sprite);
    const std::string& playerName() const { return playerName_; }
    void playerName(const std::string& name);
    bool isSitOut() const { return isSitOut_; }
    void isSitOut(bool value);
    double playerBalance() const { return playerBalance_; }
    void playerBalance(double value);
    bool isPlaying() const { return isPlaying_; }
    void isPlaying(bool value);
    bool isFold() const { return isFold_; }
    void isFold(bool value);
    int seatIndex() const { return seatIndex_; }
    void seatIndex(int value);

    void ResetPlayer();
    void StopTimer();
    void OnTurnStatus(int counter, bool timeBank = false);
    void AssignDealer(const std::string& name);
    void BootDeduction(double amount, Chips chips);
    void BetStatus(bool isShow, bool isFold);
    void ShowState();
    void ShowCard();
    void ShowOpenCard(bool show);
    void cardDistributed();
    void OnCardSeen(const std::string& name);
    void OnPlayerFold(const std::string& name);
    void playerPacked();
    void OnSideShowWinnerHandle(const std::string& loser);
    void showChat(const std::string& message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameManager* game() const;
    engine::GameObject* CardHolder() const;
    void OpenHolder();
    void PutBootHome();
    engine::Routine BetFlight();
    engine::Routine WinFlight();
    engine::Routine ChatLife(engine::Ref<engine::GameObject> bubble);

    std::string playerProfile_;
    std::string playerName_;
    bool isSitOut_ = false;
    double playerBalance_ = 0;
    bool isPlaying_ = false;
    bool isFold_ = false;
    int seatIndex_ = 0;
    float turnSpan_ = kTurnSeconds;
    bool inTimeBank_ = false;
    engine::Coroutine betFlight_;
    engine::Coroutine winFlight_;
    engine::Subscription betPlaced_;
};

} // namespace client
