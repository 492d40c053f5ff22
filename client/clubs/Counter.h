#pragma once

#include "client/clubs/TradeItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class Label;
} // namespace engine

namespace client {

// The club manager's counter: the members with their club chips and tick boxes, from which he
// sends chips out of the club's balance to the ticked members or claims chips back from them.
// Frame loop only.
class Counter : public engine::Component {
public:
    engine::Template<TradeItemList> tradeRow;
    engine::Ref<engine::GameObject> tradeParent;
    engine::Ref<engine::Label> totalMemberText;
    engine::Ref<engine::InputField> sendAmountField;
    engine::Ref<engine::InputField> claimAmountField;
    engine::Ref<engine::GameObject> sendOutObj;
    engine::Ref<engine::GameObject> claimbackObj;

    // The ticked members' names, in the order they were ticked.
    std::vector<std::string> playername;

    // Raised with the current club's id and the balance a transfer left; the lobby's header
    // shows it (the event is the lobby's ClubAmountUpdates::onClubAmountUpdated).
    static engine::StaticEvent<const std::string&, double>& onClubAmountUpdated;

    // Asks for the members and forgets the ticks.
    void GetClubMemberDetail();
    // Sends the typed amount to the ticked members; nothing without a tick or a number.
    void OnSendOut();
    // Claims the typed amount back from the ticked members; as OnSendOut.
    void OnClaimBack();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);
    void OnTicked(const std::string& name, bool ticked);
    void Transfer(const char* command, const engine::Ref<engine::InputField>& field);
    void OnTransferAnswer(const std::string& cmd, const realtime::DataObject& params,
                          const engine::Ref<engine::GameObject>& panel);
    void RebuildMembers();

    engine::Subscription response_;
    engine::Subscription ticked_;
};

} // namespace client
