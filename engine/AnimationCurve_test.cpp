/*
 * Checks curve evaluation and key insertion. Each table row pairs a curve with times and the
 * values expected there, and a loop compares them within 1e-5, naming the row and time on failure.
 * Two further tests pin the ease curve's flat ends and the index an added key receives.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct CurveCase {
  std::string name;
  AnimationCurve curve;
  std::vector<std::pair<float, float>> samples;  // time, value
};

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The long segment by hand: halfway along, the tangents weigh 0.125 and -0.125, so 0.125 * 2 * 1
  // + -0.125 * 2 * -1 = 0.5. Without the length 2 it would be 0.25.
  const std::vector<CurveCase> cases = {
      {"no keys", AnimationCurve{}, {{-1, 0}, {0.5f, 0}}},
      {"one key", AnimationCurve{{2, 7, 1, 1}}, {{0, 7}, {2, 7}, {9, 7}}},
      {"linear", AnimationCurve::Linear(0, 0, 2, 4), {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}}},
      {"ease in-out", AnimationCurve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
      // Tangents are slopes per time unit, so they scale with the segment's length.
      {"tangents on a long segment", AnimationCurve{{0, 0, 0, 1}, {2, 0, -1, 0}}, {{1, 0.5f}}},
      {"step", AnimationCurve{{0, 1, 0, kInf}, {1, 3, 0, 0}}, {{0.5f, 1}, {1, 3}}},
      {"keys sorted on insertion", AnimationCurve{{1, 10}, {0, 0}, {2, 0}}, {{1, 10}, {0, 0}, {2, 0}, {0.5f, 5}}},
  };
  for (const auto& c : cases) {
    for (const auto& [t, v] : c.samples) EXPECT_NEAR(c.curve.Evaluate(t), v, 1e-5f) << c.name << " at " << t;
  }
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
  const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // A straight line would give 0.01 here; 3t^2 - 2t^3 gives about 0.0003.
  EXPECT_LT(c.Evaluate(0.01f), 0.001f);
  EXPECT_GT(c.Evaluate(0.99f), 0.999f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 1), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 5), 2);  // after the key of the same time
  ASSERT_EQ(c.length(), 3);
  // The keys now hold the values 0, 1, 5.
  EXPECT_EQ(c.keys()[1].value, 1);
}

}  // namespace
}  // namespace engine
