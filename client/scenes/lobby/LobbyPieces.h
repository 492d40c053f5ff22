#pragma once

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/Vector.h"
#include "engine/ui/Label.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Toggle;
class ToggleGroup;
} // namespace engine

namespace client::lobby {

/// The lobby's colours and the widgets its panels are made of. Every fixed text is given by its
/// language key: it starts in the current language and follows each change of it.
struct LobbyPieces {
    static constexpr engine::Color kScreen = Palette::kFelt;
    static constexpr engine::Color kBar = SceneBuilder::Hex(0x072519);
    static constexpr engine::Color kPane = Palette::kPaper;
    static constexpr engine::Color kRow = SceneBuilder::Hex(0xFFFFFF);
    static constexpr engine::Color kWell = SceneBuilder::Hex(0xE4DDCF);
    static constexpr engine::Color kMuted = SceneBuilder::Hex(0x6B6B6B);
    static constexpr engine::Color kBlue = SceneBuilder::Hex(0x1F5F8B);

    /// A label showing the text of `key`.
    static engine::Label* Text(engine::GameObject* parent, const std::string& name,
                               const std::string& key, const TextStyle& style,
                               engine::Vector2 position, engine::Vector2 size);
    /// A label for data (a name, a number), starting empty.
    static engine::Label* Value(engine::GameObject* parent, const std::string& name,
                                const TextStyle& style, engine::Vector2 position,
                                engine::Vector2 size);
    /// A button whose caption is the text of `key`, in `fontSize`.
    static engine::Button* Button(engine::GameObject* parent, const std::string& name,
                                  const std::string& key, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color colour, int fontSize = 22);
    /// A switch: its box at the left of `width`, the text of `key` beside it; in `group` when
    /// given (one of the group on at a time).
    static engine::Toggle* Switch(engine::GameObject* parent, const std::string& name,
                                  const std::string& key, engine::Vector2 position, float width,
                                  engine::ToggleGroup* group = nullptr,
                                  engine::Color colour = Palette::kInk);
    /// A switch whose text is given as it is (a number).
    static engine::Toggle* NumberSwitch(engine::GameObject* parent, const std::string& name,
                                        const std::string& text, engine::Vector2 position,
                                        float width, engine::ToggleGroup* group);
    /// An object holding one group of switches.
    static engine::ToggleGroup* Group(engine::GameObject* parent, const std::string& name);
};

} // namespace client::lobby
