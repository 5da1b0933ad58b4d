/*
 * Runs a timed line-of-sight search around the object. Update counts game time down and then lets
 * Detect rebuild the visible list from the colliders in range, dropping the dead, those outside
 * the cone and those behind obstacles. The nearest survivor goes out through the events, and
 * `_hadTarget` carries the outcome over to the next pass.
 */
#include "dwellers/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

engine::Vector3 FieldOfView::DirectionFromAngle(float degrees) const {
  if (_globalRotation) degrees += transform().eulerAngles().y;
  const float a = degrees * 0.017453292f;
  return {std::sin(a), 0, std::cos(a)};
}

void FieldOfView::Update() {
  // The frame that brings the wait to 0 or below still returns, so the pass runs one frame later.
  // A 0.25 s delay with 0.125 s frames gives a pass on every third frame.
  if (_timeToDetect > 0) {
    _timeToDetect -= engine().deltaTime();
    return;
  }
  _timeToDetect = _delayBetweenDetections;
  Detect();
}

void FieldOfView::Detect() {
  const engine::Vector3 origin = transform().position();
  const engine::Vector3 forward = transform().forward();
  _visibleTargets.clear();
  engine::Physics::OverlapSphere(origin, _radius, _targetMask, _hits);
  engine::Transform* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (engine::SphereCollider* collider : _hits) {
    engine::GameObject& other = collider->gameObject();
    if (&other == &gameObject()) continue;
    const Health* health = other.GetComponent<Health>();
    // A collider without a unit on it could never be hit: following it would stall the
    // unit for good.
    if (!health) {
      if (!_warnedBareCollider) {
        _warnedBareCollider = true;
        engine::Log::Warning("FieldOfView: '" + other.name() + "' is on a unit layer without Health; skipped");
      }
      continue;
    }
    if (health->CurrentHealth() <= 0) continue;
    const engine::Vector3 toTarget = other.transform().position() - origin;
    const float distance = toTarget.magnitude();
    const engine::Vector3 direction = toTarget.normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(forward.normalized(), direction), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * engine::Mathf::kRad2Deg;
    // A cone of 90 accepts less than 45 degrees to either side. The negated test also drops a NaN
    // angle.
    if (!(angle < _viewAngle / 2)) continue;
    if (engine::Physics::Raycast({origin, direction}, distance, _obstacleMask)) continue;
    _visibleTargets.push_back(other.transform().ref());
    // The strict comparison keeps the earlier hit when distances are equal.
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = &other.transform();
    }
  }
  // The previous pass's answer, even when that unit has gone since.
  const bool hadTarget = _hadTarget;
  _hadTarget = nearest != nullptr;
  _nearestTarget = nearest ? nearest->ref() : engine::Ref<engine::Transform>();
  // A target is announced on each pass that finds one, even the same one again; the stop event
  // needs a change from some target to none.
  if (nearest) {
    OnDetectNewTarget.Invoke(nearest);
  } else if (hadTarget) {
    OnStopDetecting.Invoke();
  }
}

}  // namespace burrow
