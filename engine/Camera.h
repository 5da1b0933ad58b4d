#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// Looks along its object's forward axis (+z) with +y up. Screen points are in pixels with
// (0, 0) at the bottom left; the screen is the device screen unless a size is set.
class Camera : public Component {
 public:
  bool orthographic = false;
  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  // Half the view's height in world units (orthographic).
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Kept for scenes that switch lens settings; the headless camera projects the same either way.
  bool usePhysicalProperties = false;
  // The scene's main camera (what Camera::main finds).
  bool isMainCamera = false;

  // The part of the screen the camera draws into, in fractions of it from the bottom left:
  // all of it, unless bands of the screen are kept for the interface. The lens stays the
  // whole screen's, centred on the part, so the world keeps its size on screen and the part
  // shows what lies around the view's axis; screen points stay the whole screen's.
  struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
    bool whole() const { return x == 0 && y == 0 && width == 1 && height == 1; }
    bool operator==(const Viewport&) const = default;
  };
  Viewport viewport;
  // Whether a screen point (pixels) lies in the viewport.
  bool Shows(Vector2 screen) const;

  // The first active, enabled camera marked as main in the current engine; null when none.
  static Camera* main();

  // 0 means "the device screen".
  void SetPixelSize(int width, int height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The ray from the near plane through `screen` (pixels) into the scene.
  Ray ScreenPointToRay(Vector2 screen) const;
  // Pixels of a world point, with z its depth along the view (negative behind the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
