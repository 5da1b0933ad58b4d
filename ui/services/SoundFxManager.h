#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/Audio.h"
#include "ui/services/Sfx.h"

namespace burrow {

// One effect's sound: a clip, or one of several picked at random, with its volume and
// pitch range.
struct SoundData {
  Sfx type = Sfx::NONE;
  std::string clip;
  std::vector<std::string> randomClip;
  float volume = 1;
  float randomPitch = 0.1f;
};

// Plays the game's sound effects: in 2D on its own source, or at a scene position on a
// pool of 3D sources. The sounds come from the resources folder "Sfx".
class SoundFxManager : public engine::Component {
 public:
  static constexpr const char* ClassName = "<color=red><b>SFX Manager: </b></color>";
  static constexpr const char* kSoundsFolder = "Sfx";

  // One pooled 3D source; `enabled` while it plays.
  struct SourceHandler {
    engine::Ref<engine::GameObject> transform;
    std::shared_ptr<platform::IAudioSource> source;
    bool enabled = false;
  };

  static SoundFxManager* Instance() { return instance_.get(); }

  // The settings pop-up's effects switch; none while the scene has no pop-up. The pop-up sits
  // above the sound and connects it when it wakes.
  static inline std::function<std::optional<bool>()> settingsSfx;

  // Set in the scene.
  engine::AnimationCurve rollOffCurve;
  float maxDistance = 10;
  std::string outputAudioMixerGroup = "Sfx";

  std::shared_ptr<platform::IAudioSource> audioSource;
  std::map<Sfx, SoundData> sounds;
  std::vector<SourceHandler> audioSources;
  int64_t lastFrameAudioPlayed = -1;

  // Plays in 2D unless the player turned effects off.
  void PlaySfx(Sfx sfx);
  // Plays at a scene position, whatever the effects setting.
  void Play3D(Sfx sfx, engine::Vector3 position);
  void LoadSounds();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The asset's clip (or a random one of its list); empty when there is none to play.
  const SoundData* Find(Sfx sfx) const;
  static std::string PickClip(const SoundData& data);
  static float PickPitch(const SoundData& data);
  SourceHandler& FreeHandler();

  static inline engine::Ref<SoundFxManager> instance_;
};

// Whether the player's effects are on: the settings pop-up's value, or the stored setting
// where the scene has no pop-up.
bool SfxEnabled();

}  // namespace burrow

namespace burrow {
// Plays on the scene's effects manager, when the scene has one.
inline void PlaySceneSfx(Sfx sfx) {
  if (SoundFxManager* manager = SoundFxManager::Instance()) manager->PlaySfx(sfx);
}
}  // namespace burrow
