/*
 * Drives a whole battle scene through a hand-stepped engine and checks what the controller
 * announces. A fixture holds the player data, the squad and one point; a test fills the squad and
 * the point first, then loads the scene, because the units are built from those records during
 * set-up. From there a test raises the game's static events, hits units directly through their
 * Health, or steps frames. The announcements land as strings in one shared list, in the order
 * heard, so both count and order can be checked. Tests that run several cases in one engine must
 * see the scene gone before they load it again.
 */
#include "battle/BattleManager.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "battle/BaseEnemy.h"
#include "battle/EnemyArenaTesting.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/SaveFile.h"
#include "items/PlayerItemsManager.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

// A power of two, so frame times add up without rounding error: the run-in is exactly 32 frames
// and the delay exactly 16.
constexpr float kFrame = 1.0f / 64;
constexpr float kRunIn = 0.5f;
constexpr float kDelay = 0.25f;

// Stands in for the scene managers, giving the controller the fixture's point and a scripted
// tutorial.
struct Managers final : testing::SceneManagersStub {
  PointLocationData* point = nullptr;
  PointLocationData* CurrentLocalPoint() override { return point; }
  // The tutorial's steps from the current one on; each completion moves to the next.
  std::vector<FTUEStep> tutorial;
  // Index of the current step. It moves only when a test increments it; past the end the current
  // step reads as NONE, which is also what the tests without a tutorial get.
  size_t at = 0;
  FTUEStep TutorialCurrentStep() override { return at < tutorial.size() ? tutorial[at] : FTUEStep::NONE; }
};

// A battle scene of one controller with three places of each kind, loaded additively over a
// scene with the player data and the squad, as the loading screen does.
class BattleManagerTest : public ::testing::Test {
 protected:
  // Puts the long-lived objects in the engine's first scene and subscribes to the announcements
  // before any battle loads, so that those made during set-up are heard too. Log output is
  // swallowed, and the tutorial counts as completed unless a test says otherwise.
  BattleManagerTest() {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetFTUEWasCompleted(true);
    managers->point = &point;
    player->SetSceneManagers(managers);
    for (int i = 0; i < 12; ++i) {
      player->TrainingSettings.ServerSettings.push_back(
          {"t" + std::to_string(i), 0, 0, 100 * (i + 1), 10 * (i + 1), static_cast<float>(i + 1), 0});
    }
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
    items = &engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    point.UID = "point";
    point.BattleTime = 60;
    // Registers the builder only; Build runs at each load of the scene, so every case gets a fresh
    // controller and fresh containers.
    engine.RegisterScene(7, "BattleMode", [this](engine::Engine& e) { Build(e); });
    GameEvents::OnBattleWillStart.Add(this, [this](int t) { events.push_back("will start " + std::to_string(t)); });
    GameEvents::OnBattleStart.Add(this, [this](int t) { events.push_back("start " + std::to_string(t)); });
    GameEvents::BattleEnd.Add(this, [this](bool won) { events.push_back(won ? "end won" : "end lost"); });
    // The controller's own end event is recorded under another prefix than the game-wide one, so
    // the two can be told apart and their order compared.
    BattleManager::OnBattleEnd.Add(this, [this](bool won) { events.push_back(won ? "own end won" : "own end lost"); });
    GameEvents::BackFromBattle.Add(this, [this](PointLocationData& p, bool won) {
      events.push_back("back " + p.UID + (won ? " won" : " lost"));
    });
    GameEvents::OnNotifyDeadDwellersOnBattle.Add(this, [this] { events.push_back("dead notice"); });
    GameEvents::OnItemWasBrokenAfterBattle.Add(this, [this] { events.push_back("broken notice"); });
    BattleManager::OnUpdateEnemiesHealth.Add(this, [this](int h) { events.push_back("enemies " + std::to_string(h)); });
    BattleManager::OnUpdateExplorerTeamHealth.Add(this,
                                                 [this](int h) { events.push_back("team " + std::to_string(h)); });
    BattleManager::OnEnemyInitialHealth.Add(this, [this](int h) { events.push_back("enemies at " + std::to_string(h)); });
    BattleManager::OnExplorerTeamInitialHealth.Add(this,
                                                  [this](int h) { events.push_back("team at " + std::to_string(h)); });
  }
  // The events and the seed are static and outlive the fixture, while the handlers capture it.
  // Each subscription made in the constructor has to be removed here, or a later test would call
  // into a destroyed object; a new one there needs its line here. The body runs before the members
  // go, so the engine is still alive at this point.
  ~BattleManagerTest() override {
    GameEvents::OnBattleWillStart.RemoveAll(this);
    GameEvents::OnBattleStart.RemoveAll(this);
    GameEvents::BattleEnd.RemoveAll(this);
    GameEvents::BackFromBattle.RemoveAll(this);
    GameEvents::OnNotifyDeadDwellersOnBattle.RemoveAll(this);
    GameEvents::OnItemWasBrokenAfterBattle.RemoveAll(this);
    BattleManager::OnBattleEnd.RemoveAll(this);
    BattleManager::OnUpdateEnemiesHealth.RemoveAll(this);
    BattleManager::OnUpdateExplorerTeamHealth.RemoveAll(this);
    BattleManager::OnEnemyInitialHealth.RemoveAll(this);
    BattleManager::OnExplorerTeamInitialHealth.RemoveAll(this);
    BattleManager::Seed.reset();
    engine::Log::SetSink(nullptr);
  }

