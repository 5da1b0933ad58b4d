#pragma once

#include "engine/Object.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

// The screen rectangle of a UI object, laid out against its parent's rectangle (or the
// screen, for a root).
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector3 anchoredPosition3D{};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const { return {anchoredPosition3D.x, anchoredPosition3D.y}; }
  void set_anchoredPosition(Vector2 p) { anchoredPosition3D = {p.x, p.y, anchoredPosition3D.z}; }

  // Stretches over the whole parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition3D = {};
  }

  // The rectangle in its own space: the origin is the pivot.
  Rect rect() const {
    const Vector2 parent = ParentSize();
    const float w = parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float h = parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
  }

 private:
  Vector2 ParentSize() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
      if (auto* rt = p->GetComponent<RectTransform>()) return rt->rect().size();
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
};

// A marker laid out beside its parent's rect instead of inside it: its rect transform's size
// on the side of the parent with room on the window, clear of the parent's text where it can
// be, and drawn over everything else of its canvas.
class LaidBeside : public Component {
 public:
  float gap = 6;  // canvas units between it and its parent
};

}  // namespace engine::ui
