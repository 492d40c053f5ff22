#pragma once

#include "client/session/SFSCallbacks.h"
#include "client/teenpatti/HandDetailItemList.h"
#include "client/teenpatti/HandDetailRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

namespace client {

class GameManager;
class HandDetailWitness;
class SFSManager;

/// A table view's hand history: `handDetailButton` opens it and asks the server for the
/// table's last hands; it shows one hand at a time, the newest first, `onMinusButton` and
/// `onPlusButton` paging back and forth (asking for older hands when the first one kept here is
/// passed and the server keeps more). A hand is a header line (its id and time) and a row per
/// player, with its seed and commitment and "Verify", which recomputes the deal
/// (HandDetailVerify) and says whether it holds. Each view keeps its own hands and handles only
/// the answers that came in its own table's room, so one table's history never shows at
/// another. Frame loop only.
class HandDetail : public engine::Component {
public:
    using LoadData = HandDetailRecord;
    using LoadPlayerData = HandDetailPlayerRecord;

    engine::Ref<engine::Button> handDetailButton;
    engine::Ref<engine::Button> onPlusButton;
    engine::Ref<engine::Button> onMinusButton;
    /// The list container; its first child is a fixed element, never removed.
    engine::Ref<engine::GameObject> parent;
    engine::Template<HandDetailItemList> rowTemplate;
    engine::Template<engine::Label> headerTemplate;
    engine::Ref<engine::Label> totalText;
    engine::Ref<SFSManager> sfsManager;
    engine::Ref<GameManager> gameManager;
    /// Shown by `handDetailButton` (closed by its own button).
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Label> seedText;
    engine::Ref<engine::Label> commitmentText;
    engine::Ref<engine::Button> verifyButton;
    engine::Ref<engine::Label> verdictText;
    /// What the table showed of each hand, for "Verify".
    engine::Ref<HandDetailWitness> witness;

    /// Index of the hand shown among those kept here (oldest 0).
    int currentPos = 0;

    void RequestHandDetail();
    void PageForward();
    void PageBack();
    void Verify();

    /// The hands kept, oldest first, as the server sent them.
    const std::vector<std::string>& data() const { return data_; }
    /// Replaces the text of kept hand `index` (a record as the server would send it).
    void ReplaceHand(std::size_t index, std::string text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    void Ask(std::int32_t before);
    void ClearRows();
    void ShowTotal();
    void ShowHand(int position);

    engine::Subscription response_;
    std::vector<engine::Subscription> clicks_;
    std::vector<std::string> data_;
    bool more_ = false;
    // The hand number an older page was asked below; 0 when the newest were asked.
    std::int32_t askedBefore_ = 0;
    bool waiting_ = false;
};

} // namespace client
