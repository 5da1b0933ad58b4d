#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "platform/Audio.h"

namespace burrow {

struct PointLocationData;

// The background music: paused in battles, silent during the intro battle, at the
// player's setting otherwise.
class GameMainMusic : public engine::Component {
 public:
  // Set in the scene.
  std::string clip = "main_theme";
  float volume = 1;

  std::shared_ptr<platform::IAudioSource> _audioSource;
  float _originalVolume = 1;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void GoToBattle(PointLocationData& point);
  void BackFromBattle(PointLocationData& point, bool won);
  void OnChangeMusicState(bool on);
  void OnShowOffStarts();
  void OnStartGameFromShowOff();
};

}  // namespace burrow
