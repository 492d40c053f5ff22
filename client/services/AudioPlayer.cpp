/*
 * Static calls are routed to a single player component, found through instance() and remembered in
 * _instance. Keys are turned into clips through the Audios map, after which effects go to one
 * source as one-shots and music replaces the clip on another. The two switches live both in the
 * player's flags and in PlayerPrefs; SetFx and SetMusic keep the two in step and apply the change
 * to the sources.
 */
#include "client/services/AudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/device/AudioClipLibrary.h"
#include "engine/device/AudioSource.h"
#include "engine/settings/PlayerPrefs.h"

namespace client {

engine::Ref<AudioPlayer> AudioPlayer::_instance;
std::map<std::string, AudioPlayer::Audio> AudioPlayer::Audios;

namespace {

// Exists for its initialiser, which registers a reset of both statics at program start. It has to
// stay below their definitions, so that they are constructed first.
const bool kRegistered = [] {
    engine::ProcessState::Register(&AudioPlayer::Audios, [] {
        AudioPlayer::_instance = {};
        AudioPlayer::Audios.clear();
    });
    return true;
}();

// Only the key's presence counts when the switches are read back, so a store without these keys
// starts with effects and music on.
void WriteSwitch(const char* key, bool on) {
    if (on) {
        engine::PlayerPrefs::DeleteKey(key);
    } else {
        engine::PlayerPrefs::SetInt(key, 1);
    }
    engine::PlayerPrefs::Save();
}

} // namespace

AudioPlayer* AudioPlayer::Build() {
    engine::GameObject* root = engine::GameObject::Create("AudioPlayer");
    // Configured while inactive, so it initialises with its outputs in place.
    root->SetActive(false);
    auto* fx = engine::GameObject::Create("fxSource", root)->AddComponent<engine::AudioSource>();
    fx->playOnAwake = false;
    auto* music =
        engine::GameObject::Create("musicSource", root)->AddComponent<engine::AudioSource>();
    // SetMusic and PlayMusic activate this object; with the flag off, activation alone starts no
    // sound.
    music->playOnAwake = false;
    music->loop = true;
    auto* player = root->AddComponent<AudioPlayer>();
    player->fxSource = fx;
    player->musicSource = music;
    for (const std::string& name : engine::AudioClipLibrary::names()) {
        player->audios.push_back({name, engine::AudioClipLibrary::Find(name)});
    }
    root->SetActive(true);
    return player;
}

// The search runs only while _instance is empty. It may return a player that has not been enabled
// yet, hence the call to Initialise.
AudioPlayer* AudioPlayer::instance() {
    if (AudioPlayer* player = _instance.get()) {
        return player;
    }
    AudioPlayer* found = engine::GameObject::FindObjectOfType<AudioPlayer>();
    if (found != nullptr) {
        found->Initialise();
    }
    return found;
}

void AudioPlayer::Initialise() {
    if (initialised_) {
        return;
    }
    // Set before the switches are applied, because SetFx and SetMusic call instance(), which can
    // lead back here.
    initialised_ = true;
    // Taken as the player in use first, so the switches below act on this player.
    _instance = this;
    // The stored state is applied through the normal setters, which write the same state back.
    SetFx(!engine::PlayerPrefs::HasKey(kSoundEffectOffKey));
    SetMusic(!engine::PlayerPrefs::HasKey(kMusicOffKey));
    playerReady = true;
}

void AudioPlayer::OnEnable() {
    Initialise();
}

void AudioPlayer::OnDisable() {
    Audios.clear();
}

const std::map<std::string, AudioPlayer::Audio>& AudioPlayer::Lookup() {
    // An empty map means "not built yet", so a lookup made before a player exists does no harm:
    // the next one tries again.
    if (Audios.empty()) {
        if (AudioPlayer* player = instance()) {
            for (const Audio& audio : player->audios) {
                Audios.try_emplace(audio.key, audio);
            }
        }
    }
    return Audios;
}

engine::AudioClipRef AudioPlayer::ClipOf(const std::string& key) {
    const auto& audios = Lookup();
    const auto it = audios.find(key);
    return it == audios.end() ? nullptr : it->second.clip;
}

// Without a player the switch counts as on.
bool AudioPlayer::isEffectsOn() {
    AudioPlayer* player = instance();
    return player == nullptr || player->effectsOn;
}

bool AudioPlayer::isMusicOn() {
    AudioPlayer* player = instance();
    return player == nullptr || player->musicOn;
}

void AudioPlayer::PlaySFX(const std::string& key, double delay) {
    if (auto clip = key.empty() ? nullptr : ClipOf(key)) {
        PlaySFX(std::move(clip), delay);
    }
}

void AudioPlayer::PlaySFX(engine::AudioClipRef clip, double delay) {
    AudioPlayer* player = instance();
    if (player == nullptr || !clip || !player->isActiveAndEnabled()) {
        return;
    }
    // The routine takes the clip by value, so it keeps its own reference throughout the delay.
    player->StartCoroutine(player->PlaySFXRoutine(std::move(clip), delay));
}

engine::Routine AudioPlayer::PlaySFXRoutine(engine::AudioClipRef clip, double delay) {
    // The switch is checked before the delay only. If effects go off during the wait, the clip
    // still reaches the source, whose volume SetFx has set to 0.
    if (!playerReady || !effectsOn) {
        co_return;
    }
    if (delay > 0) {
        co_await engine::WaitForSeconds{delay};
    }
    if (fxSource) {
        fxSource->PlayOneShot(clip);
    }
}

void AudioPlayer::SetFx(bool on) {
    AudioPlayer* player = instance();
    if (player == nullptr) {
        return;
    }
    if (player->fxSource) {
        player->fxSource->volume(on ? 1.0f : 0.0f);
    }
    player->effectsOn = on;
    WriteSwitch(kSoundEffectOffKey, on);
}

void AudioPlayer::SwitchFx() {
    SetFx(!isEffectsOn());
}

// Switching on unmutes and reactivates the source's object but does not call Play; a track is
// started by PlayMusic.
void AudioPlayer::SetMusic(bool on) {
    AudioPlayer* player = instance();
    if (player == nullptr) {
        return;
    }
    player->musicOn = on;
    WriteSwitch(kMusicOffKey, on);
    if (player->musicSource) {
        player->musicSource->mute(!on);
        player->musicSource->gameObject()->SetActive(on);
    }
}

void AudioPlayer::SwitchMusic() {
    SetMusic(!isMusicOn());
}

void AudioPlayer::PlayMusic(const std::string& key) {
    if (auto clip = ClipOf(key)) {
        PlayMusic(std::move(clip));
    }
}

void AudioPlayer::PlayMusic(engine::AudioClipRef clip) {
    AudioPlayer* player = instance();
    // A request made while music is off is dropped, not kept for later.
    if (player == nullptr || !clip || !player->musicOn || !player->musicSource) {
        return;
    }
    engine::AudioSource& source = *player->musicSource;
    source.clip = std::move(clip);
    // StopMusic leaves this object inactive, so it is activated before Play.
    source.gameObject()->SetActive(true);
    source.Play();
}

void AudioPlayer::StopMusic() {
    AudioPlayer* player = instance();
    if (player != nullptr && player->musicOn && player->musicSource) {
        player->musicSource->gameObject()->SetActive(false);
    }
}

} // namespace client
