#pragma once

#include "engine/Object.h"

namespace engine::ui {

// The root of a screen or overlay; shown while enabled.
class Canvas : public Component {
 public:
  enum class RenderMode {
    ScreenSpaceOverlay,  // over the whole screen
    WorldSpace,          // at its transform's place in the scene, seen through the main camera
  };
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // World space: canvas units (the rect transform's size) per world unit.
  float pixelsPerUnit = 100;
};

// Fades and locks a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
