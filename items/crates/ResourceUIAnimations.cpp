/*
 * Carries reward icons across the UI: an icon is scattered around its starting place, then tweens
 * move its anchored position, and on request its scale, towards a destination. Fly prepares a
 * flight by centring two pivots, laying the end target over the second and building a copy beside
 * the first; ExecutePickup then moves that copy under the target, and it is destroyed on arrival.
 * ExecuteAnimation leaves the icon under its own parent, so Landing first translates the
 * destination into that parent's coordinates. Anchored positions can be compared directly only
 * under one parent and from the same anchor point, which is what the conversions here provide.
 */
#include "items/crates/ResourceUIAnimations.h"

#include <cmath>
#include <optional>
#include <utility>

#include "backend/records/ItemData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "items/crates/PopupOpenCrate.h"

namespace burrow {

namespace {

// A uniform point in the disc of `radius`.
engine::Vector2 Scatter(float radius) {
  engine::Rng& random = engine::SharedRandom();
  const float angle = random.Range(0.0f, 6.2831853f);
  // The square root evens out the density: a draw of 0.25 gives half the radius, and the disc of
  // half the radius holds a quarter of the area. Without it the points would crowd around the
  // centre.
  const float r = radius * std::sqrt(random.Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

// Climbs past ancestors that have no rectangle, and falls back to the window's size when none has
// one.
engine::Vector2 ParentSize(const engine::ui::RectTransform& rect) {
  for (const engine::GameObject* p = rect.gameObject().parent(); p; p = p->parent()) {
    if (const auto* parent = p->GetComponent<engine::ui::RectTransform>()) return parent->rect().size();
  }
  return {static_cast<float>(engine::ui::Screen::width()), static_cast<float>(engine::ui::Screen::height())};
}

// Where the rectangle's pivot point falls in its parent, from the parent's lower left, leaving
// out its anchored position.
engine::Vector2 AnchorPoint(const engine::ui::RectTransform& rect, engine::Vector2 parent) {
  // In a parent 200 wide, anchors at 0.25 and 0.75 with a pivot of 0.5 give 200 * (0.25 + 0.5 *
  // 0.5) = 100.
  return {parent.x * (rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x),
          parent.y * (rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y)};
}

// The anchored position that puts `icon`'s pivot on `end`'s; none when they share no parent
// and `end` is not laid out on the window.
std::optional<engine::Vector2> Landing(engine::ui::RectTransform& icon, const engine::ui::RectTransform& end) {
  // Under one parent the two positions differ only by their anchor points. In a parent 400 wide,
  // with the icon anchored at 0 and the end anchored at 1 and standing at -20, the icon lands at
  // -20 + 400 - 0 = 380.
  if (icon.gameObject().parent() == end.gameObject().parent()) {
    const engine::Vector2 size = ParentSize(icon);
    const engine::Vector2 from = AnchorPoint(icon, size), to = AnchorPoint(end, size);
    const engine::Vector2 at = end.anchoredPosition();
    return engine::Vector2{at.x + to.x - from.x, at.y + to.y - from.y};
  }
  const auto shown = engine::render::LaidOutRect(end.gameObject());
  if (!shown) return std::nullopt;
  // The laid-out rectangle is measured downwards from its top while a pivot is measured upwards,
  // hence 1 - pivot.y: y 100, height 40 and pivot 0.25 give 130.
  const float x = shown->x + end.pivot.x * shown->w, y = shown->y + (1 - end.pivot.y) * shown->h;
  // Placed there for the reading, then put back: the tween moves it.
  const engine::Vector2 anchorMin = icon.anchorMin, anchorMax = icon.anchorMax, sizeDelta = icon.sizeDelta;
  const engine::Vector3 position = icon.anchoredPosition3D;
  const bool placed = engine::render::PlaceOver(icon.gameObject(), {x, y, 0, 0});
  const engine::Vector2 landing = icon.anchoredPosition();
  // Restored before the result is tested, so a failed placement leaves these values as they were
  // too. AnchorPoint below also needs the icon's own anchors back.
  icon.anchorMin = anchorMin;
  icon.anchorMax = anchorMax;
  icon.sizeDelta = sizeDelta;
  icon.anchoredPosition3D = position;
  if (!placed) return std::nullopt;
  // PlaceOver reads from centred anchors; back to the icon's own.
  const engine::Vector2 size = ParentSize(icon);
  // In a parent 800 wide, a landing of 50 from the centre becomes 50 + 400 - 0 = 450 for an icon
  // anchored at the left edge.
  const engine::Vector2 centred{size.x * 0.5f, size.y * 0.5f};
  const engine::Vector2 own = AnchorPoint(icon, size);
  return engine::Vector2{landing.x + centred.x - own.x, landing.y + centred.y - own.y};
}

}  // namespace

void ResourceUIAnimations::ExecutePickup(engine::ui::RectTransform& animated, const engine::ui::RectTransform& start,
                                         float centerOffsetRadius, engine::Vector3 endPosition, float duration,
                                         engine::Ease ease, engine::Transform& endContainer,
                                         std::function<void()> done, bool animateScale, float scaleDuration,
                                         float scaleValue) {
  const engine::Vector2 offset = Scatter(centerOffsetRadius);
  const engine::Vector2 from = start.anchoredPosition();
  animated.set_anchoredPosition({from.x + offset.x, from.y + offset.y});
  animated.gameObject().SetParent(&endContainer.gameObject());
  // Takes x and y of `endPosition` and leaves z out. `done` hangs on this tween, so it runs when
  // the move ends, whether or not the scaling has finished.
  engine::ui::Tween::AnchoredPosition(animated, {endPosition.x, endPosition.y}, duration, ease)
      .OnComplete(std::move(done));
  if (animateScale) {
    engine::ui::Tween::Scale(animated.transform(), {scaleValue, scaleValue, scaleValue}, scaleDuration, ease);
  }
}

void ResourceUIAnimations::ExecuteAnimation(engine::ui::RectTransform* icon, const engine::ui::RectTransform* end,
                                            float animationDuration, engine::Ease animationEase, bool animateScale,
                                            float animationScaleDuration, float animateScaleValue,
                                            float centerOffsetRadius) {
  if (!icon) return;
  const engine::Vector2 offset = Scatter(centerOffsetRadius);
  const engine::Vector2 at = icon->anchoredPosition();
  // Scatter and scaling come before the checks on `end`: without a destination the icon still
  // jumps and scales, then stays at its scattered place.
  icon->set_anchoredPosition({at.x + offset.x, at.y + offset.y});
  if (animateScale) {
    engine::ui::Tween::Scale(icon->transform(), {animateScaleValue, animateScaleValue, animateScaleValue},
                             animationScaleDuration, animationEase);
  }
  if (!end || end->destroyed() || end->gameObject().destroyed()) return;
  const auto landing = Landing(*icon, *end);
  if (!landing) return;
  engine::ui::Tween::AnchoredPosition(*icon, *landing, animationDuration, animationEase);
}

namespace {

engine::ui::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  return object.AddComponent<engine::ui::RectTransform>();
}

}  // namespace

void RewardFlight::Fly(engine::ui::SpriteRef icon, int amount) const {
  if (!start || !end || !endTarget || !startPivot || !endPivot) return;
  // Stores a new pivot through the caller's Ref, which is how a const method can keep it for later
  // flights. Parent, anchors and position are set on each flight, so a kept pivot follows a
  // changed `start` or `end`.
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
  // A world position is copied, so the target meets the end pivot whatever its own parent is. The
  // copy then has to fly to anchored position zero under the target.
  endTarget->transform().set_position(to.transform().position());
  if (lift) end->SetParent(endParent);

  // The pivot was just put under `start`, so this is `start`. The copy becomes the pivot's
  // sibling, and ExecutePickup can give it the pivot's anchored position unchanged.
  engine::GameObject* flyParent = from.parent();
  engine::GameObject& copy = animableTemplate && *animableTemplate ? (*animableTemplate)(*flyParent)
                                                                   : PopupCrateRewardSlot::Build(*flyParent).gameObject();
  if (auto* tile = copy.GetComponentInChildren<PopupCrateRewardSlot>()) {
    tile->Show(PopupCrateRewardSlot::TypeCreateReward::NONE, std::move(icon), amount, 0, ItemData::ItemRarity::NONE,
               false, 0);
  }
  copy.SetActive(true);
  engine::Ref<engine::GameObject> flying = copy.ref();
  // The callback looks the copy up through a Ref because it may be gone before the move ends. The
  // scale tween is given 0.25 more than the move, so it is still running when the copy is
  // destroyed.
  ResourceUIAnimations::ExecutePickup(
      RectOf(copy), RectOf(from), centerOffsetRadius, {0, 0, 0}, duration, ease, endTarget->transform(),
      [flying] {
        if (engine::GameObject* object = flying.get()) object->engine().Destroy(*object);
      },
      animateScale, duration + 0.25f, scaleValue);
}

}  // namespace burrow
