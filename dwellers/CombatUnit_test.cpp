/*
 * Exercises the damage model by throwing single blows from a test unit and reading the outcome
 * from the hit log or from the Health struck. Most tests seed the shared generator first, so their
 * rolls repeat from run to run. Restarting the log before a blow clears it, which lets a test read
 * that blow's records from the front. Skills under test get a chance of 2, above any roll, so that
 * they fire whenever they are ready.
 */
#include "dwellers/CombatUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "dwellers/UnitArenaTesting.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;
using testing::Side;
using testing::UnitArena;

// A unit whose hits the test throws by hand.
class Striker : public CombatUnit {
 public:
  // `motivated` has no effect until a test sets the unit's speech effect, because the share it
  // adds starts at 0.
  bool Hit(CombatUnit* target, bool chemical, bool motivated = true) {
    return Strike(target, target ? target->GetComponent<Health>() : nullptr, chemical, motivated);
  }
  // A null controller sends Strike down its shortcut while the damage still reaches the Health.
  bool HitHealth(Health& health, bool chemical) { return Strike(nullptr, &health, chemical, true); }
};

struct DamageModelTest : ::testing::Test {
  DamageModelTest() { HitLog::Start(); }
  // The log is shared by the whole process, so recording left on would carry over into later
  // tests.
  ~DamageModelTest() override { HitLog::Stop(); }

  Striker& Attacker(float skillPower, float damage) {
    auto& a = arena.Body("attacker", Side::Explorers, {0, 0, 0}).AddComponent<Striker>();
    a._skillPower = skillPower;
    a._damage = damage;
    return a;
  }

  UnitArena arena;
};

TEST_F(DamageModelTest, EvasionIsDrawnFirstThenTheCriticalRollAtTheirChances) {
  burrow::CombatUnit::Random().InitState(2024);
  Striker& a = Attacker(10, 20);
  // The huge health keeps the target alive through all the blows. A blow on a fallen target isn't
  // recorded, and back() would then show an old one.
  CombatUnit& t = arena.StandIn("target", Side::Enemies, {0, 0, 2}, 10, 1e9f);
  const float e = 1.0f / 12, c = 1.0f / 11;
  EXPECT_NEAR(damage::EvasionChance(10, 10, 1), e, 1e-6f);
  EXPECT_NEAR(damage::CriticalChance(10, 1, 10), c, 1e-6f);

  const int trials = 24000;
  std::map<Kind, int> kinds;
  for (int i = 0; i < trials; ++i) {
    // This is a copy, so it foretells the coming rolls without advancing the real generator. A
    // fresh copy per blow is needed because an evaded blow draws once and a landed one twice.
    engine::Rng replay = burrow::CombatUnit::Random();
    const float r1 = replay.Value(), r2 = replay.Value();
    // The comparisons include equality, just as Strike does.
    const Kind expected = r1 <= e ? Kind::EVADED : (r2 <= c ? Kind::CRITICAL : Kind::NORMAL);
    a.Hit(&t, false);
    ASSERT_EQ(HitLog::Entries().back().kind, expected) << i;
    ++kinds[expected];
  }
  // Three standard deviations.
  EXPECT_NEAR(kinds[Kind::EVADED], trials * e, 3 * std::sqrt(trials * e * (1 - e)));
  // The critical roll matters just for blows that landed, so its share is taken of about 22000,
  // not of all trials.
  const float landed = static_cast<float>(trials - kinds[Kind::EVADED]);
  EXPECT_NEAR(kinds[Kind::CRITICAL], landed * c, 3 * std::sqrt(landed * c * (1 - c)));
}

