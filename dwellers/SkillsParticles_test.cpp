/*
 * Checks the effects and the stun marker on one unit that has a Health, a container raised 2 above
 * it and a marker object. The templates add nothing to the objects made from them, so a test sees
 * an effect only as a named child of the container. A manual clock is stepped in fixed frames to
 * bring effects to the end of their lifetime.
 */
#include "dwellers/SkillsParticles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dwellers/Health.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;
// A power of two is exact in float, so adding up frames brings no rounding error: 64 of them are
// one second.
constexpr float kFrame = 1.0f / 64;

struct SkillsParticlesTest : ::testing::Test {
  SkillsParticlesTest() {
    for (const char* name : {"splash p", "splash c", "heal"}) engine.RegisterTemplate(name, [](engine::GameObject&) {});
    unit.transform().localPosition = {3, 0, 5};
    health.SetInitialHealth(100, 100);
    container.SetParent(&unit);
    container.transform().localPosition = {0, 2, 0};
    stun.SetParent(&unit);
    stun.SetActive(false);
    particles._skillParticleContainer = container.transform().ref();
    particles._stunFeedback = stun.ref();
    particles._splashPDamagePrefab = "splash p";
    particles._splashCDamagePrefab = "splash c";
    particles._healPrefab = "heal";
  }
  // The names of the effects under the container.
  std::vector<std::string> Effects() const {
    std::vector<std::string> names;
    for (const engine::GameObject* o : container.children()) {
      if (!o->destroyed()) names.push_back(o->name());
    }
    return names;
  }

  // Members are built in declaration order, so the engine must stand before the references taken
  // from it.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& unit = engine.CreateObject("unit");
  Health& health = unit.AddComponent<Health>();
  engine::GameObject& container = engine.CreateObject("container");
  engine::GameObject& stun = engine.CreateObject("stun");
  CBattleUnitSkillsParticles& particles = unit.AddComponent<CBattleUnitSkillsParticles>();
};

TEST_F(SkillsParticlesTest, ASplashMakesTheEffectOfItsKindUnderTheContainerAndAnEvadedOneNone) {
  const struct {
    Kind kind;
    std::vector<std::string> made;
  } cases[] = {
      {Kind::NORMAL, {"splash p(Clone)"}},
      {Kind::CRITICAL, {"splash p(Clone)"}},
      {Kind::CHEMICAL, {"splash c(Clone)"}},
      {Kind::CHEMICAL_CRITICAL, {"splash c(Clone)"}},
      {Kind::EVADED, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    particles.SplashDamageFeedback(c.kind);
    EXPECT_EQ(Effects(), c.made);
    // 1.5 s at 1/64 s a frame is 96 frames; the 2 extra carry the clock past the lifetime, so the
    // next case starts with an empty container.
    engine.StepFrames(static_cast<int>(particles._feedbackLifetime / kFrame) + 2, kFrame);
    EXPECT_TRUE(Effects().empty()) << "an effect goes by itself";
  }
}

TEST_F(SkillsParticlesTest, HealAndReviveStandAtTheUnitAndLastTheirLifetime) {
  particles._feedbackLifetime = 0.5f;
  particles.HealFeedback();
  particles.ReviveFeedback();
  ASSERT_EQ(Effects(), (std::vector<std::string>{"heal(Clone)", "heal(Clone)"}));
  for (const engine::GameObject* o : container.children()) {
    // The container is 2 above the unit, so an effect left at the container's origin would fail
    // this.
    EXPECT_LT((o->transform().position() - unit.transform().position()).magnitude(), 1e-5f);
  }
  // 30 frames are about 0.47 s, short of 0.5; the 4 more below make about 0.53 s.
  engine.StepFrames(30, kFrame);
  EXPECT_EQ(Effects().size(), 2u) << "still within its half second";
  engine.StepFrames(4, kFrame);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(SkillsParticlesTest, TheStunMarkerFollowsItsSwitchAndDeathHidesIt) {
  particles.ChangeStunFeedback(true);
  EXPECT_TRUE(stun.activeSelf());
  particles.ChangeStunFeedback(false);
  EXPECT_FALSE(stun.activeSelf());
  particles.ChangeStunFeedback(true);
  health.TakeDamage(50, Kind::NORMAL);
  EXPECT_TRUE(stun.activeSelf()) << "a hit that leaves it alive";
  // Health goes 100, 50, 0: this second hit kills, and the death event reaches Dead, which
  // switches the marker off.
  health.TakeDamage(50, Kind::NORMAL);
  EXPECT_FALSE(stun.activeSelf());
}

}  // namespace
}  // namespace burrow
