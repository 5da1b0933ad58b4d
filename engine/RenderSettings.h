#pragma once

#include "engine/Math.h"

namespace engine {

// The scene's linear fog: a box fades into the fog colour between the start and end distances
// from the camera. Off unless a scene turns it on.
struct RenderSettings {
  static inline bool fog = false;
  static inline Color fogColor{0.16f, 0.17f, 0.19f, 1};
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;

  // How much of the fog colour a thing `distance` away takes: 0 before the start, 1 past the end.
  static float FogAmount(float distance) {
    if (!fog) return 0;
    const float span = fogEndDistance - fogStartDistance;
    if (span <= 0) return distance >= fogEndDistance ? 1.0f : 0.0f;
    const float f = (distance - fogStartDistance) / span;
    return f < 0 ? 0 : (f > 1 ? 1 : f);
  }
};

}  // namespace engine