// Each row changes few values from the first, where 20 + 1 = 21 meets defence 10 + 1 = 11. With
// armour 5 the defence is 15 and 21 * 10/15 = 14 remain. The chemical knowledge rows set the
// physical armour to 99, which would show at once if the wrong armour were read.
TEST_F(DamageModelTest, BaseDamageDefenceKnowledgeAndMotivationByCase) {
  const struct {
    const char* what;
    float attackerSkill, damage, chemicalDamage, chemicalBoost, knowledge, factor, motivation;
    float targetSkill, armor, chemicalArmor;
    float normal, critical;  // the damage of a plain and of a critical hit
  } cases[] = {
      {"21 after defence 11", 10, 20, 0, 1, 1, 0, 0, 10, 1, 1, 21 * 10 / 11.0f, 42 * 10 / 11.0f},
      {"more armour", 10, 20, 0, 1, 1, 0, 0, 10, 5, 1, 14, 28},
      {"defence never raises damage", 30, 20, 0, 1, 1, 0, 0, 10, 1, 1, 21, 42},
      {"chemical with knowledge", 10, 20, 20, 1, 3, 2, 0, 10, 99, 1, 27 * 10 / 11.0f, 54 * 10 / 11.0f},
      {"chemical without a factor", 10, 20, 20, 1, 3, 0, 0, 10, 99, 1, 21 * 10 / 11.0f, 42 * 10 / 11.0f},
      {"chemical armour", 10, 20, 20, 2, 1, 0, 0, 10, 1, 4, 22 * 10 / 14.0f, 44 * 10 / 14.0f},
      {"motivation adds its share", 10, 20, 0, 1, 1, 0, 0.5f, 10, 1, 1, 1.5f * 21 * 10 / 11.0f,
       1.5f * 42 * 10 / 11.0f},
  };
  burrow::CombatUnit::Random().InitState(7);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    UnitArena local;
    auto& a = local.Body("attacker", Side::Explorers, {0, 0, 0}).AddComponent<Striker>();
    a._skillPower = k.attackerSkill;
    a._damage = k.damage;
    a._chemicalDamage = k.chemicalDamage;
    a._chemicalDamageBoost = k.chemicalBoost;
    a._chemicalKnowledge = k.knowledge;
    a._chemicalKnowledgeFactor = k.factor;
    a.set_MotivationalSpeechEffect(k.motivation);
    CombatUnit& t = local.StandIn("target", Side::Enemies, {0, 0, 2}, k.targetSkill, 1e9f);
    t._armorBoost = k.armor;
    t._chemicalArmorBoost = k.chemicalArmor;
    // A row counts as chemical when it has chemical damage; its physical damage of 20 must then
    // play no part.
    const bool chemical = k.chemicalDamage > 0;
    std::map<Kind, int> seen;
    for (int i = 0; i < 400; ++i) {
      // Restarted for every blow, so that index 0 is the blow just thrown.
      HitLog::Start();
      a.Hit(&t, chemical);
      const HitRecord& hit = HitLog::Entries().at(0);
      ++seen[hit.kind];
      if (hit.kind == Kind::EVADED) {
        EXPECT_EQ(hit.damage, 0);
      } else if (hit.kind == (chemical ? Kind::CHEMICAL : Kind::NORMAL)) {
        EXPECT_NEAR(hit.damage, k.normal, 1e-3f);
      } else {
        ASSERT_EQ(hit.kind, chemical ? Kind::CHEMICAL_CRITICAL : Kind::CRITICAL);
        EXPECT_NEAR(hit.damage, k.critical, 1e-3f);
      }
    }
    // Both kinds must have turned up, or a row could pass without its normal or critical figure
    // ever being compared.
    EXPECT_GT(seen[chemical ? Kind::CHEMICAL : Kind::NORMAL], 0);
    EXPECT_GT(seen[chemical ? Kind::CHEMICAL_CRITICAL : Kind::CRITICAL], 0);
  }
}

