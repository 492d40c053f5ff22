#include "client/rummy/PlayerSeat.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/rummy/RummySceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client::rummy {

namespace {

using B = SceneBuilder;
using P = Palette;

constexpr engine::Vector2 kSeatSize{170, 96};
// Seat 0 (the local player) at the bottom left, the others clockwise round the table.
constexpr engine::Vector2 kSeatPositions[] = {{-520, -118}, {-525, 90}, {-300, 250},
                                              {0, 250},     {300, 250}, {525, 90}};

engine::GameObject* Mark(engine::GameObject* seat, const std::string& name, const std::string& text,
                         engine::Vector2 at, engine::Color colour) {
    engine::Image* mark = B::Image(seat, name, "", at, {56, 26}, colour);
    B::Label(mark->gameObject(), "Text", text,
             {.fontSize = 16, .fontStyle = engine::FontStyle::Bold}, {0, 0}, {56, 26});
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

} // namespace

std::vector<PlayerSeat*> RummySceneParts::Seats(engine::GameObject* canvas,
                                                engine::GameObject* collectPos) {
    std::vector<PlayerSeat*> seats;
    for (int k = 0; k < 6; ++k) {
        engine::GameObject* root =
            B::Panel(canvas, "Seat" + std::to_string(k), kSeatPositions[k], kSeatSize);
        auto* seat = root->AddComponent<PlayerSeat>();
        engine::Image* ring =
            B::Image(root, "TurnRing", "", {0, 0}, {kSeatSize.x + 12, kSeatSize.y + 12}, P::kGold);
        ring->type = engine::Image::Type::Filled;
        ring->fillMethod = engine::Image::FillMethod::Radial360;
        ring->gameObject()->SetActive(false);
        seat->turnImage = engine::Ref<engine::Image>(ring);
        B::Image(root, "Plate", "", {0, 0}, kSeatSize, B::Hex(0x12261C, 0.92f));
        B::Image(root, "Avatar", "avatar_" + std::to_string(k % 6), {-52, 0}, {56, 56});
        seat->usernameText = engine::Ref<engine::Label>(
            B::Label(root, "Name", "", {.fontSize = 18, .fontStyle = engine::FontStyle::Bold},
                     {30, 16}, {100, 28}));
        seat->amountText = engine::Ref<engine::Label>(B::Label(
            root, "Amount", "", {.fontSize = 17, .colour = P::kGold}, {30, -16}, {100, 26}));
        seat->dealerIcon = Mark(root, "Dealer", "D", {-70, 44}, P::kGold);
        seat->drop = Mark(root, "DropMark", "DROP", {50, 44}, P::kRed);
        seat->winnerObject = Mark(root, "WinnerMark", "WIN", {0, -48}, P::kGreen);
        engine::Image* chip = B::Image(root, "Chip", "chip_100", {0, 0}, {40, 40});
        seat->colletText = engine::Ref<engine::Label>(
            B::Label(chip->gameObject(), "Amount", "",
                     {.fontSize = 16, .fontStyle = engine::FontStyle::Bold}, {0, -28}, {90, 22}));
        chip->gameObject()->SetActive(false);
        seat->collectObject = engine::Ref<engine::GameObject>(chip->gameObject());
        seat->collectPos = engine::Ref<engine::GameObject>(collectPos);
        root->SetActive(false);
        seats.push_back(seat);
    }
    return seats;
}

} // namespace client::rummy
