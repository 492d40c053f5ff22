#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

namespace client {

class SFSManager;

/// What one table showed this player of each hand as it was played, so that a finished hand's
/// "Verify" checks the history against the table itself and not only against the history: the
/// commitment published before the deal, his own dealt cards and the hands turned up at a
/// show. While a hand runs it shows the commitment (its first digits; a click on it puts the
/// whole of it in the table's notice bar). Keeps the responses of its own table's room only;
/// the last kKept hands. Frame loop only.
class HandDetailWitness : public engine::Component {
public:
    static constexpr std::size_t kKept = 50;
    /// Hex digits of the commitment shown on the table.
    static constexpr std::size_t kShortDigits = 8;

    struct Seen {
        std::string commitment;
        /// Cards seen of a player, by name: his hand string as the table showed it.
        std::map<std::string, std::string> cards;
    };

    /// The table's decoder, for its room's name and notice bar.
    engine::Ref<SFSManager> sfsManager;
    /// Shown while a hand runs.
    engine::Ref<engine::GameObject> commitmentObject;
    engine::Ref<engine::Label> commitmentText;
    /// Shows the whole commitment in the notice bar.
    engine::Ref<engine::Button> commitmentButton;

    /// What this table showed of hand `hand`, or nullptr when this view did not see it dealt.
    const Seen* SeenOf(std::int32_t hand) const;
    /// The running hand's commitment ("" between hands).
    const std::string& runningCommitment() const { return running_; }
    void ShowWholeCommitment();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    void Remember(const std::vector<std::string>& users, const std::vector<std::string>& hands);
    void ShowCommitment();

    engine::Subscription response_;
    engine::Subscription click_;
    std::map<std::int32_t, Seen> seen_;
    std::deque<std::int32_t> order_;
    std::int32_t hand_ = 0;
    std::string running_;
};

} // namespace client
