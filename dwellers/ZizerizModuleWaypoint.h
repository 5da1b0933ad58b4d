#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace burrow {

// A marker of a room model: where characters walk, rest, work, train, enter and leave. Its
// place is its local position and rotation in the room's waypoints container.
class ZizerizModuleWaypoint : public engine::Component {
 public:
  enum class ZizerizModuleWaypointType : int32_t {
    NONE = 0,
    REGULAR = 1,     // a point of the walking loop
    ACTION = 2,      // a work, training, repair or rest place
    DOOR_EXIT = 3,   // the door: characters leave and appear here
    DOOR_ENTER = 4,  // just inside: arrivals stop here, and characters stand idle
  };
  enum class ZizerizModuleUnitActionType : int32_t {
    NONE = 0,
    TRAINING_0 = 1,
    TRAINING_1 = 2,
    TRAINING_2 = 3,
    COOKING_0 = 4,
    COOKING_1 = 5,
    ACCOUNTING_0 = 6,
    ACCOUNTING_1 = 7,
    SITTING_0 = 8,  // a chair
    REPAIRING_0 = 9,
    GUNPOWDER_0 = 10,
    GUNPOWDER_1 = 11,
  };

  ZizerizModuleWaypointType _type = ZizerizModuleWaypointType::NONE;
  ZizerizModuleUnitActionType _action = ZizerizModuleUnitActionType::NONE;

  ZizerizModuleWaypointType Type() const { return _type; }
  ZizerizModuleUnitActionType Action() const { return _action; }
  bool InUse() const { return _inUse; }
  void set_InUse(bool value) { _inUse = value; }

 private:
  bool _inUse = false;
};

}  // namespace burrow
