#pragma once

#include <functional>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace burrow {

// Flies a copy of a reward icon into its place. Below the market, since the crate opening
// flies its rewards with it too.
class ResourceUIAnimations {
 public:
  // The camera of the shared fly-to-counter animations; set by the crate opening.
  static inline engine::Camera* camera = nullptr;

  // Places `animated` at the start rectangle's anchored position plus a random point within
  // `centerOffsetRadius`, moves it under `endContainer` and tweens its anchored position to
  // `endPosition` over `duration` (and its scale to `scaleValue` over `scaleDuration` when
  // `animateScale`), then calls `done`.
  static void ExecutePickup(engine::ui::RectTransform& animated, const engine::ui::RectTransform& start,
                            float centerOffsetRadius, engine::Vector3 endPosition, float duration, engine::Ease ease,
                            engine::Transform& endContainer, std::function<void()> done, bool animateScale,
                            float scaleDuration, float scaleValue);
};

}  // namespace burrow
