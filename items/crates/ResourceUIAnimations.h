#pragma once

#include <functional>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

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

  // Moves an icon already in the animation canvas: scatters it within `centerOffsetRadius`
  // of where it stands, tweens its scale (when `animateScale`) and, while both still exist,
  // tweens it onto the end rectangle's place as it is now.
  static void ExecuteAnimation(engine::ui::RectTransform* icon, const engine::ui::RectTransform* end,
                               float animationDuration, engine::Ease animationEase, bool animateScale,
                               float animationScaleDuration, float animateScaleValue, float centerOffsetRadius);
};

// One reward icon flown into the reward row, as the crate opening and the chapter reward do it:
// the flight's places, the templates it copies and its motion. The two pivots are made on the
// first flight and kept for the next.
struct RewardFlight {
  using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

  engine::GameObject* start = nullptr;
  engine::GameObject* end = nullptr;
  engine::GameObject* endTarget = nullptr;
  engine::GameObject* animationCanvas = nullptr;
  engine::Ref<engine::GameObject>* startPivot = nullptr;
  engine::Ref<engine::GameObject>* endPivot = nullptr;
  const Template* pivotTemplate = nullptr;     // unset: an empty rectangle
  const Template* animableTemplate = nullptr;  // unset: a reward tile
  float centerOffsetRadius = 0;
  float duration = 0;
  engine::Ease ease = engine::Ease::Linear;
  bool animateScale = false;
  float scaleValue = 1;

  // Flies a copy showing `icon` and `amount` from the start pivot to the end target, where
  // it goes; nothing when a place is missing.
  void Fly(engine::ui::SpriteRef icon, int amount) const;
};

}  // namespace burrow
