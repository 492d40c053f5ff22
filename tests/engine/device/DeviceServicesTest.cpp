/*
 * Checks the device services with inputs the test controls: a machine id written to a temporary
 * file, coordinates given as text, and a clip played on two audio outputs. The recording output
 * and the location service take their time from a callback, so ends and timestamps are exact and
 * need no waiting. The SDL output has no such clock, so it is checked with a looping voice that is
 * stopped by hand.
 */
#include "engine/device/DeviceIdentifier.h"
#include "engine/device/FixedLocationService.h"
#include "engine/device/RecordingAudioOutput.h"
#include "engine/device/SdlAudioOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(DeviceIdentifier, IsAKeyedHashThatNeverShowsTheMachineId) {
    const std::string machineId = "4c4c4544004d3510804bc4c04f4e3232";
    const std::string id = engine::DeviceIdentifier::Derive(machineId);
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.find(machineId), std::string::npos);
    EXPECT_EQ(engine::DeviceIdentifier::Derive(machineId), id) << "stable";
    // Both inputs must count: a different key, or one more character in the machine id, changes
    // the whole result.
    EXPECT_NE(engine::DeviceIdentifier::Derive(machineId, "another.application.key"), id);
    EXPECT_NE(engine::DeviceIdentifier::Derive(machineId + "0"), id);

    const auto file = std::filesystem::temp_directory_path() / "marigolds-machine-id-test";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back. The padding must be trimmed from the result.
    std::ofstream(file) << "  " << machineId << "\n";
    EXPECT_EQ(engine::DeviceIdentifier::ReadMachineId(file.string()), machineId);
    std::filesystem::remove(file);
    EXPECT_FALSE(engine::DeviceIdentifier::ReadMachineId(file.string()).has_value());
}

TEST(FixedLocationService, ReadsLatitudeCommaLongitudeOnly) {
    struct Case {
        const char* text;
        bool valid;
        float latitude;
        float longitude;
    };
    // The limits themselves are valid, so 90 and -180 pass while 90.1 and 180.5 fail. A NaN
    // compares false against both limits, so it needs a rejection of its own.
    const Case cases[] = {
        {"12.9716,77.5946", true, 12.9716f, 77.5946f},
        {" -33.86 , 151.21 ", true, -33.86f, 151.21f},
        {"90,-180", true, 90, -180},
        {"90.1,0", false, 0, 0},
        {"0,180.5", false, 0, 0},
        {"12.9", false, 0, 0},
        {"a,b", false, 0, 0},
        {"1,2,3", false, 0, 0},
        {"nan,1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = engine::FixedLocationService::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_FLOAT_EQ(parsed->latitude, c.latitude);
            EXPECT_FLOAT_EQ(parsed->longitude, c.longitude);
        }
    }
    engine::FixedLocationService none(std::nullopt);
    EXPECT_FALSE(none.isEnabledByUser());
    engine::FixedLocationService here(engine::FixedLocationService::Parse("1,2"),
                                      [] { return 7.0; });
    here.Start();
    EXPECT_EQ(here.status(), engine::LocationServiceStatus::Running);
    EXPECT_EQ(here.lastData().timestamp, 7.0);
}

TEST(AudioOutputs, VoicesEndWithTheirClipAndStopWhenAsked) {
    // 500 mono samples at 1000 per second last 0.5 s, hence the checks at 0.49 and 0.5 below.
    const auto clip =
        std::make_shared<const engine::AudioClip>("beep", 1000, 1, std::vector<float>(500, 0.25f));
    double now = 0;
    engine::RecordingAudioOutput recorder([&] { return now; });
    const auto once = recorder.Play(clip, 0.5f, false);
    const auto looped = recorder.Play(clip, 1.0f, true);
    // A null clip yields voice 0 and leaves no record, which is why plays() holds two entries
    // later.
    EXPECT_EQ(recorder.Play(nullptr, 1.0f, false), 0u);
    now = 0.49;
    EXPECT_TRUE(recorder.IsPlaying(once));
    now = 0.5;
    EXPECT_FALSE(recorder.IsPlaying(once));
    EXPECT_TRUE(recorder.IsPlaying(looped));
    recorder.Stop(looped);
    EXPECT_FALSE(recorder.IsPlaying(looped));
    ASSERT_EQ(recorder.plays().size(), 2u);
    EXPECT_EQ(recorder.plays()[0].volume, 0.5f);

    // SDL's dummy driver stands in for a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto speakers = engine::SdlAudioOutput::Open(error);
    ASSERT_TRUE(speakers) << error;
    // Looping keeps the half-second clip from ending by itself before the checks.
    const auto voice = speakers->Play(clip, 1.0f, true);
    EXPECT_TRUE(speakers->IsPlaying(voice));
    speakers->SetVolume(voice, 0.2f);
    speakers->Stop(voice);
    EXPECT_FALSE(speakers->IsPlaying(voice));
}

} // namespace
