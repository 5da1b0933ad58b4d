#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// One button a tutorial step points at with the spotlight, set in the scene.
struct CallToActionData {
  // The scene object of the button to point at.
  engine::Ref<engine::GameObject> ButtonToCopy;
  // The input-blocking panel behind the spotlight is visible rather than transparent; it blocks input either way.
  bool VisibleBlockPanel = false;
  // Degrees about the axis normal to the screen.
  float HandRotation = 0.0f;
  // Added to the hand's position.
  engine::Vector3 HandOffset{};
};

}  // namespace burrow
