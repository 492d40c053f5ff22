#pragma once

#include "client/session/SFSCallbacks.h"
#include "client/teenpatti/ExtensionCountdown.h"
#include "client/teenpatti/RealTimeResultItem.h"
#include "client/teenpatti/TableReports.h"
#include "client/teenpatti/VisitorsItemList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace client {

class SFSManager;

// A table's live results panel: asks its table's room for "RealTimeResult" when it opens and on
// `realTimeButton`, and shows the answer: a row per player (name, win amount and buy-in with
// two decimals), a row per spectator, and the count of the table's time left. Only the answers
// of its own table's room reach it (another open table's are left to that table), and each
// answer's count replaces the one before. Frame loop only.
class RealTimeResult : public engine::Component {
public:
    engine::Ref<engine::Button> realTimeButton;
    engine::Template<RealTimeResultItem> resultRow;
    engine::Ref<engine::GameObject> realTimeParent;
    engine::Template<VisitorsItemList> spectatorRow;
    engine::Ref<engine::GameObject> spectatorParent;
    engine::Ref<ExtensionCountdown> extensionTimer;
    engine::Ref<SFSManager> sfsManager;

    void GetRealTime();
    // The last answer shown, if any.
    const std::optional<LiveResultsData>& last() const { return last_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    void Show(const LiveResultsData& results);

    std::optional<LiveResultsData> last_;
    engine::Subscription click_, response_;
};

} // namespace client
