#pragma once

#include "client/session/SFSCallbacks.h"
#include "client/teenpatti/TableReports.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <optional>
#include <string>

namespace engine {
class Label;
}

namespace client {

class SFSManager;

// A table's rules panel: asks its table's room for "TableRules" when it opens and shows the
// rules as the server reports them, each in its label: the boot, the blind and seen stake
// limits, the chaal and pot limits, the blind turns, where A-2-3 ranks, the side show rule, the
// variation, the turn time and the time bank. Only its own table's answer reaches it. Frame
// loop only.
class TableRules : public engine::Component {
public:
    engine::Ref<engine::Label> bootText, blindStakeText, seenStakeText, maxChaalText, maxPotText,
        blindsText, runOrderText, sideShowText, variationText, turnTimeText, timeBankText;
    engine::Ref<SFSManager> sfsManager;

    // The rules shown, once the server told them.
    const std::optional<TableRulesData>& rules() const { return rules_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    void Show(const TableRulesData& rules);

    std::optional<TableRulesData> rules_;
    engine::Subscription response_;
};

} // namespace client
