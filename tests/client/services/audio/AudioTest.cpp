/*
 * Runs the client's audio and vibration services against a recording output, so that each test
 * reads what was played as a list of timed entries. The base fixture installs the recorder and
 * builds a player or a settings switch; the derived fixture builds a composition and notes when it
 * started, which is the zero point of the times it checks. Nothing happens between frames, so a
 * test makes a request, steps the engine clock, and only then looks at the entries.
 */
#include "client/services/AudioComposition.h"
#include "client/services/AudioPlayer.h"
#include "client/services/AudioToggle.h"
#include "client/services/UIClickSound.h"
#include "client/services/Vibration.h"
#include "client/services/VibrationToggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingAudioOutput.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using Kind = engine::RecordingAudioOutput::Kind;
using engine::PlayerPrefs;

// A clip of exactly `seconds` (1000 frames a second).
engine::AudioClipRef Clip(const std::string& name, double seconds) {
    // The frame count is seconds times 1000 with any fraction cut off, so 0.1 s gives 100 samples.
    // Lengths in whole milliseconds keep the clip as long as its caller asked.
    return std::make_shared<const engine::AudioClip>(
        name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

class AudioTest : public engine::EngineFixture {
protected:
    AudioTest() { UseRecorder(); }

    void UseRecorder() {
        // Entries are stamped with the same clock the tests read for their start times; with
        // another clock the differences they check would mean nothing.
        recorder = std::make_shared<engine::RecordingAudioOutput>(
            [] { return engine::Time::realtimeSinceStartup(); });
        engine::Device::SetAudio(recorder);
    }
    // The recorder is replaced as well, so plays() afterwards holds only what the new run played.
    // Tests build a new player after this call.
    void Restart() {
        RestartEngine();
        UseRecorder();
    }

    // The player as a scene sets it up: an effects output and a music output of its own.
    client::AudioPlayer* CreatePlayer() {
        auto* root = engine::GameObject::Create("AudioPlayer");
        auto* fx = engine::GameObject::Create("fx", root)->AddComponent<engine::AudioSource>();
        auto* music =
            engine::GameObject::Create("music", root)->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        fx->playOnAwake = false;
        auto* player = root->AddComponent<client::AudioPlayer>();
        player->fxSource = fx;
        player->musicSource = music;
        // BtnClick is listed twice on purpose: the clips are named differently, so a recorded play
        // tells which entry was used.
        player->audios = {{"BtnClick", Clip("click", 0.1)},
                          {"music", Clip("tune", 30)},
                          {"BtnClick", Clip("other", 0.1)}};
        return player;
    }
    engine::Toggle* CreateToggle(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Toggle>();
    }
    // A switch of the settings screen, configured before it becomes active.
    engine::Toggle* CreateAudioToggle(bool sfx, bool music) {
        auto* object = engine::GameObject::Create(sfx ? "fx" : "music");
        object->SetActive(false);
        auto* toggle = object->AddComponent<engine::Toggle>();
        auto* audio = object->AddComponent<client::AudioToggle>();
        audio->toggleSFX = sfx;
        audio->toggleMusic = music;
        object->SetActive(true);
        return toggle;
    }

    std::shared_ptr<engine::RecordingAudioOutput> recorder;
};

// The stored keys say "off", so a missing key means on. The test goes round once: nothing stored,
// everything switched off through the toggles, a restart that must remember it, and a switch back
// that must remove the two audio keys.
TEST_F(AudioTest, SwitchesStartOnAndSurviveARestart) {
    CreatePlayer();
    StepFrames(1);
    EXPECT_TRUE(client::AudioPlayer::isEffectsOn());
    EXPECT_TRUE(client::AudioPlayer::isMusicOn());
    EXPECT_TRUE(client::Vibration::enabled());
    auto* vibration = CreateToggle("vibration");
    vibration->gameObject()->AddComponent<client::VibrationToggle>();
    StepFrames(1);
    EXPECT_TRUE(vibration->isOn());
    // Reading the switches or showing the vibration toggle must not write a preference by itself.
    for (const char* key : {"soundEffectOff", "musicOff", "Vibrr"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key << " stored on a fresh install";
    }

    // The player switches everything off from the settings screen.
    auto* fx = CreateAudioToggle(true, false);
    auto* music = CreateAudioToggle(false, true);
    EXPECT_TRUE(fx->isOn());
    EXPECT_TRUE(music->isOn());
    // The state is changed only through the toggles, so this also proves that each one passes its
    // new value on to its service.
    fx->isOn(false);
    music->isOn(false);
    vibration->isOn(false);

    Restart();
    CreatePlayer();
    StepFrames(1);
    EXPECT_FALSE(client::AudioPlayer::isEffectsOn());
    EXPECT_FALSE(client::AudioPlayer::isMusicOn());
    EXPECT_FALSE(client::Vibration::enabled());
    EXPECT_FALSE(CreateAudioToggle(true, false)->isOn());
    client::AudioPlayer::PlayMusic("music");
    client::AudioPlayer::PlaySFX("BtnClick", 0);
    // The effect was asked for with no delay, so two frames are time enough for a sound that
    // wrongly gets through to be recorded.
    StepFrames(2);
    EXPECT_TRUE(recorder->plays().empty());

    // Both are off at this point, so one call each turns them on again.
    client::AudioPlayer::SwitchFx();
    client::AudioPlayer::SwitchMusic();
    EXPECT_FALSE(PlayerPrefs::HasKey("soundEffectOff"));
    EXPECT_FALSE(PlayerPrefs::HasKey("musicOff"));
}

TEST_F(AudioTest, VibrationCountsOnlyOneAsOn) {
    struct Case {
        int stored; // -1: absent
        bool on;
    };
    // An absent key and 1 count as on; 0 and also 2 count as off, so the check is for exactly 1
    // and not for any non-zero value.
    for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        // Clears what the case before stored; the -1 case writes nothing and needs the key to be
        // gone.
        PlayerPrefs::DeleteKey("Vibrr");
        if (c.stored >= 0) {
            PlayerPrefs::SetInt("Vibrr", c.stored);
        }
        PlayerPrefs::Save();
        Restart();
        // A fresh counter for each case, set after the restart, so the count is 1 or 0 and does
        // not add up over the cases.
        auto vibrations = std::make_shared<engine::RecordingVibration>();
        engine::Device::SetVibration(vibrations);
        EXPECT_EQ(client::Vibration::enabled(), c.on);
        client::Vibration::Vibrate();
        EXPECT_EQ(vibrations->count, c.on ? 1 : 0);
    }
}

TEST_F(AudioTest, EffectsPlayAfterTheirDelayAndClicksSound) {
    CreatePlayer();
    auto* button = engine::GameObject::Create("button")->AddComponent<engine::Button>();
    button->gameObject()->AddComponent<client::UIClickSound>();
    StepFrames(1);
    const double start = engine::Time::realtimeSinceStartup();
    client::AudioPlayer::PlaySFX("BtnClick", 0.5);
    // The delay is 0.5 s: at 0.45 s nothing may have played, and at 0.55 s the clip must have. The
    // check on the time allows 1/60 s because a play can only start on a frame.
    AdvanceSeconds(0.45);
    EXPECT_TRUE(recorder->plays().empty());
    AdvanceSeconds(0.1);
    ASSERT_EQ(recorder->plays().size(), 1u);
    EXPECT_EQ(recorder->plays()[0].clip, "click") << "the first entry of a key wins";
    EXPECT_NEAR(recorder->plays()[0].time - start, 0.5, 1.0 / 60);
    EXPECT_EQ(recorder->plays()[0].volume, 1.0f);

    Click(button->gameObject());
    StepFrames(1);
    EXPECT_EQ(recorder->plays().size(), 2u);

    client::AudioPlayer::SetFx(false);
    client::AudioPlayer::PlaySFX("BtnClick", 0.5);
    client::AudioPlayer::PlaySFX("", 0);
    client::AudioPlayer::PlaySFX("unknown", 0);
    // One second is longer than the 0.5 s delay above, so a count that stays at two means the
    // effect was dropped and is not just still waiting.
    AdvanceSeconds(1);
    EXPECT_EQ(recorder->plays().size(), 2u);
}

class CompositionTest : public AudioTest {
protected:
    // Fade steps are expected 0.03 s apart, which is three whole frames of this length, so their
    // times can be checked to a millionth of a second.
    static constexpr double kDt = 0.01;

    // Volumes set on the output from `from` seconds after the composition started.
    std::vector<engine::RecordingAudioOutput::Entry> After(double from) const {
        std::vector<engine::RecordingAudioOutput::Entry> out;
        for (const auto& e : recorder->entries()) {
            // The small slack keeps an entry whose time, summed up from many frames, lands a
            // rounding error before `from`.
            if (e.time - start >= from - 1e-9) {
                out.push_back(e);
            }
        }
        return out;
    }
    client::AudioComposition* Create(std::vector<client::AudioComposition::Part> parts,
                                     double fadeIn, double fadeOut) {
        auto* object = engine::GameObject::Create("composition");
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>();
        auto* composition = object->AddComponent<client::AudioComposition>();
        composition->parts = std::move(parts);
        composition->fadeInTime = fadeIn;
        composition->fadeOutTime = fadeOut;
        composition->playOnEnable = true;
        // With playOnEnable set, activation starts the composition. The fields must be filled
        // before it, and the start time is taken right before it so that entry times count from
        // zero.
        start = engine::Time::realtimeSinceStartup();
        object->SetActive(true);
        return composition;
    }
    double start = 0;
};

// The parts last 2 s and 3 s, so the whole ends at 5 s and a fade-out of 1 s begins at 4 s, two
// seconds into "b".
TEST_F(CompositionTest, FadesOutInThirtyStepsTwoSecondsIntoTheLastPart) {
    Create({{Clip("a", 2)}, {Clip("b", 3)}}, 0, 1);
    AdvanceSeconds(6, kDt);
    const auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "b");
    EXPECT_NEAR(plays[1].time - start, 2.0, 1e-6);

    std::vector<float> volumes;
    double lastTime = 0;
    bool stopped = false;
    for (const auto& e : After(4.0)) {
        if (e.kind == Kind::Volume) {
            // volumes.size() is the number of the step being checked: step 0 is due at 4.0 s, step
            // 15 at 4.45 s and the last, step 30, at 4.9 s.
            EXPECT_NEAR(e.time - start, 4.0 + 0.03 * static_cast<double>(volumes.size()), 1e-6);
            volumes.push_back(e.volume);
        } else if (e.kind == Kind::Stop) {
            stopped = true;
            lastTime = e.time - start;
        }
    }
    ASSERT_EQ(volumes.size(), 31u) << "30 steps, then silence";
    for (std::size_t step = 0; step < 30; ++step) {
        // The volume falls by a thirtieth each step: 1 at step 0, 0.5 at step 15, 1/30 at step 29.
        // The zero that follows is checked on its own.
        EXPECT_NEAR(volumes[step], 1.0f - static_cast<float>(step) / 30.0f, 1e-5) << step;
    }
    EXPECT_EQ(volumes.back(), 0.0f);
    EXPECT_TRUE(stopped);
    // The source stops together with the final silence at 4.9 s, not at the 5 s end of the clip.
    EXPECT_NEAR(lastTime, 4.9, 1e-6);
}

TEST_F(CompositionTest, FadesInOverThirtyStepsToTheFirstPartsVolume) {
    Create({{Clip("a", 5), 0.5f}}, 1, 0);
    AdvanceSeconds(1.5, kDt);
    std::vector<float> volumes;
    for (const auto& e : recorder->entries()) {
        if (e.kind == Kind::Volume && e.time - start < 1.2) {
            volumes.push_back(e.volume);
        }
    }
    // Both ends are set, so 30 steps make 31 entries. Entry 15 is half of the part's own volume of
    // 0.5, hence 0.25.
    ASSERT_EQ(volumes.size(), 31u);
    EXPECT_FLOAT_EQ(volumes[0], 0.0f);
    EXPECT_FLOAT_EQ(volumes[15], 0.25f);
    EXPECT_FLOAT_EQ(volumes[30], 0.5f);
}

} // namespace
