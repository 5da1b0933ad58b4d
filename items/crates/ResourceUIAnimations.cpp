#include "items/crates/ResourceUIAnimations.h"

#include <cmath>
#include <utility>

#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace burrow {

void ResourceUIAnimations::ExecutePickup(engine::ui::RectTransform& animated, const engine::ui::RectTransform& start,
                                         float centerOffsetRadius, engine::Vector3 endPosition, float duration,
                                         engine::Ease ease, engine::Transform& endContainer,
                                         std::function<void()> done, bool animateScale, float scaleDuration,
                                         float scaleValue) {
  // A uniform point in the disc.
  engine::Rng& random = engine::SharedRandom();
  const float angle = random.Range(0.0f, 6.2831853f);
  const float radius = centerOffsetRadius * std::sqrt(random.Value());
  const engine::Vector2 from = start.anchoredPosition();
  animated.set_anchoredPosition({from.x + radius * std::cos(angle), from.y + radius * std::sin(angle)});
  animated.gameObject().SetParent(&endContainer.gameObject());
  engine::ui::Tween::AnchoredPosition(animated, {endPosition.x, endPosition.y}, duration, ease)
      .OnComplete(std::move(done));
  if (animateScale) {
    engine::ui::Tween::Scale(animated.transform(), {scaleValue, scaleValue, scaleValue}, scaleDuration, ease);
  }
}

}  // namespace burrow
