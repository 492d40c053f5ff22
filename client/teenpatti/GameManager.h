#pragma once
// The controller of one Teen Patti table view.
//   - scene objects: layouts, pot, pop-ups, badges
//   - state and the process-wide turn events
//   - the handlers the decoder calls, one per command
//   - controls bound in the scene

#include "client/session/SFSCallbacks.h"
#include "client/teenpatti/ChatMessage.h"
#include "client/teenpatti/TableRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Label;
class Slider;
} // namespace engine

namespace realtime {
class DataObject;
}

namespace client {

class BettingPanel;
class ChatItemList;
class EmojiItemList;
class Player;
class SFSManager;
class TakeSeat;
class UserChatItemList;
class VariationSelectedItemList;

// An emoji the table can show: its number and the picture that plays it.
struct EmojiTemplate {
    std::int32_t number = 0;
    engine::Template<engine::Image> picture;
};

// One seat of a layout: the seat that always shows server seat k, and its take-seat button.
struct LoadPlayer {
    engine::Ref<Player> playerSeat;
    engine::Ref<TakeSeat> takeSeat;
};

// A screen position of a layout (0: the local player's place at the bottom).
struct LoadPlayerPos {
    int index = 0;
    engine::Vector3 pos{};
};

// The card holder at a screen position; its children are the card pictures.
struct LoadPlayerCard {
    int index = 0;
    engine::Ref<engine::GameObject> cards;
};

// A suit's pictures, card 2 first.
struct Cards {
    std::string cardSuit;
    std::vector<std::string> cardsNumber;
};

// A table view's controller: chooses the 4-, 5- or 6-seat layout from the first table
// information, turns the table so that the local player sits at the bottom, hands every event
// of the hand to the seats, opens and closes the betting panel, keeps the pot, and runs the side
// show, the variation choice and the buy-in and top-up pop-ups. Frame loop only.
class GameManager : public engine::Component {
public:
    // --- layouts
    std::vector<LoadPlayer> fourPlayer, fivePlayer, sixPlayer;
    std::vector<LoadPlayerPos> fourPlayerPlayerPos, fivePlayerPlayerPos, sixPlayerPlayerPos;
    std::vector<LoadPlayerCard> fourPlayerCards, fivePlayerCards, sixPlayerCards;
    engine::Ref<engine::GameObject> fourPlayerEmptySeat, fivePlayerEmptySeat, sixPlayerEmptySeat;
    // The layout in use, once chosen.
    std::vector<LoadPlayer> player;
    std::vector<LoadPlayerPos> playerPos;
    std::vector<LoadPlayerCard> playerCards;
    engine::Ref<engine::GameObject> emptySeatObject;

    // --- scene objects
    std::vector<engine::Ref<Player>> seats;
    engine::Ref<engine::GameObject> seatObject;
    engine::Ref<engine::GameObject> centerPoint;
    engine::Ref<engine::Label> centerText;
    engine::Ref<engine::GameObject> centerPos;
    std::vector<Cards> cardsDeck;
    std::string backCard;
    engine::Ref<BettingPanel> bettingPanel;
    engine::Ref<engine::GameObject> bettingInfoPanel;
    engine::Ref<engine::GameObject> sideShowPanel;
    engine::Ref<engine::Label> sideShowPanelText;
    engine::Ref<engine::Button> sideShowAccept, sideShowReject, sideShowOk;
    engine::Ref<engine::GameObject> sideShowMsgPanel;
    engine::Ref<engine::Label> sideShowMsgPanelText;
    engine::Ref<engine::GameObject> privateTableCode;
    engine::Ref<engine::Label> codeText, gameTypeText, tableIdText, bootAmountText;
    engine::Template<engine::Image> coinStack;
    std::vector<engine::Ref<engine::GameObject>> coinStackParent;
    engine::Ref<engine::GameObject> buyInObject;
    engine::Ref<engine::Slider> buyInSlider;
    engine::Ref<engine::Label> minBuyInText, buyInText, maxBuyInText, buyBalanceText;
    engine::Ref<engine::GameObject> topUpObject;
    engine::Ref<engine::Slider> topUpSlider;
    engine::Ref<engine::Label> topUpText, topUpBalanceText, topUpMinBuyInText, topUpMaxBuyInText;
    engine::Ref<engine::GameObject> gpsObject, ipObject;
    engine::Ref<engine::GameObject> soundOnObject, soundOffObject, musicOnObject, musicOffObject;
    engine::Ref<engine::GameObject> variationSelectionPanel, variationWaitPanel;
    std::vector<engine::Ref<engine::Label>> variationTimerText;
    engine::Ref<engine::Label> variationText;
    engine::Ref<SFSManager> sfsManager;

    // --- state
    std::int32_t betAmount = 0;
    bool iscardDistributed = false;
    bool isSet = false;
    bool cardSeen = false;
    bool isSideShowAccepted = false;
    std::int32_t seatNumber = -1;
    // From the last table information: whether a hand runs, and whether a seat needs a location.
    bool isGameStarted = false;
    bool isGpsRetricted = false;

