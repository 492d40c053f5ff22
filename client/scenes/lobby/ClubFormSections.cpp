/*
 * Builds the five membership forms, each in its own menu section. For each form a component is
 * added to the section's body and given the inputs and button it works with; the clicks are not
 * wired here but left to that component. FormBody also puts a FormSectionReturn on the section,
 * which watches the body and leads back to the tables once the form has hidden it. Leaving and
 * disbanding share one layout, since both are a ClubExitForm.
 */
#include "client/scenes/lobby/ClubFormSections.h"

#include "client/clubs/ClubAmountRequest.h"
#include "client/clubs/CreateClub.h"
#include "client/clubs/DisbandClub.h"
#include "client/clubs/JoinClub.h"
#include "client/clubs/LeaveClub.h"
#include "client/lobby/ClubDetail.h"
#include "client/scenes/Palette.h"
#include "client/scenes/lobby/ClubSectionPieces.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace client::lobby {

namespace {

using L = LobbyPieces;
using P = ClubSectionPieces;
using Type = engine::InputField::ContentType;

// The club's name and description take at most what the server accepts (40 and 200
// characters), in bytes of up to four each.
constexpr int kNameBytes = 160, kDescriptionBytes = 800, kIdBytes = 20, kAmountBytes = 16;

// The section's body holds the form; the section returns to the tables once it hides itself.
engine::GameObject* FormBody(MenuManager& menu, LobbySection section) {
    // The watcher sits on the section, the parent level, because the form hides the body: on the
    // body it would be switched off together with the thing it has to notice.
    auto* back = LobbySections::Section(menu, section)->AddComponent<FormSectionReturn>();
    back->menu = &menu;
    engine::GameObject* body = LobbySections::Body(menu, section);
    back->form = body;
    return body;
}

// The name and description limits are passed as bytes, so a name of 40 characters at four bytes
// each just fits in 160.
void Create(MenuManager& menu) {
    engine::GameObject* body = FormBody(menu, LobbySection::CreateClub);
    auto* form = body->AddComponent<CreateClub>();
    form->clubNameText =
        P::Field(body, "ClubName", "club_name_label", 150, Type::Standard, kNameBytes);
    form->clubDescriptionText = P::Field(body, "Description", "club_description_label", 80,
                                         Type::Standard, kDescriptionBytes);
    LocalizedPlaceholder::Attach(form->clubDescriptionText.get(), "club_description_hint");
    P::Note(body, "club_create_note", 10);
    form->createButton =
        L::Button(body, "Create", "lobby_create_club", {0, -70}, {300, 60}, Palette::kGreen);
}

// The id field takes letters and digits only, which stops spaces and punctuation at the keyboard.
void Join(MenuManager& menu) {
    engine::GameObject* body = FormBody(menu, LobbySection::JoinClub);
    auto* form = body->AddComponent<JoinClub>();
    form->clubId = P::Field(body, "ClubId", "club_id_label", 150, Type::Alphanumeric, kIdBytes);
    P::Note(body, "club_join_note", 80);
    form->joinClubButton =
        L::Button(body, "Join", "club_send_request", {0, -20}, {300, 60}, L::kBlue);
}

// The amount field is narrowed to 240 from the default 460. Field keeps the left edge fixed, so it
// still lines up with the inputs of the other forms.
void AskForChips(MenuManager& menu) {
    engine::GameObject* body = FormBody(menu, LobbySection::AskForChips);
    auto* form = body->AddComponent<ClubAmountRequest>();
    form->clubAmountField =
        P::Field(body, "Amount", "club_amount_label", 150, Type::DecimalNumber, kAmountBytes, 240);
    P::Note(body, "club_ask_chips_note", 80);
    form->requestButton =
        L::Button(body, "Request", "club_ask_chips", {0, -20}, {300, 60}, Palette::kGold);
}

// Leaving and disbanding: the club's id is filled in, and the header goes with the club.
void Exit(MenuManager& menu, ClubDetail& header, LobbySection section, ClubExitForm& form,
          const char* noteKey, const char* buttonKey) {
    // The form component must already be on this body, as the caller adds it before passing it in
    // as its shared base type.
    engine::GameObject* body = LobbySections::Body(menu, section);
    form.clubId = P::Field(body, "ClubId", "club_id_label", 150, Type::Alphanumeric, kIdBytes);
    // The player can see which club he is about to leave or disband but cannot change it to
    // another.
    form.clubId->readOnly = true;
    P::Note(body, noteKey, 80);
    // The shared base has one confirm button, called disbandButton, so the leave form uses that
    // field as well.
    form.disbandButton = L::Button(body, "Confirm", buttonKey, {0, -20}, {300, 60}, Palette::kRed);
    // Replaces the whole list with the header's object alone; anything else that should vanish
    // with the club has to be added here.
    form.objToDisable = {header.gameObject()};
}

} // namespace

// The header is needed only by the last two forms; the first three leave it untouched.
void ClubFormSections::Build(MenuManager& menu, ClubDetail& header) {
    Create(menu);
    Join(menu);
    AskForChips(menu);
    engine::GameObject* leave = FormBody(menu, LobbySection::LeaveClub);
    Exit(menu, header, LobbySection::LeaveClub, *leave->AddComponent<LeaveClub>(),
         "club_leave_note", "club_leave");
    // The same steps as for leaving, with another component, note and caption. FormBody runs first
    // so that the return to the tables is in place for this section too.
    engine::GameObject* disband = FormBody(menu, LobbySection::DisbandClub);
    Exit(menu, header, LobbySection::DisbandClub, *disband->AddComponent<DisbandClub>(),
         "club_disband_note", "club_disband");
}

} // namespace client::lobby
