/*
 * Loads the sound assets into a map by effect and plays them in 2D on one shared source or in 3D
 * on a growing pool. While the manager is the instance, code below it can ask for an effect by
 * name through SfxRequests::play, which Awake connects and OnDestroy clears. Both ways of playing
 * look up the effect, pick a clip and a pitch, then drive a source.
 */
#include "ui/services/SoundFxManager.h"

#include <string_view>

#include "core/SfxRequests.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "player/PlayerData.h"

namespace burrow {

// The pop-up's value wins when there is one; an unconnected function and an empty answer both fall
// through to the stored setting.
bool SfxEnabled() {
  if (SoundFxManager::settingsSfx) {
    if (const std::optional<bool> on = SoundFxManager::settingsSfx()) return *on;
  }
  // Scenes without the pop-up (the start scene) follow what the player stored.
  return engine::PlayerPrefs::GetInt(PlayerData::SettingsSfxKey, PlayerData::SettingsDefault) == 1;
}

void SoundFxManager::Awake() {
  if (instance_) {
    engine().DestroyImmediate(gameObject());
    return;
  }
  instance_ = refAs<SoundFxManager>();
  // Captures nothing and finds the manager anew at each request through PlaySceneSfx.
  SfxRequests::play = [](std::string_view name) {
    if (const auto sfx = SfxFromName(name)) {
      PlaySceneSfx(*sfx);
    } else {
      engine::Log::Error(std::string(ClassName) + "unknown sound effect '" + std::string(name) + "' asked for");
    }
  };
  platform::AudioSourceSettings settings;
  settings.name = gameObject().name();
  settings.outputGroup = outputAudioMixerGroup;
  audioSource = platform::Audio::Current().CreateSource(settings);
  LoadSounds();
}

void SoundFxManager::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here and must not disconnect the real
  // instance.
  if (instance_.get() == this) {
    instance_ = {};
    SfxRequests::play = nullptr;
  }
}

void SoundFxManager::LoadSounds() {
  for (const platform::SoundAsset& asset : platform::Audio::Current().LoadSoundAssets(kSoundsFolder)) {
    const auto type = SfxFromName(asset.type);
    if (!type) {
      engine::Log::Error(std::string(ClassName) + "unknown sound effect '" + asset.type + "'");
      continue;
    }
    // A later asset of the same effect wins.
    sounds[*type] = SoundData{*type, asset.clip, asset.randomClip, asset.volume, asset.randomPitch};
  }
}

const SoundData* SoundFxManager::Find(Sfx sfx) const {
  const auto it = sounds.find(sfx);
  if (it == sounds.end()) {
    engine::Log::Error("please add sfx " + SfxName(sfx));
    return nullptr;
  }
  return &it->second;
}

std::string SoundFxManager::PickClip(const SoundData& data) {
  // A non-empty random list takes precedence over the single clip.
  if (data.randomClip.empty()) return data.clip;
  const int n = static_cast<int>(data.randomClip.size());
  return data.randomClip[static_cast<size_t>(engine::SharedRandom().Range(0, n))];
}

float SoundFxManager::PickPitch(const SoundData& data) {
  // The pitch varies around 1: a randomPitch of 0.1 gives 0.9 to 1.1.
  return engine::SharedRandom().Range(1 - data.randomPitch, 1 + data.randomPitch);
}

void SoundFxManager::PlaySfx(Sfx sfx) {
  if (!SfxEnabled()) return;
  const SoundData* data = Find(sfx);
  if (!data) return;
  const std::string clip = PickClip(*data);
  if (clip.empty() || !audioSource) return;
  const int64_t frame = engine().frameCount();
  // A second clip in the same frame is reported but still played. The start value of -1 matches no
  // real frame.
  if (lastFrameAudioPlayed == frame) {
    engine::Log::Warning(std::string(ClassName) + "Playing two audio clips in the same frame: " + clip);
  } else {
    engine::Log::Info(std::string(ClassName) + "Play Audio Clip: " + clip);
  }
  lastFrameAudioPlayed = frame;
  audioSource->PlayOneShot(clip, data->volume);
  // The pitch belongs to the shared source: it also bends effects still sounding on it.
  audioSource->set_pitch(PickPitch(*data));
}

// First takes back sources that have finished, then returns an idle one, and creates a new one if
// all are busy. The caller must set `enabled`, or the next call may hand out the same source. The
// reference points into a vector, so a later call that adds a source can invalidate it.
SoundFxManager::SourceHandler& SoundFxManager::FreeHandler() {
  for (SourceHandler& h : audioSources) {
    if (h.enabled && !h.source->isPlaying()) {
      h.enabled = false;
      h.source->set_enabled(false);
    }
  }
  for (SourceHandler& h : audioSources) {
    if (!h.enabled) return h;
  }
  engine::GameObject& object = engine().CreateObject("3DAudioSource");
  object.SetParent(&gameObject());
  platform::AudioSourceSettings settings;
  settings.name = "3DAudioSource";
  settings.outputGroup = outputAudioMixerGroup;
  settings.playOnAwake = false;
  settings.spatialBlend = 1;
  settings.maxDistance = maxDistance;
  settings.customRollOff = true;
  settings.rollOff = rollOffCurve;
  SourceHandler handler{object.ref(), platform::Audio::Current().CreateSource(settings), false};
  handler.source->set_enabled(false);
  audioSources.push_back(std::move(handler));
  return audioSources.back();
}

void SoundFxManager::Play3D(Sfx sfx, engine::Vector3 position) {
  const SoundData* data = Find(sfx);
  if (!data) return;
  // The clip is settled before a source is taken, so an effect without one leaves the pool
  // untouched.
  const std::string clip = PickClip(*data);
  if (clip.empty()) return;
  const float pitch = PickPitch(*data);
  SourceHandler& handler = FreeHandler();
  // The game object may be gone while its source lives on, so the reference is checked and the
  // source gets its position separately.
  if (handler.transform) handler.transform->transform().set_position(position);
  handler.source->set_position(position);
  handler.source->set_pitch(pitch);
  handler.source->set_volume(data->volume);
  handler.enabled = true;
  // Pooled sources rest disabled, so this one is switched on before Play.
  handler.source->set_enabled(true);
  handler.source->Play(clip);
}

}  // namespace burrow
