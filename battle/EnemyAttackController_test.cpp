#include "battle/EnemyAttackController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/EnemyArenaTesting.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;
using testing::EnemyArena;
using testing::Side;
using WeaponType = ItemData::WeaponType;

// Gives the combat random generator the same seed before each test, so its draws repeat from run
// to run, and ends the hit log with the test.
struct EnemyTest : ::testing::Test {
  EnemyTest() {
    HitLog::Start();
    burrow::CombatUnit::Random().InitState(9);
  }
  ~EnemyTest() override { HitLog::Stop(); }
};

// Frames since `from` of the attacks of every enemy.
struct Attacks {
  // The current frame becomes the zero point, so an attack on the first frame run afterwards is
  // recorded as 1, not 0.
  explicit Attacks(EnemyArena& arena) : arena_(arena), from(arena.frame()) {
    EnemyAttackController::OnAttack.Add(this, [this](const EnemyData&) { frames.push_back(arena_.frame() - from); });
  }
  // The handler captures this recorder and the event is static: left subscribed, it would be
  // called on a destroyed object by the next case's attacks.
  ~Attacks() { EnemyAttackController::OnAttack.RemoveAll(this); }
  EnemyArena& arena_;
  int64_t from;
  std::vector<int64_t> frames;
};

// The expected frames are the interval times 64, plus one frame for the loop to start: 1500 ms is
// 96 frames, so the rifle fires at 97 and 193. The knife skips the first wait and strikes at 1,
// then 64 frames apart. The hit delay of 0.15 s is 9.6 frames, so a hit lands on the tenth frame
// after its attack, 97 giving 107. Unarmed, a second attack would come at 257, past the 210 frames
// run.
TEST_F(EnemyTest, SoldiersHitOnTheirIntervalAndEachHitLands015sAfterItsAttack) {
  const struct {
    const char* what;
    std::optional<ItemData> weapon;
    // The values match the point's damage times the weapon's interval in seconds: 10 * 1.5 = 15
    // for the rifle, 10 * 1 = 10 for the knife. Unarmed, the 10 stands as it is although the
    // interval is 2 s.
    float damage;                  // of one hit, before the boost of 1
    std::vector<int64_t> attacks;  // frames of 1/64 s after the first
    std::vector<int64_t> hits;
  } cases[] = {
      {"rifle of 1500 ms", EnemyArena::Weapon(WeaponType::RIFLE, 99, 1500), 15, {97, 193}, {107, 203}},
      {"knife of 1000 ms", EnemyArena::Weapon(WeaponType::KNIFE, 99, 1000), 10, {1, 65, 129, 193}, {11, 75, 139, 203}},
      {"unarmed, 2000 ms", std::nullopt, 10, {129}, {139}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EnemyArena arena;
    // Starts afresh for each case, as hits left over from the previous one would break the
    // comparison with k.hits.
    HitLog::Start();
    arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
    auto& soldier = arena.Enemy("soldier", {0, 0, 2}, EnemyArena::Point(100, 10, 2000), k.weapon);
    Attacks attacks(arena);
    arena.Frames(210);
    EXPECT_EQ(soldier._damage, k.damage);
    EXPECT_EQ(attacks.frames, k.attacks);
    std::vector<int64_t> hits;
    for (const HitRecord& h : HitLog::Entries()) {
      // Counted from the recorder's zero point, so hits and attacks compare directly. A critical
      // hit doubles the damage after the boost: 2 * (15 + 1) = 32 for the rifle, against 16 for a
      // plain one.
      hits.push_back(h.frame - attacks.from);
      // Skill power 10 against 1: no defence, never evaded.
      EXPECT_EQ(h.damage, h.kind == Kind::CRITICAL ? 2 * (k.damage + 1) : k.damage + 1);
    }
    EXPECT_EQ(hits, k.hits);
  }
}

// A dog bites at once when it is armed, whatever its weapon; unarmed it waits its interval
// (2000 ms, 128 frames) as every enemy without a blade does.
TEST_F(EnemyTest, AnArmedDogsFirstBiteComesAtOnce) {
  // The armed dog's second bite at 129 also shows whose interval it uses: the point's 2000 ms, and
  // not the rifle's 1500 ms, which would bring it at 97.
  const struct {
    const char* what;
    std::optional<ItemData> weapon;
    std::vector<int64_t> attacks;
  } cases[] = {
      {"armed with a rifle", EnemyArena::Weapon(WeaponType::RIFLE, 99, 1500), {1, 129}},
      {"unarmed", std::nullopt, {129}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EnemyArena arena;
    arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
    arena.Enemy<EnemyAttackControllerDog>("dog", {0, 0, 1}, EnemyArena::Point(100, 10, 2000), k.weapon,
                                          enemy::EnemyType::DOG);
    Attacks attacks(arena);
    arena.Frames(150);
    EXPECT_EQ(attacks.frames, k.attacks);
  }
}

// No frame is run, so the checks read what creating an enemy leaves in its fields. Soldier and
// assault take the rifle's 1000 ms as a fire rate of 1, its chemical type and the point's skill.
// The dog and the vehicles, given the same rifle, take the point's 2000 ms and end with NONE and
// no skills.
TEST_F(EnemyTest, EveryKindReadsItsDefinitionAndTheVehiclesNoSkillsOrChemicals) {
  ItemData chemicalRifle = EnemyArena::Weapon(WeaponType::RIFLE, 99, 1000);
  chemicalRifle.TypeDamage = ItemData::DamageType::CHEMICAL;
  chemicalRifle.ChemicalDamage = 7;
  titledata::LocalPointEnemy point = EnemyArena::Point(100, 12, 2000, 0);
  // Armor 2 has to come out as a boost of 3, one more than the stat. The speed is not checked
  // here.
  point.stats = {{"armor", 2}, {"speed", 9}};
  point.skills = {{"stun", "doHit", 1, 1, 0, 1, 0, 0}};
  EnemyArena arena;
  auto& soldier = arena.Enemy("soldier", {0, 0, 10}, point, chemicalRifle);
  auto& assault = arena.Enemy<EnemyAttackControllerAssault>("assault", {2, 0, 10}, point, chemicalRifle);
  auto& dog = arena.Enemy<EnemyAttackControllerDog>("dog", {4, 0, 10}, point, chemicalRifle, enemy::EnemyType::DOG);
  auto& tank = arena.Enemy<EnemyAttackControllerTank>("tank", {6, 0, 10}, point, chemicalRifle);
  auto& turret = arena.Enemy<EnemyAttackControllerTurret>("turret", {8, 0, 10}, point, chemicalRifle);
  const struct {
    const char* what;
    EnemyAttackController& c;
    float damage, fireRate;
    ItemData::DamageType kind;
    size_t skills;
  } cases[] = {
      {"soldier", soldier, 12, 1, ItemData::DamageType::CHEMICAL, 1},
      {"assault", assault, 12, 1, ItemData::DamageType::CHEMICAL, 1},
      {"dog", dog, 12, 2, ItemData::DamageType::NONE, 0},
      {"tank", tank, 12, 2, ItemData::DamageType::NONE, 0},
      {"turret", turret, 12, 2, ItemData::DamageType::NONE, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.c._skillPower, 1);  // 0 reads 1
    EXPECT_EQ(k.c._armorBoost, 3);
    EXPECT_EQ(k.c._damage, k.damage);
    EXPECT_EQ(k.c._fireRate, k.fireRate);
    EXPECT_EQ(k.c._damageType, k.kind);
    EXPECT_EQ(k.c._doDamageTriggerSkills.size(), k.skills);
  }
}

// Both vehicles start about 20.6 from the explorer, the root of 5 * 5 + 20 * 20, and out of range.
// Within 8 s the tank must have closed in, while the turret must stand exactly where it was put
// and so never fire.
TEST_F(EnemyTest, TanksAndTurretsNeverReviveAndOnlyTanksDriveUp) {
  EnemyArena arena;
  arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
  auto& tank = arena.Enemy<EnemyAttackControllerTank>("tank", {-5, 0, 20}, EnemyArena::Point(100, 10, 500));
  auto& turret = arena.Enemy<EnemyAttackControllerTurret>("turret", {5, 0, 20}, EnemyArena::Point(100, 10, 500));
  auto& soldier = arena.Enemy("soldier", {0, 0, 30}, EnemyArena::Point(100, 10, 500));
  // The element type is spelled out because a braced list of a tank pointer and a turret pointer
  // has no single type to deduce.
  for (EnemyAttackControllerTank* t : std::vector<EnemyAttackControllerTank*>{&tank, &turret}) {
    // The play count of this particle system is what shows that a vehicle fired, since vehicles
    // don't raise OnAttack.
    t->_muzzle = t->gameObject().AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  }
  Attacks attacks(arena);
  arena.Seconds(8);
  EXPECT_LT(engine::Vector3::Distance(tank.transform().position(), {0, 0, 0}), 3.01f);
  EXPECT_EQ(turret.transform().position(), (engine::Vector3{5, 0, 20}));
  EXPECT_GT(tank._muzzle->PlayCount(), 0);
  EXPECT_EQ(turret._muzzle->PlayCount(), 0);
  // Only the soldier raises attacks.
  EXPECT_FALSE(attacks.frames.empty());
  for (const HitRecord& h : HitLog::Entries()) EXPECT_NE(h.attacker, "turret");

  for (EnemyAttackController* c : std::vector<EnemyAttackController*>{&tank, &turret, &soldier}) {
    Health& health = *c->GetComponent<Health>();
    // No frame passes between these calls and the checks, so death and revival must take effect
    // inside the calls on Health, not in a later update.
    health.TakeDamage(1e6f, Kind::NORMAL);
    EXPECT_TRUE(c->IsDead());
    health.Revive(50);
    EXPECT_EQ(c->IsDead(), c != &soldier) << c->gameObject().name();
  }
}

// The wire stays for 193 frames, about three intervals of 64, so the wait that began with the
// attack at 65 is long over when it goes. The soldier must then attack on the very next frame; a
// fresh first wait would put that attack 65 frames after the release.
TEST_F(EnemyTest, BarbedWireStopsTheAttacksAtOnceAndTheyResumeWithoutAFirstWait) {
  EnemyArena arena;
  arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
  auto& soldier =
      arena.Enemy("soldier", {0, 0, 2}, EnemyArena::Point(100, 10, 1000), EnemyArena::Weapon(WeaponType::RIFLE, 9, 1000));
  Attacks attacks(arena);
  arena.Frames(70);  // the first attack at frame 65
  ASSERT_EQ(attacks.frames, std::vector<int64_t>{65});
  soldier._barbedWireCount = 1;
  arena.Frames(1);
  EXPECT_FALSE(soldier.IsAttacking());
  arena.Seconds(3);
  EXPECT_EQ(attacks.frames.size(), 1u);
  soldier._barbedWireCount = 0;
  const int64_t freed = arena.frame() - attacks.from;
  arena.Frames(1);
  ASSERT_EQ(attacks.frames.size(), 2u);
  EXPECT_EQ(attacks.frames[1], freed + 1);
}

// A stun or wire shorter than one interval, or a target lost and found again within it,
// leaves one attack loop: never two attacks closer than the interval.
TEST_F(EnemyTest, AnInterruptionShorterThanTheIntervalKeepsOneAttackLoop) {
  // At frame 70 the next attack is due at 129, and each interruption ends before that, inside the
  // running wait. If resuming started a second loop beside the first, both would attack and some
  // gap would drop below 64 frames.
  for (const char* interruption : {"stun", "barbed wire", "re-engagement"}) {
    SCOPED_TRACE(interruption);
    EnemyArena arena;
    auto& explorer = arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
    auto& soldier = arena.Enemy("soldier", {0, 0, 2}, EnemyArena::Point(100, 10, 1000),
                                EnemyArena::Weapon(WeaponType::RIFLE, 9, 1000));
    Attacks attacks(arena);
    arena.Frames(70);  // the first attack at frame 65
    ASSERT_EQ(attacks.frames, std::vector<int64_t>{65});
    // As a string the comparisons below compare text; on the plain pointer, == would compare
    // addresses.
    const std::string what = interruption;
    if (what == "stun") {
      soldier.ReceiveStunSkill(0.2f);
      // Runs past the stun, which takes about 13 frames, so the soldier is free again while its
      // wait is still running.
      arena.Seconds(0.4f);
    } else if (what == "barbed wire") {
      soldier._barbedWireCount = 1;
      arena.Seconds(0.2f);
      soldier._barbedWireCount = 0;
    } else {
      soldier.StopDetection();
      arena.Frames(2);
      soldier.TargetDetected(&explorer.transform());
    }
    arena.Seconds(4);
    // Without enough attacks the loop below would have few or no gaps to check and could pass for
    // nothing.
    ASSERT_GE(attacks.frames.size(), 4u);
    for (size_t i = 1; i < attacks.frames.size(); ++i) {
      EXPECT_GE(attacks.frames[i] - attacks.frames[i - 1], 64) << "attacks " << i - 1 << " and " << i;
    }
  }
}

// Every kind shows its stun marker from the stun's start to the frame its time runs out.
TEST_F(EnemyTest, EveryKindShowsTheStunMarkerWhileStunned) {
  using T = enemy::EnemyType;
  // Lambdas without captures convert to plain function pointers, and returning the common
  // interface lets one table build different classes.
  const struct {
    const char* what;
    IEnemyAttackController& (*make)(EnemyArena&);
  } kinds[] = {
      {"soldier", [](EnemyArena& a) -> IEnemyAttackController& { return a.Enemy("e", {0, 0, 2}, EnemyArena::Point(100, 1, 1000)); }},
      {"assault", [](EnemyArena& a) -> IEnemyAttackController& {
         return a.Enemy<EnemyAttackControllerAssault>("e", {0, 0, 2}, EnemyArena::Point(100, 1, 1000), std::nullopt, T::ASSAULT);
       }},
      {"dog", [](EnemyArena& a) -> IEnemyAttackController& {
         return a.Enemy<EnemyAttackControllerDog>("e", {0, 0, 2}, EnemyArena::Point(100, 1, 1000), std::nullopt, T::DOG);
       }},
      {"tank", [](EnemyArena& a) -> IEnemyAttackController& {
         return a.Enemy<EnemyAttackControllerTank>("e", {0, 0, 2}, EnemyArena::Point(100, 1, 1000), std::nullopt, T::TANK_0);
       }},
      {"turret", [](EnemyArena& a) -> IEnemyAttackController& {
         return a.Enemy<EnemyAttackControllerTurret>("e", {0, 0, 2}, EnemyArena::Point(100, 1, 1000), std::nullopt, T::TURRET_0);
       }},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    EnemyArena arena;
    arena.withSkillParticles = true;
    arena.StandIn("explorer", Side::Explorers, {0, 0, 0}, 1, 1e9f);
    // The interface has no stun, target or game object, so the test goes back to the class that
    // does. A failed cast of a reference throws, which fails the test.
    auto& enemy = dynamic_cast<EnemyAttackController&>(k.make(arena));
    arena.Frames(20);  // its target seen
    ASSERT_NE(enemy.Target(), nullptr);
    EXPECT_FALSE(EnemyArena::StunShown(enemy.gameObject()));
    // 0.5 s is 32 frames, and 1/64 is exact in binary, so the time left reaches zero without
    // rounding: 31 frames leave one, and the 32nd hides the marker.
    enemy.ReceiveStunSkill(0.5f);
    EXPECT_TRUE(EnemyArena::StunShown(enemy.gameObject()));
    arena.Frames(31);
    EXPECT_TRUE(EnemyArena::StunShown(enemy.gameObject())) << "one frame of it left";
    arena.Frames(1);
    EXPECT_FALSE(EnemyArena::StunShown(enemy.gameObject()));
  }
}

// A soldier's stun skill reaches the explorer it hits: its marker shows with the hit and
// goes with the stun, before the next hit.
TEST_F(EnemyTest, ASoldiersStunSkillShowsTheExplorersMarkerForTheStun) {
  EnemyArena arena;
  arena.withSkillParticles = true;
  CharacterAttackController& explorer = arena.Explorer("explorer", {0, 0, 0}, std::nullopt, 1);
  titledata::LocalPointEnemy point = EnemyArena::Point(100000, 10, 1000);
  // The stun of 0.5 s takes 32 frames, while knife hits are 64 frames apart, so it runs out before
  // another hit could renew it.
  point.skills = {{"stun", "doHit", 0, 2, 0, 0.5f, 0, 0}};
  arena.Enemy("soldier", {0, 0, 2}, point, EnemyArena::Weapon(WeaponType::KNIFE, 9, 1000));
  // Steps frame by frame and stops on the frame of the first hit, from which the counts below
  // start. The cap of 120 frames turns a missing hit into a failure instead of an endless loop.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 120 && HitLog::Entries().empty(); ++i) arena.Frames(1);
    return !HitLog::Entries().empty();
  }());
  EXPECT_EQ(HitLog::Entries()[0].target, "explorer");
  EXPECT_TRUE(EnemyArena::StunShown(explorer.gameObject()));
  EXPECT_GT(explorer._stunTimeLeft, 0);
  // 28 frames fall short of the stun's 32 and 8 more pass them, so the checks don't depend on the
  // exact frame on which it ends.
  arena.Frames(28);
  EXPECT_TRUE(EnemyArena::StunShown(explorer.gameObject()));
  arena.Frames(8);
  EXPECT_FALSE(EnemyArena::StunShown(explorer.gameObject()));
  EXPECT_EQ(HitLog::Entries().size(), 1u) << "the next hit is later";
}

// The knife attacks at frame 1 and its hit is due at frame 11. The 13 frames run in all pass that
// but end well before the next attack at 65, so exactly one hit is expected, on whoever is the
// target by then.
TEST_F(EnemyTest, AHitInFlightLandsOnTheTargetRememberedWhenItLands) {
  EnemyArena arena;
  CombatUnit& first = arena.StandIn("first", Side::Explorers, {0, 0, 0}, 1, 1e9f);
  auto& soldier =
      arena.Enemy("soldier", {0, 0, 2}, EnemyArena::Point(100, 10, 1000), EnemyArena::Weapon(WeaponType::KNIFE, 9, 1000));
  arena.Frames(1);  // attacked at once with the knife
  CombatUnit& second = arena.StandIn("second", Side::Explorers, {0, 0, 1}, 1, 1e9f);
  // Calls the handler directly instead of waiting for sight to choose, so the switch surely comes
  // between the attack and its hit.
  soldier.TargetDetected(&second.transform());
  arena.Frames(12);
  ASSERT_EQ(HitLog::Entries().size(), 1u);
  EXPECT_EQ(HitLog::Entries()[0].target, "second");
  (void)first;
}

}  // namespace
}  // namespace burrow
