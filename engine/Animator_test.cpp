/*
 * Drives an Animator through an Engine on a manual clock: a test writes bools, steps a frame and
 * reads the state's name. Most tests share one small controller and differ in its stop duration.
 * Handlers on OnStateExit record which states were left, and in one test also when, so the order
 * of the changes is checked as well as the final state.
 */
#include "engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

  // SetBool and GetBool each warn about the undeclared name while HasParameter stays silent, which
  // makes the two warnings counted below.
  animator.SetBool("IsClickable", true);
  EXPECT_FALSE(animator.HasParameter("IsClickable"));
  EXPECT_FALSE(animator.GetBool("IsClickable"));
  EXPECT_TRUE(log.Contains("Animator on 'Tab': parameter 'IsClickable' does not exist.", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

// A small controller: idle, walking, an action "cooking" and the stop state between.
std::shared_ptr<const AnimatorController> Kitchen(float stop) {
  // No test declares the bool "never", so the choice cannot land on "Stop"; it is reached only
  // when an action ends. "Idle" names no bools and is listed first, which makes it the fallback.
  return std::make_shared<const AnimatorController>(AnimatorController{
      "Kitchen",
      {"walking", "cooking"},
      {{"Idle", {}, false}, {"Walk", {"walking"}, false}, {"Cook", {"cooking"}, true}, {"Stop", {"never"}, false}},
      stop});
}

TEST(AnimatorTest, AControllerDeclaresItsBoolsAndPlaysTheFirstStateTheyChooseOnTheNextFrame) {
  Engine engine{std::make_shared<ManualClock>()};
  auto& animator = engine.CreateObject("Dweller").AddComponent<Animator>();
  animator.AddBool("walking", true);  // the scene's value stays
  animator.SetController(Kitchen(0.5f));
  EXPECT_TRUE(animator.HasParameter("cooking"));
  EXPECT_FALSE(animator.GetBool("cooking"));
  // Already "Walk" without a step: SetController makes its first choice at once, from the value
  // set before it.
  EXPECT_EQ(animator.CurrentStateName(), "Walk");

  std::vector<std::string> left;
  animator.OnStateExit.Add(&animator, [&](Animator&, const std::string& state) { left.push_back(state); });
  // The rows run in order on one animator, so the state before a row's step is the one the
  // previous row ended in.
  const struct {
    bool walking, cooking;
    const char* before;  // still playing right after the write
    const char* after;   // one frame later
  } steps[] = {
      {false, false, "Walk", "Idle"},
      {true, true, "Idle", "Walk"},  // walking is listed first
      {false, true, "Walk", "Cook"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.after);
    animator.SetBool("walking", s.walking);
    animator.SetBool("cooking", s.cooking);
    EXPECT_EQ(animator.CurrentStateName(), s.before);
    engine.Step(0.1);
    EXPECT_EQ(animator.CurrentStateName(), s.after);
  }
  // Three changes, three exits. "Cook" is missing because it is still playing.
  EXPECT_EQ(left, (std::vector<std::string>{"Walk", "Idle", "Walk"}));
}

TEST(AnimatorTest, ASettledAnimatorStillFollowsALateWriteAndASwappedController) {
  Engine engine{std::make_shared<ManualClock>()};
  auto& animator = engine.CreateObject("Dweller").AddComponent<Animator>();
  animator.SetController(Kitchen(0.5f));
  // Several idle frames let the animator settle, so that what follows has to wake it.
  for (int i = 0; i < 5; ++i) engine.Step(0.1);
  ASSERT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetBool("walking", true);
  // The second write changes nothing, but must not hide the first from the next frame.
  animator.SetBool("walking", true);  // the same value twice
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  for (int i = 0; i < 5; ++i) engine.Step(0.1);

  // Put in place without SetController: its own first choice holds from the next frame.
  animator.runtimeAnimatorController = std::make_shared<const AnimatorController>(AnimatorController{
      "Gym", {"walking"}, {{"Rest", {}, false}, {"Jog", {"walking"}, false}}, 0.5f});
  // No bool has changed since the animator settled on "Walk"; only the different controller
  // pointer makes Update choose again. The bool "walking" is still true, hence "Jog".
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Jog");
  animator.SetBool("walking", false);
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Rest");
}

TEST(AnimatorTest, AnActionWhoseBoolTurnsFalsePassesTheStopStateForItsGameTime) {
  Engine engine{std::make_shared<ManualClock>()};
  auto& animator = engine.CreateObject("Dweller").AddComponent<Animator>();
  // 0.45 lies between two multiples of the 0.1 step, so rounding cannot move the change by a
  // frame. The wait runs 0.35, 0.25, 0.15, 0.05, -0.05 and ends on the fifth frame.
  animator.SetController(Kitchen(0.45f));
  std::vector<std::pair<std::string, float>> left;
  animator.OnStateExit.Add(&animator,
                           [&](Animator&, const std::string& state) { left.emplace_back(state, engine.time()); });
  animator.SetBool("cooking", true);
  engine.Step(0.1);
  ASSERT_EQ(animator.CurrentStateName(), "Cook");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].first, "Idle");
  // Drops the exit from "Idle", so the list holds just the exits from the end of the action on.
  left.clear();
  // Base for the times below: "Cook" is left one step later, at +0.1, and "Stop" five steps after
  // that, at +0.6.
  const float cooking = engine.time();

  // Straight to another state's bools: the stop state still comes first.
  animator.SetBool("cooking", false);
  animator.SetBool("walking", true);
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Stop");
  // After four of the five frames 0.05 seconds are left, so "walking" has to wait although it is
  // already true.
  engine.StepFrames(4, 0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Stop");
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].first, "Cook");
  EXPECT_NEAR(left[0].second, cooking + 0.1f, 1e-4f);
  EXPECT_EQ(left[1].first, "Stop");
  EXPECT_NEAR(left[1].second, cooking + 0.6f, 1e-4f);

  // A state that is not an action changes without it.
  animator.SetBool("walking", false);
  // One step is enough here, as "Walk" is not marked as an action.
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  // An action begun and ended between two frames still ends through the stop state.
  left.clear();
  // No step lies between the two writes, so "Cook" is never entered. The falling bool alone has to
  // send the animator to "Stop".
  animator.SetBool("cooking", true);
  animator.SetBool("cooking", false);
  engine.Step(0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Stop");
  engine.StepFrames(5, 0.1);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // The two exits are "Idle" and "Stop".
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].first, "Stop");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(AnimatorTest, AStatePlayedByNameHoldsUntilABoolChangesAndTriggersAreCounted) {
  Engine engine{std::make_shared<ManualClock>()};
  auto& animator = engine.CreateObject("Unit").AddComponent<Animator>();
  animator.SetController(Kitchen(0));
  engine.Step(1.0 / 60);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // The controller has no state "Attack"; Play takes the name as it is, and the steps after it
  // must not bring back "Idle".
  animator.Play("Attack");
  engine.StepFrames(3, 1.0 / 60);
  EXPECT_EQ(animator.CurrentStateName(), "Attack");
  animator.SetBool("walking", true);
  // The changed bool ends the hold. "Attack" was not entered as an action, so "Walk" follows
  // directly.
  engine.Step(1.0 / 60);
  EXPECT_EQ(animator.CurrentStateName(), "Walk");

  animator.set_enabled(false);  // off: what it plays stands still
  // Play changes the state itself, so it works without the frame update.
  animator.Play("Idle");
  animator.SetBool("walking", false);
  engine.Step(1.0 / 60);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  animator.SetTrigger("Revive");
  animator.SetTrigger("Revive");
  animator.SetTrigger("updateWeapon");
  EXPECT_EQ(animator.TriggerCount("Revive"), 2);
  EXPECT_EQ(animator.TriggerCount("updateWeapon"), 1);
  // Bools and triggers are kept in separate maps, so a declared bool has no trigger count.
  EXPECT_EQ(animator.TriggerCount("walking"), 0);
}

}  // namespace
}  // namespace engine
