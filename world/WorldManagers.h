#pragma once

#include "core/Singleton.h"

namespace burrow {

// The air drop.
class AirDropManager : public Singleton<AirDropManager> {
 public:
  bool featureAvailable = false;
  void Init();
};

}  // namespace burrow
