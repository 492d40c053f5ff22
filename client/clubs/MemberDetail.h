#pragma once

#include "client/clubs/MemberDataType.h"
#include "client/clubs/MemberItemList.h"
#include "client/clubs/MemberRequestItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>

namespace engine {
class GameObject;
class Label;
class Toggle;
} // namespace engine

namespace client {

// The manager's member screen, in two tabs: the club's members with one statistic at a time,
// and the pending join requests with accept and decline. Frame loop only.
class MemberDetail : public engine::Component {
public:
    engine::Ref<engine::Label> totalMemberText;
    engine::Ref<engine::Label> memberDataTypeText;
    engine::Template<MemberItemList> memberRow;
    engine::Ref<engine::GameObject> memberParent;
    engine::Template<MemberRequestItemList> requestRow;
    engine::Ref<engine::GameObject> requestParent;
    engine::Ref<engine::GameObject> memberpanel;
    engine::Ref<engine::GameObject> newMemberPanel;
    engine::Ref<engine::Toggle> memberToggle;
    // The statistic chooser.
    engine::Ref<engine::GameObject> type;

    MemberDataType memberDataType = MemberDataType::Fee;

    // The members tab: asks for the members; switched off it does nothing.
    void OnMemberClick(bool on);
    // The requests tab: asks for the pending requests; switched off it does nothing.
    void OnNewMemberClick(bool on);
    // Closes the chooser and shows `type` of every member from the last answer, asking nothing.
    void OnMemberSelected(MemberDataType chosen);
    void SetMemberDataType(MemberDataType chosen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);
    void RebuildMembers();
    void RebuildRequests();

    engine::Subscription response_;
    engine::Subscription chosen_;
};

} // namespace client
