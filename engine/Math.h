#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Scalar helpers.
struct Mathf {
  static constexpr float kPi = 3.14159265358979f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // From a to b by t, with t held in [0, 1].
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

  // One step of critically damped smoothing towards `target` over `deltaTime`; `velocity` is
  // the caller's state between steps. `smoothTime` is roughly the time to reach the target.
  // Never passes the target: a step that would cross it lands on it and stops.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {
      out = target;
      velocity = 0.0f;
    }
    return out;
  }
};

struct Vector2 {
  float x = 0, y = 0;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector2 a, Vector2 b) = default;
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vector3 a, Vector3 b) = default;
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // Unclamped: t outside [0, 1] extrapolates (eased tweens overshoot on purpose).
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 LerpClamped(Vector3 a, Vector3 b, float t) { return Lerp(a, b, Mathf::Clamp01(t)); }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Zero for a (near) zero vector.
  Vector3 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  // Turns `current` towards `target` by at most `maxRadians` and moves its length towards the
  // target's by at most `maxMagnitudeDelta`.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta) {
    const float cm = current.magnitude(), tm = target.magnitude();
    if (cm < 1e-5f || tm < 1e-5f) return target;
    const Vector3 a = current / cm, b = target / tm;
    const float cosine = Dot(a, b) < -1.0f ? -1.0f : (Dot(a, b) > 1.0f ? 1.0f : Dot(a, b));
    const float angle = std::acos(cosine);
    const float length = cm + Mathf::Clamp(tm - cm, -maxMagnitudeDelta, maxMagnitudeDelta);
    if (angle <= maxRadians) return b * length;
    Vector3 axis = Cross(a, b).normalized();
    if (axis == Vector3{}) {
      // Opposite: turn about the up axis (or x for a vertical vector), made perpendicular to a.
      const Vector3 up = std::fabs(a.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
      axis = (up - a * Dot(up, a)).normalized();
    }
    // Rodrigues: the axis is perpendicular to a.
    const Vector3 turned = a * std::cos(maxRadians) + Cross(axis, a) * std::sin(maxRadians);
    return turned * length;
  }
  // SmoothDamp per axis, as Mathf::SmoothDamp; the speed limit applies to the whole vector.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = change.magnitude();
    if (len > maxChange) change = change * (maxChange / len);
    const Vector3 goal = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = goal + (change + temp) * decay;
    // Passed the target: land on it.
    if (Dot(target - current, out - target) > 0.0f) {
      out = target;
      velocity = Vector3{};
    }
    return out;
  }
};

// A half-line from `origin` along `direction` (unit length when made by a camera).
struct Ray {
  Vector3 origin{};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;

  Plane() = default;
  // Through `point`, facing `inNormal` (normalised here).
  Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}

  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  // True when the ray meets the plane ahead of its origin; `enter` is the distance along the
  // ray (0 when parallel, negative when the plane lies behind).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float from = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0;
      return false;
    }
    enter = from / along;
    return enter > 0;
  }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quaternion Euler(float ex, float ey, float ez) {
    constexpr float kHalfRad = 3.14159265358979f / 360.0f;
    const float cx = std::cos(ex * kHalfRad), sx = std::sin(ex * kHalfRad);
    const float cy = std::cos(ey * kHalfRad), sy = std::sin(ey * kHalfRad);
    const float cz = std::cos(ez * kHalfRad), sz = std::sin(ez * kHalfRad);
    const Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
  }

  Quaternion inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Spherical interpolation along the shorter way; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    float wa = 1 - t, wb = t;
    if (d < 0.9995f) {
      const float theta = std::acos(d);
      const float s = std::sin(theta);
      wa = std::sin((1 - t) * theta) / s;
      wb = std::sin(t * theta) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float m = std::sqrt(Dot(q, q));
    return m > 0 ? Quaternion{q.x / m, q.y / m, q.z / m, q.w / m} : identity();
  }
  // Turns `from` towards `to` by at most `maxDegrees`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float d = std::fabs(Dot(from, to));
    const float angle = d >= 1 ? 0.0f : 2 * std::acos(d) * Mathf::kRad2Deg;
    if (angle <= maxDegrees || angle == 0) return to;
    return Slerp(from, to, maxDegrees / angle);
  }

  // The rotation that turns +z to `forward` with +y as close to `up` as it can be.
  // Identity for a zero forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0}) {
    const Vector3 f = forward.normalized();
    if (f == Vector3{}) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3{}) r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f).normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f of the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
      const float s = std::sqrt(trace + 1.0f) * 2;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
  }

  // The Euler angles in degrees, each in [0, 360), that Euler() turns back into this
  // rotation. Facing straight up or down (x of 90 or 270) the z angle is given as 0.
  Vector3 eulerAngles() const {
    constexpr float kDeg = 180.0f / 3.14159265358979f;
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0) return {};
    const float qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of the rotation matrix Ry * Rx * Rz that the angles come from.
    const float m12 = 2 * (qy * qz - qw * qx);
    const float sx = m12 < -1 ? 1 : (m12 > 1 ? -1 : -m12);
    float ex = std::asin(sx), ey = 0, ez = 0;
    if (std::fabs(sx) < 0.99999f) {
      ey = std::atan2(2 * (qx * qz + qw * qy), 1 - 2 * (qx * qx + qy * qy));
      ez = std::atan2(2 * (qx * qy + qw * qz), 1 - 2 * (qx * qx + qz * qz));
    } else {
      // Gimbal lock: only y - z (up) or y + z (down) is defined; all of it goes to y.
      const float m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz);
      ey = sx > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    const auto wrap = [](float deg) {
      float d = std::fmod(deg, 360.0f);
      if (d < 0) d += 360.0f;
      return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex * kDeg), wrap(ey * kDeg), wrap(ez * kDeg)};
  }

  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    const Quaternion p{v.x, v.y, v.z, 0};
    const Quaternion r = q * p * q.inverse();
    return {r.x, r.y, r.z};
  }
  friend bool operator==(Quaternion a, Quaternion b) = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  friend bool operator==(Color a, Color b) = default;
};

// A colour with 8-bit channels.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(Color32 a, Color32 b) = default;
};

}  // namespace engine
