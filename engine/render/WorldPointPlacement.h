#pragma once

#include <optional>

#include "engine/Camera.h"
#include "engine/render/DrawList.h"

namespace engine::render {

// Where a world point shows on the window through `camera`: window pixels, y down.
Vector2 WorldPointOnWindow(const Camera& camera, Vector3 world, const ScreenLayout& layout = ScreenLayout::Current());

// Centres `object` (an interface object under a laid-out one, its size kept) on the window
// pixel where `world` shows, moved by `offset` window pixels (y down). With `bounds` its
// centre is kept inside them, so a marker of a point off screen stands on the edge nearest
// to it. False when its parent is not laid out.
bool PlaceAtWorldPoint(GameObject& object, const Camera& camera, Vector3 world, Vector2 offset = {},
                       const std::optional<PixelRect>& bounds = std::nullopt,
                       const ScreenLayout& layout = ScreenLayout::Current());

// The bounds that keep an object of `size` window pixels whole on the window, with extra
// margins at the bottom and the top.
PixelRect InsideWindow(Vector2 size, float bottomMargin = 0, float topMargin = 0,
                       const ScreenLayout& layout = ScreenLayout::Current());

// Keeps its object over a world object's place, after every frame's work (LateUpdate, so
// after the camera has moved for the frame). Labels and edge markers of the world view use it.
class WorldPointFollower : public Component {
 public:
  Ref<GameObject> target;
  Ref<Camera> camera;  // none: the main camera
  Vector3 worldOffset{};
  Vector2 windowOffset{};
  // Kept whole on the window, `bottomMargin` and `topMargin` pixels clear of those edges.
  bool clampToWindow = false;
  float bottomMargin = 0;
  float topMargin = 0;
  // Follows only while this is set.
  bool following = true;

  // Places it now; false when there is nothing to follow or nowhere to place it.
  bool Place(const ScreenLayout& layout = ScreenLayout::Current());

 protected:
  void LateUpdate() override { if (following) Place(); }
};

}  // namespace engine::render
