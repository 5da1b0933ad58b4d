#include "engine/Animator.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

TEST(AnimatorTest, DeclaredBoolsKeepTheirValuesAndUnknownOnesAreRefusedWithAWarning) {
  Engine engine{std::make_shared<ManualClock>()};
  LogCapture log;
  auto& animator = engine.CreateObject("Tab").AddComponent<Animator>();
  animator.AddBool("IsPressed");
  animator.AddBool("IsVisible", true);

  EXPECT_FALSE(animator.GetBool("IsPressed"));
  EXPECT_TRUE(animator.GetBool("IsVisible"));
  animator.SetBool("IsPressed", true);
  animator.SetBool("IsVisible", false);
  EXPECT_TRUE(animator.GetBool("IsPressed"));
  EXPECT_FALSE(animator.GetBool("IsVisible"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  animator.SetBool("IsClickable", true);
  EXPECT_FALSE(animator.HasParameter("IsClickable"));
  EXPECT_FALSE(animator.GetBool("IsClickable"));
  EXPECT_TRUE(log.Contains("Animator on 'Tab': parameter 'IsClickable' does not exist.", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace engine