TEST_F(DamageModelTest, TheShortcutDealsThePlainDamageWithoutATargetControllerOrInTheTutorial) {
  burrow::CombatUnit::Random().InitState(3);
  Striker& a = Attacker(1, 20);  // far weaker than the target: mostly evaded otherwise
  a._chemicalDamage = 0;
  CombatUnit& t = arena.StandIn("target", Side::Enemies, {0, 0, 2}, 100, 1e9f);
  Health& bare = *arena.Body("bare", Side::Enemies, {0, 0, 3}, 1e9f).GetComponent<Health>();
  PlayerData& player = arena.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  const struct {
    const char* what;
    bool tutorial, controller, chemical;
    Kind kind;
    float damage;
  } cases[] = {
      {"tutorial", true, true, false, Kind::NORMAL, 20},
      {"tutorial, chemical", true, true, true, Kind::CHEMICAL, 7},
      {"no controller", false, false, false, Kind::NORMAL, 20},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The row without a controller runs with the tutorial over, so the missing controller alone
    // explains its shortcut.
    player.SetFTUEWasCompleted(!k.tutorial);
    a._chemicalDamage = k.chemical ? 7 : 0;
    // Repeated because a single blow could match by luck; normally the target would evade about 99
    // in 100.
    for (int i = 0; i < 50; ++i) {
      HitLog::Start();
      if (k.controller) {
        a.Hit(&t, k.chemical);
      } else {
        a.HitHealth(bare, k.chemical);
      }
      ASSERT_EQ(HitLog::Entries().size(), 1u);
      EXPECT_EQ(HitLog::Entries()[0].kind, k.kind);
      // An exact match is right here, as no arithmetic touches the damage. With the boost of 1
      // applied it would be 21.
      EXPECT_EQ(HitLog::Entries()[0].damage, k.damage);
    }
  }
  player.SetFTUEWasCompleted(true);
  a._chemicalDamage = 0;
  int evaded = 0;
  for (int i = 0; i < 50; ++i) {
    HitLog::Start();
    a.Hit(&t, false);
    evaded += HitLog::Entries()[0].kind == Kind::EVADED;
  }
  // The chance is 1 - 1/100.99, about 0.99, so some 49 or 50 evasions are expected and 40 leaves
  // ample room.
  EXPECT_GT(evaded, 40);  // the model is back
}

TEST_F(DamageModelTest, AHitThatCollectedASkillIsNeverEvaded) {
  burrow::CombatUnit::Random().InitState(11);
  catalog::Skill idle;
  // No skill effect has this type, so the skill does nothing itself and its mere presence is what
  // prevents the evasion.
  idle.type = "none";
  idle.chance = 2;  // always fires
  const struct {
    const char* trigger;
  } cases[] = {{"doHit"}, {"receiveHit"}, {"cooldown"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.trigger);
    UnitArena local;
    auto& a = local.Body("attacker", Side::Explorers, {0, 0, 0}).AddComponent<Striker>();
    a._skillPower = 1;
    a._damage = 20;
    idle.triggerType = k.trigger;
    a.AddSkill(idle);
    CombatUnit& t = local.StandIn("target", Side::Enemies, {0, 0, 2}, 100, 1e9f);
    for (int i = 0; i < 30; ++i) {
      // Strike reads these queues but doesn't fill them, so the test queues index 0, the one skill
      // added, before each blow.
      if (std::string(k.trigger) == "receiveHit") a._receiveDamageSkillsIndexQueue.push_back(0);
      if (std::string(k.trigger) == "cooldown") a._onlyCooldownSkillsIndexQueue.push_back(0);
      HitLog::Start();
      a.Hit(&t, false);
      EXPECT_NE(HitLog::Entries().at(0).kind, Kind::EVADED) << i;
    }
    EXPECT_TRUE(a._receiveDamageSkillsIndexQueue.empty());
    EXPECT_TRUE(a._onlyCooldownSkillsIndexQueue.empty());
  }
}

// The unit that a splash skill hits spreads it on its own side.
class Receiver : public CombatUnit {
 public:
  void Awake() override {
    FindSkillsParticles();
    // The mask must be set for a splash to spread: it starts at 0, which selects no layer.
    _ownSideMask = engine::LayerMask::GetMask({"PlayerBattleUnit"});
  }
};

