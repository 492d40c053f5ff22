/*
 * Runs the view of one table: it puts the server's messages on the seats, panels and labels, and
 * sends the player's choices back through sfsManager. Table information picks the layout and fills
 * the seats, which the hand's messages then find by player name. A hand goes through boot, cards,
 * turns, bets and a winner, and OnRestartGame clears it for the next. iscardDistributed and
 * betAmount keep repeated messages from dealing or opening the betting panel twice. TableQueue and
 * the indicate events learn by room name when this table starts or stops waiting for the player.
 */
#include "client/teenpatti/GameManager.h"

#include "client/lobby/NumberText.h"
#include "client/lobby/TableInfo.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/SeatRotation.h"
#include "client/teenpatti/TableCommands.h"
#include "client/teenpatti/TableQueue.h"
#include "client/teenpatti/TableTexts.h"
#include "client/teenpatti/TakeSeat.h"
#include "client/teenpatti/VariationSelectedItemList.h"
#include "client/ui/Delayed.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "realtime/DataObject.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>

namespace client {

namespace tc = table_commands;

engine::StaticEvent<const std::string&> GameManager::onIndicateTurn;
engine::StaticEvent<const std::string&> GameManager::onStopIndicate;
engine::StaticEvent<> GameManager::onAudioSwitched;

namespace {

// Does nothing when the object is already in the wanted state, so messages that repeat do not
// switch it again; an empty reference is ignored.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != shown)
        o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

// The table type in the player's language where a pack names it.
std::string TypeText(const std::string& type) {
    static const std::map<std::string, std::string> keys = {{"Classic", "lobby_type_classic"},
                                                            {"NoLimit", "lobby_type_no_limit"},
                                                            {"Variation", "lobby_type_variation"}};
    const auto key = keys.find(type);
    return key == keys.end() ? type : Localization::GetString(key->second);
}

std::string Upper(std::string text) {
    // The parameter is unsigned because toupper is undefined for the negative values a plain char
    // can have, as in the bytes of non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

// The subscriptions made here are kept in wiring_, so that OnDisable drops them together and
// enabling again does not double them. The audio event is static: a switch made at one table also
// redraws the others.
void GameManager::OnEnable() {
    if (sideShowAccept)
        wiring_.push_back(sideShowAccept->onClick.Subscribe([this] { AnswerSideShow(true); }));
    if (sideShowReject)
        wiring_.push_back(sideShowReject->onClick.Subscribe([this] { AnswerSideShow(false); }));
    if (sideShowOk)
        wiring_.push_back(sideShowOk->onClick.Subscribe([this] { Show(sideShowPanel, false); }));
    if (buyInSlider)
        wiring_.push_back(
            buyInSlider->onValueChanged.Subscribe([this](float) { OnBuyInSldierValueChange(); }));
    if (topUpSlider)
        wiring_.push_back(
            topUpSlider->onValueChanged.Subscribe([this](float) { OnTopUpSliderValueChange(); }));
    wiring_.push_back(onAudioSwitched.Subscribe([this] { ShowAudioSwitches(); }));
    WireChat();
    SetText(variationText, "");
}

void GameManager::OnDisable() {
    wiring_.clear();
    // A table closed or left waits for nobody.
    TableQueue::Done(roomName());
}

void GameManager::Start() {
    ShowAudioSwitches();
}

// --- sound and music

void GameManager::ShowAudioSwitches() {
    // A key means off merely by existing; its value is not read.
    const bool soundOff = engine::PlayerPrefs::HasKey(AudioPlayer::kSoundEffectOffKey);
    const bool musicOff = engine::PlayerPrefs::HasKey(AudioPlayer::kMusicOffKey);
    Show(soundOffObject, soundOff);
    Show(soundOnObject, !soundOff);
    Show(musicOffObject, musicOff);
    Show(musicOnObject, !musicOff);
}

void GameManager::OnSoundClick() {
    AudioPlayer::SetFx(!AudioPlayer::isEffectsOn());
    // Raised after the switch, because the subscribers read the stored setting anew; this table is
    // one of them while enabled.
    onAudioSwitched.Invoke();
}

void GameManager::OnMusicClick() {
    AudioPlayer::SetMusic(!AudioPlayer::isMusicOn());
    onAudioSwitched.Invoke();
}

const std::string& GameManager::roomName() const {
    // Gives the returned reference something lasting to refer to when there is no manager.
    static const std::string none;
    return sfsManager ? sfsManager->roomName : none;
}

void GameManager::Send(const std::string& cmd, const realtime::DataObject& params) {
    if (sfsManager)
        sfsManager->Send(cmd, params);
}

// Finds a seat by its player's name, or nullptr. Seats without a name are skipped, so an empty
// name matches no seat.
Player* GameManager::SeatOf(const std::string& name) const {
    for (const auto& seat : seats)
        if (seat && !seat->playerName().empty() && seat->playerName() == name)
            return seat.get();
    return nullptr;
}

bool GameManager::isPlayerPresent(const std::string& name) const {
    return SeatOf(name) != nullptr;
}

engine::GameObject* GameManager::getPlayerCardParent(int seatIndex) const {
    for (const LoadPlayerCard& holder : playerCards)
        if (holder.index == seatIndex)
            return holder.cards.get();
    return nullptr;
}

// --- table information and seating

void GameManager::OnInfoLoaded(const LoadInfoData& info) {
    // Table information can arrive many times for one table: the layout is chosen on the first
    // only, everything else is written anew. Seating comes last because it needs the layout, and
    // it depends on whether the local player is in the list of names.
    const std::string least = std::to_string(info.minBuyIn);
    const std::string most = std::to_string(info.maxBuyIn);
    SetText(minBuyInText, Localization::GetString(table_texts::kMinBuyIn, {least}));
    SetText(maxBuyInText, Localization::GetString(table_texts::kMaxBuyIn, {most}));
    SetText(buyInText, Localization::GetString(table_texts::kBuyIn, {least}));
    SetText(topUpText, Localization::GetString(table_texts::kBuyIn, {least}));
    SetText(topUpMinBuyInText, Localization::GetString(table_texts::kMinBuyIn, {least}));
    SetText(topUpMaxBuyInText, Localization::GetString(table_texts::kMaxBuyIn, {most}));
    for (const auto& slider : {buyInSlider, topUpSlider})
        if (slider) {
            // Both limits must be in place before the clamp reads them, and the least must not
            // exceed the most. With limits of 500 and 2000, a slider at 100 ends at 500.
            slider->minValue = static_cast<float>(info.minBuyIn);
            slider->maxValue = static_cast<float>(info.maxBuyIn);
            // Within the new range, so that what the pop-up says is what it sends.
            slider->value(std::clamp(slider->value(), slider->minValue, slider->maxValue));
        }
    // These replace the least amount written to the two texts above with the sliders' own values;
    // where a slider is missing, the least amount stays.
    OnBuyInSldierValueChange();
    OnTopUpSliderValueChange();
    // Choosing again would hide seats that are already filled.
    if (!isSet)
        ChooseLayout(info.totalPlayer);
    isGameStarted = info.isGameSTarted;
    isGpsRetricted = info.isGpsRetricted;

    Show(privateTableCode, info.isPrivate);
    if (info.isPrivate)
        SetText(codeText, Localization::GetString(table_texts::kCode, {info.gameCode}));
    SetText(gameTypeText, Upper(TypeText(info.type)));
    // Its own room: the lobby's choice names the table opened last, not necessarily this one.
    SetText(tableIdText, roomName());
    SetText(bootAmountText,
            Localization::GetString(table_texts::kBootAmount, {std::to_string(info.bootAmount)}));
    Show(gpsObject, info.isGpsRetricted);
    Show(ipObject, info.isIpRestricted);

    if (TableInfo* limits =
            bettingInfoPanel ? bettingInfoPanel->GetComponent<TableInfo>() : nullptr) {
        limits->bootamount(info.bootAmount);
        limits->maxpot(info.maxPot);
        limits->maxchaal(info.maxChaal);
        limits->noofblind(info.noOfBlind);
        limits->minBuyIn(info.minBuyIn);
        limits->maxBuyIn(info.maxBuyIn);
        limits->gameMode(TypeText(info.type));
        Show(bettingInfoPanel, true);
    } else {
        engine::Debug::Log(" -------------- >");
    }

    // Extra names only cause a warning, since both seating methods skip entries that the layout
    // has no seat for.
    if (info.username.size() > player.size())
        engine::Debug::LogWarning(
            "Table " + roomName() + ": " + std::to_string(info.username.size()) +
            " seats in the table information, the layout has " + std::to_string(player.size()));
    const auto local = std::find(info.username.begin(), info.username.end(), MyInfo::username);
    // Free seats are empty strings in the list, so without the first test a local name not yet
    // known would match a free seat.
    const bool seated = !MyInfo::username.empty() && local != info.username.end();
    Show(emptySeatObject, seated);
    Show(seatObject, !seated);
    if (seated)
        SeatAround(info, static_cast<std::size_t>(local - info.username.begin()));
    else
        SeatWatching(info);
}

// Copies one of three layouts into the members the other methods use; any count but 4 or 6, such
// as 3, gets the five-seat one. Its seats start hidden, to be shown as they are filled, while its
// take-seat buttons start visible.
void GameManager::ChooseLayout(std::int32_t totalPlayer) {
    isSet = true;
    if (totalPlayer == 4) {
        player = fourPlayer;
        playerPos = fourPlayerPlayerPos;
        playerCards = fourPlayerCards;
        emptySeatObject = fourPlayerEmptySeat;
    } else if (totalPlayer == 6) {
        player = sixPlayer;
        playerPos = sixPlayerPlayerPos;
        playerCards = sixPlayerCards;
        emptySeatObject = sixPlayerEmptySeat;
    } else {
        player = fivePlayer;
        playerPos = fivePlayerPlayerPos;
        playerCards = fivePlayerCards;
        emptySeatObject = fivePlayerEmptySeat;
    }
    // This has to come before the next loop: when the six-seat layout is the chosen one, that loop
    // turns the buttons hidden here on again.
    for (const LoadPlayer& entry : sixPlayer) {
        if (entry.playerSeat)
            entry.playerSeat->gameObject()->SetActive(false);
        if (entry.takeSeat)
            entry.takeSeat->gameObject()->SetActive(false);
    }
    for (std::size_t i = 0; i < player.size(); ++i) {
        if (player[i].playerSeat)
            player[i].playerSeat->gameObject()->SetActive(false);
        if (TakeSeat* take = player[i].takeSeat.get()) {
            take->gameObject()->SetActive(true);
            // The index in the layout is also the index in the server's lists.
            take->seatNumber = static_cast<std::int32_t>(i);
        }
    }
}

// Gives a seat the full state of entry k. The lists run in parallel, so each needs an entry k. The
// position is where the seat is drawn, which differs from k once the table is turned.
void GameManager::FillSeat(Player& seat, const LoadInfoData& info, std::size_t k, int position) {
    seat.sfsManager = sfsManager;
    seat.seatIndex(position);
    seat.playerName(info.username[k]);
    seat.isPlaying(info.isplaying[k]);
    seat.playerBalance(info.playeramount[k]);
    seat.isSitOut(info.isSitOut[k]);
    seat.isFold(info.isFold[k]);
}

void GameManager::RefreshState(Player& seat, const LoadInfoData& info, std::size_t k) {
    // A seat already shown keeps its chips and cards; what the server changed between hands
    // (dealt in, sitting out, packed) is taken, without turning cards already shown.
    if (seat.isPlaying() != info.isplaying[k])
        seat.isPlaying(info.isplaying[k]);
    if (seat.isSitOut() != info.isSitOut[k])
        seat.isSitOut(info.isSitOut[k]);
    if (seat.isFold() != info.isFold[k])
        seat.isFold(info.isFold[k]);
}

void GameManager::HideCardHolders() {
    for (const LoadPlayerCard& holder : playerCards)
        if (holder.cards)
            holder.cards->SetActive(false);
}

// Draws each player at his index in the server's lists, since with no local player seated there is
// nobody to turn the table towards. The index k therefore serves as the position too.
void GameManager::SeatWatching(const LoadInfoData& info) {
    HideCardHolders();
    // With 6 names and 5 seats, k runs from 0 to 4 and the sixth name is left out.
    const std::size_t n = std::min(info.username.size(), player.size());
    for (std::size_t k = 0; k < n; ++k) {
        Player* seat = player[k].playerSeat.get();
        if (!seat)
            continue;
        engine::GameObject* take = player[k].takeSeat ? player[k].takeSeat->gameObject() : nullptr;
        if (!info.username[k].empty()) {
            FillSeat(*seat, info, k, static_cast<int>(k));
            seat->gameObject()->SetActive(true);
            if (take)
                take->SetActive(false);
            seat->ShowCard();
            MoveSeat(*seat, static_cast<int>(k));
        } else {
            // Cleared only while shown, so a seat is emptied once when its player leaves and later
            // messages pass it by.
            if (seat->gameObject()->activeSelf()) {
                seat->playerName("");
                seat->isShowinCard = false;
                seat->gameObject()->SetActive(false);
                seat->isPlaying(false);
            }
            // Also after the local player stood up, when the seated view had hidden them.
            if (take)
                take->SetActive(true);
        }
    }
}

// Draws the table as the local player, at index a in the lists, sees it: he gets position 0 and
// the others are placed relative to him. New names are filled in fully, known ones only refreshed,
// and seats whose player has gone are emptied at the end. A seat object stays tied to its list
// index; only its drawn position turns.
void GameManager::SeatAround(const LoadInfoData& info, std::size_t a) {
    const bool present = isPlayerPresent(MyInfo::username);
    engine::Debug::Log("index : " + std::to_string(a));
    engine::Debug::Log(std::string("isPlayerPresent : ") + (present ? "True" : "False"));
    // This count hides the member of the same name within the method; SeatOf and isPlayerPresent
    // still search the member.
    const int seats = static_cast<int>(info.username.size());
    if (present) {
        if (Player* seat = SeatOf(MyInfo::username))
            RefreshState(*seat, info, a);
    } else if (a < player.size()) {
        if (Player* seat = player[a].playerSeat.get()) {
            // Card holders are looked up by seat index, and sitting down changes those indices, so
            // the holders are hidden before the table turns.
            HideCardHolders();
            FillSeat(*seat, info, a, 0);
            seat->gameObject()->SetActive(true);
            if (player[a].takeSeat)
                player[a].takeSeat->gameObject()->SetActive(false);
            MoveSeat(*seat, 0);
        }
    }
    // Goes round the others, starting after the local player: with 5 names and a = 3, k is 4, 0,
    // 1, 2.
    for (int step = 1; step < seats; ++step) {
        const std::size_t k = (a + static_cast<std::size_t>(step)) % info.username.size();
        if (k >= player.size() || !player[k].playerSeat)
            continue;
        Player& seat = *player[k].playerSeat;
        const int q = SeatRotation::Position(static_cast<int>(k), static_cast<int>(a), seats);
        const std::string& name = info.username[k];
        if (!name.empty() && !isPlayerPresent(name)) {
            FillSeat(seat, info, k, q);
            seat.gameObject()->SetActive(true);
            if (player[k].takeSeat)
                player[k].takeSeat->gameObject()->SetActive(false);
            seat.ShowCard();
            engine::Debug::Log("seatIndex : " + std::to_string(q));
        } else if (!name.empty()) {
            // The index may still be the one from the unturned view, so it is renewed before the
            // cards are shown.
            seat.seatIndex(q);
            RefreshState(seat, info, k);
            seat.ShowCard();
        }
        // Free seats are moved too, so that they already stand in their turned place when somebody
        // sits down.
        MoveSeat(seat, q);
    }
    // A seat whose name is no longer listed belonged to someone who left. A seat without a name
    // matches a free entry in the list, if there is one, and is left alone.
    for (const LoadPlayer& entry : player) {
        Player* seat = entry.playerSeat.get();
        if (!seat || std::find(info.username.begin(), info.username.end(), seat->playerName()) !=
                         info.username.end())
            continue;
        seat->isShowinCard = false;
        seat->playerName("");
        seat->isPlaying(false);
        seat->gameObject()->SetActive(false);
    }
    // A seated player takes no second seat, and the buttons would stand where the turned table
    // puts other players.
    for (const LoadPlayer& entry : player)
        if (entry.takeSeat)
            entry.takeSeat->gameObject()->SetActive(false);
    LoaderIndicator::hideLoader();
}

// Places are matched by their index value, not by their order in the list. A position without a
// place leaves the seat where it was.
void GameManager::MoveSeat(Player& seat, int position) {
    for (const LoadPlayerPos& place : playerPos)
        if (place.index == position) {
            seat.gameObject()->position(place.pos);
            return;
        }
    engine::Debug::LogWarning("Table " + roomName() + ": the layout has no position " +
                              std::to_string(position));
}

// --- the hand

void GameManager::HandleDealer(const std::string& name) {
    for (const auto& seat : seats)
        if (seat)
            seat->AssignDealer(name);
}

// Lowers the flag so that OnPlayercard accepts the coming deal. The boot is taken only from seats
// the message names, and one chip stack stands for the whole collection.
void GameManager::OnBootCollected(const LoadBootCollectionData& boot) {
    iscardDistributed = false;
    for (const auto& seat : seats)
        if (seat && !seat->playerName().empty() &&
            std::find(boot.username.begin(), boot.username.end(), seat->playerName()) !=
                boot.username.end())
            seat->BootDeduction(boot.bootAmount, Player::Chips::Deduct);
    AddChipStack();
}

// Puts a copy of the stack under a parent picked at random; it is decoration, and no amount enters
// into it. OnRestartGame removes the copies.
void GameManager::AddChipStack() {
    if (!coinStack || coinStackParent.empty())
        return;
    static std::mt19937 random{std::random_device{}()};
    // The upper bound is inclusive, hence the minus one; the check for an empty list above keeps
    // it from wrapping round to a huge index.
    std::uniform_int_distribution<std::size_t> pick(0, coinStackParent.size() - 1);
    if (engine::GameObject* parent = coinStackParent[pick(random)].get())
        coinStack.Instantiate(parent)->gameObject()->SetActive(true);
}

// Deals once a hand: the flag rises as soon as one seat has received cards and turns repeated
// deals away until a boot or a restart lowers it. A message that matches no seat leaves it down,
// so a later one can still deal.
void GameManager::OnPlayercard(const LoadPlayerCards& cards) {
    if (iscardDistributed)
        return;
    AudioPlayer::PlaySFX("card");
    // A deal starts the hand, whatever the last table information said.
    isGameStarted = true;
    for (const auto& seat : seats) {
        if (!seat || seat->playerName().empty())
            continue;
        const auto it = std::find(cards.username.begin(), cards.username.end(), seat->playerName());
        if (it == cards.username.end())
            continue;
        // Names and hands run in parallel, so the place of the name picks the hand.
        const std::string& hand =
            cards.playerCards[static_cast<std::size_t>(it - cards.username.begin())];
        engine::Debug::Log(hand);
        seat->playerCards = hand;
        iscardDistributed = true;
        if (!seat->isPlaying())
            seat->isPlaying(true);
        seat->cardDistributed();
    }
}

// Replaces hands regardless of the flag, because it follows a deal, as at a show. The seat gets
// ShowState in place of cardDistributed, and no card sound is played.
void GameManager::UpdatePlayerCard(const LoadPlayerCards& cards) {
    for (const auto& seat : seats) {
        if (!seat || seat->playerName().empty())
            continue;
        const auto it = std::find(cards.username.begin(), cards.username.end(), seat->playerName());
        if (it == cards.username.end())
            continue;
        const std::string& hand =
            cards.playerCards[static_cast<std::size_t>(it - cards.username.begin())];
        engine::Debug::Log(hand);
        seat->playerCards = hand;
        seat->ShowState();
    }
}

// Runs on each tick of a turn, not just at its start. The timers follow the player in turn; then
// the betting panel is closed for anyone else's turn, or opened and filled for the local player's.
// betAmount holds the stake the panel was last filled for, so that further ticks of the same turn
// do not fill it again.
void GameManager::OnTurnStatus(const LoadTurnStatusData& turn) {
    if (turn.username == MyInfo::username)
        TableQueue::Waiting(roomName(), turn.counter);
    else
        TableQueue::Done(roomName());
    for (const auto& seat : seats) {
        if (!seat)
            continue;
        // Stopping all the other seats ends the timer left from the turn before.
        if (!seat->playerName().empty() && seat->playerName() == turn.username)
            seat->OnTurnStatus(turn.counter, turn.timeBank);
        else
            seat->StopTimer();
    }
    BettingPanel* panel = bettingPanel.get();
    const bool panelShown = panel && panel->gameObject()->activeSelf();
    if (turn.username != MyInfo::username) {
        // Forgetting the stake lets the player's next turn open the panel even at an unchanged
        // bet: 200, another player's turn, then 200 again.
        betAmount = 0;
        Show(bettingInfoPanel, true);
        // An open panel is the sign that the turn was indicated, so the stop event is not raised
        // on every tick of other players' turns.
        if (panelShown) {
            onStopIndicate.Invoke(roomName());
            panel->gameObject()->SetActive(false);
        }
        return;
    }
    // A second tick with a stake of 200 ends here and leaves the panel as the player has it. As 0
    // stands for not filled, only a stake other than 0 gets past this after a reset.
    if (betAmount == turn.betamount)
        return;
    betAmount = turn.betamount;
    if (!panel)
        return;
    // Set before the panel is switched on, so that whatever runs on activation finds this turn's
    // data.
    panel->sfsManager = sfsManager;
    panel->turnStatus = turn;
    if (!panelShown) {
        onIndicateTurn.Invoke(roomName());
        panel->gameObject()->SetActive(true);
    } else {
        // An open panel is not activated again, so it is given the new limits directly.
        panel->SetStakeLimits(turn);
    }
    Show(bettingInfoPanel, false);
    if (panel->obj)
        panel->obj->SetActive(true);
    panel->betamount(turn.betamount);
    panel->isBlind(turn.isblind);
    panel->islowBalance(turn.islowBalance);
    panel->canShow(turn.canShow);
    panel->canSideShow(turn.canSideShow);
    panel->betamount(turn.betamount);
    if (turn.islowBalance)
        panel->IsLowBalanceCondition();
    else
        panel->UpdateButton();
}

void GameManager::onPlayerSeen(const LoadCardSeenData& seen) {
    for (const auto& seat : seats)
        if (seat && !seat->playerName().empty())
            seat->OnCardSeen(seen.username);
    // The server also makes a blind player see after his blind turns: no see button then.
    if (seen.username == MyInfo::username) {
        // Stays set until OnRestartGame lowers it.
        cardSeen = true;
        if (bettingPanel && bettingPanel->cardSeenButton)
            Show(bettingPanel->cardSeenButton->gameObject(), false);
    }
}

void GameManager::OnPlayerFolded(const LoadPlayerFoldData& fold) {
    for (const auto& seat : seats)
        if (seat && !seat->playerName().empty())
            seat->OnPlayerFold(fold.username);
}

// Shows one player's action: a bet, a show, a side show or a pack. The local player's own action
// also ends the wait for him, so the queue and the turn indicator are released first.
void GameManager::OnBetPlacedHandler(const LoadBetPlacedData& bet) {
    if (bet.username == MyInfo::username) {
        TableQueue::Done(roomName());
        onStopIndicate.Invoke(roomName());
    }
    if (!bet.isSideShow)
        for (const auto& seat : seats)
            if (seat)
                seat->StopTimer();
    // The hands of a show come face up with the "UPlayerCard" that follows it; until then only
    // the cards this player may see are turned.
    if (bet.isshow)
        for (const auto& seat : seats)
            if (seat && seat->isPlaying() && !seat->isFold())
                seat->ShowOpenCard(true);
    if (bet.isPack)
        if (Player* actor = SeatOf(bet.username))
            actor->playerPacked();
    // The state is read after the pack above, so a seat that counts as folded by now gets neither
    // the deduction nor the bet status.
    for (const auto& seat : seats)
        if (seat && seat->isPlaying() && !seat->isFold() && seat->playerName() == bet.username) {
            seat->BootDeduction(bet.betamount, Player::Chips::Deduct);
            seat->BetStatus(bet.isshow, bet.isPack);
            break;
        }
    AddChipStack();
}

void GameManager::OnPotAmountHandle(const LoadPotAmountData& pot) {
    // The balances in the message replace what the seats show, whatever they had deducted
    // themselves.
    OnUpdatedAmount(LoadUpdatedAmount{pot.username, pot.amount});
    SetText(centerText, std::to_string(pot.potamount));
    Show(centerPoint, true);
}

// Sets balances outright and not as differences, so the same message handled twice gives the same
// result. The amounts run parallel to the names, and a name without a seat here is passed over.
void GameManager::OnUpdatedAmount(const LoadUpdatedAmount& amounts) {
    for (std::size_t i = 0; i < amounts.username.size(); ++i)
        for (const auto& seat : seats)
            if (seat && !seat->playerName().empty() && seat->playerName() == amounts.username[i])
                seat->playerBalance(amounts.amount[i]);
}

// Ends the betting and pays the winner's seat; BootDeduction serves for winnings as well, told
// apart by Chips::Win. The chip stacks stay on the table until OnRestartGame.
void GameManager::OnWinnerHandle(const LoadWinnerData& winner) {
    TableQueue::Done(roomName());
    if (bettingPanel && bettingPanel->gameObject()->activeSelf()) {
        bettingPanel->gameObject()->SetActive(false);
        onStopIndicate.Invoke(roomName());
    }
    AudioPlayer::PlaySFX("win");
    for (const auto& seat : seats)
        if (seat && !seat->playerName().empty() && seat->playerName() == winner.username)
            seat->BootDeduction(winner.amount, Player::Chips::Win);
}

void GameManager::OnRestartGame() {
    TableQueue::Done(roomName());
    SetText(variationText, "");
    // The count goes down because each step takes a child out: going up, removing child 0 of 3
    // would move child 1 into its place and skip it.
    for (const auto& parent : coinStackParent)
        if (parent)
            for (int i = parent->childCount() - 1; i >= 0; --i) {
                engine::GameObject* stack = parent->GetChild(i);
                // Detached first, so that the stack stops counting as a child even if Destroy
                // takes effect later.
                stack->SetParent(nullptr, false);
                engine::Destroy(stack);
            }
    iscardDistributed = false;
    for (const auto& seat : seats)
        if (seat)
            seat->ResetPlayer();
    if (bettingPanel && bettingPanel->gameObject()->activeSelf()) {
        bettingPanel->gameObject()->SetActive(false);
        onStopIndicate.Invoke(roomName());
    }
    Show(centerPoint, false);
    SetText(centerText, "");
    if (centerPoint && centerPos)
        centerPoint->position(centerPos->position());
    cardSeen = false;
}

// --- side show

void GameManager::OnSideShowHandle(const LoadSideShow& sideShow) {
    // Kept for a refusal, whose handler takes both names from here and not from its message.
    sideShowFrom_ = sideShow.from;
    sideShowTo_ = sideShow.to;
    const std::string text =
        Localization::GetString(table_texts::kSideShow, {sideShow.from, sideShow.to});
    SetText(sideShowPanelText, text);
    SetText(sideShowMsgPanelText, text);
    // The player asked gets the panel with the answer buttons; everyone else gets a notice that
    // closes by itself.
    const bool asked = sideShow.to == MyInfo::username;
    for (const auto& button : {sideShowAccept, sideShowReject})
        if (button)
            button->gameObject()->SetActive(asked);
    if (sideShowOk)
        sideShowOk->gameObject()->SetActive(!asked);
    if (asked)
        Show(sideShowPanel, true);
    else
        ShowSideShowNotice(text);
}

void GameManager::ShowSideShowNotice(const std::string& text) {
    SetText(sideShowMsgPanelText, text);
    Show(sideShowMsgPanel, true);
    // The delayed call holds the panel and not this manager, so it does not need the manager to
    // exist by then; the test covers a panel gone within the second.
    Delayed::Function(
        [panel = sideShowMsgPanel] {
            if (panel)
                panel->SetActive(false);
        },
        1.0f);
}

void GameManager::AnswerSideShow(bool accepted) {
    isSideShowAccepted = accepted;
    Show(sideShowPanel, false);
    realtime::DataObject params;
    params.PutBool(tc::kAccepted, accepted);
    Send(tc::kSideShowAnswer, params);
}

void GameManager::OnSideShowRejectHandle(const LoadSideShowRejectData&) {
    // The player who was asked gave the refusal himself and needs no notice of it.
    if (sideShowTo_ == MyInfo::username)
        return;
    for (const auto& button : {sideShowAccept, sideShowReject})
        if (button)
            button->gameObject()->SetActive(false);
    if (sideShowOk)
        sideShowOk->gameObject()->SetActive(true);
    ShowSideShowNotice(
        Localization::GetString(table_texts::kSideShowRejected, {sideShowFrom_, sideShowTo_}));
}

void GameManager::OnSideShowWinnerHandle(const LoadSideShowWinnerData& result) {
    // The result concerns just the two players named; for everyone else at the table nothing is
    // turned.
    if (MyInfo::username != result.username && MyInfo::username != result.foldusername)
        return;
    // Both hands are opened, so each of the two sees the other's, and both seats learn who folds.
    for (const std::string& name : {result.username, result.foldusername})
        if (Player* seat = SeatOf(name)) {
            seat->ShowOpenCard(true);
            seat->OnSideShowWinnerHandle(result.foldusername);
        }
}

// --- variations

void GameManager::HandleVariation(const std::string& name, std::int32_t counter) {
    const bool chooser = name == MyInfo::username;
    Show(variationSelectionPanel, chooser);
    Show(variationWaitPanel, !chooser);
    for (const auto& label : variationTimerText)
        SetText(label, std::to_string(counter));
}

// Only sends the local player's choice. The variation's name appears when OnVariationSelected is
// called with the chosen type.
void GameManager::OnVariationSelection(const VariationSelectedItemList& item) {
    Show(variationSelectionPanel, false);
    realtime::DataObject params;
    params.PutUtfString(tc::kType, VariationName(item.type));
    Send(tc::kOnVariationSelected, params);
}

void GameManager::OnVariationSelected(const std::string& type) {
    SetText(variationText, VariationText(type));
    Show(variationSelectionPanel, false);
    Show(variationWaitPanel, false);
}

// --- seats, buy-in and top-up

void GameManager::OnSeatSelect(std::int32_t seat) {
    // First step of sitting down: the seat number waits here until OnSelectBuyIn sends it with the
    // amount. The loader stays up until showBuyInPopUp has a balance to show.
    seatNumber = seat;
    LoaderIndicator::showLoader();
    realtime::DataObject params;
    params.PutBool(tc::kIsBuyIn, true);
    Send(tc::kGetBalance, params);
}

// Makes the same balance request as OnSeatSelect, with the flag false and no seat to remember.
void GameManager::OpenTopUp() {
    LoaderIndicator::showLoader();
    realtime::DataObject params;
    params.PutBool(tc::kIsBuyIn, false);
    Send(tc::kGetBalance, params);
}

void GameManager::showBuyInPopUp(const LoadPlayerBalanceData& balance) {
    const std::string text =
        Localization::GetString(table_texts::kBalance, {GeneralNumberText(balance.balance)});
    SetText(buyBalanceText, text);
    SetText(topUpBalanceText, text);
    Show(buyInObject, balance.isBuy);
    Show(topUpObject, !balance.isBuy);
    LoaderIndicator::hideLoader();
}

// The cast drops the fraction just as OnSelectBuyIn does, so the text shows what will be sent:
// 749.6 reads as 749 and goes out as 749.
void GameManager::OnBuyInSldierValueChange() {
    if (buyInSlider)
        SetText(buyInText, Localization::GetString(
                               table_texts::kBuyIn,
                               {std::to_string(static_cast<std::int32_t>(buyInSlider->value()))}));
}

void GameManager::OnTopUpSliderValueChange() {
    if (topUpSlider)
        SetText(topUpText, Localization::GetString(
                               table_texts::kBuyIn,
                               {std::to_string(static_cast<std::int32_t>(topUpSlider->value()))}));
}

// Completes what OnSeatSelect began, with the seat number stored there. The coordinates go along
// whether or not the table restricts by place, and without a slider the amount is 0.
void GameManager::OnSelectBuyIn() {
    realtime::DataObject params;
    params.PutInt(tc::kSeat, seatNumber);
    params.PutInt(tc::kBuyIn, buyInSlider ? static_cast<std::int32_t>(buyInSlider->value()) : 0);
    params.PutDouble(tc::kLongitude, MyInfo::longitude);
    params.PutDouble(tc::kLatitude, MyInfo::latitude);
    Send(tc::kSelectSeat, params);
}

void GameManager::OnTopUp() {
    realtime::DataObject params;
    params.PutInt(tc::kBuyIn, topUpSlider ? static_cast<std::int32_t>(topUpSlider->value()) : 0);
    Send(tc::kTopUp, params);
}

void GameManager::OnActionRefused(const std::string& command) {
    // The panel closed when the bet was sent; the turn's next tick opens it again.
    if (command == tc::kBetPlaced)
        betAmount = 0;
}

void GameManager::OnTopUpComplete() {
    // OnTopUp leaves the pop-up open, so after a refusal it is still there for another try.
    Show(topUpObject, false);
}

// Changes nothing in the view: the seat is emptied when table information arrives without the
// player in it.
void GameManager::OnStandUp() {
    Send(tc::kStandUp, realtime::DataObject{});
}

void GameManager::SitOut() {
    Send(tc::kSitOut, realtime::DataObject{});
}

} // namespace client
