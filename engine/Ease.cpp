/*
 * Shapes a tween's linear progress into one of the Ease curves. EaseValue settles both ends first,
 * so the formulas see only t strictly between 0 and 1, and leaves the bounce to OutBounce. No
 * state is kept between calls.
 */
#include "engine/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// The usual back overshoot (about 10 %).
constexpr float kBack = 1.70158f;
// InOutBack halves its curve, so it needs a larger constant to dip as far: about -0.1 at t = 0.25.
constexpr float kBackInOut = kBack * 1.525f;
// One swing per 0.3 of t.
constexpr float kElastic = 2 * kPi / 3;

// Four parabolas that meet at 1, since n equals d squared. At t = 0.5 the second applies: t
// becomes -0.045 and the result 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  // Written so that NaN also gives 0.
  if (!(t > 0)) return 0;
  // Needed for an exact end: OutElastic's formula gives about 1.0005 at 1.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InFlash:
      // An accelerating flash: the quadratic ease-in.
      return t * t;
    case Ease::InElastic:
      // Three damped swings that grow into the end.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
  }
  // Reached only by a value outside the enumerators, which then moves linearly.
  return t;
}

}  // namespace engine
