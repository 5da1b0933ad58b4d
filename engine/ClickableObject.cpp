#include "engine/ClickableObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// As the drawing shows a one-sided part: its front within 45 degrees of the line of sight.
constexpr float kOneSidedMinCosine = 0.7071f;

bool SeenFromFront(const GameObject& o, const Camera& camera) {
  const Transform& eye = camera.transform();
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (!p->GetComponent<OneSided>()) continue;
    const Vector3 sight = camera.orthographic ? eye.forward() : p->transform().position() - eye.position();
    const float length = sight.magnitude();
    if (!(length > 0 && Vector3::Dot(p->transform().forward(), sight) / length > kOneSidedMinCosine)) return false;
  }
  return true;
}

// Where `ray` enters the box `renderer` is drawn as, from its origin on; none when it misses.
std::optional<float> HitBox(const Renderer& renderer, const Ray& ray) {
  const Transform& t = renderer.transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 half{std::abs(renderer.size.x * scale.x) * 0.5f, std::abs(renderer.size.y * scale.y) * 0.5f,
                     std::abs(renderer.size.z * scale.z) * 0.5f};
  // In the box's axes, whose lengths stay world lengths.
  const Quaternion toBox = t.rotation().inverse();
  const Vector3 from = toBox * (ray.origin - t.position());
  const Vector3 along = toBox * ray.direction;
  float enter = 0;
  float leave = std::numeric_limits<float>::infinity();
  const float o[3] = {from.x, from.y, from.z};
  const float d[3] = {along.x, along.y, along.z};
  const float h[3] = {half.x, half.y, half.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (std::abs(o[axis]) > h[axis]) return std::nullopt;  // parallel to this slab, outside it
      continue;
    }
    float a = (-h[axis] - o[axis]) / d[axis];
    float b = (h[axis] - o[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

}  // namespace

Camera* ClickableObject::TapCamera() const {
  Camera* c = camera ? camera.get() : engine().mainCamera();
  return c && !c->destroyed() && c->isActiveAndEnabled() ? c : nullptr;
}

std::optional<float> ClickableObject::Raycast(const Ray& ray, const Camera& seenBy) const {
  if (!SeenFromFront(gameObject(), seenBy)) return std::nullopt;
  std::optional<float> nearest;
  // The object and its active children, depth first; a one-sided child turned away hides its part.
  std::vector<const GameObject*> pending{&gameObject()};
  while (!pending.empty()) {
    const GameObject* o = pending.back();
    pending.pop_back();
    if (o != &gameObject() && o->GetComponent<OneSided>() && !SeenFromFront(*o, seenBy)) continue;
    if (const auto* r = o->GetComponent<Renderer>(); r && r->enabled() && r->isVisible) {
      if (const std::optional<float> at = HitBox(*r, ray); at && (!nearest || *at < *nearest)) nearest = at;
    }
    for (const GameObject* child : o->children()) {
      if (child->activeSelf() && !child->destroyed()) pending.push_back(child);
    }
  }
  return nearest;
}

ClickableObject* ClickableObject::Under(const Engine& engine, Vector2 viewport) {
  ClickableObject* best = nullptr;
  float bestDistance = 0;
  for (ClickableObject* c : engine.FindObjectsOfType<ClickableObject>()) {
    if (!c->enabled()) continue;
    const Camera* eye = c->TapCamera();
    if (!eye) continue;
    const Vector2 screen{viewport.x * static_cast<float>(eye->pixelWidth()),
                         viewport.y * static_cast<float>(eye->pixelHeight())};
    if (!eye->Shows(screen)) continue;  // nothing of the scene is drawn there
    const std::optional<float> at = c->Raycast(eye->ScreenPointToRay(screen), *eye);
    if (at && (!best || *at < bestDistance)) {
      best = c;
      bestDistance = *at;
    }
  }
  return best;
}

void ClickableObject::Press() {
  if (!TakesTaps()) return;
  pressed_ = true;
  onPress.Invoke();
}

void ClickableObject::Release() {
  // Only the press it took is released: a press while closed never reaches its actions.
  if (std::exchange(pressed_, false)) releasePending_ = true;
}

void ClickableObject::Update() {
  if (!std::exchange(releasePending_, false)) return;
  onRelease.Invoke();
}

}  // namespace engine
