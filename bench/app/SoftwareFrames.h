#pragma once

#include <benchmark/benchmark.h>
#include <functional>

namespace bench {

// A scene to time, frame by frame.
struct FrameScene {
    // Builds the scene once, before any frame.
    std::function<void()> load;
    // Runs once the first, untimed frames have laid the scene out.
    std::function<void()> afterWarmUp;
    // Runs inside each timed frame before the engine's step (the input or the bets it draws).
    std::function<void(int frame)> beforeFrame;
};

// Times frames of `scene` through the desktop front end's drawing path: ImGui draw lists on
// SDL's software renderer, off-screen at 1280x720. Counts "ms_per_frame", "objects_drawn" and,
// after the 500-widget yardstick has run, "x_500_widgets".
void RunSoftwareFrames(benchmark::State& state, const FrameScene& scene);

// The yardstick the frame benchmarks compare with; register it before the others.
void BM_FrameOf500Widgets(benchmark::State& state);

} // namespace bench
