/*
 * Lays out the chip counter in the lobby menu and wires it to a Counter component placed on the
 * section's body. Build creates the Counter first, then stores in it the texts, the list, the row
 * template, the two amount fields and the two boxes that its own methods work on. The send-out and
 * claim-back boxes start hidden, and each opening button closes the other box before showing its
 * own. A confirm click goes to OnSendOut or OnClaimBack, and showing the section calls
 * GetClubMemberDetail. The callbacks hold a Ref to the counter and test it, so a click after it is
 * gone does nothing.
 */
#include "client/scenes/lobby/ChipCounterSection.h"

#include "client/clubs/Counter.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/ClubSectionPieces.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
using P = ClubSectionPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::Vector2 kRowSize{860, 52};
// Rows are 52 high, so a pitch of 58 leaves a gap of 6 between members.
constexpr float kRowPitch = 58;
constexpr int kAmountBytes = 16;

// Makes the template from which one row per member is made. The callback stores the row's own
// widgets in its TradeItemList, so code that fills the list needs no lookup by child name. Across
// the 860 wide row the tick covers -417 to -373, the name -360 to 20 and the chips 240 to 420, so
// a new column has to fit between those spans.
engine::Template<TradeItemList> MemberRow() {
    return B::RowTemplate<TradeItemList>(
        "Member", kRowSize, [](engine::GameObject& row, TradeItemList& member) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            // The null group keeps the ticks independent of each other, so several members can be
            // ticked for one transfer.
            member.toggle = L::NumberSwitch(&row, "Tick", "", {-395, 0}, 44, nullptr);
            member.usernameText = L::Value(&row, "Name",
                                           {.fontSize = 20,
                                            .colour = Palette::kInk,
                                            .fontStyle = engine::FontStyle::Bold,
                                            .alignment = kLeft},
                                           {-170, 0}, {380, 40});
            member.clubAmountText = L::Value(&row, "Chips",
                                             {.fontSize = 20,
                                              .colour = Palette::kGreen,
                                              .fontStyle = engine::FontStyle::Bold,
                                              .alignment = engine::TextAnchor::MiddleRight},
                                             {330, 0}, {180, 40});
        });
}

// A box over the list where the manager types the chips for each ticked member and confirms;
// it takes all input while it is open.
engine::GameObject* TransferBox(engine::GameObject* body, const std::string& name,
                                const std::string& titleKey, engine::Color colour,
                                engine::Ref<engine::InputField>& field,
                                std::function<void()> confirm) {
    // The shade is the root of the box: hiding or showing it takes the panel, the field and both
    // buttons along, and it is what the function returns.
    engine::GameObject* shade = B::Shade(body, name, 0.35f);
    engine::GameObject* box = B::Panel(shade, "Box", {0, 40}, {520, 220});
    B::Background(box, L::kBar);
    L::Text(box, "Title", titleKey,
            {.fontSize = 24, .colour = Palette::kPaper, .fontStyle = engine::FontStyle::Bold},
            {0, 80}, {480, 36});
    L::Text(box, "AmountLabel", "club_chips_each",
            {.fontSize = 18, .colour = Palette::kPaper, .alignment = kLeft}, {-120, 24}, {240, 36});
    auto* input = B::Panel(box, "Amount", {120, 24}, {220, 44})->AddComponent<engine::InputField>();
    input->contentType = engine::InputField::ContentType::DecimalNumber;
    input->byteLimit = kAmountBytes;
    // Writes the input into the caller's Ref, which is a field of Counter, so the counter can read
    // the typed amount when the confirm action runs.
    field = input;
    // The title's key is also the caption of this button, so the two cannot drift apart. The click
    // runs the given action and does not itself hide the box.
    ClickAction::Attach(L::Button(box, "Confirm", titleKey, {-90, -62}, {200, 52}, colour),
                        std::move(confirm));
    // Close hides the shade and leaves the typed amount as it is.
    ClickAction::Attach(L::Button(box, "Close", "cancel", {130, -62}, {200, 52}, Palette::kGrey),
                        [shade = engine::Ref<engine::GameObject>(shade)] {
                            if (shade)
                                shade->SetActive(false);
                        });
    // Hidden last, once everything is in place, so the section first appears with the list free
    // for input.
    shade->SetActive(false);
    return shade;
}

} // namespace

// The order matters: the counter must exist before the boxes are built, because they write into
// its fields and call its methods, and the boxes must exist before the buttons that open them are
// wired.
void ChipCounterSection::Build(MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::ChipCounter);
    auto* counter = body->AddComponent<Counter>();
    const engine::Ref<Counter> owner(counter);
    counter->totalMemberText = L::Value(body, "Total",
                                        {.fontSize = 20,
                                         .colour = Palette::kInk,
                                         .fontStyle = engine::FontStyle::Bold,
                                         .alignment = kLeft},
                                        {-300, 236}, {280, 36});
    L::Text(body, "Hint", "club_counter_hint",
            {.fontSize = 16, .colour = L::kMuted, .alignment = kLeft}, {-300, 204}, {280, 28});
    // The list is 892 wide for rows of 860, which leaves 16 at each side. It covers y from -220 to
    // 180, below the hint, whose lower edge is at 190.
    engine::GameObject* list =
        ScrolledList::Build(body, "MemberList", {0, -20}, {892, 400}, kRowPitch, L::kWell);
    // A zero-sized first child that shows nothing, the same arrangement as in the club column's
    // list.
    B::Panel(list, "MembersStart", {0, 0}, {0, 0});
    counter->tradeParent = list;
    counter->tradeRow = MemberRow();

    // Both the amount field and the returned box end up in the counter; the field is assigned
    // inside the call, the box after it.
    counter->sendOutObj = TransferBox(body, "SendOutBox", "club_send_out", Palette::kGreen,
                                      counter->sendAmountField, [owner] {
                                          if (owner)
                                              owner->OnSendOut();
                                      });
    counter->claimbackObj = TransferBox(body, "ClaimBackBox", "club_claim_back", Palette::kGold,
                                        counter->claimAmountField, [owner] {
                                            if (owner)
                                                owner->OnClaimBack();
                                        });
    // Makes a click handler for one of the two opening buttons. The Refs are copied when the
    // handler is made, so both boxes must already be stored in the counter by then; a handler made
    // earlier would hold a null Ref and open nothing.
    const auto open = [](engine::Ref<engine::GameObject> box,
                         engine::Ref<engine::GameObject> other) {
        return [box, other] {
            // The other box goes first, so these buttons never leave both open with one amount
            // field behind the other.
            if (other)
                other->SetActive(false);
            if (box)
                box->SetActive(true);
        };
    };
    ClickAction::Attach(
        L::Button(body, "SendOut", "club_send_out", {200, 226}, {180, 48}, Palette::kGreen, 20),
        open(counter->sendOutObj, counter->claimbackObj));
    ClickAction::Attach(
        L::Button(body, "ClaimBack", "club_claim_back", {370, 226}, {150, 48}, Palette::kGold, 20),
        open(counter->claimbackObj, counter->sendOutObj));
    // The boxes come after the list so they are drawn over it.
    counter->sendOutObj->SetAsLastSibling();
    // This box ends up topmost, but the order between the two has no effect while only one is
    // shown.
    counter->claimbackObj->SetAsLastSibling();

    // Attached to the section and not to the body, so the members are asked for again each time
    // the player comes back to it.
    SectionOpened::Attach(LobbySections::Section(menu, LobbySection::ChipCounter), [owner] {
        if (owner)
            owner->GetClubMemberDetail();
    });
}

} // namespace client::lobby
