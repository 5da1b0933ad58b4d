/*
 * Turns world points into window pixels and centres interface objects on them. A follower's Place
 * measures its object, derives the bounds when clamping, and hands both to PlaceAtWorldPoint,
 * which projects, offsets, clamps and then places. Positions are object centres in window pixels
 * until the final step makes them a top-left corner.
 */
#include "engine/render/WorldPointPlacement.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::render {

Vector2 WorldPointOnWindow(const Camera& camera, Vector3 world, const ScreenLayout& layout) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  // The camera counts up from the bottom in its own pixels; the window down from the top.
  const float w = static_cast<float>(std::max(1, camera.pixelWidth()));
  const float h = static_cast<float>(std::max(1, camera.pixelHeight()));
  // With a camera 960 pixels high and a window of 1920, screen.y 720 gives (1 - 0.75) × 1920 =
  // 480.
  return {screen.x / w * static_cast<float>(layout.width), (1 - screen.y / h) * static_cast<float>(layout.height)};
}

PixelRect InsideWindow(Vector2 size, float bottomMargin, float topMargin, const ScreenLayout& layout) {
  const float halfW = size.x * 0.5f, halfH = size.y * 0.5f;
  const float left = halfW, right = static_cast<float>(layout.width) - halfW;
  const float top = halfH + topMargin, bottom = static_cast<float>(layout.height) - halfH - bottomMargin;
  // An object larger than the window gets a zero extent, not a negative one, which std::clamp must
  // not be given; its centre is then pinned to left or top.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool PlaceAtWorldPoint(GameObject& object, const Camera& camera, Vector3 world, Vector2 offset,
                       const std::optional<PixelRect>& bounds, const ScreenLayout& layout) {
  Vector2 at = WorldPointOnWindow(camera, world, layout);
  at.x += offset.x;
  at.y += offset.y;
  // The clamp comes after the offset, so the offset can't push the centre out of the bounds.
  if (bounds) {
    at.x = std::clamp(at.x, bounds->x, bounds->x + bounds->w);
    at.y = std::clamp(at.y, bounds->y, bounds->y + bounds->h);
  }
  // Its size in window pixels, from the canvas units it has.
  const std::optional<PixelRect> shown = LaidOutRect(object, layout);
  const float w = shown ? shown->w : 0, h = shown ? shown->h : 0;
  return PlaceOver(object, {at.x - 0.5f * w, at.y - 0.5f * h, w, h}, layout);
}

bool WorldPointFollower::Place(const ScreenLayout& layout) {
  const Camera* view = camera ? camera.get() : engine().mainCamera();
  if (!target || !view) return false;
  std::optional<PixelRect> bounds;
  if (clampToWindow) {
    const std::optional<PixelRect> shown = LaidOutRect(gameObject(), layout);
    // An object with no laid-out rectangle counts as a point, so only the margins narrow the
    // bounds.
    bounds = InsideWindow(shown ? Vector2{shown->w, shown->h} : Vector2{}, bottomMargin, topMargin, layout);
  }
  const Vector3 world = target->transform().position() + worldOffset;
  return PlaceAtWorldPoint(gameObject(), *view, world, windowOffset, bounds, layout);
}

}  // namespace engine::render
