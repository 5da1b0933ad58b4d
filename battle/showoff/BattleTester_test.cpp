/*
 * Stages small battles in an engine of its own on a manual clock and checks what BattleTester
 * makes of them, frame by frame. The fixture hears the static battle events and writes them as
 * time-stamped lines into one list, so a test compares content, order and moment together. A test
 * builds the tester, may still change its fields, and then steps frames: set-up happens in the
 * first one, then come the run-in, the delay and the fight. The outcome depends on the damage a
 * test deals by hand.
 */
#include "battle/showoff/BattleTester.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseEnemy.h"
#include "battle/units/BattleUnitHUDs.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

// A power of two, so frame times add up without rounding error and 64 frames are exactly 1 s.
constexpr double kFrame = 1.0 / 64;

// One staged battle in an engine of its own: no player data and no asset registry, so the
// enemies' definitions come from the component's own list.
class BattleTesterTest : public ::testing::Test {
 protected:
  BattleTesterTest() {
    // BattleDamageResponse looks for Health in its own Awake, so Health is added before it.
    engine.RegisterTemplate("test/enemy", [](engine::GameObject& o) {
      o.AddComponent<Health>();
      o.AddComponent<BattleDamageResponse>();
    });
    camera = &engine.CreateObject("camera").AddComponent<engine::Camera>();
    // The stamp is taken when the event fires, which tells an immediate event from a delayed one.
    // The handlers keep copies of this lambda, and with them the pointer to the fixture.
    const auto note = [this](std::string what) { told.push_back(what + " @" + Time()); };
    BattleTester::OnUpdateEnemiesHealth.Add(this, [note](int h) { note("enemies " + std::to_string(h)); });
    BattleTester::OnUpdateExplorerTeamHealth.Add(this, [note](int h) { note("team " + std::to_string(h)); });
    BattleTester::OnEnemyInitialHealth.Add(this, [note](int h) { note("enemies at " + std::to_string(h)); });
    BattleTester::OnExplorerTeamInitialHealth.Add(this, [note](int h) { note("team at " + std::to_string(h)); });
    BattleTester::OnBattleEnd.Add(this, [note](bool won) { note(won ? "won" : "lost"); });
    GameEvents::OnBattleWillStart.Add(this, [note](int t) { note("will start " + std::to_string(t)); });
    GameEvents::OnBattleStart.Add(this, [note](int t) { note("start " + std::to_string(t)); });
    GameEvents::OnShowoffBattleStarts.Add(this, [note] { note("showoff starts"); });
    GameEvents::OnShowoffBattleEnds.Add(this, [this, note](std::vector<CharacterBase*>& squad) {
      ended = squad;
      note("showoff ends");
    });
  }
  ~BattleTesterTest() override {
    // The events are static and outlive the fixture; a handler left behind would write into a
    // destroyed list when the next test raises the same event.
    BattleTester::OnUpdateEnemiesHealth.RemoveAll(this);
    BattleTester::OnUpdateExplorerTeamHealth.RemoveAll(this);
    BattleTester::OnEnemyInitialHealth.RemoveAll(this);
    BattleTester::OnExplorerTeamInitialHealth.RemoveAll(this);
    BattleTester::OnBattleEnd.RemoveAll(this);
    GameEvents::OnBattleWillStart.RemoveAll(this);
    GameEvents::OnBattleStart.RemoveAll(this);
    GameEvents::OnShowoffBattleStarts.RemoveAll(this);
    GameEvents::OnShowoffBattleEnds.RemoveAll(this);
  }

  std::string Time() const {
    return std::to_string(static_cast<int>(std::lround(engine.timeAsDouble() * 64))) + "/64";
  }
  static titledata::LocalPointEnemy Point(const std::string& uid, int hp, float scale = 1) {
    titledata::LocalPointEnemy p;
    p.uid = uid;
    p.faction = "GE";
    p.scale = scale;
    p.hp = hp;
    p.dps = 1;
    p.moveSpeed = 1;
    p.radiusAttack = 1;
    p.radiusDetection = 1;  // the sides never meet: the tests deal the hits
    p.unarmedFireRate = 1000;
    return p;
  }
  static BattleTester::UnitBattleTesting Unit(const std::string& name, int health,
                                              std::optional<ItemData> cloth = std::nullopt) {
    auto dweller = std::make_shared<UnitInfoData>();
    dweller->UID = name;
    dweller->BaseData.Name = name;
    dweller->BaseData.InitialHealth = health;
    dweller->BaseData.InitialFireRate = 1000;
    dweller->BaseData.InitialRadiusDetection = 1;
    dweller->Health = 3;  // the record's own values are replaced
    return {dweller, std::nullopt, std::move(cloth)};
  }

