#include "dwellers/CharacterAttackController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwellers/UnitArenaTesting.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;
using testing::Side;
using testing::UnitArena;
using WeaponType = ItemData::WeaponType;

struct ExplorerTest : ::testing::Test {
  ExplorerTest() {
    HitLog::Start();
    // A fixed seed makes each test draw the same random numbers on every run.
    burrow::CombatUnit::Random().InitState(1);
  }
  ~ExplorerTest() override { HitLog::Stop(); }

  // Turns logged hits into frame offsets from a starting frame, so expectations don't depend on
  // how long the setup took.
  std::vector<int64_t> HitFrames(int64_t from) {
    std::vector<int64_t> frames;
    for (const HitRecord& h : HitLog::Entries()) frames.push_back(h.frame - from);
    return frames;
  }

  UnitArena arena;
};

TEST_F(ExplorerTest, StatsComeFromTheTrainingRowAtTheLevelAndHealthFromTheRowBefore) {
  // Damage and skill power come from the row at the level, health from the row before it. Level 3
  // therefore pairs damage 40 with health 300, while level 0 would need row -1 and is clamped to
  // the first row's 100.
  const struct {
    const char* what;
    int level;
    std::optional<ItemData> weapon;
    float damage, skillPower, maxHealth, fireRate, radiusAttack;
  } cases[] = {
      {"unarmed level 3", 3, std::nullopt, 40, 4, 300, 1, 3},
      {"level 0 keeps the first health row", 0, std::nullopt, 10, 1, 100, 1, 3},
      {"past the table", 40, std::nullopt, 120, 12, 1200, 1, 3},
      {"a rifle's damage replaces the row's", 3, UnitArena::Weapon(WeaponType::RIFLE, 25, 1500, 7), 25, 4, 300, 1.5f,
       7},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    UnitArena local;
    CharacterAttackController& e = local.Explorer("e", {0, 0, 0}, k.weapon, k.level, 3, 0);
    EXPECT_EQ(e._damage, k.damage);
    EXPECT_EQ(e._skillPower, k.skillPower);
    EXPECT_EQ(e.GetComponent<Health>()->MaxHealth(), k.maxHealth);
    EXPECT_EQ(e._fireRate, k.fireRate);
    EXPECT_EQ(e._radiusAttack, k.radiusAttack);
  }
}

TEST_F(ExplorerTest, EquipmentStatsAndSkillsFeedTheBoostsAndLists) {
  ItemData rifle = UnitArena::Weapon(WeaponType::RIFLE, 25, 1500);
  // Boosts start at 1 and a stat adds to its own: damage 3 gives 4 and evasion 2 gives 3. The
  // baseDamage stat must leave the damage boost alone.
  rifle.Stats = {{"damage", 3}, {"evasion", 2}, {"baseDamage", 50}};
  catalog::Skill stun{"stun", "doHit", 4, 0.5f, 0, 2, 0, 0};
  catalog::Skill heal{"heal", "receiveHit", 6, 0.5f, 0, 0, 10, 1};
  // Its trigger matches none of the known ones, so it must end up in no list.
  catalog::Skill odd{"stun", "onSunday", 1, 1, 0, 1, 0, 0};
  rifle.Skills = {stun, heal, odd};
  ItemData outfit;
  outfit.Type = ItemData::ItemType::EQUIPMENT;
  outfit.Defense = 20;
  outfit.Stats = {{"chemicalArmor", 4}, {"armor", 2}};
  outfit.Skills = {stun};  // an outfit's skills are not read
  CharacterAttackController& e = arena.Explorer("e", {0, 0, 0}, rifle, 3, 3, 0);
  // Re-run with the outfit on a fresh explorer: the arena's builder takes the weapon only.
  UnitArena local;
  engine::GameObject& o = local.Body("dressed", Side::Explorers, {0, 0, 0}, 0);
  local.Sight(o, Side::Explorers, 50);
  auto& d = o.AddComponent<CharacterAttackController>();
  d._unitInfo = e._unitInfo;
  d._fighterTable = e._fighterTable;
  d._cloth = outfit;  // unarmed
  // The unit is shared with the first explorer, which has already read its health in its own Init
  // and is not affected.
  d._unitInfo->Health = 250;
  d.Init(10, true);

  EXPECT_EQ(e._damageBoost, 4);
  EXPECT_EQ(e._evasionBoost, 3);
  EXPECT_EQ(e._armorBoost, 1);
  ASSERT_EQ(e._doDamageTriggerSkills.size(), 1u);
  EXPECT_EQ(e._doDamageSkillsCooldowns, std::vector<float>{4});
  EXPECT_EQ(e._receiveDamageSkillsCooldowns, std::vector<float>{6});
  EXPECT_TRUE(e._onlyCooldownTriggerSkills.empty());

  EXPECT_EQ(d._chemicalArmorBoost, 5);
  EXPECT_EQ(d._armorBoost, 3);
  EXPECT_TRUE(d._doDamageTriggerSkills.empty());
  // The third level's row before gives 300, and the outfit's 20 is added to both the maximum and
  // the current 250.
  EXPECT_EQ(d.GetComponent<Health>()->MaxHealth(), 320);
  EXPECT_EQ(d.GetComponent<Health>()->CurrentHealth(), 270);
  EXPECT_EQ(d._radiusAttack, 30);  // scaled
  // Sight is scaled like the attack radius: 50 at scale 10 gives 500.
  EXPECT_EQ(d.GetComponent<FieldOfView>()->Radius(), 500);
}

