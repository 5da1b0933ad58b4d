#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector2 a, Vector2 b) = default;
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
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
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
