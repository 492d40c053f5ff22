#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace app {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

// Deterministic noise, so that the sounds are the same on every start.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

PcmBuffer ToPcm(const std::vector<double>& mix, double gain) {
    PcmBuffer pcm;
    pcm.samples.reserve(mix.size());
    for (double v : mix)
        pcm.samples.push_back(std::int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));
    return pcm;
}

// Adds a decaying tone with a few partials at `start` seconds.
void AddTone(std::vector<double>& mix, double start, double hz, double seconds, double decay,
             double level, std::initializer_list<std::pair<double, double>> partials) {
    const auto first = std::size_t(start * kRate);
    const auto count = std::size_t(seconds * kRate);
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (seconds - t) / 0.02);
        double v = 0;
        for (auto [ratio, amp] : partials)
            v += amp * std::sin(kTau * hz * ratio * t);
        mix[first + i] += level * v * attack * release * std::exp(-t * decay);
    }
}

} // namespace

std::span<const std::string_view> SoundSynth::Names() {
    static constexpr std::array<std::string_view, 6> names = {"BtnClick", "bet",  "card",
                                                              "win",      "turn", "music"};
    return names;
}

PcmBuffer SoundSynth::Make(std::string_view name) {
    if (name == "BtnClick")
        return BtnClick();
    if (name == "bet")
        return Bet();
    if (name == "card")
        return Card();
    if (name == "win")
        return Win();
    if (name == "turn")
        return Turn();
    if (name == "music")
        return Music();
    return PcmBuffer{};
}

PcmBuffer SoundSynth::BtnClick() {
    std::vector<double> mix(std::size_t(0.045 * kRate));
    Noise noise;
    AddTone(mix, 0, 1650, 0.045, 120, 0.7, {{1, 1}, {2.01, 0.3}});
    for (std::size_t i = 0; i < 200; ++i)
        mix[i] += noise.Next() * 0.3 * std::min(1.0, i / 20.0) * (1.0 - i / 200.0);
    return ToPcm(mix, 0.8);
}

PcmBuffer SoundSynth::Bet() {
    // Two chips meeting: bright inharmonic partials, twice in quick succession.
    std::vector<double> mix(std::size_t(0.26 * kRate));
    for (double at : {0.0, 0.07})
        AddTone(mix, at, 2900, 0.18, 38, at == 0 ? 0.5 : 0.35,
                {{1, 1}, {1.47, 0.6}, {2.09, 0.4}, {2.73, 0.2}});
    return ToPcm(mix, 0.8);
}

PcmBuffer SoundSynth::Card() {
    // A card sliding on felt: noise through a low-pass filter whose cut-off falls.
    std::vector<double> mix(std::size_t(0.12 * kRate));
    Noise noise;
    double low = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / kRate;
        const double cutoff = 0.35 * std::exp(-t * 18) + 0.04;
        low += cutoff * (noise.Next() - low);
        const double release = std::min(1.0, (0.12 - t) / 0.01);
        const double envelope = std::min(1.0, t / 0.008) * std::exp(-t * 30) * release;
        mix[i] = low * envelope * 3.0;
    }
    return ToPcm(mix, 0.9);
}

PcmBuffer SoundSynth::Win() {
    // A rising major arpeggio that ends on a held chord.
    std::vector<double> mix(std::size_t(1.1 * kRate));
    const std::array<int, 4> notes = {72, 76, 79, 84};
    for (std::size_t k = 0; k < notes.size(); ++k)
        AddTone(mix, 0.1 * k, NoteHz(notes[k]), 0.35, 9, 0.3, {{1, 1}, {2, 0.25}, {3, 0.1}});
    for (int note : {72, 76, 79, 84})
        AddTone(mix, 0.42, NoteHz(note), 0.68, 3.5, 0.18, {{1, 1}, {2, 0.2}});
    return ToPcm(mix, 0.8);
}

PcmBuffer SoundSynth::Turn() {
    // A soft two-note call, a fifth up: another table waits for the player.
    std::vector<double> mix(std::size_t(0.36 * kRate));
    AddTone(mix, 0, NoteHz(76), 0.16, 12, 0.4, {{1, 1}, {2, 0.2}});
    AddTone(mix, 0.13, NoteHz(83), 0.22, 10, 0.4, {{1, 1}, {2, 0.2}});
    return ToPcm(mix, 0.8);
}

PcmBuffer SoundSynth::Music() {
    // Four bars, C - Am - F - G, at 120 beats a minute: a soft pad, a bass and a plucked line.
    // Every note ends inside the loop, so the last sample leads back into silence at the start.
    constexpr double kBar = 2.0;
    std::vector<double> mix(std::size_t(4 * kBar * kRate));
    const std::array<std::array<int, 3>, 4> chords = {
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * kBar;
        for (int note : chords[bar])
            AddTone(mix, start, NoteHz(note), kBar - 0.01, 0.6, 0.09,
                    {{1, 1}, {2, 0.15}, {3, 0.05}});
        AddTone(mix, start, NoteHz(chords[bar][0] - 24), kBar - 0.01, 1.5, 0.25,
                {{1, 1}, {2, 0.3}});
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
            AddTone(mix, start + step * 0.25, NoteHz(note + 12), 0.24, 14, 0.1,
                    {{1, 1}, {2, 0.4}, {3, 0.15}});
        }
    }
    return ToPcm(mix, 0.7);
}

} // namespace app
