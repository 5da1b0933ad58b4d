#pragma once

#include "core/Singleton.h"

namespace burrow {

// The offers: pack pop-up, HUD buttons and pending packs. Optional in the scene.
class SmartPacksManager : public Singleton<SmartPacksManager> {
 public:
  void Init();
};

}  // namespace burrow
