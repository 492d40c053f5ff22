/*
 * Builds the club's members section and wires it to a MemberDetail on the section's body. Two
 * grouped switches choose between the members panel and the requests panel, and their changes go
 * to the MemberDetail. It also receives the labels, the list parents and a row template for each
 * list, so this code sets the layout and leaves the data to it. The statistic button shows and
 * hides a chooser whose buttons each carry one MemberDataType. Each opening of the section puts
 * the tabs back to members.
 */
#include "client/scenes/lobby/MembersSection.h"

#include "client/clubs/MemberDetail.h"
#include "client/clubs/MemberTypeItemList.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/ClubSectionPieces.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "client/ui/ToggleAction.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::Vector2 kRowSize{860, 52};
// Row height 52 plus a gap of 6. Both lists use it, so a change to kRowSize must be carried over
// here.
constexpr float kRowPitch = 58;
constexpr TextStyle kName = {.fontSize = 20,
                             .colour = Palette::kInk,
                             .fontStyle = engine::FontStyle::Bold,
                             .alignment = kLeft};

engine::Template<MemberItemList> MemberRow() {
    // The columns lie side by side within the 860-wide row: name -420 to 20, id 20 to 140, data
    // 180 to 420. Widening one means moving its neighbour. The labels are stored in the row's
    // MemberItemList, which is how they are reached later.
    return B::RowTemplate<MemberItemList>(
        "Member", kRowSize, [](engine::GameObject& row, MemberItemList& member) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            member.usernameText = L::Value(&row, "Name", kName, {-200, 0}, {440, 40});
            member.useridText =
                L::Value(&row, "Id", {.fontSize = 16, .colour = L::kMuted}, {80, 0}, {120, 40});
            member.dataText = L::Value(&row, "Data",
                                       {.fontSize = 20,
                                        .colour = Palette::kGreen,
                                        .alignment = engine::TextAnchor::MiddleRight},
                                       {300, 0}, {240, 40});
        });
}

engine::Template<MemberRequestItemList> RequestRow() {
    // The name is narrower here than in MemberRow (-420 to -80) to make room for the referral and
    // the two buttons, which end at 315 and 420.
    return B::RowTemplate<MemberRequestItemList>(
        "Request", kRowSize, [](engine::GameObject& row, MemberRequestItemList& request) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            request.usernameText = L::Value(&row, "Name", kName, {-250, 0}, {340, 40});
            request.referralIdText = L::Value(
                &row, "Referral", {.fontSize = 16, .colour = L::kMuted, .alignment = kLeft},
                {20, 0}, {200, 40});
            request.yesButton =
                L::Button(&row, "Accept", "club_accept", {245, 0}, {140, 42}, Palette::kGreen, 18);
            request.noButton =
                L::Button(&row, "Decline", "club_decline", {370, 0}, {100, 42}, Palette::kRed, 18);
        });
}

// The statistic chooser: a button per statistic, raising MemberTypeItemList::OnMemberSelected.
engine::GameObject* Chooser(engine::GameObject* body) {
    engine::GameObject* chooser = B::Panel(body, "Statistics", {310, 110}, {220, 290});
    B::Background(chooser, LobbyPieces::kBar);
    // The key does double duty below, as the button's object name and as its caption.
    struct Choice {
        MemberDataType type;
        const char* key;
    };
    const Choice kChoices[] = {{MemberDataType::Fee, "club_stat_fee"},
                               {MemberDataType::Winning, "club_stat_winning"},
                               {MemberDataType::hands, "club_stat_hands"},
                               {MemberDataType::LastLogin, "club_stat_last_login"},
                               {MemberDataType::LastPlayed, "club_stat_last_played"}};
    // Five buttons 46 high at a step of 56 stand at 112, 56, 0, -56 and -112, with 10 units
    // between them and 10 to the panel's edges at 145 and -145. A sixth needs a taller panel.
    float y = 112;
    for (const Choice& choice : kChoices) {
        engine::Button* button =
            L::Button(chooser, choice.key, choice.key, {0, y}, {200, 46}, Palette::kGold, 18);
        // Ties the button to its statistic; the component needs both fields, since it gets the
        // button to listen to and the type to report from here.
        auto* item = button->gameObject()->AddComponent<MemberTypeItemList>();
        item->memberButton = button;
        item->type = choice.type;
        y -= 56;
    }
    // Starts closed; the statistic button in Build flips this state.
    chooser->SetActive(false);
    return chooser;
}

} // namespace

