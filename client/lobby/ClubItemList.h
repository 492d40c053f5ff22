#pragma once

#include "client/lobby/ClubDetails.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <map>
#include <string>

namespace engine {
class Button;
class Label;
} // namespace engine

namespace client {

// One of the player's clubs in the lobby's list; its button picks the club. Frame loop only.
class ClubItemList : public engine::Component {
public:
    engine::Ref<engine::Label> clubNameText;
    engine::Ref<engine::Label> clubDescriptionText;
    engine::Ref<engine::Label> clubMemberText;
    engine::Ref<engine::Button> button;

    // Raised with the row whose button was clicked.
    static engine::StaticEvent<ClubItemList*> onClubClick;

    const std::string& clubName() const { return clubName_; }
    void clubName(const std::string& value);
    std::string clubId;
    const std::string& clubDescription() const { return clubDescription_; }
    void clubDescription(const std::string& value);
    double clubAmount = 0;
    // The club's manager.
    std::string username;
    const std::map<std::string, LoadPlayerClubData>& joinedPlayer() const { return joinedPlayer_; }
    // Also shows how many members the club has (`count`, which may exceed the map's size).
    void joinedPlayer(const std::map<std::string, LoadPlayerClubData>& value, std::size_t count);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string clubName_;
    std::string clubDescription_;
    std::map<std::string, LoadPlayerClubData> joinedPlayer_;
    engine::Subscription click_;
};

} // namespace client
