/*
 * Checks the easing curves at both ends, beyond them and at known points between, and that the
 * quality level keeps its value when given one out of range. The level is reached through static
 * calls and outlives a test, so its test puts back what it found.
 */
#include "engine/Ease.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Quality.h"

namespace engine {
namespace {

TEST(EaseValue, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  // Relies on InFlash being the last enumerator and on the values running on from zero without
  // gaps.
  for (int i = 0; i <= static_cast<int>(Ease::InFlash); ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1);
    EXPECT_FLOAT_EQ(EaseValue(ease, -3), 0);
    EXPECT_FLOAT_EQ(EaseValue(ease, 7), 1);
    // Just short of the end the value must already be close to one, so the clamp can't hide a
    // curve that ends elsewhere.
    EXPECT_NEAR(EaseValue(ease, 0.999f), 1, 0.02f);
  }
}

TEST(EaseValue, ShapesOfTheCurves) {
  const struct {
    Ease ease;
    float t;
    float value;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots before settling
      {Ease::InBack, 0.5f, -0.0876975f},  // backs off before going
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
  }
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
}

TEST(QualitySettings, KeepsTheLevelAndRefusesUnknownOnes) {
  LogCapture log;
  const int before = QualitySettings::GetQualityLevel();
  QualitySettings::SetQualityLevel(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  for (const int bad : {-1, QualitySettings::kLevelCount}) {
    QualitySettings::SetQualityLevel(bad);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  }
  // One error for each of the two refused values; the accepted ones log nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  QualitySettings::SetQualityLevel(before);
}

}  // namespace
}  // namespace engine
