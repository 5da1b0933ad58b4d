#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// Swaps the visible room model of a kind's model object when a level names another model.
class ZizerizModuleModelBasedOnLevel : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::GameObject> _roomModelContainer;
  // The model shown now; the scene may put the first one in place.
  engine::Ref<engine::GameObject> _currentRoomModel;

  // Destroys the shown model at once; the new one (a template path) appears under the
  // container at the end of the frame.
  void SetNewRoomModel(const std::string& newRoom);

 private:
  engine::Routine LoadNewRoomModel(std::string newRoom);
  // The swap waiting for the frame's end; a newer swap replaces it.
  engine::RoutineHandle _pendingSwap;
};

}  // namespace burrow
