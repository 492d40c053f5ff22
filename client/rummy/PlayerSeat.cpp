/*
 * Keeps a seat's values and mirrors them into whichever labels and marks are set up. The turn ring
 * is driven from outside by a countdown value, while a payment runs as a coroutine that moves the
 * chip from where it is through the collect point to the given end point, then puts it back on the
 * seat and hides it.
 */
#include "client/rummy/PlayerSeat.h"

#include "client/ui/Interpolate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client::rummy {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

void PlayerSeat::username(const std::string& name) {
    username_ = name;
    if (usernameText)
        usernameText->text = name;
}

void PlayerSeat::amount(std::int32_t chips) {
    amount_ = chips;
    if (amountText)
        amountText->text = std::to_string(chips);
}

void PlayerSeat::dropped(bool value) {
    dropped_ = value;
    Show(drop, value);
}

void PlayerSeat::ShowTurn(int counter) {
    if (!turnImage)
        return;
    turnImage->gameObject()->SetActive(true);
    // With 20 seconds for a full ring, a counter of 5 fills a quarter; the clamp keeps larger
    // counters at full and negative ones at empty.
    turnImage->fillAmount(std::clamp(static_cast<float>(counter) / kTurnSeconds, 0.0f, 1.0f));
}

void PlayerSeat::DisableTurn() {
    if (!turnImage)
        return;
    turnImage->gameObject()->SetActive(false);
    turnImage->fillAmount(0);
}

// Changes the mark only; the value behind dropped() is set through its setter.
void PlayerSeat::OnDrop() {
    Show(drop, true);
}

void PlayerSeat::OnWinner() {
    Show(winnerObject, true);
}

void PlayerSeat::Restart() {
    Show(dealerIcon, false);
    Show(drop, false);
    Show(winnerObject, false);
    DisableTurn();
}

void PlayerSeat::CollectMoney(std::int64_t chips, engine::GameObject* endPoint) {
    if (!collectObject)
        return;
    if (colletText)
        colletText->text = std::to_string(chips);
    collectObject->SetActive(true);
    // Two flights would move the same chip, and the older one would hide it while the newer is
    // still under way.
    StopCoroutine(flight_);
    flight_ = StartCoroutine(ChipFlight(engine::Ref<engine::GameObject>(endPoint)));
}

engine::Routine PlayerSeat::ChipFlight(engine::Ref<engine::GameObject> endPoint) {
    engine::Ref<engine::GameObject> chip = collectObject;
    const engine::Vector3 home = gameObject()->position();
    // Without a collect point the chip passes through the seat's own position.
    const engine::Vector3 middle = collectPos ? collectPos->position() : home;
    Interpolate::Position in(chip.get(), chip->position(), middle, kChipSeconds);
    co_await engine::WaitForSeconds{kChipSeconds};
    // The chip or the end point may have been destroyed during the wait, so both are checked
    // again; without an end point the chip stays at the middle until it is hidden.
    if (chip && endPoint)
        Interpolate::Position out(chip.get(), middle, endPoint->position(), kChipSeconds);
    // This wait covers the second leg and the next one rests the chip at its end, which makes 1.5
    // seconds in all at half a second each.
    co_await engine::WaitForSeconds{kChipSeconds};
    co_await engine::WaitForSeconds{kChipSeconds};
    if (chip) {
        chip->position(home);
        chip->SetActive(false);
    }
}

} // namespace client::rummy
