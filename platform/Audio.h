#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Clock.h"
#include "engine/Math.h"

namespace platform {

// One sound asset of a resources folder: what an effect plays and how.
struct SoundAsset {
  std::string type;  // the effect's id, by member name
  std::string clip;  // empty: no clip
  std::vector<std::string> randomClip;
  float volume = 1;
  float randomPitch = 0.1f;
};

// How a new source sounds: 0 spatial blend is plain 2D, 1 fully positioned in the scene.
struct AudioSourceSettings {
  std::string name;
  float spatialBlend = 0;
  float maxDistance = 500;
  // With `customRollOff`, the attenuation over distance ÷ `maxDistance`.
  bool customRollOff = false;
  engine::AnimationCurve rollOff;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1;
  std::string outputGroup;
};

// One audio source of the engine.
class IAudioSource {
 public:
  virtual ~IAudioSource() = default;

  // Plays `clip` once beside whatever the source already plays.
  virtual void PlayOneShot(const std::string& clip, float volumeScale) = 0;
  // Plays `clip` as the source's own sound, from its start.
  virtual void Play(const std::string& clip) = 0;
  virtual void Pause() = 0;
  // Goes on from where Pause stopped.
  virtual void UnPause() = 0;
  virtual bool isPlaying() const = 0;

  virtual void set_enabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual void set_volume(float volume) = 0;
  virtual float volume() const = 0;
  virtual void set_pitch(float pitch) = 0;
  virtual float pitch() const = 0;
  virtual void set_position(engine::Vector3 position) = 0;
  virtual const AudioSourceSettings& settings() const = 0;
};

// The engine's audio: sources and the sound assets of the resources folders.
class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual std::shared_ptr<IAudioSource> CreateSource(const AudioSourceSettings& settings) = 0;
  // Every sound asset of the resources folder, in load order; none for an unknown folder.
  virtual std::vector<SoundAsset> LoadSoundAssets(const std::string& folder) = 0;
};

// The sound registry's text (JSON): folders of assets, and clip lengths in seconds.
//   {"folders": {"Sfx": [{"type": "GENERIC_BUTTON", "clip": "button_click", ...}]},
//    "clipSeconds": {"button_click": 0.2}}
struct SoundRegistry {
  std::map<std::string, std::vector<SoundAsset>> folders;
  std::map<std::string, double> clipSeconds;
};
// Reads a registry; false with `error` set when the text is not one (nothing is kept then).
bool ParseSoundRegistry(const std::string& text, SoundRegistry& registry, std::string& error);
bool LoadSoundRegistryFile(const std::string& path, SoundRegistry& registry, std::string& error);

// Audio without a device: it keeps a record of everything that would have sounded. A clip
// counts as playing for its registered length (1 s when unknown) of the given clock.
class LocalAudio final : public IAudio {
 public:
  struct Played {
    std::string source;  // the source's name
    std::string clip;
    float volume = 1;    // the one-shot's scale, or the source's volume
    float pitch = 1;     // the source's pitch when it started
    float spatialBlend = 0;
    engine::Vector3 position{};
    bool oneShot = false;
  };

  explicit LocalAudio(std::shared_ptr<engine::IClock> clock, SoundRegistry registry = {});

  std::shared_ptr<IAudioSource> CreateSource(const AudioSourceSettings& settings) override;
  std::vector<SoundAsset> LoadSoundAssets(const std::string& folder) override;

  const std::vector<Played>& played() const { return *played_; }
  void ClearPlayed() { played_->clear(); }
  // Sources made so far that are still held by someone.
  std::vector<std::shared_ptr<IAudioSource>> liveSources() const;

 private:
  std::shared_ptr<engine::IClock> clock_;
  std::shared_ptr<const SoundRegistry> registry_;
  std::shared_ptr<std::vector<Played>> played_ = std::make_shared<std::vector<Played>>();
  std::vector<std::weak_ptr<IAudioSource>> sources_;
};

class Audio {
 public:
  // The current service: a silent LocalAudio on the system clock until one is set.
  static IAudio& Current();
  // Replaces the service (null restores the default one); returns the previous one.
  static std::shared_ptr<IAudio> SetCurrent(std::shared_ptr<IAudio> audio);
};

// Installs a service for the scope of a test and restores the previous one.
class ScopedAudio {
 public:
  explicit ScopedAudio(std::shared_ptr<IAudio> audio) : previous_(Audio::SetCurrent(std::move(audio))) {}
  ~ScopedAudio() { Audio::SetCurrent(std::move(previous_)); }
  ScopedAudio(const ScopedAudio&) = delete;
  ScopedAudio& operator=(const ScopedAudio&) = delete;

 private:
  std::shared_ptr<IAudio> previous_;
};

}  // namespace platform
