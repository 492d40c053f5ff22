/*
 * Builds the six seats in one pass, each a panel on the canvas with a PlayerSeat whose references
 * are filled in as its pictures, labels and marks are created. The parts that depend on the state
 * of play (turn ring, marks, chip) start inactive inside the seat, and the seat's root is inactive
 * too. Showing a seat therefore takes activating its root, and each of those parts still has to be
 * activated separately.
 */
#include "client/rummy/PlayerSeat.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/rummy/RummySceneParts.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client::rummy {

namespace {

using B = SceneBuilder;
using P = Palette;

// The ring and the plate are both sized from this: the ring is 180 by 108 and the plate 168 by 94,
// which leaves a border of 6 at the sides and 7 above and below.
constexpr engine::Vector2 kSeatSize{196, 124};
// Seat 0 (the local player) at the bottom left, the others clockwise round the table.
constexpr engine::Vector2 kSeatPositions[] = {{-520, -118}, {-525, 90}, {-300, 250},
                                              {0, 250},     {300, 250}, {525, 90}};

// Makes a small coloured tag with a translated caption and returns it hidden, so the caller only
// has to keep the object and switch it on or off.
engine::GameObject* Mark(engine::GameObject* seat, const std::string& name, const std::string& key,
                         engine::Vector2 at, engine::Color colour) {
    engine::Image* mark = B::Image(seat, name, "", at, {48, 18}, colour);
    B::Label(mark->gameObject(), "Text", Localization::GetString(key),
             {.fontSize = 14, .fontStyle = engine::FontStyle::Bold}, {0, 0}, {48, 18});
    LocalizedText::Attach(mark->gameObject(), key);
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

} // namespace

std::vector<PlayerSeat*> RummySceneParts::Seats(engine::GameObject* canvas,
                                                engine::GameObject* collectPos) {
    std::vector<PlayerSeat*> seats;
    // The bound has to match the number of entries in kSeatPositions; a higher one would read past
    // the array.
    for (int k = 0; k < 6; ++k) {
        engine::GameObject* root =
            B::Panel(canvas, "Seat" + std::to_string(k), kSeatPositions[k], kSeatSize);
        auto* seat = root->AddComponent<PlayerSeat>();
        engine::Image* ring =
            B::Image(root, "TurnRing", "", {0, 0}, {kSeatSize.x - 16, kSeatSize.y - 16}, P::kGold);
        // A radial fill lets the ring be drawn as a partial sweep; no fill amount is set here.
        ring->type = engine::Image::Type::Filled;
        ring->fillMethod = engine::Image::FillMethod::Radial360;
        ring->gameObject()->SetActive(false);
        seat->turnImage = engine::Ref<engine::Image>(ring);
        B::Image(root, "Plate", "", {0, 0}, {kSeatSize.x - 28, kSeatSize.y - 30},
                 B::Hex(0x12261C, 0.92f));
        // With six seats the remainder equals k, so seat 3 shows avatar_3.
        B::Image(root, "Avatar", "avatar_" + std::to_string(k % 6), {-52, 0}, {50, 50});
        seat->usernameText = engine::Ref<engine::Label>(
            B::Label(root, "Name", "", {.fontSize = 18, .fontStyle = engine::FontStyle::Bold},
                     {28, 14}, {100, 26}));
        seat->amountText = engine::Ref<engine::Label>(B::Label(
            root, "Amount", "", {.fontSize = 17, .colour = P::kGold}, {30, -16}, {100, 26}));
        seat->dealerIcon = Mark(root, "Dealer", "rummy_dealer_mark", {-66, 45}, P::kGold);
        seat->drop = Mark(root, "DropMark", "rummy_drop_mark", {62, 45}, P::kRed);
        seat->winnerObject = Mark(root, "WinnerMark", "rummy_win_mark", {0, -45}, P::kGreen);
        // Picture and amount share one parent, so moving or hiding the chip takes both along.
        engine::GameObject* chip = B::Panel(root, "Chip", {0, 0}, {90, 80});
        B::Image(chip, "Picture", "chip_100", {0, 10}, {36, 36});
        seat->colletText = engine::Ref<engine::Label>(
            B::Label(chip, "Amount", "", {.fontSize = 16, .fontStyle = engine::FontStyle::Bold},
                     {0, -20}, {74, 20}));
        chip->SetActive(false);
        seat->collectObject = engine::Ref<engine::GameObject>(chip);
        // All six seats get the same meeting point.
        seat->collectPos = engine::Ref<engine::GameObject>(collectPos);
        root->SetActive(false);
        // Added in loop order, so the index in the result is the seat number. The pointers do not
        // own the seats.
        seats.push_back(seat);
    }
    return seats;
}

} // namespace client::rummy
