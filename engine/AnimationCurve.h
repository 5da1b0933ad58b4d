#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A point of an animation curve; tangents are slopes (value per time unit).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through keyframes: cubic Hermite between neighbouring keys, held at the first
// and last value outside them. Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 without keys. An infinite tangent makes the segment hold its left value (a step).
  float Evaluate(float t) const;

  // Inserts in time order (after keys of the same time); returns the key's index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
