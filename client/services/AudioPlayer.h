#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/device/AudioClip.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace client {

// Plays the short sound effects and the one music track, each looked up by key, and keeps the
// effects and music switches in the settings store ("soundEffectOff", "musicOff": present,
// as 1, while off). Everything acts on the player in use. Frame loop only.
class AudioPlayer : public engine::Component {
public:
    struct Audio {
        std::string key;
        engine::AudioClipRef clip;
    };

    static constexpr const char* kSoundEffectOffKey = "soundEffectOff";
    static constexpr const char* kMusicOffKey = "musicOff";

    // Set up in the scene.
    std::vector<Audio> audios;
    engine::Ref<engine::AudioSource> fxSource;
    // On an object of its own, shown while music plays.
    engine::Ref<engine::AudioSource> musicSource;

    bool playerReady = false;
    bool effectsOn = true;
    bool musicOn = true;

    static engine::Ref<AudioPlayer> _instance;
    // Built on first use from the player's `audios` (the first entry of a key wins); dropped
    // when the player becomes inactive.
    static std::map<std::string, Audio> Audios;

    // A player as scenes set it up: an object "AudioPlayer" with an effects output and a music
    // output of its own, and an entry for every sound of engine::AudioClipLibrary.
    static AudioPlayer* Build();
    // The player in use; if there is none, the first one in the loaded scenes, initialised.
    // Null when the scenes have none.
    static AudioPlayer* instance();

    // The clip of `key` in Audios; empty when unknown.
    static engine::AudioClipRef ClipOf(const std::string& key);
    static bool isEffectsOn();
    static bool isMusicOn();
    // Plays the effect once after `delay` seconds; an unknown or empty key plays nothing.
    static void PlaySFX(const std::string& key, double delay = 0);
    static void PlaySFX(engine::AudioClipRef clip, double delay = 0);
    static void SetFx(bool on);
    static void SwitchFx();
    static void SetMusic(bool on);
    static void SwitchMusic();
    static void PlayMusic(const std::string& key);
    static void PlayMusic(engine::AudioClipRef clip);
    static void StopMusic();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Initialise();
    static const std::map<std::string, Audio>& Lookup();
    engine::Routine PlaySFXRoutine(engine::AudioClipRef clip, double delay);

    bool initialised_ = false;
};

} // namespace client