// Frame 1 settles into range and frame 2 is the first that may attack. A knife hits there and
// every 32 frames after, while a rifle only starts its 500 ms wait there and hits at 34. Unarmed,
// the wait is 64 frames, so the first hit is at 66.
TEST_F(ExplorerTest, AMeleeWeaponAttacksAtOnceAndOthersWaitOneInterval) {
  const struct {
    const char* what;
    std::optional<ItemData> weapon;
    std::vector<int64_t> hits;  // frames after the first
  } cases[] = {
      {"knife", UnitArena::Weapon(WeaponType::KNIFE, 20, 500), {2, 34, 66}},
      {"blade", UnitArena::Weapon(WeaponType::BLADE, 20, 500), {2, 34, 66}},
      {"rifle", UnitArena::Weapon(WeaponType::RIFLE, 20, 500), {34, 66}},
      {"unarmed, 1000 ms", std::nullopt, {66}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    UnitArena local;
    // Restarted for each case, so that HitFrames sees only the hits of this one.
    HitLog::Start();
    // The huge health keeps the enemy standing through all the hits.
    local.StandIn("enemy", Side::Enemies, {0, 0, 2}, 1, 1e9f);
    local.Explorer("explorer", {0, 0, 0}, k.weapon);
    const int64_t start = local.frame();
    local.Frames(70);
    EXPECT_EQ(HitFrames(start), k.hits);
  }
}

TEST_F(ExplorerTest, AnExplorerWalksIntoRangeThenStops) {
  arena.StandIn("enemy", Side::Enemies, {0, 0, 10}, 1, 1e9f);
  CharacterAttackController& e = arena.Explorer("explorer", {0, 0, 0}, std::nullopt, 9, 3);
  arena.Frames(1);
  EXPECT_EQ(e.PlayedState(), "Walk");
  // Together with the frame above this makes 64 frames, one second, so the explorer has covered 6
  // units.
  arena.Frames(63);  // 6 units a second
  EXPECT_NEAR(e.transform().position().z, 6, 1e-4f);
  // After 75 frames it stands at about 7.03, which leaves 2.97 to the enemy at 10. It is within
  // range, but that frame was still spent walking, so the attacking state comes one frame later.
  arena.Frames(11);  // the step that brings it within 3 of the enemy
  EXPECT_NEAR(e.transform().position().z, 75 * 6 / 64.0f, 1e-4f);
  EXPECT_FALSE(e.IsAttacking());
  arena.Frames(1);
  EXPECT_NEAR(e.transform().position().z, 75 * 6 / 64.0f, 1e-4f);
  EXPECT_TRUE(e.IsAttacking());
}

TEST_F(ExplorerTest, AStunFreezesTimersAndCooldownsAndANewOneReplacesTheOld) {
  ItemData rifle = UnitArena::Weapon(WeaponType::RIFLE, 20, 500);
  // A skill with no effect, there only for its cooldown, so that the test can watch whether it
  // runs.
  rifle.Skills = {{"none", "doHit", 4, 0, 0, 0, 0, 0}};
  arena.StandIn("enemy", Side::Enemies, {0, 0, 2}, 1, 1e9f);
  CharacterAttackController& e = arena.Explorer("explorer", {0, 0, 0}, rifle);
  arena.Frames(4);  // in range, waiting for its first shot
  const float cooldown = e._doDamageSkillsCooldowns[0];
  const float timer = e.RemainingTimeToAttack();
  e.ReceiveStunSkill(1);
  arena.Frames(16);
  // A quarter of a second of the first stun has passed, leaving 0.75. The new stun sets the time
  // to 0.5 instead of adding to it or keeping the longer rest.
  e.ReceiveStunSkill(0.5f);
  EXPECT_EQ(e._stunTimeLeft, 0.5f);
  // Exactly the 0.5 seconds of the new stun. Its last frame still returns early, so the cooldown
  // and timer must equal the saved values to the bit.
  arena.Frames(32);
  EXPECT_EQ(e._doDamageSkillsCooldowns[0], cooldown);
  EXPECT_EQ(e.RemainingTimeToAttack(), timer);
  EXPECT_TRUE(HitLog::Entries().empty());
  EXPECT_EQ(e.PlayedState(), "Idle");
  arena.Frames(2);  // the stun is over; cooldowns run again
  EXPECT_LT(e._doDamageSkillsCooldowns[0], cooldown);
}

// The marker shows from the stun's start to the frame its time runs out; a second stun
// keeps it up until the later end.
TEST_F(ExplorerTest, AStunnedExplorerShowsTheStunMarkerUntilTheStunEnds) {
  // Set before the explorer is built, so that it has a marker to show.
  arena.withSkillParticles = true;
  CharacterAttackController& e = arena.Explorer("explorer", {0, 0, 0}, std::nullopt);
  arena.Frames(2);
  EXPECT_FALSE(UnitArena::StunShown(e.gameObject()));
  e.ReceiveStunSkill(0.5f);
  EXPECT_TRUE(UnitArena::StunShown(e.gameObject()));
  arena.Frames(16);
  e.ReceiveStunSkill(0.5f);
  // The new stun lasts 32 frames, so after 31 one is left; the first stun alone would have ended
  // 15 frames earlier.
  arena.Frames(31);
  EXPECT_TRUE(UnitArena::StunShown(e.gameObject())) << "one frame of the new stun left";
  arena.Frames(1);
  EXPECT_FALSE(UnitArena::StunShown(e.gameObject()));
}

TEST_F(ExplorerTest, ARevivedExplorerWaitsOneSecondOfGameTime) {
  CharacterAttackController& e = arena.Explorer("explorer", {0, 0, 0}, std::nullopt);
  std::vector<std::string> died;
  CharacterAttackController::OnDead.Add(&e, [&](const UnitInfoData& u) { died.push_back(u.UID); });
  Health& health = *e.GetComponent<Health>();
  health.TakeDamage(1e6f, Kind::NORMAL);
  EXPECT_TRUE(e.IsDead());
  EXPECT_EQ(died, std::vector<std::string>{"explorer"});
  health.Revive(50);
  EXPECT_FALSE(e.IsDead());
  EXPECT_TRUE(e.IsReviving());
  // With game time stopped the revival's timer must not advance, however many frames pass.
  arena.engine.set_timeScale(0);
  arena.Frames(200);
  EXPECT_TRUE(e.IsReviving());
  arena.engine.set_timeScale(1);
  // One frame short of the full second, so the explorer is still reviving; the two frames that
  // follow carry it past the end.
  arena.Frames(63);
  EXPECT_TRUE(e.IsReviving());
  arena.Frames(2);
  EXPECT_FALSE(e.IsReviving());
  health.Revive(50);  // alive: nothing to do
  EXPECT_FALSE(e.IsReviving());
}

}  // namespace
}  // namespace burrow
