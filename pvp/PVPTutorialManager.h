#pragma once

#include "core/Singleton.h"

namespace burrow {

// The PvP tutorial.
class PVPTutorialManager : public Singleton<PVPTutorialManager> {
 public:
  // Reads the profile's PvP tutorial state.
  void Init();
};

}  // namespace burrow
