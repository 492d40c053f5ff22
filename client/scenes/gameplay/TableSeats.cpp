// Sections: the layouts' places; one seat; the layouts.
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/PlayerChatitem.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TakeSeat.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace client::table_view {

namespace {

using B = SceneBuilder;
using P = Palette;

// ---- the layouts' places, position 0 (the local player) at the bottom, then clockwise

const std::vector<engine::Vector2> kFourPlaces = {{0, -205}, {-470, 40}, {0, 160}, {470, 40}};
// The index into this list is the position, and Layout pairs index q with seats[q], so reordering
// the places changes which seat goes where. The places mirror left to right: 1 with 4, and 2 with
// 3.
const std::vector<engine::Vector2> kFivePlaces = {
    {0, -205}, {-470, -60}, {-270, 160}, {270, 160}, {470, -60}};
const std::vector<engine::Vector2> kSixPlaces = {{0, -205}, {-470, -95}, {-470, 150},
                                                 {0, 160},  {470, 150},  {470, -95}};
// The point CardPlace aims at, not where the pot is drawn (y -36 in TableView.cpp). At y 40 it is
// level with the side seats of the four-seat layout, so their cards move out horizontally.
constexpr engine::Vector2 kTableCentre{0, 40};
constexpr engine::Vector2 kSeatSize{180, 140};
constexpr engine::Vector2 kCardSize{48, 68};
// Room for Layout's three cards: 48 wide at steps of 52, they span 152 of the 160. CardPlace
// measures with this size too, so larger cards need a larger holder here.
constexpr engine::Vector2 kHolderSize{160, 70};
constexpr float kGap = 6;

// The local player's cards lie beside him; the others' just off their seat towards the pot.
engine::Vector2 CardPlace(engine::Vector2 seat, int position) {
    // Half the seat, half the holder and the gap: (180 + 160) / 2 + 6 = 176 across and (140 + 70)
    // / 2 + 6 = 111 up or down. Boxes whose centres are that far apart on one axis cannot overlap.
    constexpr float kApartX = (kSeatSize.x + kHolderSize.x) / 2 + kGap;
    constexpr float kApartY = (kSeatSize.y + kHolderSize.y) / 2 + kGap;
    if (position == 0)
        return {seat.x + kApartX, seat.y};
    // A place must not equal kTableCentre: the length would be 0 and the direction undefined.
    const float dx = kTableCentre.x - seat.x;
    const float dy = kTableCentre.y - seat.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / length;
    const float uy = dy / length;
    // The boxes are clear as soon as one axis is, so the shorter distance wins; an axis without
    // movement counts as infinitely far. Seat {-470, 150} needs about 181 to clear sideways and
    // 487 to clear vertically, so its holder lands near {-294, 109}. Seat {0, 160} has ux 0 and
    // drops 111 to {0, 49}.
    const float along = std::min(ux != 0 ? kApartX / std::abs(ux) : INFINITY,
                                 uy != 0 ? kApartY / std::abs(uy) : INFINITY);
    return {seat.x + ux * along, seat.y + uy * along};
}

// ---- one seat

// A badge over the avatar; what it holds besides its text goes beside its plate.
engine::GameObject* Badge(engine::GameObject* seat, const char* name, const char* key,
                          engine::Color colour) {
    // Returned hidden, but children can still be added, as Seat does with the winner's amount. The
    // text key is fixed here; what changes during play goes in such a child.
    engine::GameObject* badge = B::Panel(seat, name, {0, 22}, {150, 60});
    B::Image(badge, "Plate", "", {0, 0}, {110, 30}, B::Hex(0x000000, 0.7f));
    lobby::LobbyPieces::Text(
        badge, "Text", key,
        {.fontSize = 18, .colour = colour, .fontStyle = engine::FontStyle::Bold}, {0, 0},
        {110, 30});
    badge->SetActive(false);
    return badge;
}

// Builds a seat once, to be shared by the three layouts. k names the object and its avatar picture
// and indexes kSixPlaces unchecked, so it must be 0 to 5. The four- and five-seat places are
// recorded by Layout, not applied here.
Player* Seat(engine::GameObject& root, int k) {
    engine::GameObject* object = B::Panel(&root, "Seat" + std::to_string(k),
                                          kSixPlaces[static_cast<std::size_t>(k)], kSeatSize);
    // Inactive before Player is added, so the component starts when the seat is first shown, with
    // the fields below already filled.
    object->SetActive(false);
    auto* seat = object->AddComponent<Player>();
    // Built before the avatar and on the same centre, so the 66-wide avatar covers the middle of
    // the 84-wide ring and leaves a rim of 9 around it.
    engine::GameObject* turn = B::Panel(object, "Turn", {0, 22}, {150, 84});
    seat->turnObject = turn;
    seat->turnImage = B::Image(turn, "Ring", "icon_ring", {0, 0}, {84, 84}, P::kGold);
    seat->turnImage->type = engine::Image::Type::Filled;
    seat->turnImage->fillMethod = engine::Image::FillMethod::Radial360;
    seat->turnImage->fillOrigin = 2;
    seat->turnText =
        B::Label(turn, "Counter", "", {.fontSize = 18, .colour = P::kGold}, {-56, 30}, {36, 24});
    // Under the counter while the counter counts the time bank.
    engine::GameObject* bank = B::Panel(turn, "TimeBank", {-56, 6}, {48, 20});
    B::Background(bank, P::kRed);
    lobby::LobbyPieces::Text(
        bank, "Text", "table_time_bank",
        {.fontSize = 15, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold}, {0, 0},
        {48, 20});
    bank->SetActive(false);
    // The bank is a child of Turn, so hiding Turn hides it too, whatever its own state.
    seat->timeBankObject = bank;
    turn->SetActive(false);
    seat->playerProfilePic =
        B::Image(object, "Avatar", "avatar_" + std::to_string(k), {0, 22}, {66, 66});
    seat->playerProfile("avatar_" + std::to_string(k));
    engine::GameObject* plate = B::Panel(object, "Plate", {0, -38}, {180, 64});
    B::Background(plate, B::Hex(0x000000, 0.55f));
    seat->playerNameText =
        B::Label(plate, "Name", "", {.fontSize = 20, .fontStyle = engine::FontStyle::Bold}, {0, 11},
                 {160, 24});
    seat->playerBalanceText =
        B::Label(plate, "Balance", "", {.fontSize = 18, .colour = P::kGold}, {0, -12}, {160, 22});
    seat->betStatusText = B::Label(object, "BetStatus", "", {.fontSize = 18, .colour = P::kPaper},
                                   {0, 70}, {170, 24});
    seat->dealerIcon = B::Image(object, "Dealer", "dealer", {60, 44}, {30, 30});
    seat->dealerIcon->gameObject()->SetActive(false);
    seat->packedObject = Badge(object, "Packed", "table_packed", P::kRed);
    seat->sitOutObject = Badge(object, "SitOut", "table_sitting_out", P::kPaper);
    engine::GameObject* winner = Badge(object, "Winner", "table_winner", P::kGold);
    seat->winnerObject = winner;
    seat->winAmountText =
        B::Label(winner, "Amount", "", {.fontSize = 18, .colour = P::kGold}, {0, -24}, {150, 22});
    engine::GameObject* boot = B::Panel(object, "Boot", {0, 0}, {100, 64});
    B::Image(boot, "Chip", "chip_10", {0, 10}, {36, 36});
    seat->bootObject = boot;
    seat->bootObjectText =
        B::Label(boot, "Amount", "",
                 {.fontSize = 18, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold},
                 {0, -20}, {100, 22});
    boot->SetActive(false);
    seat->chatParent = B::Panel(object, "Chat", {0, 100}, {220, 50});
    seat->chatObject = SceneBuilder::RowTemplate<PlayerChatitem>(
        "Bubble", {220, 46}, [](engine::GameObject& bubble, PlayerChatitem& item) {
            B::Background(&bubble, P::kPaper);
            item.chatMessageText = B::Label(&bubble, "Text", "",
                                            {.fontSize = 18, .colour = P::kInk}, {0, 0}, {210, 42});
        });
    return seat;
}

// ---- the layouts

struct LayoutLists {
    // References into GameManager's own lists, so Layout fills them in place even though the
    // struct itself is passed by value.
    std::vector<LoadPlayer>& seats;
    std::vector<LoadPlayerPos>& places;
    std::vector<LoadPlayerCard>& holders;
};

// Needs at least as many seats as places; the four-seat layout uses seats 0 to 3 of the six. The
// three lists grow together, one entry per position.
void Layout(engine::GameObject& root, GameManager& game, const std::vector<Player*>& seats,
            const std::vector<engine::Vector2>& places, LayoutLists lists,
            const std::string& name) {
    engine::GameObject* group = engine::GameObject::Create(name, &root);
    group->rectTransform.Stretch();
    for (std::size_t q = 0; q < places.size(); ++q) {
        const int position = static_cast<int>(q);
        lists.places.push_back({position, {places[q].x, places[q].y, 0}});
        engine::GameObject* holder = B::Panel(group, "Cards" + std::to_string(q),
                                              CardPlace(places[q], position), kHolderSize);
        for (int c = 0; c < 3; ++c)
            B::Image(holder, "Card" + std::to_string(c), "card_back",
                     {-52.0f + 52.0f * static_cast<float>(c), 0}, kCardSize);
        holder->SetActive(false);
        lists.holders.push_back({position, holder});

        engine::Button* button =
            lobby::LobbyPieces::Button(group, "TakeSeat" + std::to_string(q), "table_sit_here",
                                       places[q], {140, 52}, P::kGreen, 24);
        auto* take = button->gameObject()->AddComponent<TakeSeat>();
        take->takeSeatButton = button;
        take->gameManager = &game;
        button->gameObject()->SetActive(false);
        // The same Player turns up in several layouts' lists, while the take-seat button belongs
        // to this layout alone.
        lists.seats.push_back({seats[q], take});
    }
}

} // namespace

// The six seats must exist before the first Layout call, which reads them by index. Everything is
// appended, so a second run on the same GameManager would double its lists.
void BuildSeats(engine::GameObject& root, GameManager& game, SFSManager& decoder) {
    std::vector<Player*> seats;
    for (int k = 0; k < 6; ++k) {
        Player* seat = Seat(root, k);
        seat->sfsManager = &decoder;
        seats.push_back(seat);
        game.seats.emplace_back(seat);
    }
    Layout(root, game, seats, kFourPlaces,
           {game.fourPlayer, game.fourPlayerPlayerPos, game.fourPlayerCards}, "FourSeats");
    Layout(root, game, seats, kFivePlaces,
           {game.fivePlayer, game.fivePlayerPlayerPos, game.fivePlayerCards}, "FiveSeats");
    Layout(root, game, seats, kSixPlaces,
           {game.sixPlayer, game.sixPlayerPlayerPos, game.sixPlayerCards}, "SixSeats");
    // The seats stand above the card holders and take-seat buttons of every layout.
    for (Player* seat : seats)
        seat->gameObject()->SetAsLastSibling();
}

} // namespace client::table_view
