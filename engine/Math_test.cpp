#include "engine/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
  for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
    const Vector3 ra = a * v, rb = b * v;
    EXPECT_NEAR(ra.x, rb.x, 1e-4f) << what;
    EXPECT_NEAR(ra.y, rb.y, 1e-4f) << what;
    EXPECT_NEAR(ra.z, rb.z, 1e-4f) << what;
  }
}

TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 200, 45}, {330, 200, 45}},
      {{0, 0, 370}, {0, 0, 10}},
      {{0, -90, 0}, {0, 270, 0}},
      {{100, 0, 0}, {80, 180, 180}},  // the same rotation, written the other way
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in.x, c.in.y, c.in.z);
    const Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.z, c.out.z, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), q, "round trip");
  }
}

TEST(QuaternionTest, EulerAnglesStraightUpOrDownPutTheTurnOnY) {
  for (Vector3 in : {Vector3{90, 50, 10}, Vector3{-90, 50, 10}, Vector3{270, 0, 30}}) {
    const Quaternion q = Quaternion::Euler(in.x, in.y, in.z);
    const Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.z, 0, 1e-3f);
    ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), q, "gimbal");
  }
}

}  // namespace
}  // namespace engine
