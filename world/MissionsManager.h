#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// Missions and chapters. So far only the events other subsystems listen to.
class MissionsManager : public Singleton<MissionsManager> {
 public:
  // The mission indicator found no timed event with battles left.
  static inline engine::Event<> OnNoEventsForMissionAssistance;
};

}  // namespace burrow