  // The tester with two movers and two that stand ("turret"), 2 s of run-in and 1 s of delay.
  BattleTester& Battle(bool showoff) {
    engine::GameObject& o = engine.CreateObject("tester");
    auto& b = o.AddComponent<BattleTester>();
    b._isShowoff = showoff;
    b._camera = camera->refAs<engine::Camera>();
    // The one prefab is listed under NONE although the definitions below are MELEE and TURRET_0,
    // so both kinds of enemy are built from it.
    b._enemyPrefabs = {{enemy::EnemyType::NONE, "test/enemy"}};
    // Multiplied with the entry's own scale, where 0 counts as 1: entry scales 0, 2 and 1 give
    // 0.5, 1.0 and 0.5.
    b._enemyScale = 0.5f;
    b._startRunningDuration = 2;
    b._delayBeforeBattleStart = 1;
    b._enemiesDataConfig = {EnemyData("soldier", enemy::EnemyType::MELEE, enemy::EnemyFaction::GE, ""),
                            EnemyData("turret", enemy::EnemyType::TURRET_0, enemy::EnemyFaction::GE, "")};
    b._enemiesDataConfig[0].shouldMoveAtBattleStart = true;
    b._enemiesOnBattle = {{Point("turret", 40, 0), std::nullopt},
                          {Point("soldier", 30, 2), std::nullopt},
                          {Point("turret", 20), std::nullopt}};
    // These two lists go by the entry's position, so the soldier at index 1 runs from z 11 to z 4.
    // The fixed points are handed to the standing enemies in turn, which leaves the third one
    // unused.
    b._enemyStartRunningSpawnPoints = {{0, 0, 10}, {1, 0, 11}, {2, 0, 12}};
    b._enemySpawnPoints = {{0, 0, 3}, {1, 0, 4}, {2, 0, 5}};
    b._enemyFixedSpawnPoints = {{-5, 0, 6}, {5, 0, 6}, {9, 0, 9}};
    ItemData vest;
    vest.Type = ItemData::ItemType::EQUIPMENT;
    // The fraction shows where values are cut or rounded: Bo fights with 50 + 12.7 = 62.7, his
    // record holds 62, and the team's 162.7 is announced as 163.
    vest.Defense = 12.7f;
    b._units = {Unit("Ana", 100), Unit("Bo", 50, vest)};
    b._explorerTeamStartRunningSpawnPoints = {{0, 0, -10}, {1, 0, -10}};
    b._explorerTeamSpawnPoints = {{0, 0, -2}, {1, 0, -2}};
    return b;
  }
  void Frames(int n) { engine.StepFrames(n, kFrame); }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 64))); }
  bool Told(const std::string& what) const {
    for (const std::string& t : told) {
      if (t.rfind(what + " @", 0) == 0) return true;
    }
    return false;
  }
  // Knocks every unit of one side down in one go.
  template <class Unit>
  static void Fell(const std::vector<Unit*>& side) {
    for (Unit* u : side) {
      Health* h = u->gameObject().template GetComponent<Health>();
      // Exactly what is left, so one hit is enough. No frame passes between the hits, so the
      // events they raise directly share one time stamp.
      h->TakeDamage(h->CurrentHealth(), CConstants::DamageTypes::NORMAL);
    }
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::Camera* camera = nullptr;
  std::vector<std::string> told;
  std::vector<CharacterBase*> ended;
};

