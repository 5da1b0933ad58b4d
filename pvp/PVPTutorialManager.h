#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

struct GlobalLocationData;

// The PvP tutorial.
class PVPTutorialManager : public Singleton<PVPTutorialManager> {
 public:
  // The tutorial wants this location shown.
  static inline engine::Event<GlobalLocationData&> OnMoveCameraToLocationForGuidance;

  // Reads the profile's PvP tutorial state.
  void Init();
  // The tutorial has reached its last step.
  bool IsTutorialFinished() const;
};

}  // namespace burrow
