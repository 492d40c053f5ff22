#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

namespace client {

// The selected club's header in the lobby. Setting its values makes the club the session's
// current one (MyInfo::clubCreator, clubBalance, clubId), which the club forms and table
// creation read; the manager sees the manager's controls, a member the member panel. While
// active it shows the balance a chip transfer of its club leaves (ClubAmountUpdates); that
// refreshes the labels only, `clubAmount` keeps its value until the next club details.
// Frame loop only.
class ClubDetail : public engine::Component {
public:
    std::vector<engine::Ref<engine::Label>> clubAmountText;
    engine::Ref<engine::Label> clubNameText;
    engine::Ref<engine::Label> clubIdText;
    engine::Ref<engine::Button> createButton;
    engine::Ref<engine::Button> clubAddAmountButton;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<engine::GameObject> memberPanel;

    const std::string& creator() const { return creator_; }
    void creator(const std::string& value);
    double clubAmount() const { return clubAmount_; }
    void clubAmount(double value);
    const std::string& clubName() const { return clubName_; }
    void clubName(const std::string& value);
    const std::string& clubId() const { return clubId_; }
    void clubId(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAmount(double value);

    std::string creator_;
    double clubAmount_ = 0;
    std::string clubName_;
    std::string clubId_;
    engine::Subscription amountUpdated_;
};

} // namespace client
