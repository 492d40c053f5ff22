#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Label;
class Toggle;
} // namespace engine

namespace client {

// One running table in the lobby's list: its labels show what the setters are given, and its
// join button enters the table. Widgets other than the join button are optional. Frame loop only.
class TableItemList : public engine::Component {
public:
    engine::Ref<engine::Label> tablenameText;
    engine::Ref<engine::Label> tableTypeText;
    engine::Ref<engine::Label> bootText;
    engine::Ref<engine::Label> playersText;
    engine::Ref<engine::Label> minPlayerText;
    engine::Ref<engine::Label> buyInText;
    engine::Ref<engine::Label> feeText;
    engine::Ref<engine::Toggle> gps;
    engine::Ref<engine::Toggle> ip;
    engine::Ref<engine::Button> joinButton;

    const std::string& tableName() const { return tableName_; }
    void tableName(const std::string& value);
    std::string startTime;
    std::string currentTime;
    const std::string& tableType() const { return tableType_; }
    void tableType(const std::string& value);
    const std::string& boot() const { return boot_; }
    void boot(const std::string& value);
    // Set before `players`: the players label shows both.
    std::int32_t totalPlayer = 0;
    const std::string& players() const { return players_; }
    void players(const std::string& value);
    bool isGps() const { return isGps_; }
    void isGps(bool value);
    bool isIp() const { return isIp_; }
    void isIp(bool value);
    std::int32_t fee() const { return fee_; }
    void fee(std::int32_t value);
    std::int32_t minplayer() const { return minplayer_; }
    void minplayer(std::int32_t value);
    std::int32_t buyin() const { return buyin_; }
    void buyin(std::int32_t value);

    // Enters the table: the loader, LobbyManager::roomName, the "Gameplay" scene.
    virtual void OnJoin();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // What the boot label shows for a boot text.
    virtual std::string BootText(const std::string& boot) const;
    // What the fee label shows; the lobby's row keeps the fee to itself.
    virtual std::string FeeText(std::int32_t fee) const;

private:
    std::string tableName_;
    std::string tableType_;
    std::string boot_;
    std::string players_;
    bool isGps_ = false;
    bool isIp_ = false;
    std::int32_t fee_ = 0;
    std::int32_t minplayer_ = 0;
    std::int32_t buyin_ = 0;
    engine::Subscription join_;
};

} // namespace client