    // The local player's turn opened the betting panel at the table of this room.
    static engine::StaticEvent<const std::string&> onIndicateTurn;
    // The local player's turn at the table of this room has ended.
    static engine::StaticEvent<const std::string&> onStopIndicate;
    // Sound or music was switched at some table: every table shows the new state.
    static engine::StaticEvent<> onAudioSwitched;

    // --- the decoder's calls
    void OnInfoLoaded(const LoadInfoData& info);
    void HandleDealer(const std::string& name);
    void OnBootCollected(const LoadBootCollectionData& boot);
    void OnPlayercard(const LoadPlayerCards& cards);
    void UpdatePlayerCard(const LoadPlayerCards& cards);
    void OnTurnStatus(const LoadTurnStatusData& turn);
    void onPlayerSeen(const LoadCardSeenData& seen);
    void OnBetPlacedHandler(const LoadBetPlacedData& bet);
    void OnPlayerFolded(const LoadPlayerFoldData& fold);
    void OnPotAmountHandle(const LoadPotAmountData& pot);
    void OnSideShowHandle(const LoadSideShow& sideShow);
    void OnSideShowRejectHandle(const LoadSideShowRejectData& reject);
    void OnSideShowWinnerHandle(const LoadSideShowWinnerData& result);
    void OnWinnerHandle(const LoadWinnerData& winner);
    void OnRestartGame();
    void OnUpdatedAmount(const LoadUpdatedAmount& amounts);
    void HandleVariation(const std::string& name, std::int32_t counter);
    void OnVariationSelected(const std::string& type);
    void showBuyInPopUp(const LoadPlayerBalanceData& balance);
    void OnTopUpComplete();
    // The server refused the local player's `command`; a refused bet leaves his turn open.
    void OnActionRefused(const std::string& command);

    // --- other components' calls
    void OnSeatSelect(std::int32_t seat);
    void OnVariationSelection(const VariationSelectedItemList& item);
    engine::GameObject* getPlayerCardParent(int seatIndex) const;
    bool isPlayerPresent(const std::string& name) const;
    // The room name of this table.
    const std::string& roomName() const;

    // --- chat and emoji (GameManagerChat.cpp): only this table's room, only from the table in
    // front; lines, bubbles and emoji go after a few seconds of the scene's clock.
    using Message = ChatMessage;
    static constexpr float kEmojiFlightSeconds = 1.0f;
    static constexpr float kEmojiStaySeconds = 1.5f;
    static constexpr float kChatLineSeconds = 10.0f;
    static constexpr std::size_t kChatLines = 4;
    std::vector<EmojiTemplate> emojiTemplates;
    engine::Ref<engine::GameObject> emojiParent, chatObject, chatParent;
    engine::Ref<engine::InputField> chatField;
    engine::Template<UserChatItemList> chatLine;
    // Why the server refused the last message; optional.
    engine::Ref<engine::Label> chatRefusalText;
    // The player the next emoji is aimed at; set by a seat's emoji button.
    static std::string sendToUsername;
    void OnEmojiClick(const EmojiItemList& item);
    void OnChatItemClick(const ChatItemList& item);
    void sendTypeChat();
    void OnChatIconclick();
    // A seat's emoji button: aims the next emoji at its player and opens the picker.
    void OnSeatEmoji(const std::string& name);
    void onPublicMessageRecieved(const std::string& sender, const std::string& text, RoomPtr room);
    // The room of this table among the joined ones, or none.
    RoomPtr tableRoom() const;

    // --- controls bound in the scene
    void OnStandUp();
    void SitOut();
    void OpenTopUp();
    void OnTopUp();
    void OnSelectBuyIn();
    void OnBuyInSldierValueChange();
    void OnTopUpSliderValueChange();
    void OnSoundClick();
    void OnMusicClick();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ChooseLayout(std::int32_t totalPlayer);
    void FillSeat(Player& seat, const LoadInfoData& info, std::size_t k, int position);
    void SeatWatching(const LoadInfoData& info);
    void SeatAround(const LoadInfoData& info, std::size_t localSeat);
    void RefreshState(Player& seat, const LoadInfoData& info, std::size_t k);
    void MoveSeat(Player& seat, int position);
    void HideCardHolders();
    void AddChipStack();
    void ShowSideShowNotice(const std::string& text);
    void AnswerSideShow(bool accepted);
    void Send(const std::string& cmd, const realtime::DataObject& params);
    Player* SeatOf(const std::string& name) const;
    void ShowAudioSwitches();

    void WireChat();
    bool InFront() const;
    void SendChat(const Message& message);
    void AddChatLine(const std::string& sender, const std::string& text);
    void StackChatLines();
    void FlyEmoji(const std::string& sender, const Message& message);
    void OnChatRefused(const std::string& message);
    engine::Routine RemoveAfter(engine::Ref<engine::GameObject> object, float seconds);

    std::string sideShowFrom_, sideShowTo_;
    std::vector<engine::Subscription> wiring_;
};

} // namespace client
