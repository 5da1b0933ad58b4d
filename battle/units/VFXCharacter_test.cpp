/*
 * Checks the hit and death particles by damaging a real Health and stepping an engine on a manual
 * clock. The fixture builds a unit whose effects each test fills in, then play counts are compared
 * before and after the delay. The last test builds its own engine, to add the components in the
 * wrong order.
 */
#include "battle/units/VFXCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwellers/CombatUnit.h"
#include "dwellers/Health.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using K = CConstants::DamageTypes;
// A power of two adds up exactly in binary, so the delay's end falls on a whole frame without
// rounding drift.
constexpr float kFrame = 1.0f / 64;  // 0.25 s is 16 frames

struct VFXTest : ::testing::Test {
  VFXTest() { CombatUnit::Random().InitState(4); }
  engine::Ref<engine::ParticleSystem> System(const std::string& name) {
    return engine.CreateObject(name).AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  }
  int DamagePlays() const {
    int plays = 0;
    for (const auto& vfx : character._VFXsDamage) plays += vfx->PlayCount();
    return plays;
  }

  // Declared first, so it exists before the unit made from it and is destroyed after the
  // references below.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& unit = engine.CreateObject("unit");
  Health& health = unit.AddComponent<Health>();
  // Added after Health, because Awake looks for one as soon as the component is added.
  VFXCharacter& character = unit.AddComponent<VFXCharacter>();
};

TEST_F(VFXTest, AHitPlaysOneDamageEffectAQuarterSecondLaterAndAnEvadedOneNone) {
  health.SetInitialHealth(1000, 1000);
  character._VFXsDamage = {System("a"), System("b")};
  character._VFXDeath = System("death");
  const struct {
    K kind;
    int plays;
  } cases[] = {{K::NORMAL, 1}, {K::CRITICAL, 1}, {K::CHEMICAL, 1}, {K::CHEMICAL_CRITICAL, 1}, {K::EVADED, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const int before = DamagePlays();
    health.TakeDamage(c.kind == K::EVADED ? 0 : 1, c.kind);
    // 15 frames are 0.234 s, just short of the delay; the two more below make 0.266 s, just past
    // it.
    engine.StepFrames(15, kFrame);
    EXPECT_EQ(DamagePlays(), before) << "not before a quarter second";
    engine.StepFrames(2, kFrame);
    EXPECT_EQ(DamagePlays(), before + c.plays);
  }
  EXPECT_EQ(character._VFXDeath->PlayCount(), 0);
  // A pick at random: over many hits each system plays.
  for (int i = 0; i < 20; ++i) health.TakeDamage(1, K::NORMAL);
  engine.StepFrames(17, kFrame);
  // Four plays from the kinds above that hit, plus these 20.
  EXPECT_EQ(DamagePlays(), 24);
  EXPECT_GT(character._VFXsDamage[0]->PlayCount(), 0);
  EXPECT_GT(character._VFXsDamage[1]->PlayCount(), 0);
}

TEST_F(VFXTest, DeathPlaysTheDeathEffect) {
  health.SetInitialHealth(10, 10);
  character._VFXDeath = System("death");
  health.TakeDamage(20, K::NORMAL);
  // Checked before any frame is stepped: the death effect has no delay.
  EXPECT_EQ(character._VFXDeath->PlayCount(), 1);
  engine.StepFrames(20, kFrame);  // no damage effects to play: nothing happens
}

TEST(VFXCharacterWithoutHealth, LogsItsErrorAndStaysInert) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log;
  engine::GameObject& unit = engine.CreateObject("Raider 3");
  auto& character = unit.AddComponent<VFXCharacter>();
  EXPECT_TRUE(log.Contains("Character Raider 3 doesn't have Health component assigned"));
  character._VFXDeath = engine.CreateObject("death").AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  // Comes after the character's Awake has already looked and subscribed to nothing.
  Health& late = unit.AddComponent<Health>();
  late.SetInitialHealth(1, 1);
  late.TakeDamage(5, K::NORMAL);
  EXPECT_EQ(character._VFXDeath->PlayCount(), 0) << "it follows no Health found later";
}

}  // namespace
}  // namespace burrow
