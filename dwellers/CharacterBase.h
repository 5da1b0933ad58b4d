#pragma once

#include <memory>

#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

// A dweller's character in the scene. So far only its dweller record, the selection event
// its watchers listen to and what a room asks of it.
class CharacterBase : public engine::Component {
 public:
  // A character was tapped and selected.
  static inline engine::Event<CharacterBase&> OnSelected;

  // The dweller this character shows; null until it is set up.
  std::shared_ptr<UnitInfoData> _unitInfoData;

  // Leaving a training room ends the dweller's training; the trainings own that for now.
  virtual void CancelTraining() {}
};

}  // namespace burrow