void MembersSection::Build(MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::Members);
    auto* detail = body->AddComponent<MemberDetail>();
    // Shared by the tab handlers and the opening handler, each of which tests it and does nothing
    // when it is empty.
    const engine::Ref<MemberDetail> owner(detail);

    engine::ToggleGroup* tabs = L::Group(body, "Tabs");
    engine::Toggle* members =
        L::Switch(body, "MembersTab", "club_tab_members", {-370, 236}, 150, tabs);
    engine::Toggle* requests =
        L::Switch(body, "RequestsTab", "club_tab_requests", {-200, 236}, 160, tabs);
    // Marks the starting tab without running a handler. The panels and lists that MemberDetail
    // works on aren't assigned until further down.
    members->SetIsOnWithoutNotify(true);
    detail->memberToggle = members;
    ToggleAction::Attach(members, [owner](bool on) {
        if (owner)
            owner->OnMemberClick(on);
    });
    ToggleAction::Attach(requests, [owner](bool on) {
        if (owner)
            owner->OnNewMemberClick(on);
    });

    // The members tab: the count, the statistic shown (its button opens the chooser), the rows.
    engine::GameObject* membersTab = B::Panel(body, "MembersPanel", {0, -24}, {908, 472});
    detail->memberpanel = membersTab;
    detail->totalMemberText = L::Value(membersTab, "Total", kName, {-300, 206}, {280, 36});
    engine::Button* statistic =
        B::Button(membersTab, "Statistic", "", {310, 206}, {220, 40}, L::kWell);
    // The button's own caption serves as the label for the statistic in use, so it is built empty
    // and without a language key. This relies on B::Button naming its caption "Text".
    detail->memberDataTypeText =
        statistic->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
    detail->memberDataTypeText->color = Palette::kInk;
    engine::GameObject* memberList =
        ScrolledList::Build(membersTab, "MemberList", {0, -24}, {892, 408}, kRowPitch, L::kWell);
    // A zero-size child that takes index 0 of the list before any row is added; the requests list
    // gets one too.
    B::Panel(memberList, "MembersStart", {0, 0}, {0, 0});
    detail->memberParent = memberList;
    detail->memberRow = MemberRow();
    detail->type = Chooser(membersTab);
    // Captures the chooser that detail->type holds at this moment, so the assignment above has to
    // come first.
    ClickAction::Attach(statistic, [chooser = detail->type] {
        if (chooser)
            chooser->SetActive(!chooser->activeSelf());
    });

    // The requests tab.
    engine::GameObject* requestsTab = B::Panel(body, "RequestsPanel", {0, -24}, {908, 472});
    detail->newMemberPanel = requestsTab;
    engine::GameObject* requestList =
        ScrolledList::Build(requestsTab, "RequestList", {0, -24}, {892, 408}, kRowPitch, L::kWell);
    B::Panel(requestList, "RequestsStart", {0, 0}, {0, 0});
    detail->requestParent = requestList;
    detail->requestRow = RequestRow();
    // Matches the members switch set above: the members panel is left active and this one hidden.
    requestsTab->SetActive(false);

    // Each opening starts at the members tab with fresh figures.
    SectionOpened::Attach(LobbySections::Section(menu, LobbySection::Members),
                          [owner, members = engine::Ref<engine::Toggle>(members),
                           requests = engine::Ref<engine::Toggle>(requests)] {
                              if (!owner || !members || !requests)
                                  return;
                              // Silent, so that OnNewMemberClick doesn't run while the section is
                              // going back to the members tab.
                              requests->SetIsOnWithoutNotify(false);
                              // Called directly and not by way of the switch, so the members tab
                              // is refreshed even if it was already the chosen one when the
                              // section was left.
                              owner->OnMemberClick(true);
                          });
}

} // namespace client::lobby
