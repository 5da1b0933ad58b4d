#include "items/crates/ResourceUIAnimations.h"

#include <cmath>
#include <utility>

#include "backend/records/ItemData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "items/crates/PopupOpenCrate.h"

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

namespace {

engine::ui::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  return object.AddComponent<engine::ui::RectTransform>();
}

}  // namespace

void RewardFlight::Fly(engine::ui::SpriteRef icon, int amount) const {
  if (!start || !end || !endTarget || !startPivot || !endPivot) return;
  const auto anchor = [&](engine::Ref<engine::GameObject>& pivot, engine::GameObject& under) -> engine::GameObject& {
    if (!pivot) {
      engine::GameObject& made =
          pivotTemplate && *pivotTemplate ? (*pivotTemplate)(under) : under.engine().CreateObject("Pivot");
      RectOf(made);
      pivot = made.ref();
    }
    pivot->SetParent(&under);
    engine::ui::RectTransform& rect = RectOf(*pivot);
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.set_anchoredPosition({});
    return *pivot;
  };
  engine::GameObject& from = anchor(*startPivot, *start);
  engine::GameObject& to = anchor(*endPivot, *end);
  engine::ui::RectTransform& targetRect = RectOf(*endTarget);
  const engine::ui::RectTransform& endRect = RectOf(to);
  targetRect.anchorMin = endRect.anchorMin;
  targetRect.anchorMax = endRect.anchorMax;
  targetRect.pivot = endRect.pivot;
  // Moved under the animation canvas for the moment of the move, unless it already is there
  // (moving it away and back would change its place among its siblings).
  engine::GameObject* endParent = end->parent();
  const bool lift = animationCanvas && animationCanvas != endParent;
  if (lift) end->SetParent(animationCanvas);
  endTarget->transform().set_position(to.transform().position());
  if (lift) end->SetParent(endParent);

  engine::GameObject* flyParent = from.parent();
  engine::GameObject& copy = animableTemplate && *animableTemplate ? (*animableTemplate)(*flyParent)
                                                                   : PopupCrateRewardSlot::Build(*flyParent).gameObject();
  if (auto* tile = copy.GetComponentInChildren<PopupCrateRewardSlot>()) {
    tile->Show(PopupCrateRewardSlot::TypeCreateReward::NONE, std::move(icon), amount, 0, ItemData::ItemRarity::NONE,
               false, 0);
  }
  copy.SetActive(true);
  engine::Ref<engine::GameObject> flying = copy.ref();
  ResourceUIAnimations::ExecutePickup(
      RectOf(copy), RectOf(from), centerOffsetRadius, {0, 0, 0}, duration, ease, endTarget->transform(),
      [flying] {
        if (engine::GameObject* object = flying.get()) object->engine().Destroy(*object);
      },
      animateScale, duration + 0.25f, scaleValue);
}

}  // namespace burrow
