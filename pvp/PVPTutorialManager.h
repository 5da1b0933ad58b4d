#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"
#include "player/PvpEvents.h"

namespace burrow {

struct GlobalLocationData;

// The PvP tutorial.
class PVPTutorialManager : public Singleton<PVPTutorialManager> {
 public:
  // The tutorial wants this location shown.
  static inline engine::Event<GlobalLocationData&> OnMoveCameraToLocationForGuidance;
  // Raised when the tutorial starts; the mission guide stops on it.
  static inline engine::Event<>& PVPTutorialStarted = PvpEvents::PVPTutorialStarted;
  using PVPTutorialSteps = burrow::PVPTutorialSteps;
  // Raised at the tutorial's dialog steps; the dialog box shows each step's dialog.
  static inline engine::Event<PVPTutorialSteps>& ShowTutorialDialog = PvpEvents::ShowTutorialDialog;

  // Reads the profile's PvP tutorial state.
  void Init();
  // The tutorial has reached its last step.
  bool IsTutorialFinished() const;

 private:
  bool _completed = false;  // the profile said so at the start
};

}  // namespace burrow