TEST_F(DamageModelTest, ASplashSpreadsOnTheOwnSideAroundAPointTwoUpWithTheReceiversSkillPower) {
  auto& r = arena.Body("receiver", Side::Explorers, {0, 0, 0}).AddComponent<Receiver>();
  r._skillPower = 10;
  // Neighbours share the same stats, so every one that is hit must take the same damage and
  // position or side alone decides who is reached.
  auto neighbour = [&](const char* name, Side side, engine::Vector3 at, float hp = 1000) -> CombatUnit& {
    auto& n = arena.Body(name, side, at, hp).AddComponent<CombatUnit>();
    n._skillPower = 6;
    n._armorBoost = 5;         // defence 11 against the receiver's 10
    n._chemicalArmorBoost = 8;  // defence 14
    return n;
  };
  neighbour("near", Side::Explorers, {5, 0, 0});
  neighbour("above", Side::Explorers, {0, 10.5f, 0});  // 8.5 from the point two up
  neighbour("below", Side::Explorers, {0, -7.2f, 0});  // 9.2 from it
  neighbour("scaled reach", Side::Explorers, {40, 0, 0});
  // Well within reach at about 2.2 from the centre, so just its side keeps it out.
  neighbour("enemy", Side::Enemies, {1, 0, 0});
  // This body has no CombatUnit and must be skipped with a warning instead of being damaged.
  arena.Body("bare", Side::Explorers, {2, 0, 0}, -1);
  engine::LogCapture log;
  const struct {
    Kind kind;
    float each;
  } cases[] = {
      {Kind::NORMAL, 22 * 10 / 11.0f},
      {Kind::CHEMICAL, 22 * 10 / 14.0f},
      {Kind::CRITICAL, 11},
      {Kind::CHEMICAL_CRITICAL, 11},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    HitLog::Start();
    // Called directly, so no roll or attacker's skill takes part and 22 is exactly what arrives.
    r.ReceiveSplashDamageSkill(22, k.kind);
    std::string hit;
    for (const HitRecord& h : HitLog::Entries()) {
      hit += h.target + " ";
      EXPECT_EQ(h.attacker, "receiver");
      EXPECT_EQ(h.kind, k.kind);
      EXPECT_NEAR(h.damage, k.each, 1e-3f);
    }
    // The full string also fixes the order of the hits and shows that the receiver never strikes
    // itself.
    EXPECT_EQ(hit, "near above ");
  }
  // All four splashes meet the bare body, but a unit warns about this once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(r.GetComponent<Health>()->CurrentHealth(), 100);
}

TEST_F(DamageModelTest, HealAndReviveSkillsPickAnAllyAndDoNothingWithoutOne) {
  burrow::CombatUnit::Random().InitState(5);
  Striker& a = Attacker(10, 20);
  CombatUnit& t = arena.StandIn("target", Side::Enemies, {0, 0, 2}, 10, 1e9f);
  a._chemicalKnowledge = 3;
  Health& self = *a.GetComponent<Health>();
  Health& hurt = *arena.Body("hurt", Side::Explorers, {3, 0, 0}, 100).GetComponent<Health>();
  Health& fallen = *arena.Body("fallen", Side::Explorers, {4, 0, 0}, 100).GetComponent<Health>();
  // The attacker is in its own list of living allies on purpose, to show that the heal skill
  // leaves it out.
  std::vector<Health*> alive{&self, &hurt}, dead;
  // Both lists are captured by reference, so allies added later in the test are seen at the next
  // blow.
  a._aliveAllies = [&] { return alive; };
  a._deadAllies = [&] { return dead; };
  for (const char* type : {"heal", "revive"}) {
    catalog::Skill s;
    s.type = type;
    s.triggerType = "doHit";
    s.chance = 2;
    s.health = 10;
    s.skillKnowledgeFactor = 2;  // 3 x 2 + 10 = 16
    a.AddSkill(s);
  }
  self.TakeDamage(50, Kind::NORMAL);
  // Nobody hurt but the attacker itself, nobody down: nothing happens.
  a.Hit(&t, false);
  EXPECT_EQ(self.CurrentHealth(), 50);
  EXPECT_EQ(hurt.CurrentHealth(), 100);

  hurt.TakeDamage(40, Kind::NORMAL);
  fallen.TakeDamage(100, Kind::NORMAL);
  dead.push_back(&fallen);
  a.Hit(&t, false);
  // 100 - 40 + 16 = 76.
  EXPECT_EQ(hurt.CurrentHealth(), 76);
  // Revival starts from 0, so the ally comes back with exactly the 16 granted.
  EXPECT_EQ(fallen.CurrentHealth(), 16);
  EXPECT_EQ(self.CurrentHealth(), 50);
}

