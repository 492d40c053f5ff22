#pragma once

#include "client/clubs/ClubGameItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// The current club's statistics from a start day to today: games played, the players'
// winnings, the fees collected, and the games. The start day is today or a day picked in the
// calendar (CalendarGenerator::DateSelected). Frame loop only.
class ClubData : public engine::Component {
public:
    engine::Ref<engine::Label> gamePlayed;
    engine::Ref<engine::Label> totalWinningText;
    engine::Ref<engine::Label> feeText;
    engine::Ref<engine::Label> dateText;
    engine::Template<ClubGameItemList> gameRow;
    engine::Ref<engine::GameObject> gameParent;

    // The start day ("2024/03/07") and the last day of the range asked last.
    std::string date;
    std::string endDate;

    // Asks for today alone.
    void OnGetClubData();
    // Asks for the days from `day` to today.
    void OnDateSelected(const std::string& day);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);
    void Show(const std::string& text);

    engine::Subscription response_;
    engine::Subscription dateSelected_;
};

} // namespace client
