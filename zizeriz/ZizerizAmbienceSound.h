#pragma once

#include <memory>
#include <string>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "platform/Audio.h"

namespace burrow {

// The shelter's ambient loop: plays from its start on entering the shelter screen, stops on
// any other, and stays silent while sound effects are off.
class ZizerizAmbienceSound : public engine::Component {
 public:
  std::string clip = "zizeriz_ambience";  // set in the scene
  bool loop = true;

  std::shared_ptr<platform::IAudioSource> _audioSource;

  void ScreenHasChanged(ScreenType screen);
  void ChangeSFXsSettings(bool on);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace burrow
