/*
 * Converts between screen pixels and world space for perspective and orthographic cameras. Both
 * directions go through offsets measured from the viewport's centre and use the same field of view
 * or orthographic size, so WorldToScreenPoint undoes ScreenPointToRay. A camera without its own
 * pixel size follows the screen's.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ScreenSize.h"

namespace engine {

Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  return e ? e->mainCamera() : nullptr;
}

int Camera::pixelWidth() const { return pixelWidth_ > 0 ? pixelWidth_ : ScreenSize::width(); }
int Camera::pixelHeight() const { return pixelHeight_ > 0 ? pixelHeight_ : ScreenSize::height(); }

float Camera::aspect() const {
  const int h = pixelHeight();
  // A zero height gives a square aspect instead of a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

bool Camera::Shows(Vector2 screen) const {
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  // The edges count as inside: a viewport with x 0.5 and width 0.5 on 100 pixels shows 50 to 100.
  return screen.x >= viewport.x * w && screen.x <= (viewport.x + viewport.width) * w && screen.y >= viewport.y * h &&
         screen.y <= (viewport.y + viewport.height) * h;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  // -1 .. 1 across a screen's size, from the viewport's centre.
  const float nx = 2.0f * screen.x / w - 2.0f * viewport.x - viewport.width;
  // A full viewport gives -1 to 1; one half as wide gives -0.5 to 0.5.
  const float ny = 2.0f * screen.y / h - 2.0f * viewport.y - viewport.height;
  const Transform& t = transform();
  const Quaternion rot = t.rotation();
  const Vector3 pos = t.position();
  if (orthographic) {
    const Vector3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
    // Orthographic rays are parallel; only their start on the near plane varies.
    return {pos + rot * local, rot * Vector3{0, 0, 1}};
  }
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
  const Vector3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
  const Vector3 dir = (rot * local).normalized();
  // local has z = 1, so scaling it by nearClipPlane puts the start on the near plane.
  return {pos + rot * (local * nearClipPlane), dir};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  const Vector3 local = t.rotation().inverse() * (world - t.position());
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  float nx = 0, ny = 0;
  if (orthographic) {
    nx = orthographicSize > 0 ? local.x / (orthographicSize * aspect()) : 0;
    ny = orthographicSize > 0 ? local.y / orthographicSize : 0;
  } else {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
    // A point in the camera's own plane has no projection.
    if (local.z == 0 || tanHalf == 0) return {0, 0, local.z};
    nx = local.x / (local.z * tanHalf * aspect());
    ny = local.y / (local.z * tanHalf);
  }
  // z is the distance along the view axis. It is negative behind the camera, where x and y still
  // get values, so callers have to check its sign.
  return {(viewport.x + 0.5f * viewport.width + 0.5f * nx) * w, (viewport.y + 0.5f * viewport.height + 0.5f * ny) * h,
          local.z};
}

}  // namespace engine
