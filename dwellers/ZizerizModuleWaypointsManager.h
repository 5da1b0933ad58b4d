#pragma once

#include "engine/Object.h"

namespace burrow {

class CharacterBase;
class PlayerData;
struct ZizerizModuleData;

// The walk and work markers of a room model and the in-room controllers of its characters.
// So far only what a room hands it; our room models carry none yet.
class ZizerizModuleWaypointsManager : public engine::Component {
 public:
  // A character now belongs to the room; `needsInitialization` false when it already stands inside.
  virtual void AddCharacter(CharacterBase& /*character*/, bool /*needsInitialization*/) {}
  virtual void Init(ZizerizModuleData& /*data*/, PlayerData* /*player*/, engine::GameObject* /*dwellersContainer*/,
                    engine::GameObject& /*room*/) {}
};

}  // namespace burrow
