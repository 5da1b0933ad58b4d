/*
 * Checks FieldOfView by placing bodies in a UnitArena, stepping frames and reading the visible
 * list, the nearest target and the events. The cases cover target filtering, ties in distance, the
 * timing of passes under pause and disabling, and the conversion from angle to direction.
 */
#include "dwellers/FieldOfView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwellers/UnitArenaTesting.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using testing::Side;
using testing::UnitArena;

// Keeps the list's order, so a comparison checks the sequence as well as the membership. Each
// reference is dereferenced, so the targets must still exist.
std::string Names(const FieldOfView& fov) {
  std::string s;
  for (const auto& t : fov.VisibleTargets()) s += t->gameObject().name() + " ";
  return s;
}

TEST(FieldOfViewTest, SeesLivingUnitsOfTheOtherSideInItsConeAndNotBehindObstacles) {
  UnitArena arena;
  engine::LogCapture log;
  engine::GameObject& self = arena.Body("self", Side::Enemies, {0, 0, 0});
  // A radius of 10 and a cone of 90, so 45 degrees to either side of +Z.
  FieldOfView& fov = arena.Sight(self, Side::Enemies, 10, 90);
  arena.Body("far ahead", Side::Explorers, {0, 0, 9});     // behind the wall
  arena.Body("ahead", Side::Explorers, {0.5f, 0, 5});
  arena.Body("aside", Side::Explorers, {5, 0, 0.1f});       // 88.9 degrees off
  arena.Body("edge", Side::Explorers, {4, 0, 4.2f});        // 43.6 degrees: inside
  arena.Body("behind", Side::Explorers, {0, 0, -3});
  arena.Body("dead", Side::Explorers, {0, 0, 2}, 0);
  arena.Body("out of reach", Side::Explorers, {0, 0, 10.6f});
  arena.Body("same side", Side::Enemies, {0, 0, 1});
  arena.Body("no unit", Side::Explorers, {0, 0, 1.5f}, -1);  // a bare collider
  arena.Body("no unit either", Side::Explorers, {0, 0, 3}, -1);
  arena.Wall({0, 0, 7}, 0.5f);
  std::vector<std::string> detected;
  fov.OnDetectNewTarget.Add(&fov, [&](engine::Transform* t) { detected.push_back(t->gameObject().name()); });

  arena.Frames(1);
  EXPECT_EQ(Names(fov), "ahead edge ");
  // "ahead" is about 5.02 away and "edge" 5.8, so the event names "ahead" although both are
  // visible.
  EXPECT_EQ(detected, std::vector<std::string>{"ahead"});
  ASSERT_NE(fov.NearestTarget(), nullptr);
  EXPECT_EQ(fov.NearestTarget()->gameObject().name(), "ahead");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);  // once, for both bare colliders
  // The single warning names the collider met first; the flag it sets silences the one for "no
  // unit either".
  EXPECT_TRUE(log.Contains("'no unit'", engine::LogLevel::Warning));
}

TEST(FieldOfViewTest, OfEquallyNearTargetsTheEarlierCreatedWins) {
  // Both creation orders are run, so a preference for one side could not pass.
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst);
    UnitArena arena;
    engine::GameObject& self = arena.Body("self", Side::Explorers, {0, 0, 0});
    FieldOfView& fov = arena.Sight(self, Side::Explorers, 10);
    const char* order[2] = {"left", "right"};
    if (!leftFirst) std::swap(order[0], order[1]);
    // Offsets of 3 and 4 put both bodies at a distance of exactly 5, which leaves the order of
    // creation to decide.
    for (const char* name : order) arena.Body(name, Side::Enemies, {name[0] == 'l' ? -3.0f : 3.0f, 0, 4});
    arena.Frames(1);
    ASSERT_NE(fov.NearestTarget(), nullptr);
    EXPECT_EQ(fov.NearestTarget()->gameObject().name(), order[0]);
  }
}

TEST(FieldOfViewTest, PassesRunAtTheirIntervalOfGameTimeAndAnnounceEveryTime) {
  UnitArena arena;
  engine::GameObject& self = arena.Body("self", Side::Explorers, {0, 0, 0});
  FieldOfView& fov = arena.Sight(self, Side::Explorers, 10, 360, 0.25f);
  engine::GameObject& target = arena.Body("target", Side::Enemies, {0, 0, 4});
  int announced = 0, stopped = 0;
  fov.OnDetectNewTarget.Add(&fov, [&](engine::Transform*) { ++announced; });
  fov.OnStopDetecting.Add(&fov, [&] { ++stopped; });

  const double eighth = 0.125;  // exact in binary: passes on frames 1, 4, 7
  arena.engine.StepFrames(7, eighth);
  EXPECT_EQ(announced, 3);
  // At time scale 0 the frames add no game time, so the full 0.25 s wait set on frame 7 is still
  // there afterwards. Two more frames use it up and the third runs the pass.
  arena.engine.set_timeScale(0);
  arena.engine.StepFrames(10, eighth);
  EXPECT_EQ(announced, 3);
  arena.engine.set_timeScale(1);
  arena.engine.StepFrames(2, eighth);
  EXPECT_EQ(announced, 3);
  arena.engine.StepFrames(1, eighth);
  EXPECT_EQ(announced, 4);

  target.GetComponent<Health>()->TakeDamage(1000, CConstants::DamageTypes::NORMAL);
  // Nine frames hold three passes, on the 3rd, 6th and 9th. All of them find nothing, yet only the
  // first raises the stop event, because the later ones had no target to lose.
  arena.engine.StepFrames(9, eighth);
  EXPECT_EQ(announced, 4);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(fov.NearestTarget(), nullptr);

  fov.set_enabled(false);  // off: no pass finds the revived one
  target.GetComponent<Health>()->Revive(10);
  arena.engine.StepFrames(6, eighth);
  EXPECT_EQ(announced, 4);
  // The last pass fell on the 9th frame, so the whole 0.25 s wait was pending when the component
  // was switched off.
  fov.set_enabled(true);  // its wait goes on where it stopped
  arena.engine.StepFrames(2, eighth);
  EXPECT_EQ(announced, 4);
  arena.engine.StepFrames(1, eighth);
  EXPECT_EQ(announced, 5);
}

TEST(FieldOfViewTest, DirectionFromAngleAddsTheOwnYawOnlyWhenGlobal) {
  UnitArena arena;
  engine::GameObject& self = arena.Body("self", Side::Explorers, {0, 0, 0});
  self.transform().set_eulerAngles({0, 90, 0});
  FieldOfView& fov = arena.Sight(self, Side::Explorers, 10);
  for (const bool global : {false, true}) {
    fov._globalRotation = global;
    // Locally, 90 degrees points along +X. With the yaw of 90 added it becomes 180, which points
    // along -Z.
    const engine::Vector3 d = fov.DirectionFromAngle(90);
    EXPECT_NEAR(d.x, global ? 0 : 1, 1e-4f);
    EXPECT_NEAR(d.z, global ? -1 : 0, 1e-4f);
    EXPECT_EQ(d.y, 0);
  }
}

}  // namespace
}  // namespace burrow