  void Build(engine::Engine& e) {
    engine::GameObject& camera = e.CreateObject("Battle Camera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& root = e.CreateObject("BattleManager");
    auto& battle = root.AddComponent<BattleManager>();
    // Soldiers of their own kind; turrets fall back to the same template.
    if (!e.HasTemplate("test/soldier")) {
      // Templates stay with the engine across loads, hence the check before registering: tests
      // with several cases come through here once per case.
      e.RegisterTemplate("test/soldier", [](engine::GameObject& o) {
        o.AddComponent<Health>();
        // The namespace is needed because the fixture has a method of the same name, which would
        // hide the type.
        o.AddComponent<burrow::Enemy>();
      });
    }
    battle._enemyPrefabs = {{enemy::EnemyType::MELEE, "test/soldier"}};
    battle._camera = camera.GetComponent<engine::Camera>()->refAs<engine::Camera>();
    engine::GameObject& explorers = e.CreateObject("Explorers");
    engine::GameObject& enemies = e.CreateObject("Enemies");
    battle._explorersContainer = explorers.transform().ref();
    battle._enemiesContainer = enemies.transform().ref();
    battle._startRunningDuration = kRunIn;
    battle._delayBeforeBattleStart = kDelay;
    // Places with the same index belong together: a unit runs from the start place to the one 6
    // units nearer the other side. Each list has its own z, so a position alone tells which list a
    // unit was placed from; 45, for instance, can only be a fixed place.
    for (float x : {-2.0f, 0.0f, 2.0f}) {
      battle._explorerMeleeTeamSpawnPoints.push_back({x, 0, 0});
      battle._explorerMeleeTeamStartRunningSpawnPoints.push_back({x, 0, -6});
      battle._explorerLongRangeTeamSpawnPoints.push_back({x, 0, -2});
      battle._explorerLongRangeTeamStartRunningSpawnPoints.push_back({x, 0, -8});
      battle._enemyMeleeTeamSpawnPoints.push_back({x, 0, 40});
      battle._enemyMeleeTeamStartRunningSpawnPoints.push_back({x, 0, 46});
      battle._enemyLongRangeTeamSpawnPoints.push_back({x, 0, 42});
      battle._enemyLongRangeTeamStartRunningSpawnPoints.push_back({x, 0, 48});
      battle._enemyTankTeamSpawnPoints.push_back({x, 0, 44});
      battle._enemyTankTeamStartRunningSpawnPoints.push_back({x, 0, 50});
      battle._enemyFixedSpawnPoints.push_back({x, 0, 45});
    }
  }

  // Adds a squad member with its current hit points apart from its maximum, which is 100 per
  // level: 30 at level 1 is a hurt fighter, 200 at level 2 a whole one. The squad shares the
  // returned record, so a test may still change it, as long as it does so before Load.
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, int hp, int level = 1, bool dead = false) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->BaseData.Name = "Name of " + uid;
    d->TrainingLevel = level;
    d->Health = hp;
    d->MaxHealth = 100 * level;
    d->BaseData.InitialFireRate = 1000;
    d->BaseData.InitialRadiusAttack = 3;
    // Longer than the widest gap between two final places, about 47 units from z -2 to z 45, so
    // distance does not keep the sides apart once they have run in.
    d->BaseData.InitialRadiusDetection = 60;
    d->BaseData.InitialDamage = 10;
    d->BaseData.BattleSpeedMovement = 6;
    d->IsSquadTeamMemberDead = dead;
    squad->allUnits.push_back(d);
    return d;
  }
  // As the sample definitions: every kind runs in but the turret.
  void Enemy(const std::string& uid, float hp, enemy::EnemyType type = enemy::EnemyType::MELEE,
             std::optional<bool> runsIn = std::nullopt) {
    // An enemy is two records, its kind here and its fighting values in the other list, with the
    // same uid and the same index. Both have to be added together.
    point.EnemiesData.push_back({uid, type, enemy::EnemyFaction::RU, ""});
    // Without an explicit choice a turret stands still and any other kind runs in; passing false
    // makes a soldier that holds its place.
    point.EnemiesData.back().shouldMoveAtBattleStart = runsIn.value_or(type != enemy::EnemyType::TURRET_0);
    titledata::LocalPointEnemy values = testing::EnemyArena::Point(hp, 5, 1000);
    values.uid = uid;
    values.radiusDetection = 60;
    point.Enemies.push_back(values);
  }

  // A table's next row starts with no squad, no enemies and no events heard.
  void NextCase() {
    // The point's UID, battle time and loot and the player's items are kept, so a test that varies
    // those has to set them for each case. The scene is not unloaded here either.
    squad->allUnits.clear();
    point.EnemiesData.clear();
    point.Enemies.clear();
    events.clear();
  }

  // Loads the scene and steps until its controller has set up.
  BattleManager& Load() {
    // Additive loading leaves the objects of the first scene, and with them the player data and
    // the squad, in place.
    engine.LoadScene("BattleMode", engine::LoadSceneMode::Additive);
    engine.StepFrames(2, kFrame);
    BattleManager* battle = BattleManager::Instance();
    EXPECT_NE(battle, nullptr);
    return *battle;
  }
  // Rounds to the nearest whole frame: 0.1 seconds is 6.4 frames and steps 6.
  void Seconds(float s) { engine.StepFrames(static_cast<int>(s * 64 + 0.5f), kFrame); }
  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  std::vector<std::string> Ends() const {
    std::vector<std::string> ends;
    for (const std::string& e : events) {
      // Matches at the very start of the string, so "own end won" is left out.
      if (e.rfind("end ", 0) == 0) ends.push_back(e);
    }
    return ends;
  }
  // A missing event gives the list's size, which sorts after every recorded one. A "comes before"
  // check therefore fails when the earlier event is missing, but would pass when the later one is,
  // so the later one needs its own check first.
  size_t IndexOf(const std::string& event) const {
    return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
  }

  // Declared first and so destroyed last: the raw pointers below refer to components living in it.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::ScopedSaveFile save;
  engine::ScopedPreferenceStore prefs;
  PlayerData* player = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  PlayerItemsManager* items = nullptr;
  std::shared_ptr<Managers> managers = std::make_shared<Managers>();
  PointLocationData point;
  std::vector<std::string> events;
};