TEST_F(BattleTesterTest, SetsUpPlacesScalesAndHitPointsFromTheEntries) {
  engine::LogCapture log;
  BattleTester& battle = Battle(true);
  battle._enemiesOnBattle.insert(battle._enemiesOnBattle.begin() + 1, {Point("ghost", 999), std::nullopt});
  Frames(1);

  // The unknown entry is left out with an error; the others keep their own index.
  EXPECT_TRUE(log.Contains("no enemy definition 'ghost' of faction 'GE'", engine::LogLevel::Error));
  const std::vector<BaseEnemy*>& enemies = battle.Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  struct Expected {
    engine::Vector3 at;
    float scale;
    int hp;
  };
  // Standing ones take the fixed points in their own order, the mover its entry's start.
  const Expected expected[] = {{{-5, 0, 6}, 0.5f, 40}, {{2, 0, 12}, 1.0f, 30}, {{5, 0, 6}, 0.5f, 20}};
  // The unknown entry sits at index 1, so the soldier is entry 2 and starts at run-in point 2, {2,
  // 0, 12}. The last turret is entry 3 and still gets fixed point 1, because those points are
  // counted separately.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::Transform& t = enemies[i]->transform();
    EXPECT_EQ(t.localPosition, expected[i].at);
    EXPECT_FLOAT_EQ(t.localScale.x, expected[i].scale);
    EXPECT_FLOAT_EQ(enemies[i]->GetHealth()->MaxHealth(), static_cast<float>(expected[i].hp));
    EXPECT_FALSE(enemies[i]->GetComponent<BattleDamageResponse>()) << "the intro shows no damage texts";
  }

  // Health: the definition's, plus the outfit's defence; the record keeps the whole part.
  const std::vector<CharacterBase*>& squad = battle.Characters();
  ASSERT_EQ(squad.size(), 2u);
  EXPECT_FLOAT_EQ(squad[0]->health()->CurrentHealth(), 100);
  EXPECT_FLOAT_EQ(squad[1]->health()->CurrentHealth(), 62.7f);
  EXPECT_FLOAT_EQ(squad[1]->health()->MaxHealth(), 62.7f);
  EXPECT_EQ(squad[1]->UnitInfo()->Health, 62);
  EXPECT_EQ(squad[1]->UnitInfo()->MaxHealth, 62);
  EXPECT_EQ(squad[1]->gameObject().name(), "Bo");
  EXPECT_EQ(squad[1]->transform().localPosition, (engine::Vector3{1, 0, -10}));
  // The unknown entry's 999 is in no total: 40 + 30 + 20 = 90. Both sides' starting totals come
  // before the current ones, all within the first frame.
  EXPECT_EQ(told, (std::vector<std::string>{"enemies at 90 @1/64", "team at 163 @1/64", "enemies 90 @1/64",
                                             "team 163 @1/64"}));
}

TEST_F(BattleTesterTest, TheIntroPausesRunsInAndHandsOverOnceTheEnemiesAreDown) {
  BattleTester& battle = Battle(true);
  Frames(1);
  // Together with the first frame this makes 128 frames, and the run-in has not begun yet: the
  // wait starts in the first frame, so it ends on frame 129.
  Seconds(2 - kFrame);
  EXPECT_FALSE(battle.RunInStarted()) << "two seconds of real time first";
  Frames(1);
  ASSERT_TRUE(battle.RunInStarted());
  EXPECT_TRUE(Told("will start 180"));
  const BaseEnemy* mover = battle.Enemies()[1];
  Seconds(1 - kFrame);  // the start's own frame counted
  // Frame 64 of the 128 in the run-in, so the movers are halfway: z from -10 to -2 gives -6, and
  // from 11 to 4 gives 7.5.
  EXPECT_EQ(battle.Characters()[0]->transform().localPosition, (engine::Vector3{0, 0, -6}));
  EXPECT_EQ(mover->transform().localPosition, (engine::Vector3{1, 0, 7.5f}));
  EXPECT_EQ(battle.Enemies()[0]->transform().localPosition, (engine::Vector3{-5, 0, 6})) << "a standing one stays";
  // Now 2.5 s after the run-in began: the soldier arrived at 2 s and the 1 s delay is half over.
  // The next second leads past the start at 3 s.
  Seconds(1.5);
  EXPECT_EQ(mover->transform().localPosition, (engine::Vector3{1, 0, 4}));
  EXPECT_FALSE(battle.BattleStarted());
  Seconds(1);
  ASSERT_TRUE(battle.BattleStarted());
  EXPECT_TRUE(Told("showoff starts"));

  told.clear();
  // The totals fall from 90 to 50, 20 and 0. The last fall reports 0 just once, because the battle
  // is decided by then and the show-off's end follows without a frame in between.
  Fell(battle.Enemies());
  EXPECT_EQ(ended, battle.Characters());
  const std::string at = Time();
  // Each fall is a hit and a death.
  EXPECT_EQ(told, (std::vector<std::string>{"enemies 50 @" + at, "enemies 50 @" + at, "enemies 20 @" + at,
                                             "enemies 20 @" + at, "enemies 0 @" + at, "showoff ends @" + at}));
  // Decided: the squad's hits raise nothing more, and the win comes a second later.
  battle.Characters()[0]->health()->TakeDamage(10, CConstants::DamageTypes::NORMAL);
  Seconds(1 - kFrame);
  EXPECT_FALSE(Told("won"));
  Frames(1);
  EXPECT_EQ(told.back(), "won @" + Time());
  // Six lines from the falls plus the win; the hit on the squad added none.
  EXPECT_EQ(told.size(), 7u);
  Seconds(3);
  EXPECT_EQ(told.size(), 7u);
}

