#pragma once

#include "engine/Object.h"

namespace engine::ui {

// The root of a screen or overlay; shown while enabled.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

// Fades and locks a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
