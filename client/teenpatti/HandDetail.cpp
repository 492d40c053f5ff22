/*
 * Fetches a table's past hands from the server, keeps them as raw JSON texts and draws one at a
 * time. A request goes out through Ask, which notes what was asked; the answer comes back in
 * OnExtensionRecieved, which uses that note to either replace the kept texts or put older ones in
 * front. data_ and currentPos are the shared state: paging moves the index, and drawing and
 * verifying each parse the text at that index afresh. Every redraw runs ClearRows, ShowTotal and
 * ShowHand in that order, since ShowHand only adds rows.
 */
#include "client/teenpatti/HandDetail.h"

#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/teenpatti/HandDetailCommands.h"
#include "client/teenpatti/HandDetailVerify.h"
#include "client/teenpatti/HandDetailWitness.h"
#include "client/teenpatti/SFSManager.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

#include <algorithm>
#include <cstdio>

namespace client {

namespace commands = hand_detail_commands;

namespace {

constexpr engine::Color kHolds{0.18f, 0.49f, 0.2f, 1.0f};
constexpr engine::Color kFails{0.78f, 0.06f, 0.18f, 1.0f};

std::string TwoDecimals(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

} // namespace

void HandDetail::OnEnable() {
    // Buttons left unset in the scene are skipped. The subscriptions gather in clicks_, which
    // OnDisable empties, so enabling the view again does not make a click count twice.
    const auto wire = [this](const engine::Ref<engine::Button>& button, void (HandDetail::*act)()) {
        if (button)
            clicks_.push_back(button->onClick.Subscribe([this, act] { (this->*act)(); }));
    };
    wire(handDetailButton, &HandDetail::RequestHandDetail);
    wire(onPlusButton, &HandDetail::PageForward);
    wire(onMinusButton, &HandDetail::PageBack);
    wire(verifyButton, &HandDetail::Verify);
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void HandDetail::OnDisable() {
    response_ = {};
    clicks_.clear();
}

void HandDetail::RequestHandDetail() {
    if (panel)
        panel->SetActive(true);
    Ask(0);
}

// A `before` of 0 leaves the key out of the request and asks for the newest hands; a positive one
// asks for hands older than that number. The note of what was asked is written before Send, so it
// is in place whenever the answer is handled.
void HandDetail::Ask(std::int32_t before) {
    if (!sfsManager)
        return;
    realtime::DataObject params;
    if (before > 0)
        params.PutInt(commands::kBeforeKey, before);
    askedBefore_ = before;
    waiting_ = true;
    sfsManager->Send(commands::kGetHandDetail, params);
}

void HandDetail::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room) {
    // Only this table's answer: every table's history panel hears every response.
    if (cmd != commands::kGetHandDetail || !room || !sfsManager ||
        room->name() != sfsManager->roomName)
        return;
    const auto* hands = params.TryGet<std::vector<std::string>>(commands::kDataKey);
    if (!params.GetOr(commands::kStatusKey, false) || !hands) {
        engine::Debug::LogError("Table " + sfsManager->roomName + ": dropped \"" + cmd +
                                "\": no hands in the answer");
        return;
    }
    // Has to be worked out before waiting_ is reset on the next line. An answer that was not
    // waited for counts as a fresh list and replaces what is kept.
    const bool older = waiting_ && askedBefore_ > 0;
    waiting_ = false;
    more_ = params.GetOr(commands::kMoreKey, false);
    if (older) {
        data_.insert(data_.begin(), hands->begin(), hands->end());
        // Shows the newest of the older hands, the direct neighbour of the one left. If 10 arrive
        // in front of 20 kept, the old first hand moves to index 10 and index 9 is shown. An empty
        // page gives max(0, -1) = 0, so the same hand stays.
        currentPos = std::max(0, int(hands->size()) - 1);
    } else {
        data_ = *hands;
        // With no hands this is -1: the total then reads "0/0" and ShowHand returns without
        // drawing.
        currentPos = int(data_.size()) - 1;
    }
    ClearRows();
    ShowTotal();
    ShowHand(currentPos);
}

void HandDetail::PageForward() {
    if (data_.empty())
        return;
    currentPos = std::min(currentPos + 1, int(data_.size()) - 1);
    ClearRows();
    ShowTotal();
    ShowHand(currentPos);
}

void HandDetail::PageBack() {
    if (data_.empty())
        return;
    // At the oldest kept hand the position is left alone; the answer to Ask moves it. While a
    // request is pending, this branch is skipped and the clamp below keeps the index at 0, so
    // repeated clicks send no second request.
    if (currentPos == 0 && more_ && !waiting_) {
        std::string error;
        if (const auto first = HandDetailRecord::FromJson(data_.front(), error))
            Ask(first->hand);
        return;
    }
    currentPos = std::max(currentPos - 1, 0);
    ClearRows();
    ShowTotal();
    ShowHand(currentPos);
}

// Only the stored text changes and nothing is redrawn. Verify reads data_ again, so it judges the
// new text even while the old one is still on screen. An index out of range is ignored.
void HandDetail::ReplaceHand(std::size_t index, std::string text) {
    if (index < data_.size())
        data_[index] = std::move(text);
}

void HandDetail::ClearRows() {
    if (parent)
        ListContainer::Clear(parent.get());
}

void HandDetail::ShowTotal() {
    if (totalText)
        totalText->text = std::to_string(currentPos + 1) + "/" + std::to_string(data_.size());
}

void HandDetail::ShowHand(int position) {
    // The verdict belongs to the hand shown before, so it is cleared first, even if the new
    // position or record turns out to be unusable.
    if (verdictText)
        verdictText->text = "";
    if (position < 0 || std::size_t(position) >= data_.size())
        return;
    std::string error;
    const auto hand = HandDetailRecord::FromJson(data_[std::size_t(position)], error);
    if (!hand) {
        engine::Debug::LogError("Hand history: " + error);
        return;
    }
    if (seedText)
        seedText->text = Localization::GetString("hand_seed", {hand->seed});
    if (commitmentText)
        commitmentText->text = Localization::GetString("hand_commitment", {hand->commitment});
    if (!parent)
        return;
    if (headerTemplate) {
        engine::Label* header = headerTemplate.Instantiate(parent.get());
        header->text = Localization::GetString("hand_header", {hand->sessionId, hand->time});
        header->gameObject()->SetActive(true);
    }
    if (!rowTemplate)
        return;
    // Rows follow the order of the record. Each is filled in completely before it is made active.
    for (const auto& player : hand->playerHandDetail) {
        HandDetailItemList* row = rowTemplate.Instantiate(parent.get());
        row->gameManager = gameManager;
        row->username(player.username);
        row->fold(player.isFold);
        row->playerCard(player.openCard);
        row->isSeen(player.isSeen);
        row->amountPlaced(TwoDecimals(player.amountPlaced));
        row->isWinner(player.isWinner);
        row->gameObject()->SetActive(true);
    }
}

void HandDetail::Verify() {
    if (currentPos < 0 || std::size_t(currentPos) >= data_.size())
        return;
    std::string error;
    const auto hand = HandDetailRecord::FromJson(data_[std::size_t(currentPos)], error);
    HandDetailVerdict verdict;
    if (!hand) {
        engine::Debug::LogError("Hand history: " + error);
        verdict = {false, Localization::GetString("hand_verify_unreadable")};
    } else {
        // Without a witness, the record is checked with a null in place of what the table showed.
        verdict = VerifyHandDetail(*hand, witness ? witness->SeenOf(hand->hand) : nullptr);
    }
    if (verdictText) {
        verdictText->text = verdict.text;
        verdictText->color = verdict.holds ? kHolds : kFails;
    }
}

} // namespace client
