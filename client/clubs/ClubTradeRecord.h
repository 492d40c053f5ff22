#pragma once

#include "client/clubs/TradeRecordItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>

namespace engine {
class GameObject;
}

namespace client {

// The current club's trade record: the transfers the server lets the player see (the manager
// all of them, a member his own), in the server's order. Frame loop only.
class ClubTradeRecord : public engine::Component {
public:
    engine::Ref<engine::GameObject> tradeRecordParent;
    engine::Template<TradeRecordItemList> tradeRow;
    engine::Ref<engine::GameObject> tradeObj;

    // Asks for the trade record; its answer opens `tradeObj` with the list.
    void OnGetTrade();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);

    engine::Subscription response_;
};

} // namespace client
