#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// Missions and chapters. So far the events other subsystems listen to and the start.
class MissionsManager : public Singleton<MissionsManager> {
 public:
  // The mission indicator found no timed event with battles left.
  static inline engine::Event<> OnNoEventsForMissionAssistance;

  // Starts the missions.
  void Init();
};

}  // namespace burrow