// The outcome can be settled before anyone moves. Members marked dead add nothing to the team, so
// a squad of only such members loses at once. With both sides empty the loss wins over the
// victory.
TEST_F(BattleManagerTest, ASideWithoutHitPointsDecidesTheBattleDuringSetUp) {
  struct Case {
    const char* name;
    std::vector<float> enemies;
    std::vector<std::pair<int, bool>> squad;  // hit points, marked dead
    std::vector<std::string> ends;
  };
  const std::vector<Case> cases = {
      {"no enemies", {}, {{80, false}}, {"end won"}},
      {"enemies without hit points", {0, 0}, {{80, false}}, {"end won"}},
      {"the whole squad marked dead", {50}, {{80, true}, {90, true}}, {"end lost"}},
      {"no enemies and no squad", {}, {}, {"end lost"}},
      {"both sides standing", {50}, {{80, false}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    for (float hp : c.enemies) Enemy("e" + std::to_string(point.Enemies.size()), hp);
    for (auto [hp, dead] : c.squad) Dweller("d" + std::to_string(squad->allUnits.size()), hp, 1, dead);
    Load();
    EXPECT_EQ(Ends(), c.ends);
    // Asserted before the order checks below, which would pass by accident if this event were
    // missing.
    ASSERT_EQ(Count("will start 60"), 1);
    if (!c.ends.empty()) {
      EXPECT_LT(IndexOf(c.ends[0]), IndexOf("will start 60")) << "decided before the battle is announced";
      // Cutting the four characters of "end " turns "end won" into "own end won": the controller's
      // own listeners hear the result before the game-wide ones.
      EXPECT_LT(IndexOf("own end " + c.ends[0].substr(4)), IndexOf(c.ends[0]));
    }
    // Run-in, delay and start still follow, every unit enabled; a later time-up changes nothing.
    GameEvents::OnLoadingBattleHasFinished.Invoke();
    // 54 frames, a little more than the 48 of run-in and delay, to show that an early decision
    // does not cancel the start.
    Seconds(kRunIn + kDelay + 0.1f);
    EXPECT_EQ(Count("start 60"), 1);
    for (const BaseEnemy* e : BattleManager::Instance()->Enemies()) EXPECT_TRUE(e->IsEnabled()) << e->Data.UID;
    GameEvents::OnBattleTimesUp.Invoke();
    // Time running out is a loss for a battle still open; one already decided keeps its single
    // result.
    EXPECT_EQ(Ends(), c.ends.empty() ? std::vector<std::string>{"end lost"} : c.ends);
    engine.UnloadScene("BattleMode");
    // The unload takes effect as frames run, so one is stepped before the instance is checked and
    // the next case loads.
    engine.StepFrames(1, kFrame);
    EXPECT_EQ(BattleManager::Instance(), nullptr);
  }
}

// The order of the hits alone decides. In the first case the explorer is left with 100 - 99 = 1,
// which is enough for the win; in the other two the second fall comes after the decision and must
// not add or change a result.
TEST_F(BattleManagerTest, TheFirstSideToFallDecidesOnceAndLaterChangesAreIgnored) {
  struct Case {
    const char* name;
    // Hits in order: true hits the explorer (100 of 100), false the enemy (100).
    std::vector<std::pair<bool, float>> hits;
    std::vector<std::string> ends;
  };
  const std::vector<Case> cases = {
      {"the last enemy falls with the team at 1", {{true, 99}, {false, 100}}, {"end won"}},
      {"the team falls first", {{true, 100}, {false, 100}}, {"end lost"}},
      {"the enemy falls first, the team later", {{false, 100}, {true, 100}}, {"end won"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    Enemy("enemy", 100);
    Dweller("dweller", 100);
    BattleManager& battle = Load();
    // No frame is stepped from here to the checks, so the hit points change through the test's own
    // calls and nothing else.
    Health& explorer = *battle.CharactersHealth().at(0);
    Health& enemy = *battle.EnemiesHealth().at(0);
    for (auto [onExplorer, damage] : c.hits) {
      (onExplorer ? explorer : enemy).TakeDamage(damage, CConstants::DamageTypes::NORMAL);
    }
    EXPECT_EQ(Ends(), c.ends);
    EXPECT_TRUE(battle.BattleEnded());
    GameEvents::OnBattleTimesUp.Invoke();
    EXPECT_EQ(Ends(), c.ends);
    engine.UnloadScene("BattleMode");
    engine.StepFrames(1, kFrame);
  }
}

// Checks re-entry: the end is reported from inside the enemy's damage call, and the listener kills
// the last explorer while that report is still running. The controller must already count the
// battle as decided by then, or a loss would follow the win.
TEST_F(BattleManagerTest, AListenerThatHurtsTheTeamOnTheEnemyEndReportsNothingMore) {
  Enemy("enemy", 100);
  Dweller("dweller", 100);
  BattleManager& battle = Load();
  Health& explorer = *battle.CharactersHealth().at(0);
  // A listener of the end that kills the last explorer.
  GameEvents::BattleEnd.Add(&explorer, [&explorer](bool) { explorer.TakeDamage(1000, CConstants::DamageTypes::NORMAL); });
  // Drops what set-up announced, so the counts below cover the killing blow alone.
  events.clear();
  battle.EnemiesHealth().at(0)->TakeDamage(100, CConstants::DamageTypes::NORMAL);
  // The handler holds a reference to this Health and is keyed by its address, so it is removed
  // while the unit still exists.
  GameEvents::BattleEnd.RemoveAll(&explorer);
  EXPECT_EQ(explorer.CurrentHealth(), 0);
  EXPECT_EQ(Ends(), std::vector<std::string>{"end won"});
  EXPECT_EQ(Count("team 0"), 0) << "no recount once decided";
  EXPECT_TRUE(battle.WonBattle());
}

// The team is announced at what it has now, 30 + 200 = 230, not at its maximum of 300. The
// enemies' 100.5 and 40 are expected as 140: the half point does not show in the sum.
TEST_F(BattleManagerTest, SumsStartFromTheTeamsCurrentAndTheEnemiesMaximumHitPoints) {
  Enemy("a", 100.5f);
  Enemy("b", 40);
  point.Enemies[1].scale = 2;
  Dweller("hurt", 30, 1);
  Dweller("whole", 200, 2);
  BattleManager& battle = Load();
  EXPECT_EQ(Count("enemies at 140"), 1);
  EXPECT_EQ(Count("team at 230"), 1);
  ASSERT_EQ(battle.Enemies().size(), 2u);
  // The instance's scale multiplies the scene's.
  EXPECT_FLOAT_EQ(battle.Enemies()[1]->transform().localScale.x, 2);
  EXPECT_FLOAT_EQ(battle.Enemies()[0]->transform().localScale.x, 1);
  ASSERT_EQ(battle.Characters().size(), 2u);
  EXPECT_EQ(battle.Characters()[1]->Name(), "Name of whole");
}

// Follows positions through the run-in and then narrows the start down to a few frames. Two
// explorers are needed to see that places are handed out in order: the second gets the middle one,
// at x 0.
TEST_F(BattleManagerTest, BothSidesRunInThenWaitTheDelayThenStartWithTheBattleTime) {
  Enemy("enemy", 100);
  Enemy("turret", 100, enemy::EnemyType::TURRET_0);
  Enemy("guard", 100, enemy::EnemyType::MELEE, false);
  Dweller("first", 100);
  Dweller("second", 100);
  BattleManager& battle = Load();
  engine::Transform& second = battle.Characters()[1]->transform();
  engine::Transform& enemy = battle.Enemies()[0]->transform();
  engine::Transform& turret = battle.Enemies()[1]->transform();
  // Before the run-in: the start points, in the order of the free places.
  EXPECT_FLOAT_EQ(second.localPosition.x, 0);
  EXPECT_FLOAT_EQ(second.localPosition.z, -6);
  EXPECT_FLOAT_EQ(enemy.localPosition.z, 46);
  // A turret does not move: the first fixed place; a soldier whose definition does not run
  // in stands at the next one.
  EXPECT_FLOAT_EQ(turret.localPosition.x, -2);
  EXPECT_FLOAT_EQ(turret.localPosition.z, 45);
  engine::Transform& guard = battle.Enemies()[2]->transform();
  EXPECT_FLOAT_EQ(guard.localPosition.x, 0);
  EXPECT_FLOAT_EQ(guard.localPosition.z, 45);

  GameEvents::OnLoadingBattleHasFinished.Invoke();
  Seconds(kRunIn / 2);
  // The first step runs at once with the last frame's time: one frame ahead.
  const float f = (kRunIn / 2 + kFrame) / kRunIn;
  // With f = (0.25 + 1/64) / 0.5 = 0.53125 the explorer stands at -6 + 3.1875 = -2.8125 and the
  // enemy at 46 - 3.1875 = 42.8125.
  EXPECT_NEAR(second.localPosition.z, -6 + 6 * f, 1e-4f);
  EXPECT_NEAR(enemy.localPosition.z, 46 - 6 * f, 1e-4f);
  // One frame more than the remaining half, so the run-in is surely over and both stand exactly on
  // their final places. These 33 frames would also have been enough for a start if the delay ran
  // alongside the run-in.
  Seconds(kRunIn / 2 + kFrame);
  EXPECT_FLOAT_EQ(second.localPosition.z, 0);
  EXPECT_FLOAT_EQ(enemy.localPosition.z, 40);
  EXPECT_FLOAT_EQ(turret.localPosition.z, 45);
  EXPECT_FLOAT_EQ(guard.localPosition.z, 45);
  EXPECT_EQ(Count("start 60"), 0);
  EXPECT_FALSE(battle.BattleStarted());
  // 14 more frames make 47 in all, still without a start; the next 3 make 50. The start must
  // therefore fall on one of the frames 48 to 50.
  Seconds(kDelay - 2 * kFrame);
  EXPECT_EQ(Count("start 60"), 0) << "the delay counts after the run-in";
  Seconds(3 * kFrame);
  EXPECT_EQ(Count("start 60"), 1);
  EXPECT_TRUE(battle.BattleStarted());
}

// Only the point's UID and the scripted steps differ between the cases. The third point has a
// current step too, but its battle must complete none.
TEST_F(BattleManagerTest, TheTutorialsFirstBattleCompletesAStepAtEachMilestoneAndTheSecondOnlyAtItsEnd) {
  using S = FTUEStep;
  struct Case {
    const char* point;
    std::vector<S> steps;  // the tutorial's steps from the battle's first on
    std::vector<std::string> completed;
  };
  const Case cases[] = {
      {"local_point_0_0",
       {S::FIRST_BATTLE_STARTED, S::FIRST_BATTLE_FIRST_THIRD, S::FIRST_BATTLE_SECOND_THIRD, S::FIRST_BATTLE_FINISHED},
       {"FIRST_BATTLE_STARTED at 1", "FIRST_BATTLE_FIRST_THIRD at 2", "FIRST_BATTLE_SECOND_THIRD at 3",
        "FIRST_BATTLE_FINISHED at the end"}},
      {"local_point_0_1", {S::SECOND_BATTLE_FINISHED}, {"SECOND_BATTLE_FINISHED at the end"}},
      {"local_point_0_2", {S::SELECT_EVENT_LOOT}, {}},
  };
  // The constructor marked the tutorial as completed; here it has to be running.
  player->SetFTUEWasCompleted(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    squad->allUnits.clear();
    point.EnemiesData.clear();
    point.Enemies.clear();
    // Far more hit points than the fight can take off in the few seconds before the last hit, so
    // the enemy does not fall early and the moment of the end is the test's to choose.
    Enemy("enemy", 1e6f);
    Dweller("d", 100);
    point.UID = c.point;
    managers->tutorial = c.steps;
    managers->at = 0;
    // A new capture for each case, so a line logged in an earlier one cannot satisfy the check in
    // the handler.
    engine::LogCapture log;
    std::vector<std::string> completed;
    float startedAt = -1;
    bool ended = false;
    GameEvents::OnBattleStart.Add(&completed, [&](int) { startedAt = engine.time(); });
    // Plays the part of the tutorial: it reads the step being completed first and moves on last.
    // Incrementing earlier would record the following step's name.
    GameEvents::OnFTUEStepWasCompleted.Add(&completed, [&] {
      const std::string step = FTUEStepName(managers->TutorialCurrentStep());
      // The log line names the step being completed.
      EXPECT_TRUE(log.Contains("<b>FTUE</b> Action applied, current step: <i><color=green>" + step + "</color></i>"));
      // Whole seconds since the start, with about three frames of allowance: a milestone heard
      // 0.98 seconds in gives 1.03 and is written as 1.
      completed.push_back(step + (ended ? std::string(" at the end")
                                        : " at " + std::to_string(static_cast<int>(engine.time() - startedAt + 0.05f))));
      ++managers->at;
    });
    BattleManager& battle = Load();
    GameEvents::OnLoadingBattleHasFinished.Invoke();
    Seconds(kRunIn + kDelay + 3.5f);
    // Set before the hit, because the end and its tutorial step are handled inside the damage
    // call.
    ended = true;
    battle.EnemiesHealth().at(0)->TakeDamage(2e6f, CConstants::DamageTypes::NORMAL);
    GameEvents::OnBattleStart.RemoveAll(&completed);
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(&completed);
    EXPECT_EQ(completed, c.completed);
    engine.UnloadScene("BattleMode");
    engine.StepFrames(1, kFrame);
  }
}

TEST_F(BattleManagerTest, GameTimeStoppedHoldsTheRunIn) {
  Enemy("enemy", 100);
  Dweller("first", 100);
  BattleManager& battle = Load();
  engine::Transform& first = battle.Characters()[0]->transform();
  GameEvents::OnLoadingBattleHasFinished.Invoke();
  Seconds(kRunIn / 2);
  const float z = first.localPosition.z;
  engine.set_timeScale(0);
  // 600 frames are over nine seconds of stepping, many times the 0.75 that run-in and delay take,
  // so a routine that ignored the time scale would have started the battle.
  engine.StepFrames(600, kFrame);
  EXPECT_FLOAT_EQ(first.localPosition.z, z);
  EXPECT_EQ(Count("start 60"), 0);
  engine.set_timeScale(1);
  Seconds(kRunIn / 2 + kDelay + 2 * kFrame);
  EXPECT_EQ(Count("start 60"), 1);
}

TEST_F(BattleManagerTest, SetUpSeedsTheSharedAndTheFightsGeneratorsWithTheSetSeed) {
  BattleManager::Seed = 1234;
  Enemy("enemy", 100);
  Dweller("first", 100);
  // Puts both generators in another state first, so that equal draws afterwards can come only from
  // the seeding during the load. The test also requires that nothing has drawn from either one by
  // the time Load returns.
  engine::SharedRandom().InitState(5);
  CombatUnit::Random().InitState(5);
  Load();
  engine::Rng expected;
  expected.InitState(1234);
  const float first = expected.Value();
  EXPECT_EQ(engine::SharedRandom().Value(), first);
  EXPECT_EQ(CombatUnit::Random().Value(), first);
}

// The flag is set during set-up and used on the way back: the notice must come exactly when the
// flag was raised. Durability 1 raises it, 2 does not, and a dead member's item is not looked at.
TEST_F(BattleManagerTest, TheBrokenItemFlagNeedsDurabilityOneOfALivingMembersWornItem) {
  struct Case {
    const char* name;
    int durability;
    bool cloth;
    bool deadMember;
    bool flagged;
  };
  const std::vector<Case> cases = {
      {"weapon at 1", 1, false, false, true}, {"cloth at 1", 1, true, false, true},
      {"weapon at 2", 2, false, false, false}, {"a dead member's weapon at 1", 1, false, true, false},
  };
  // Counts across the cases because the player's item list is not cleared: a repeated instance id
  // could match an earlier case's item with another durability.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    Enemy("enemy", 100);
    // Keeps the team alive in the case whose wearer is dead; without it that battle would be lost
    // during set-up.
    Dweller("standing", 100);
    auto d = Dweller("wearer", 100, 1, c.deadMember);
    profile::PlayerItem item;
    item.instanceId = "instance" + std::to_string(n++);
    item.id = "catalog";
    item.durability = c.durability;
    items->AddToPlayerItemsList(item);
    (c.cloth ? d->ClothEquippedUID : d->WeaponEquippedUID) = item.instanceId;
    BattleManager& battle = Load();
    EXPECT_EQ(battle.WillBeBrokenItemsAfterBattle(), c.flagged);
    battle.EnemiesHealth()[0]->TakeDamage(100, CConstants::DamageTypes::NORMAL);
    GameEvents::OnBattleWinPopupWasClosed.Invoke();
    Seconds(0.1f);
    EXPECT_EQ(Count("broken notice"), c.flagged ? 1 : 0);
    // The way back has unloaded the scene by itself, so no explicit unload is needed before the
    // next case.
    EXPECT_FALSE(engine.GetSceneByName("BattleMode").has_value());
  }
}

TEST_F(BattleManagerTest, TheWinPopupNoticesSomeButNotAllDeadThenTheWayBackUnloadsTheScene) {
  struct Case {
    const char* name;
    int dead;  // of three explorers
    bool notice;
  };
  for (const Case& c : {Case{"none died", 0, false}, Case{"one died", 1, true}, Case{"two died", 2, true}}) {
    SCOPED_TRACE(c.name);
    NextCase();
    Enemy("enemy", 100);
    for (int i = 0; i < 3; ++i) Dweller("d" + std::to_string(i), 100);
    BattleManager& battle = Load();
    // The third explorer is always spared, since losing all three would decide the battle as a
    // loss before the enemy is hit.
    for (int i = 0; i < c.dead; ++i) battle.CharactersHealth()[static_cast<size_t>(i)]->TakeDamage(100, {});
    battle.EnemiesHealth()[0]->TakeDamage(100, CConstants::DamageTypes::NORMAL);
    // The dead are counted by a routine after the end, so a frame passes before the number is
    // read.
    engine.StepFrames(1, kFrame);
    EXPECT_EQ(battle.ThereWasDeadDwellers(), c.dead);
    GameEvents::OnBattleWinPopupWasClosed.Invoke();
    // The notice comes at once, inside the popup event, while the return itself is spread over
    // frames: listeners hear of it on the second, with the battle scene still loaded, and the
    // scene is gone two frames later.
    EXPECT_EQ(Count("dead notice"), c.notice ? 1 : 0);
    EXPECT_EQ(Count("back point won"), 0) << "one frame into the way back";
    engine.StepFrames(1, kFrame);
    EXPECT_EQ(Count("back point won"), 1);
    EXPECT_TRUE(engine.GetSceneByName("BattleMode").has_value());
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(engine.GetSceneByName("BattleMode").has_value());
    EXPECT_FALSE(player->CameraBattle);
  }
}

// Leaving a won battle with loot still on the field is refused once, with its warning; the
// second press leaves. Loot all taken, or a lost battle, leaves at once.
TEST_F(BattleManagerTest, BackAfterAWinWithUntakenLootLeavesOnTheSecondPress) {
  // Each item exists twice: as a catalog entry under its plain id, which the loot names, and as an
  // item of the player under an instance id, which the move event carries. The one has to be
  // traced to the other to tell which loot was taken.
  for (const char* id : {"knife", "helmet"}) {
    ItemData t;
    t.ID = id;
    t.Type = ItemData::ItemType::WEAPON;
    items->_catalogItems.push_back(t);
    profile::PlayerItem item;
    item.instanceId = std::string("taken ") + id;
    item.id = id;
    item.durability = 3;
    items->AddToPlayerItemsList(item);
  }
  struct Case {
    const char* name;
    bool won;
    std::vector<std::string> taken;  // instance ids moved into a backpack
    int pressesToLeave;
  };
  // "nowhere" belongs to no item of the player, so two moves are made but just one piece of loot
  // counts as taken, and the first press is still refused.
  const Case cases[] = {
      {"won, nothing taken", true, {}, 2},
      {"won, one of two taken", true, {"taken knife"}, 2},
      {"won, an item the player lacks", true, {"taken knife", "nowhere"}, 2},
      {"won, all taken", true, {"taken knife", "taken helmet"}, 1},
      {"lost", false, {}, 1},
  };
  int warnings = 0;
  // The fixture's destructor does not know this subscription; it is removed at the end of the
  // test, before the captured counter goes out of scope.
  GameEvents::OnLootIncompleteWarningFromBattleBack.Add(this, [&] { ++warnings; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    warnings = 0;
    LootDataStruct loot;
    loot.items = {"knife", "helmet"};
    // Replaces the list instead of adding to it, because NextCase leaves the loot alone.
    point.LootsData = {loot};
    Enemy("enemy", 100);
    Dweller("d", 100);
    BattleManager& battle = Load();
    (c.won ? battle.EnemiesHealth() : battle.CharactersHealth())[0]->TakeDamage(100, CConstants::DamageTypes::NORMAL);
    for (const std::string& id : c.taken) InventoryEvents::OnSendItemFromLootableToBackpack.Invoke(id, "d", "loot");
    for (int press = 1; press <= c.pressesToLeave; ++press) {
      // Checked before each press, so a refused first press must have left the scene loaded even
      // after the frames stepped behind it.
      EXPECT_TRUE(engine.GetSceneByName("BattleMode").has_value()) << "press " << press;
      battle.Back();
      Seconds(0.1f);
    }
    // Each press but the last is refused with one warning: two presses give one, a single press
    // none.
    EXPECT_EQ(warnings, c.pressesToLeave - 1);
    EXPECT_EQ(Count(c.won ? "back point won" : "back point lost"), 1);
    EXPECT_FALSE(engine.GetSceneByName("BattleMode").has_value());
  }
  GameEvents::OnLootIncompleteWarningFromBattleBack.RemoveAll(this);
}

TEST_F(BattleManagerTest, TheEndIsWrittenToTheSaveFile) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    squad->allUnits.clear();
    point.EnemiesData.clear();
    point.Enemies.clear();
    Enemy("enemy", 100);
    Dweller("d", 100);
    // Different for the two rounds, so the second cannot pass on the value the first one saved.
    point.UID = won ? "won_point" : "lost_point";
    BattleManager& battle = Load();
    (won ? battle.EnemiesHealth() : battle.CharactersHealth())[0]->TakeDamage(100, {});
    EXPECT_EQ(engine::SaveFile::GetString("lastBattleID"), point.UID);
    ASSERT_TRUE(engine::SaveFile::HasKey("lastBattleResult"));
    // The default is the opposite of the expected result, so a value that could not be read fails
    // the check.
    EXPECT_EQ(engine::SaveFile::GetBool("lastBattleResult", !won), won);
    engine.UnloadScene("BattleMode");
    engine.StepFrames(1, kFrame);
  }
}

// Items worn out in the battle come off its characters at once: the outfit's defence leaves
// the fighter's hit points, and a character the map does not name keeps its items.
TEST_F(BattleManagerTest, ItemsWornOutComeOffTheirCharactersAndTheOutfitsDefenceWithThem) {
  Enemy("enemy", 100);
  // The reference stays good because the squad's list keeps the record alive.
  UnitInfoData& worn = *Dweller("worn", 80);
  worn.MaxHealth = 100;
  Dweller("kept", 100);
  BattleManager& battle = Load();
  ItemData gun;
  gun.ID = "gun";
  gun.Type = ItemData::ItemType::WEAPON;
  ItemData coat;
  coat.ID = "coat";
  coat.Type = ItemData::ItemType::EQUIPMENT;
  coat.Defense = 30;
  for (CharacterBase* c : battle.Characters()) {
    c->EquipWeapon(gun);
    c->EquipCloth(coat);
  }
  // Equipping is done by hand after the load, so the outfit's share is put in by hand as well: 80
  // + 30 = 110 of 100 + 30 = 130.
  battle.CharactersHealth()[0]->SetInitialHealth(110, 130);  // its own 80 of 100, and the coat's 30
  // Keyed by the member's UID and pointing at the local items above, which have to live until the
  // event has been handled.
  std::map<std::string, std::vector<ItemData*>> destroyed{{"worn", {&gun, &coat}}};
  GameEvents::OnDestroyExplorersItems.Invoke(destroyed);
  const CharacterBase& first = *battle.Characters()[0];
  EXPECT_FALSE(first.Weapon());
  EXPECT_FALSE(first.Cloth());
  EXPECT_EQ(first.WeaponID(), "");
  EXPECT_EQ(first.ClothID(), "");
  // Both numbers drop by the coat's 30: 110 to 80 and 130 to 100.
  EXPECT_FLOAT_EQ(battle.CharactersHealth()[0]->CurrentHealth(), 80);
  EXPECT_FLOAT_EQ(battle.CharactersHealth()[0]->MaxHealth(), 100);
  const CharacterBase& second = *battle.Characters()[1];
  ASSERT_TRUE(second.Weapon());
  EXPECT_EQ(second.Weapon()->ID, "gun");
  ASSERT_TRUE(second.Cloth());
}

// Fights whole battles and compares them hit by hit. Each record names who was hit, the damage and
// its kind, so one different draw of the generator is enough to make two lists differ.
TEST_F(BattleManagerTest, OneSeedFightsTheSameBattleAndStoppedGameTimeChangesNothing) {
  const auto fight = [&](uint32_t seed, bool stop) {
    NextCase();
    for (int i = 0; i < 2; ++i) {
      Enemy("e" + std::to_string(i), 150);
      // Critical hits and evasion: the fight draws.
      point.Enemies.back().stats = {{"criticalChance", 40}, {"evasion", 30}};
      Dweller("d" + std::to_string(i), 200, 2);
    }
    BattleManager::Seed = seed;
    BattleManager& battle = Load();
    std::vector<std::string> hits;
    const auto follow = [&](Health* h, const std::string& who) {
      // The name is copied into the handler because the parameter ends with this call; the list is
      // taken by reference, so the handlers must be removed before the fight returns.
      h->OnTakeDamage.Add(this, [&hits, who](float d, CConstants::DamageTypes k) {
        hits.push_back(who + " " + std::to_string(d) + " " + std::to_string(static_cast<int>(k)));
      });
    };
    for (size_t i = 0; i < 2; ++i) {
      follow(battle.CharactersHealth()[i], "x" + std::to_string(i));
      follow(battle.EnemiesHealth()[i], "e" + std::to_string(i));
    }
    GameEvents::OnLoadingBattleHasFinished.Invoke();
    // At most 7680 frames, 120 seconds of battle, so a fight that never ends is reported as "no
    // end" instead of hanging the test.
    for (int frame = 0; frame < 64 * 120 && Ends().empty(); ++frame) {
      if (stop && hits.size() == 4) {
        engine.set_timeScale(0);
        engine.StepFrames(600, kFrame);
        EXPECT_EQ(hits.size(), 4u);
        engine.set_timeScale(1);
        // Cleared so that the pause happens once; the count would still be 4 on the following
        // frames.
        stop = false;
      }
      engine.StepFrames(1, kFrame);
    }
    // The result goes in as the last entry, so comparing two lists compares the outcomes too.
    hits.push_back(Ends().empty() ? "no end" : Ends()[0]);
    for (Health* h : battle.CharactersHealth()) h->OnTakeDamage.RemoveAll(this);
    for (Health* h : battle.EnemiesHealth()) h->OnTakeDamage.RemoveAll(this);
    engine.UnloadScene("BattleMode");
    engine.StepFrames(1, kFrame);
    return hits;
  };
  const std::vector<std::string> first = fight(77, false);
  // Besides the result at least ten hits are required, so that the comparisons below rest on a
  // real fight.
  ASSERT_GT(first.size(), 10u);
  EXPECT_NE(first.back(), "no end");
  EXPECT_EQ(fight(77, true), first);
  EXPECT_NE(fight(78, false), first) << "the seed decides the draws";
}

}  // namespace
}  // namespace burrow
