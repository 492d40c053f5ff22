#pragma once

#include "PcmBuffer.h"

#include <span>
#include <string_view>

namespace app {

/// Synthesizes the app's sounds at start-up (mono, 44.1 kHz). The same name always gives the
/// same samples.
class SoundSynth {
public:
    /// The sound names: "BtnClick", "bet", "card", "win", "turn" and the loop "music".
    static std::span<const std::string_view> Names();
    /// The sound of that name; an unknown name gives an empty buffer.
    static PcmBuffer Make(std::string_view name);

    static PcmBuffer BtnClick();
    static PcmBuffer Bet();
    static PcmBuffer Card();
    static PcmBuffer Win();
    /// Another table waits for the player.
    static PcmBuffer Turn();
    /// Eight seconds that repeat without a seam: the last sample leads back into the first.
    static PcmBuffer Music();
};

} // namespace app
