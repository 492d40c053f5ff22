/*
 * Asks the server for a table's rules each time the panel is enabled and writes the answer into
 * the labels. OnEnable subscribes to extension responses and then sends the request;
 * OnExtensionRecieved passes on only this command from the room named in sfsManager, decodes it
 * and hands it to Show. Show alone stores the rules and fills the labels, so the panel keeps what
 * it had until a readable answer arrives.
 */
#include "client/teenpatti/TableRules.h"

#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/teenpatti/LiveTableTexts.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableTexts.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

namespace client {

namespace texts = live_table_texts;

namespace {

void Write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

// Zero or less reads as no limit: 500 gives "500", 0 gives the text of kNoLimit.
std::string Limit(std::int32_t amount) {
    return amount > 0 ? std::to_string(amount) : Localization::GetString(texts::kNoLimit);
}

std::string Stakes(std::int32_t limit, const char* limited, const char* unlimited) {
    return limit > 0 ? Localization::GetString(limited, {std::to_string(limit)})
                     : Localization::GetString(unlimited);
}

std::string Seconds(std::int32_t seconds) {
    return Localization::GetString(texts::kSeconds, {std::to_string(seconds)});
}

} // namespace

void TableRules::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    // Sent after subscribing, so the answer cannot come before there is a listener.
    if (sfsManager)
        sfsManager->Send(table_reports::kTableRules, realtime::DataObject{});
}

void TableRules::OnDisable() {
    response_ = {};
}

void TableRules::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room) {
    // The event brings other commands and other rooms too; the null checks come first because the
    // name comparison uses both pointers.
    if (cmd != table_reports::kTableRules || !room || !sfsManager ||
        room->name() != sfsManager->roomName)
        return;
    auto decoded = DecodeTableReport(cmd, params);
    if (!decoded.message) {
        // An unreadable answer is dropped whole, so the labels never mix old and new rules.
        engine::Debug::LogError("Table " + sfsManager->roomName + ": dropped " + decoded.error);
        return;
    }
    // std::get throws if the variant holds the other report, so the command check above must stay
    // in step with this type.
    Show(std::get<TableRulesData>(*decoded.message));
}

void TableRules::Show(const TableRulesData& rules) {
    rules_ = rules;
    Write(bootText, std::to_string(rules.bootAmount));
    Write(blindStakeText,
          Stakes(rules.blindLimit, texts::kBlindStakes, texts::kBlindStakesNoLimit));
    Write(seenStakeText, Stakes(rules.seenLimit, texts::kSeenStakes, texts::kSeenStakesNoLimit));
    Write(maxChaalText, Limit(rules.maxChaal));
    Write(maxPotText, Limit(rules.maxPot));
    Write(blindsText, Limit(rules.noOfBlind));
    Write(runOrderText,
          Localization::GetString(rules.a23Second ? texts::kA23Second : texts::kA23First));
    // The server's word completes the language key, so each side show value needs a key of its
    // own.
    Write(sideShowText, Localization::GetString(texts::kSideShowPrefix + rules.sideShow));
    // When the dealer chooses, rules.variation is not read at all.
    Write(variationText,
          rules.dealerChooses
              ? Localization::GetString(texts::kDealerChooses)
              : Localization::GetString(table_texts::kVariationPrefix + rules.variation));
    Write(turnTimeText, Seconds(rules.turnTime));
    Write(timeBankText, rules.timeBank > 0 ? Seconds(rules.timeBank)
                                           : Localization::GetString(texts::kNoTimeBank));
}

} // namespace client
