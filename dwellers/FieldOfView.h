#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Ref.h"

namespace burrow {

// Finds the nearest visible living unit of the other side, one pass every
// `_delayBetweenDetections` seconds of game time while switched on.
class FieldOfView : public engine::Component {
 public:
  float _viewAngle = 360;  // degrees, the whole cone
  int _targetMask = 0;
  int _obstacleMask = 0;
  float _delayBetweenDetections = 0.2f;
  bool _globalRotation = false;

  engine::Event<engine::Transform*> OnDetectNewTarget;
  engine::Event<> OnStopDetecting;

  float Radius() const { return _radius; }
  void set_Radius(float value) { _radius = value; }
  float ViewAngle() const { return _viewAngle; }
  const std::vector<engine::Ref<engine::Transform>>& VisibleTargets() const { return _visibleTargets; }
  engine::Transform* NearestTarget() const { return _nearestTarget.get(); }

  // (sin a, 0, cos a) of the angle, turned by the object's own yaw with `_globalRotation`.
  engine::Vector3 DirectionFromAngle(float degrees) const;

 protected:
  void Start() override { _visibleTargets.reserve(50); }
  void Update() override;

 private:
  void Detect();

  float _radius = 0;
  float _timeToDetect = 0;
  std::vector<engine::Ref<engine::Transform>> _visibleTargets;
  std::vector<engine::SphereCollider*> _hits;
  engine::Ref<engine::Transform> _nearestTarget;
  bool _hadTarget = false;
  bool _warnedBareCollider = false;
};

}  // namespace burrow