TEST_F(BattleTesterTest, AFallenSquadLosesAtOnceWithoutTheIntroEnding) {
  BattleTester& battle = Battle(true);
  // Two seconds of waiting, two of run-in and one of delay make five, so the battle is running by
  // now.
  Seconds(6);
  ASSERT_TRUE(battle.BattleStarted());
  told.clear();
  Fell(battle.Characters());
  const std::string at = Time();
  // Ana's fall leaves 62.7, announced as 63 for the hit and again for the death. The loss comes in
  // the same frame, where a win would wait one second.
  EXPECT_EQ(told, (std::vector<std::string>{"team 63 @" + at, "team 63 @" + at, "team 0 @" + at, "lost @" + at}));
  EXPECT_EQ(battle.Characters()[0]->UnitInfo()->Health, 0) << "the record keeps the fall";
  Fell(battle.Enemies());
  Seconds(2);
  EXPECT_EQ(told.size(), 4u) << "no show-off end, no second outcome";
}

TEST_F(BattleTesterTest, TheBenchRunsInAtOnceShowsDamageTextsAndNoIntroEvents) {
  BattleTester& battle = Battle(false);
  Frames(1);
  EXPECT_TRUE(battle.RunInStarted());
  for (const BaseEnemy* enemy : battle.Enemies()) {
    const auto* texts = enemy->GetComponent<BattleDamageResponse>();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->_camera.get(), camera);
  }
  // Run-in and delay take 3 s together; the bench has no wait before them.
  Seconds(3.5);
  EXPECT_TRUE(battle.BattleStarted());
  Fell(battle.Enemies());
  Seconds(1.5);
  EXPECT_TRUE(Told("won"));
  EXPECT_FALSE(Told("showoff starts"));
  EXPECT_FALSE(Told("showoff ends"));
}

TEST_F(BattleTesterTest, KeepsGameTimeAtNormalSpeedUnlessTheBackgroundOrTheErrorScreenStopsIt) {
  struct Case {
    const char* name;
    bool background;
    bool fatalError;
    float scale;
  };
  for (const Case c : {Case{"another change", false, false, 1}, Case{"background", true, false, 0},
                       Case{"fatal error", false, true, 0}}) {
    SCOPED_TRACE(c.name);
    engine::Engine e{std::make_shared<engine::ManualClock>()};
    engine::GameObject& o = e.CreateObject("tester");
    o.AddComponent<BattleTester>();  // without a camera it stages nothing, but keeps the speed
    e.Step(kFrame);
    if (c.background) e.SetApplicationPaused(true);
    if (c.fatalError) GameEvents::OnErrorManagerShowError.Invoke(ErrorManager::GameException{});
    // The same change in all three cases, so the flags alone decide whether the next frame puts
    // the speed back to 1 or leaves it at 0.
    e.set_timeScale(0);
    e.Step(kFrame);
    EXPECT_EQ(e.timeScale(), c.scale);
  }
}

TEST_F(BattleTesterTest, WithoutACameraNothingIsStaged) {
  engine::LogCapture log;
  BattleTester& battle = Battle(true);
  // Cleared before the first frame, in which the tester would set up the battle. Not even the
  // starting totals may be announced.
  battle._camera = nullptr;
  Seconds(5);
  EXPECT_TRUE(log.Contains("Battle Camera wasn't assigned", engine::LogLevel::Error));
  EXPECT_TRUE(battle.Enemies().empty());
  EXPECT_TRUE(battle.Characters().empty());
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace burrow
