#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "realtime/DataObject.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

class SFSManager;

// What a table says about absences (docs/protocol.md, section 19): on the local player's return
// a pop-up with what happened while he was away ("AwayReport") or what became of the hand a
// server restart interrupted ("HandInterrupted", which also clears that hand from the view);
// another player going away or coming back
// ("PlayerAway") as a toast. Only responses of its decoder's room count. Frame loop only.
class AwayNotices : public engine::Component {
public:
    engine::Ref<SFSManager> decoder;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Label> messageText;

    // The texts, in the language in use.
    static std::string ReportText(const realtime::DataObject& report);
    static std::string InterruptedText(const realtime::DataObject& notice);
    static std::string AwayText(const realtime::DataObject& notice);

    void Show(const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnResponse(const std::string& cmd, const realtime::DataObject& params, RoomPtr room);

    engine::Subscription response_;
};

namespace table_view {
// The pop-up of the table view `root` and its AwayNotices on `decoder`'s room.
void BuildAwayNotices(engine::GameObject& root, SFSManager& decoder);
} // namespace table_view

} // namespace client
