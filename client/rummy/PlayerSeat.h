#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine

namespace client::rummy {

// One seat of the Rummy table: name, chips, turn ring, dealer, drop and winner marks, and the
// chip that carries a loser's payment to the winner. Marks not set up are skipped.
class PlayerSeat : public engine::Component {
public:
    // A full ring: the server counts a turn down from this many seconds.
    static constexpr float kTurnSeconds = 20;
    static constexpr float kChipSeconds = 0.5f;

    engine::Ref<engine::Label> usernameText, amountText;
    engine::Ref<engine::Image> turnImage;
    engine::Ref<engine::GameObject> dealerIcon, winnerObject, drop, collectObject;
    engine::Ref<engine::Label> colletText;
    // The collect point chips pass through.
    engine::Ref<engine::GameObject> collectPos;

    std::string playerCard;
    bool isPlaying = false;

    const std::string& username() const { return username_; }
    void username(const std::string& name);
    std::int32_t amount() const { return amount_; }
    void amount(std::int32_t chips);
    bool dropped() const { return dropped_; }
    void dropped(bool value);

    void ShowTurn(int counter);
    void DisableTurn();
    void OnDrop();
    void OnWinner();
    void Restart();
    void CollectMoney(std::int64_t chips, engine::GameObject* endPoint);

private:
    engine::Routine ChipFlight(engine::Ref<engine::GameObject> endPoint);

    std::string username_;
    std::int32_t amount_ = 0;
    bool dropped_ = false;
    engine::Coroutine flight_;
};

} // namespace client::rummy