// The unit a splash skill hits shows the splash of the hit's kind before the splash spreads;
// its neighbours show nothing.
TEST_F(DamageModelTest, ASplashSkillPlaysItsKindsFeedbackOnTheUnitHit) {
  for (const bool chemical : {false, true}) {
    SCOPED_TRACE(chemical ? "chemical" : "physical");
    UnitArena local;
    local.withSkillParticles = true;
    burrow::CombatUnit::Random().InitState(3);
    // The attacker stands on the enemy side this time, because the receiver passes the splash on
    // to the explorers.
    auto& a = local.Body("attacker", Side::Enemies, {0, 0, -3}).AddComponent<Striker>();
    a._skillPower = 10;
    a._damage = a._chemicalDamage = 20;
    catalog::Skill splash;
    splash.type = "splashDamage";
    splash.triggerType = "doHit";
    splash.chance = 2;
    // Half of the blow's damage becomes the splash, before the receiver's halving or the
    // neighbour's defence.
    splash.effectPercentage = 0.5f;
    a.AddSkill(splash);
    auto& r = local.Body("receiver", Side::Explorers, {0, 0, 0}).AddComponent<Receiver>();
    r._skillPower = 10;
    engine::GameObject& near = local.Body("near", Side::Explorers, {3, 0, 0});
    near.AddComponent<CombatUnit>();
    HitLog::Start();
    a.Hit(&r, chemical);
    ASSERT_EQ(HitLog::Entries().size(), 2u) << "the splash on the neighbour, then the hit";
    // The skill runs inside Strike before the blow itself reaches the Health, hence the
    // neighbour's record comes first.
    EXPECT_EQ(HitLog::Entries()[0].target, "near");
    EXPECT_EQ(UnitArena::Effects(r.gameObject()), std::vector<std::string>{chemical ? "splash c" : "splash p"});
    EXPECT_TRUE(UnitArena::Effects(near).empty());
    EXPECT_TRUE(UnitArena::Effects(a.gameObject()).empty());
  }
}

TEST_F(DamageModelTest, TheHealedAndTheRevivedAllyShowTheHealFeedback) {
  burrow::CombatUnit::Random().InitState(5);
  arena.withSkillParticles = true;
  Striker& a = Attacker(10, 20);
  CombatUnit& t = arena.StandIn("target", Side::Enemies, {0, 0, 2}, 10, 1e9f);
  Health& self = *a.GetComponent<Health>();
  Health& hurt = *arena.Body("hurt", Side::Explorers, {3, 0, 0}, 100).GetComponent<Health>();
  Health& whole = *arena.Body("whole", Side::Explorers, {-3, 0, 0}, 100).GetComponent<Health>();
  Health& fallen = *arena.Body("fallen", Side::Explorers, {4, 0, 0}, 100).GetComponent<Health>();
  // Of these three just `hurt` qualifies: the attacker is excluded and `whole` lacks nothing. With
  // one candidate the random pick is certain.
  a._aliveAllies = [&] { return std::vector<Health*>{&self, &whole, &hurt}; };
  a._deadAllies = [&] { return std::vector<Health*>{&fallen}; };
  catalog::Skill heal;
  heal.type = "heal";
  heal.triggerType = "doHit";
  heal.chance = 2;
  heal.health = 10;
  a.AddSkill(heal);
  self.TakeDamage(50, Kind::NORMAL);
  hurt.TakeDamage(40, Kind::NORMAL);
  fallen.TakeDamage(100, Kind::NORMAL);
  a.Hit(&t, false);
  EXPECT_EQ(UnitArena::Effects(hurt.gameObject()), std::vector<std::string>{"heal"});
  EXPECT_TRUE(UnitArena::Effects(self.gameObject()).empty()) << "it never heals itself";
  EXPECT_TRUE(UnitArena::Effects(whole.gameObject()).empty());
  EXPECT_TRUE(UnitArena::Effects(fallen.gameObject()).empty());

  catalog::Skill revive = heal;
  revive.type = "revive";
  // Skills and cooldowns are replaced together because they are matched by index; a cooldown of 0
  // makes the revive ready at once.
  a._doDamageTriggerSkills = {revive};
  a._doDamageSkillsCooldowns = {0};
  a.Hit(&t, false);
  EXPECT_GT(fallen.CurrentHealth(), 0);
  EXPECT_EQ(UnitArena::Effects(fallen.gameObject()), std::vector<std::string>{"heal"});
  // Still the single effect from the first blow, so the revive showed nothing on the ally healed
  // earlier.
  EXPECT_EQ(UnitArena::Effects(hurt.gameObject()).size(), 1u);
}

}  // namespace
}  // namespace burrow
