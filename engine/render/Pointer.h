#pragma once

#include "engine/Math.h"

namespace engine {
class Component;
}

namespace engine::render {

struct DrawList;

// A finger's event as the window's input delivers it: where (window pixels, as in the draw
// list) and the frame the player saw; no frame on a move.
struct PointerEventData {
  Vector2 pixel{};
  const DrawList* frame = nullptr;
};

// A control of the game's own (a selectable component) that handles a tap itself.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Told when a finger that went down on its control (or inside it) starts dragging, once it
// has moved kDragThreshold pixels, and when that finger leaves the screen, after the tap it
// may still give.
class IDragHandler {
 public:
  static constexpr float kDragThreshold = 10;
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Taps `control` as the window's input does: a button clicks, a toggle flips, a control of
// the game's own handles it. False when it can't be used or takes no taps.
bool SendClick(Component& control, const PointerEventData& data);

}  // namespace engine::render
