#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;

// A sphere that the physics queries find. Its object's layer says which masks see it; there
// is no simulation, only queries.
class SphereCollider : public Component {
 public:
  SphereCollider();
  ~SphereCollider() override;

  float radius = 0.5f;
  Vector3 center{};  // in the object's space

  Vector3 worldCenter() const { return transform().TransformPoint(center); }
  // The radius grown by the object's largest scale axis.
  float worldRadius() const;
};

struct RaycastHit {
  SphereCollider* collider = nullptr;
  float distance = 0;
  Vector3 point{};
};

// Queries over the live colliders of active objects. Hits come in the order the colliders
// were created, which decides every tie.
struct Physics {
  // Every collider on a layer of `layerMask` touching the sphere; `out` is cleared first and
  // keeps its storage.
  static void OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<SphereCollider*>& out);
  // The nearest collider on `layerMask` that the ray meets within `maxDistance` (a ray
  // starting inside a collider meets it at 0); false when none.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit = nullptr);
  // The nearest collider of any layer under a screen point of `camera`.
  static bool ScreenPointRaycast(const Camera& camera, Vector2 screen, RaycastHit* hit = nullptr);

  static constexpr int kAllLayers = -1;
};

}  // namespace engine
