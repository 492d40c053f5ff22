/*
 * Records what one table shows of its hands, for later comparison with the history. A started hand
 * opens an entry under its number with its commitment; dealt and revealed cards then go into the
 * entry of the running hand, until a restart clears `running_`. An empty `running_` means no hand
 * is running, which hides the commitment and makes Remember ignore cards. SeenOf hands the entries
 * out by hand number.
 */
#include "client/teenpatti/HandDetailWitness.h"

#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/teenpatti/HandDetailCommands.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableCommands.h"
#include "client/teenpatti/TableMessage.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

namespace client {

namespace commands = hand_detail_commands;

// Subscriptions last from enabling to disabling; the recorded hands stay in place in between.
void HandDetailWitness::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    if (commitmentButton)
        click_ = commitmentButton->onClick.Subscribe([this] { ShowWholeCommitment(); });
}

void HandDetailWitness::OnDisable() {
    response_ = {};
    click_ = {};
}

// The pointer leads into the map: it is good until the entry is dropped to make room for newer
// hands, so use it at once and do not store it.
const HandDetailWitness::Seen* HandDetailWitness::SeenOf(std::int32_t hand) const {
    const auto it = seen_.find(hand);
    return it == seen_.end() ? nullptr : &it->second;
}

void HandDetailWitness::ShowWholeCommitment() {
    if (sfsManager && !running_.empty())
        sfsManager->ShowNotice(Localization::GetString("hand_commitment_whole", {running_}));
}

void HandDetailWitness::OnExtensionRecieved(const std::string& cmd,
                                            const realtime::DataObject& params, RoomPtr room) {
    // The subscription is not bound to one room, so messages of other tables are dropped here by
    // room name.
    if (!room || !sfsManager || room->name() != sfsManager->roomName)
        return;
    if (cmd == commands::kHandStarted) {
        const auto* hand = params.TryGet<std::int32_t>(commands::kHandKey);
        const auto* commitment = params.TryGet<std::string>(commands::kCommitmentKey);
        if (!hand || !commitment) {
            engine::Debug::LogError("Table " + sfsManager->roomName + ": dropped \"" + cmd +
                                    "\": its hand or commitment does not read");
            return;
        }
        hand_ = *hand;
        running_ = *commitment;
        // A hand number announced twice is queued once, so `order_` and `seen_` hold the same
        // numbers. With kKept at 50, the 51st hand pushes out the oldest.
        if (!seen_.contains(hand_)) {
            order_.push_back(hand_);
            if (order_.size() > kKept) {
                seen_.erase(order_.front());
                order_.pop_front();
            }
        }
        // Starts the entry afresh, so cards noted under the same number before are gone.
        seen_[hand_] = Seen{running_, {}};
        ShowCommitment();
        return;
    }
    if (cmd == table_commands::kRestart) {
        // `hand_` keeps its old number, but with `running_` empty Remember adds nothing more to
        // that hand.
        running_.clear();
        ShowCommitment();
        return;
    }
    if (cmd != table_commands::kPlayerCards && cmd != table_commands::kRevealedCards)
        return;
    // The decoder reports a malformed deal; a deal that does not read is not remembered.
    const TableDecodeResult decoded = DecodeTableMessage(cmd, params);
    if (!decoded.message)
        return;
    if (const auto* dealt = std::get_if<LoadDealtCards>(&*decoded.message))
        Remember(dealt->username, dealt->playerCards);
    else if (const auto* shown = std::get_if<LoadRevealedCards>(&*decoded.message))
        Remember(shown->username, shown->playerCards);
}

void HandDetailWitness::Remember(const std::vector<std::string>& users,
                                 const std::vector<std::string>& hands) {
    const auto it = seen_.find(hand_);
    if (it == seen_.end() || running_.empty())
        return;
    // The two lists run in parallel, and entries beyond the shorter one are ignored. Empty hands
    // are skipped so that a hidden hand neither erases cards already seen nor counts as seen in
    // VerifyHandDetail. Cards shown later replace those noted earlier for the same name.
    for (std::size_t i = 0; i < users.size() && i < hands.size(); ++i)
        if (!hands[i].empty())
            it->second.cards[users[i]] = hands[i];
}

void HandDetailWitness::ShowCommitment() {
    if (commitmentObject)
        commitmentObject->SetActive(!running_.empty());
    if (!commitmentText || running_.empty())
        return;
    // A commitment shorter than kShortDigits is shown whole, since substr stops at the end.
    commitmentText->text =
        Localization::GetString("hand_commitment_short", {running_.substr(0, kShortDigits)});
}

} // namespace client
