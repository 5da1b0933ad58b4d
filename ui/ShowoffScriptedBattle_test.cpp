// The intro's scripted fight: the staged squad beats its enemies on time, once.

#include "ui/ShowoffScriptedBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

// Records the fight's events in the order they are raised, so that a test can compare the whole
// sequence at once. The events are static and outlive the fixture, so the destructor takes the
// handlers off before `told` and `ended` are destroyed.
class ShowoffScriptedBattleTest : public ::testing::Test {
 protected:
  ShowoffScriptedBattleTest() {
    GameEvents::OnShowoffBattleStarts.Add(this, [this] { told.push_back("starts"); });
    GameEvents::OnShowoffBattleEnds.Add(this, [this](std::vector<CharacterBase*>& squad) {
      told.push_back("ends");
      ended = squad;
    });
    GameEvents::OnBattleWillStart.Add(this, [this](int seconds) { told.push_back("will start " + std::to_string(seconds)); });
  }
  ~ShowoffScriptedBattleTest() override {
    GameEvents::OnShowoffBattleStarts.RemoveAll(this);
    GameEvents::OnShowoffBattleEnds.RemoveAll(this);
    GameEvents::OnBattleWillStart.RemoveAll(this);
  }
  CharacterBase& Fighter(const std::string& name, float current, float max, float stimulant = 0) {
    engine::GameObject& o = engine.CreateObject(name);
    Health& health = o.AddComponent<Health>();
    health.SetInitialHealth(current, max);
    health.set_StimulantEffect(stimulant);
    return o.AddComponent<CharacterBase>();
  }
  // The object is switched off while the lists and the length are filled in and switched on last,
  // so the component cannot run on half a setup.
  ShowoffScriptedBattle& Battle(std::vector<CharacterBase*> squad, std::vector<CharacterBase*> enemies) {
    engine::GameObject& o = engine.CreateObject("Battle");
    o.SetActive(false);
    auto& battle = o.AddComponent<ShowoffScriptedBattle>();
    for (CharacterBase* c : squad) battle._squad.push_back(c->refAs<CharacterBase>());
    for (CharacterBase* c : enemies) battle._enemies.push_back(c->refAs<CharacterBase>());
    battle._fightSeconds = 2.5f;
    o.SetActive(true);
    return battle;
  }
  // The small margin absorbs rounding: ten additions of 0.1 come to just under 1.0, and without it
  // `Seconds(1.0)` would take an eleventh step.
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.1) engine.Step(0.1);
  }
  static float HealthOf(CharacterBase& c) { return c.GetComponent<Health>()->CurrentHealth(); }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::vector<std::string> told;
  std::vector<CharacterBase*> ended;
};

// Both enemies have a full health of 80 and the fight lasts 2.5 s, so the line falls by 32 a
// second, or 3.2 a step. The tolerance of 4 below leaves room for one step.
TEST_F(ShowoffScriptedBattleTest, TheEnemiesFallInAStraightLineAndTheSquadWinsOnceOnTime) {
  CharacterBase& a = Fighter("a", 100, 100);
  CharacterBase& fallen = Fighter("fallen", 0, 100);
  CharacterBase& raider = Fighter("raider", 80, 80);
  CharacterBase& wounded = Fighter("wounded raider", 20, 80);
  ShowoffScriptedBattle& battle = Battle({&a, &fallen}, {&raider, &wounded});
  Seconds(0.1);
  EXPECT_EQ(told, (std::vector<std::string>{"will start 3", "starts"})) << "without a game to wait for it starts at once";
  EXPECT_TRUE(battle.Fighting());
  Seconds(1.0);
  // A second in of 2.5: three fifths of the full health are left.
  EXPECT_NEAR(HealthOf(raider), 48, 4);
  // The line gets down to 20 when 80 * (1 - t / 2.5) = 20, at t = 1.875 s, so the wounded raider
  // is still untouched here.
  EXPECT_NEAR(HealthOf(wounded), 20, 0.01) << "hit only once the line reaches it";
  Seconds(1.0);
  // At 2 s a fifth of the full health is left: 80 * 0.2 = 16.
  EXPECT_NEAR(HealthOf(wounded), 16, 2) << "then both fall together";
  EXPECT_NEAR(HealthOf(raider), 16, 2);
  EXPECT_EQ(told.size(), 2u) << "not over before its time";
  // Brings the total to 2.7 s, past the 2.5 s of the fight.
  Seconds(0.6);
  EXPECT_EQ(HealthOf(raider), 0);
  EXPECT_EQ(HealthOf(wounded), 0);
  EXPECT_EQ(HealthOf(a), 100) << "the squad takes nothing";
  // A further second would bring out a second "ends" if the finish were not final.
  Seconds(1.0);
  EXPECT_EQ(told, (std::vector<std::string>{"will start 3", "starts", "ends"}));
  EXPECT_EQ(ended, (std::vector<CharacterBase*>{&a, &fallen})) << "the whole squad, the fallen too";
  EXPECT_TRUE(battle.Finished());
  EXPECT_FALSE(battle.Fighting());
}

// The end has to come from the clock and not from the enemies' health: nothing is over at 2.4 s,
// and the end has been told by 2.7 s.
TEST_F(ShowoffScriptedBattleTest, AnEnemyNoHitHurtsStillEndsTheFightOnTime) {
  CharacterBase& a = Fighter("a", 100, 100);
  CharacterBase& immune = Fighter("immune", 80, 80, 1);
  Battle({&a}, {&immune});
  Seconds(2.4);
  EXPECT_EQ(told.size(), 2u);
  Seconds(0.3);
  EXPECT_EQ(told, (std::vector<std::string>{"will start 3", "starts", "ends"}));
  EXPECT_EQ(ended, std::vector<CharacterBase*>{&a});
}

}  // namespace
}  // namespace burrow
