/*
 * Fights the same six-unit battle several times and compares the recorded hits, to show that one
 * seed repeats a fight exactly. Fight seeds the generator, fills an arena and steps it frame by
 * frame; the test sets two runs of seed 42 beside each other and then a run of seed 43 against
 * them. The generator and the hit log are reached through static calls, so each run seeds the one
 * and starts and stops the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/EnemyArenaTesting.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using testing::EnemyArena;
using WeaponType = ItemData::WeaponType;

struct Outcome {
  std::vector<HitRecord> hits;
  bool explorersStand = false;
  bool enemiesStand = false;
  int64_t frames = 0;
};

// One unit with hit points left keeps the side standing; an empty side has fallen. The pointers
// are dereferenced unchecked, so the list must hold no nulls.
bool Standing(const std::vector<Health*>& side) {
  for (const Health* h : side) {
    if (h->CurrentHealth() > 0) return true;
  }
  return false;
}

// Two explorers against a rifle soldier, a dog, a turret and a tank, until one side falls.
Outcome Fight(uint32_t seed) {
  // Seeded before the arena exists, so that draws made while the units are built repeat as well.
  burrow::CombatUnit::Random().InitState(seed);
  HitLog::Start();
  EnemyArena arena;
  std::vector<Health*> explorers, enemies;
  ItemData rifle = EnemyArena::Weapon(WeaponType::RIFLE, 30, 700, 12);
  rifle.Skills = {{"stun", "doHit", 2, 0.3f, 0, 0.5f, 0, 0}, {"splashDamage", "cooldown", 3, 0.5f, 0.4f, 0, 0, 1}};
  explorers.push_back(arena.Explorer("rifleman", {-2, 0, 0}, rifle, 6, 12, 600).GetComponent<Health>());
  explorers.push_back(
      arena.Explorer("knifer", {2, 0, 0}, EnemyArena::Weapon(WeaponType::KNIFE, 45, 500), 6, 2, 600)
          .GetComponent<Health>());
  auto point = [](float hp, float dps, float rate, float skill) { return EnemyArena::Point(hp, dps, rate, skill); };
  enemies.push_back(arena.Enemy("soldier", {-4, 0, 25}, point(250, 20, 1000, 6),
                                EnemyArena::Weapon(WeaponType::RIFLE, 0, 1200, 10))
                        .GetComponent<Health>());
  enemies.push_back(arena.Enemy<EnemyAttackControllerDog>("dog", {0, 0, 22}, point(150, 15, 800, 5), std::nullopt,
                                                          enemy::EnemyType::DOG)
                        .GetComponent<Health>());
  auto turretPoint = point(300, 25, 1500, 7);
  turretPoint.radiusAttack = 30;
  enemies.push_back(arena.Enemy<EnemyAttackControllerTurret>("turret", {6, 0, 30}, turretPoint).GetComponent<Health>());
  auto tankPoint = point(400, 30, 2000, 7);
  tankPoint.radiusAttack = 14;
  enemies.push_back(arena.Enemy<EnemyAttackControllerTank>("tank", {-8, 0, 35}, tankPoint).GetComponent<Health>());

  Outcome out;
  // The limit of 64 * 300 = 19200 frames turns a stalemate into a failed check in the test instead
  // of an endless loop.
  while (Standing(explorers) && Standing(enemies) && out.frames < 64 * 300) {
    arena.Frames(1);
    ++out.frames;
  }
  // The results are copied out here because the health pointers belong to the arena, which dies
  // with this call.
  out.hits = HitLog::Entries();
  out.explorersStand = Standing(explorers);
  out.enemiesStand = Standing(enemies);
  HitLog::Stop();
  return out;
}

TEST(BattleDeterminismTest, OneSeedGivesTheSameHitsAndOutcomeAnotherSeedDiffers) {
  const Outcome first = Fight(42);
  const Outcome again = Fight(42);
  // With more than 20 hits required, two nearly empty logs cannot pass as equal.
  ASSERT_GT(first.hits.size(), 20u);
  EXPECT_NE(first.explorersStand, first.enemiesStand);  // one side fell before the limit
  EXPECT_EQ(first.frames, again.frames);
  EXPECT_EQ(first.explorersStand, again.explorersStand);
  EXPECT_TRUE(first.hits == again.hits);
  // Every unit took part on both sides.
  for (const char* name : {"rifleman", "knifer", "soldier", "dog", "turret", "tank"}) {
    bool struck = false, hit = false;
    for (const HitRecord& h : first.hits) {
      struck |= h.attacker == name;
      hit |= h.target == name;
    }
    // One role is enough: a unit that was struck but never landed a hit still counts.
    EXPECT_TRUE(struck || hit) << name;
  }
  const Outcome other = Fight(43);
  EXPECT_FALSE(other.hits == first.hits);
}

}  // namespace
}  // namespace burrow
