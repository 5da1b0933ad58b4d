#pragma once

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"

namespace burrow {

// Flies resource icons to their counters. So far only the counters an icon can fly to.
class ResourceAnimationsManager : public engine::Component {
 public:
  using TypePivotAnimationDestination = ::burrow::TypePivotAnimationDestination;
};

}  // namespace burrow
