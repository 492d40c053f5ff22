#pragma once

#include "client/scenes/SceneBuilder.h"

namespace client {

/// The colours the scenes share, so a panel looks the same whichever scene holds it.
struct Palette {
    static constexpr engine::Color kInk = SceneBuilder::Hex(0x2B2B2B);
    static constexpr engine::Color kPaper = SceneBuilder::Hex(0xF5F0E6);
    static constexpr engine::Color kRed = SceneBuilder::Hex(0xC8102E);
    static constexpr engine::Color kGreen = SceneBuilder::Hex(0x2E7D32);
    static constexpr engine::Color kGrey = SceneBuilder::Hex(0x5A5A5A);
    static constexpr engine::Color kGold = SceneBuilder::Hex(0xFBA92B);
    static constexpr engine::Color kFelt = SceneBuilder::Hex(0x0B3D2E);
};

} // namespace client
