/*
 * Shared parts of the club screens: a component that runs an action when its section is enabled,
 * one that leads back from a finished form, and helpers that place labelled inputs and notes.
 */
#include "client/scenes/lobby/ClubSectionPieces.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;

} // namespace

// The action is set after the component is added, so an enable during the adding itself finds it
// empty and runs nothing.
SectionOpened* SectionOpened::Attach(engine::GameObject* section, std::function<void()> action) {
    auto* opened = section->AddComponent<SectionOpened>();
    opened->action = std::move(action);
    return opened;
}

void SectionOpened::OnEnable() {
    if (action)
        action();
}

// Polls each frame; a form that is still active, or a Ref that is null, means nothing to do.
void FormSectionReturn::Update() {
    if (!form || form->activeSelf() || !menu)
        return;
    // Switching the form on again also ends the condition above, so the return happens once per
    // submission.
    LobbySections::Open(*menu, LobbySection::Tables);
    form->SetActive(true);
}

engine::InputField* ClubSectionPieces::Field(engine::GameObject* body, const std::string& name,
                                             const std::string& labelKey, float y,
                                             engine::InputField::ContentType type, int byteLimit,
                                             float width) {
    L::Text(body, name + "Label", labelKey,
            {.fontSize = 20,
             .colour = Palette::kInk,
             .fontStyle = engine::FontStyle::Bold,
             .alignment = engine::TextAnchor::MiddleLeft},
            {-330, y}, {220, 36});
    // The left edge stays at -210 for any width: 460 gives a centre of 20, 240 gives -90.
    auto* field = B::Panel(body, name, {-210 + width / 2, y}, {width, 44})
                      ->AddComponent<engine::InputField>();
    field->contentType = type;
    field->byteLimit = byteLimit;
    return field;
}

void ClubSectionPieces::Note(engine::GameObject* body, const std::string& key, float y) {
    L::Text(body, "Note", key, {.fontSize = 20, .colour = L::kMuted}, {0, y}, {860, 60});
}

} // namespace client::lobby
