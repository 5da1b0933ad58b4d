/*
 * Answers sphere overlap and ray queries by walking one shared list of colliders, which a collider
 * joins when constructed and leaves when destroyed. A query skips those that are inactive or off
 * its mask, then compares world-space centres and radii, so its cost grows with the number of live
 * colliders. A screen point becomes a ray and takes the same walk.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"

namespace engine {

namespace {
// Live colliders in creation order.
std::vector<SphereCollider*>& Colliders() {
  static std::vector<SphereCollider*> colliders;
  return colliders;
}

bool Queried(const SphereCollider& c, int layerMask) {
  if (c.destroyed() || !c.isActiveAndEnabled()) return false;
  const int layer = c.gameObject().layer();
  // Shifting by a negative count or by 32 is undefined, so a layer outside 0 to 31 matches no
  // mask, kAllLayers included.
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

// Distance along a normalised ray to the sphere, or a negative value when missed.
float RayToSphere(const Ray& ray, Vector3 dir, Vector3 center, float radius) {
  const Vector3 oc = ray.origin - center;
  const float c = Vector3::Dot(oc, oc) - radius * radius;
  if (c <= 0) return 0;  // starts inside
  const float b = Vector3::Dot(oc, dir);
  if (b > 0) return -1;  // facing away from it
  // `dir` must have unit length, which makes the quadratic's leading factor 1. Sphere at z 4,
  // radius 1, ray from 0 along +z: c = 15, b = -4, disc = 1, distance 4 - 1 = 3.
  const float disc = b * b - c;
  if (disc < 0) return -1;
  return -b - std::sqrt(disc);
}
}  // namespace

SphereCollider::SphereCollider() { Colliders().push_back(this); }

SphereCollider::~SphereCollider() {
  auto& all = Colliders();
  // Erasing keeps the others in creation order, which decides ties.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

float SphereCollider::worldRadius() const {
  const Vector3 s = transform().lossyScale();
  // Sizes without sign, so a mirrored scale of -3 still triples the radius.
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void Physics::OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<SphereCollider*>& out) {
  out.clear();
  for (SphereCollider* c : Colliders()) {
    if (!Queried(*c, layerMask)) continue;
    const float reach = radius + c->worldRadius();
    const Vector3 d = c->worldCenter() - center;
    if (Vector3::Dot(d, d) <= reach * reach) out.push_back(c);
  }
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) {
  const Vector3 dir = ray.direction.normalized();
  // Written as a negation so that a NaN length is refused too.
  if (dir == Vector3{} || !(maxDistance >= 0)) return false;
  float best = std::numeric_limits<float>::infinity();
  SphereCollider* found = nullptr;
  for (SphereCollider* c : Colliders()) {
    if (!Queried(*c, layerMask)) continue;
    const float t = RayToSphere(ray, dir, c->worldCenter(), c->worldRadius());
    if (t < 0 || t > maxDistance || t >= best) continue;
    best = t;
    found = c;
  }
  if (!found) return false;
  if (hit) *hit = {found, best, ray.origin + dir * best};
  return true;
}

bool Physics::ScreenPointRaycast(const Camera& camera, Vector2 screen, RaycastHit* hit) {
  return Raycast(camera.ScreenPointToRay(screen), std::numeric_limits<float>::max(), kAllLayers, hit);
}

}  // namespace engine
