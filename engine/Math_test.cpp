/*
 * Tests the rotation, smoothing, interpolation and plane code against hand-worked values and
 * against properties that must hold at every step. Rotations are compared by what they do to
 * vectors, with a small tolerance for float error. Several tables pick their inputs to reach
 * special branches, such as straight up or down, opposite directions and steps longer than the way
 * left.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// A quaternion and its negation are the same rotation, so comparing components could fail on equal
// turns. Where the three axes land settles the whole rotation.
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
    // The x angle comes from an arcsine, which spans only -90 to 90 before wrapping. So 100 comes
    // back as 80 with y and z turned by 180, while -30 is wrapped to 330.
    const Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(e.z, c.out.z, 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), q, "round trip");
  }
}

// Here y and z turn about the same line, so only their difference (up) or sum (down) survives:
// {90, 50, 10} comes back with y 40, and {-90, 50, 10} with y 60.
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

namespace engine {
namespace {

TEST(SmoothDampTest, ReachesTheTargetWithoutPassingIt) {
  struct Case {
    float from, to, smoothTime, dt;
  };
  // The third case takes a step five times the smoothing time, where a plain explicit integration
  // could overshoot.
  const Case cases[] = {{0, 10, 0.2f, 1 / 60.0f}, {10, -3, 0.2f, 1 / 60.0f}, {0, 10, 0.2f, 1.0f}, {5, 6, 1.0f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " dt " << c.dt);
    // Folds both directions into one set of checks: going from 10 to -3 the sign is -1, so a
    // falling x still counts as progress.
    const float sign = c.to > c.from ? 1.0f : -1.0f;
    float x = c.from, v = 0, prev = c.from;
    Vector3 p{c.from, 0, 0}, pv{};
    for (int i = 0; i < 600; ++i) {
      x = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
      p = Vector3::SmoothDamp(p, {c.to, 0, 0}, pv, c.smoothTime, c.dt);
      ASSERT_GE((x - prev) * sign, 0) << "turned back at step " << i;
      ASSERT_LE((x - c.to) * sign, 0) << "passed the target at step " << i;
      ASSERT_LE((p.x - c.to) * sign, 0) << "vector passed the target at step " << i;
      prev = x;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
    EXPECT_NEAR(p.x, c.to, 1e-3f);
  }
}

TEST(SmoothDampTest, SmoothTimeIsAboutTheTimeToArrive) {
  // From 0 to 1 in 0.2 s steps of 1/60: most of the way after 0.2 s, within 0.01 by 1 s.
  Vector3 p{}, v{};
  for (int i = 0; i < 12; ++i) p = Vector3::SmoothDamp(p, {0, 1, 0}, v, 0.2f, 1 / 60.0f);
  EXPECT_GT(p.y, 0.5f);
  EXPECT_LT(p.y, 0.9f);
  // Carries on with the same position and velocity, making 60 steps or one second in total.
  for (int i = 12; i < 60; ++i) p = Vector3::SmoothDamp(p, {0, 1, 0}, v, 0.2f, 1 / 60.0f);
  EXPECT_NEAR(p.y, 1, 0.01f);
  // A speed limit holds the pace.
  float x = 0, xv = 0;
  // The limit cuts the gap of 100 to 10 * 0.2 = 2, and the step then covers about 0.53, under the
  // 1.0 that speed 10 allows in 0.1 s.
  x = Mathf::SmoothDamp(x, 100, xv, 0.2f, 0.1f, 10.0f);
  EXPECT_LE(x, 1.0f + 1e-4f);
}

// The plain name differs between the types: Mathf::Lerp clamps t, while Vector3::Lerp
// extrapolates, so 1.5 gives 3 on a way of 2.
TEST(LerpTest, ClampedLerpsStayBetweenTheEnds) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6);
  EXPECT_EQ(Vector3::LerpClamped({0, 0, 0}, {0, 2, 0}, 5), (Vector3{0, 2, 0}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {0, 2, 0}, 1.5f), (Vector3{0, 3, 0}));
}

TEST(PlaneTest, RaycastFindsTheDistanceAheadOnly) {
  const Plane p({0, 2, 0}, {0, 3, 0});  // y = 3, normal given unnormalised
  float enter = -1;
  EXPECT_TRUE(p.Raycast({{1, 10, 1}, {0, -1, 0}}, enter));
  EXPECT_FLOAT_EQ(enter, 7);
  EXPECT_FALSE(p.Raycast({{1, 10, 1}, {0, 1, 0}}, enter));  // behind
  EXPECT_LT(enter, 0);
  EXPECT_FALSE(p.Raycast({{1, 10, 1}, {1, 0, 0}}, enter));  // parallel
  EXPECT_FLOAT_EQ(enter, 0);
  // Also shows that the constructor normalised the normal: left at length 2, it would give 4 here.
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 5, 0}), 2);
}

TEST(QuaternionTest, LookRotationTurnsForwardAndKeepsUp) {
  // Backwards (-z) makes the matrix trace negative, and straight down is parallel to the default
  // up, so LookRotation needs its substitute side axis.
  for (Vector3 f : {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, -2, 3}, Vector3{0, -1, 0}}) {
    const Quaternion q = Quaternion::LookRotation(f);
    const Vector3 got = q * Vector3{0, 0, 1}, want = f.normalized();
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    const Vector3 up = q * Vector3{0, 1, 0};
    EXPECT_NEAR(Vector3::Dot(up, want), 0, 1e-4f);
    // Looking straight down leaves the up vector horizontal, so its y has no sign to check.
    if (std::fabs(want.y) < 0.99f) {
      EXPECT_GT(up.y, 0);
    }
  }
}

TEST(RotateTowardsTest, TurnsByAtMostTheStepAndArrivesWithoutPassing) {
  const struct {
    Vector3 from, to;
    float step;  // radians
    float expectedYaw;  // degrees from +z towards +x
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 0.5f, 0.5f * Mathf::kRad2Deg},
      {{0, 0, 1}, {1, 0, 0}, 2.0f, 90},     // the whole way, not past it
      {{0, 0, 2}, {-3, 0, 0}, 0.25f, -0.25f * Mathf::kRad2Deg},
      {{0, 0, 1}, {0, 0, -1}, 0.5f, 0.5f * Mathf::kRad2Deg},  // opposite: turns about up
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.expectedYaw);
    // A length change of 0 keeps the starting length, even in the third case where the target is
    // longer.
    const Vector3 v = Vector3::RotateTowards(k.from, k.to, k.step, 0);
    EXPECT_NEAR(v.magnitude(), k.from.magnitude(), 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    const float yaw = std::atan2(v.x, v.z) * Mathf::kRad2Deg;
    // Sizes are compared first because an opposite target can be reached by either side; the sign
    // is checked only when the target has an x.
    EXPECT_NEAR(std::fabs(yaw), std::fabs(k.expectedYaw), 1e-2f);
    if (k.to.x != 0) {
      EXPECT_GT(yaw * k.to.x, 0);
    }
  }
  // The directions already agree, so only the length moves: 1 towards 5 by at most 1.5 gives 2.5.
  const Vector3 longer = Vector3::RotateTowards({0, 0, 1}, {0, 0, 5}, 0, 1.5f);
  EXPECT_NEAR(longer.z, 2.5f, 1e-5f);
}

TEST(QuaternionTest, SlerpGoesTheShortWayAndRotateTowardsCapsTheTurn) {
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), "half");
  ExpectSameRotation(Quaternion::Slerp(a, b, 2), b, "clamped");
  // Its dot product with a is negative, so Slerp must flip it; otherwise halfway would be 135
  // degrees the other way.
  const Quaternion negated{-b.x, -b.y, -b.z, -b.w};  // the same turn written the long way
  ExpectSameRotation(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0), "short way");
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0), "capped");
  ExpectSameRotation(Quaternion::RotateTowards(a, b, 120), b, "arrives");
}

}  // namespace
}  // namespace engine
