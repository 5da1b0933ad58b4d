#include "battle/powerups/PowerUpsBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/EnemyArenaTesting.h"
#include "battle/EnemyAttackController.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaveFile.h"
#include "core/signin/TitleData.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
using K = CConstants::DamageTypes;
constexpr float kFrame = 1.0f / 64;
constexpr float kInitialCooldown = 1;

struct Managers final : testing::SceneManagersStub {
  PointLocationData* point = nullptr;
  PointLocationData* CurrentLocalPoint() override { return point; }
};

struct Loadout final : IPowerupLoadout {
  std::vector<Powerup> equipped;
  std::vector<Type> spent;
  std::vector<Powerup> GetEquippedPowerups() const override { return equipped; }
  bool SpendPowerup(Type type, std::function<void()>) override {
    spent.push_back(type);
    return true;
  }
};

Powerup Def(Type type, float cooldown, std::string config = "{}") {
  Powerup p;
  p.id = "p" + std::to_string(static_cast<int>(type));
  p.type = type;
  p.level = 1;
  p.cooldown = cooldown;
  p.config = std::move(config);
  return p;
}

// A battle scene with the controller, four buttons and the power-ups, its units at hand: the
// enemies out of the explorers' sight so that only the power-ups touch them.
class PowerUpsBattleTest : public ::testing::Test {
 protected:
  PowerUpsBattleTest() {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    IPowerupLoadout::Current = &loadout;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetFTUEWasCompleted(true);
    managers->point = &point;
    player->SetSceneManagers(managers);
    for (int i = 0; i < 12; ++i) {
      player->TrainingSettings.ServerSettings.push_back({"t" + std::to_string(i), 0, 0, 100 * (i + 1), 0, 1, 0});
    }
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
    point.UID = "point";
    point.BattleTime = 600;
    engine.RegisterScene(7, "BattleMode", [this](engine::Engine& e) { Build(e); });
  }
  ~PowerUpsBattleTest() override {
    IPowerupLoadout::Current = nullptr;
    engine::Log::SetSink(nullptr);
  }
  void Build(engine::Engine& e) {
    engine::GameObject& camera = e.CreateObject("Battle Camera");
    camera.AddComponent<engine::Camera>();
    auto& battle = e.CreateObject("BattleManager").AddComponent<BattleManager>();
    battle._camera = camera.GetComponent<engine::Camera>()->refAs<engine::Camera>();
    for (int i = 0; i < 9; ++i) {
      const float x = 3.0f * static_cast<float>(i);
      battle._explorerMeleeTeamSpawnPoints.push_back({x, 0, 0});
      battle._explorerMeleeTeamStartRunningSpawnPoints.push_back({x, 0, 0});
      battle._enemyMeleeTeamSpawnPoints.push_back({x, 0, 500});
      battle._enemyMeleeTeamStartRunningSpawnPoints.push_back({x, 0, 500});
    }
    auto& powerups = e.CreateObject("PowerUps").AddComponent<CPowerUpsBattleManager>();
    powerups._enemyMask = engine::LayerMask::GetMask({"EnemyUnit"});
    powerups._airStrikeRadius = 4;
    for (int i = 0; i < buttonCount; ++i) {
      engine::GameObject& b = e.CreateObject("Button " + std::to_string(i));
      b.AddComponent<engine::ui::Button>();
      auto& use = b.AddComponent<UIUsePowerUpButton>();
      use._initialCooldown = kInitialCooldown;
      use._coolDownSprite = e.CreateObject("Cover").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      powerups._powerUpsButtons.push_back(b.ref());
      buttons.push_back(&use);
    }
  }
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, int hp, int max) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->TrainingLevel = 1;
    d->Health = hp;
    d->MaxHealth = max;
    d->BaseData.InitialFireRate = 1000;
    d->BaseData.InitialRadiusAttack = 1;
    d->BaseData.InitialRadiusDetection = 1;
    squad->allUnits.push_back(d);
    return d;
  }
  void Enemy(float hp) {
    const std::string uid = "enemy" + std::to_string(point.Enemies.size());
    point.EnemiesData.push_back({uid, enemy::EnemyType::MELEE, enemy::EnemyFaction::RU, ""});
    titledata::LocalPointEnemy values = testing::EnemyArena::Point(hp, 1, 1000);
    values.uid = uid;
    values.radiusDetection = 1;
    values.stats = {{"armor", 90}, {"evasion", 100}};
    point.Enemies.push_back(values);
  }
  BattleManager& Load() {
    engine.LoadScene("BattleMode", engine::LoadSceneMode::Additive);
    engine.StepFrames(2, kFrame);
    return *BattleManager::Instance();
  }
  void Frames(int n) { engine.StepFrames(n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(s * 64 + 0.5f)); }
  CPowerUpsBattleManager& PowerUps() { return *CPowerUpsBattleManager::Instance(); }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::ScopedSaveFile save;
  engine::ScopedPreferenceStore prefs;
  Loadout loadout;
  PlayerData* player = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  std::shared_ptr<Managers> managers = std::make_shared<Managers>();
  PointLocationData point;
  int buttonCount = 4;
  std::vector<UIUsePowerUpButton*> buttons;
};

TEST_F(PowerUpsBattleTest, ButtonsStandForTheLoadoutAndWaitTheirInitialCooldownFromTheScenesFirstFrame) {
  loadout.equipped = {Def(Type::SNIPER, 5), Def(Type::SNIPER, 9), Def(Type::NONE, 0)};
  Enemy(100);
  Dweller("d", 100, 100);
  engine.LoadScene("BattleMode", engine::LoadSceneMode::Additive);
  Frames(1);
  const int64_t first = engine.frameCount();
  EXPECT_TRUE(buttons[0]->gameObject().activeSelf());
  EXPECT_TRUE(buttons[1]->gameObject().activeSelf());
  EXPECT_FALSE(buttons[2]->gameObject().activeSelf()) << "an empty slot";
  EXPECT_FALSE(buttons[3]->gameObject().activeSelf()) << "past the loadout";
  EXPECT_EQ(PowerUps().Available(Type::SNIPER), 2);
  EXPECT_FALSE(buttons[0]->Interactable());
  // Covered in the scene's first frame, less by that frame's time.
  EXPECT_NEAR(buttons[0]->CooldownFill(), 1 - kFrame / kInitialCooldown, 1e-4f);
  Frames(62);
  EXPECT_FALSE(buttons[0]->Interactable());
  EXPECT_GT(buttons[0]->CooldownFill(), 0);
  Frames(2);
  EXPECT_TRUE(buttons[0]->Interactable()) << engine.frameCount() - first;
  EXPECT_FLOAT_EQ(buttons[0]->CooldownFill(), 0);
  // Two of a kind: each press spends one, both use the first definition.
  buttons[0]->ButtonPressed();
  EXPECT_EQ(PowerUps().Available(Type::SNIPER), 1);
  EXPECT_EQ(PowerUps().GetPowerUpData(Type::SNIPER)->cooldown, 5);
  EXPECT_EQ(loadout.spent, std::vector<Type>{Type::SNIPER});
}

TEST_F(PowerUpsBattleTest, AUseLocksTheOtherUnusedButtonsForItsCooldownButPropagandaLocksNothing) {
  struct Case {
    Type used;
    const char* config;
    bool locks;
  };
  for (const Case& c : {Case{Type::PROPAGANDA, "{}", false}, Case{Type::MOTIVATION_SPEECH, R"({"damageMod":0.2,"duration":1})", true},
                        Case{Type::STIMULANT, R"({"damageReceivedMod":0.5,"duration":1})", true}}) {
    SCOPED_TRACE(static_cast<int>(c.used));
    buttons.clear();
    point.Enemies.clear();
    point.EnemiesData.clear();
    squad->allUnits.clear();
    loadout.spent.clear();
    loadout.equipped = {Def(c.used, 2, c.config), Def(Type::SNIPER, 7), Def(Type::MEDIC, 7)};
    Enemy(100);
    Dweller("d", 100, 100);
    Load();
    Seconds(kInitialCooldown + 0.1f);
    ASSERT_TRUE(buttons[1]->Interactable());
    buttons[0]->ButtonPressed();
    EXPECT_EQ(loadout.spent, std::vector<Type>{c.used});
    EXPECT_TRUE(buttons[0]->AlreadyUsed());
    EXPECT_FALSE(buttons[0]->Interactable());
    EXPECT_EQ(buttons[1]->Interactable(), !c.locks);
    EXPECT_EQ(buttons[2]->Interactable(), !c.locks);
    Frames(126);
    EXPECT_EQ(buttons[1]->Interactable(), !c.locks) << "locked for the whole cooldown";
    Frames(3);
    EXPECT_TRUE(buttons[1]->Interactable());
    EXPECT_TRUE(buttons[2]->Interactable());
    EXPECT_FALSE(buttons[0]->Interactable()) << "a used button stays locked";
    EXPECT_FLOAT_EQ(buttons[0]->CooldownFill(), 1);
    engine.UnloadScene("BattleMode");
    Frames(1);
  }
}

TEST_F(PowerUpsBattleTest, TheSniperHitsAfterItsAimAsACriticalThatIgnoresArmourAndEvasion) {
  loadout.equipped = {Def(Type::SNIPER, 1, R"({"damage":300})")};
  Enemy(1000);
  Dweller("d", 100, 100);
  BattleManager& battle = Load();
  Seconds(kInitialCooldown + 0.1f);
  std::vector<std::pair<float, K>> hits;
  Health& target = *battle.EnemiesHealth()[0];
  target.OnTakeDamage.Add(this, [&hits](float d, K k) { hits.emplace_back(d, k); });
  buttons[0]->ButtonPressed();
  Frames(59);  // 0.92 s
  EXPECT_TRUE(hits.empty());
  Frames(2);  // 0.95 s
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].first, 300);
  EXPECT_EQ(hits[0].second, K::CRITICAL);
  EXPECT_FLOAT_EQ(target.CurrentHealth(), 700);
  target.OnTakeDamage.RemoveAll(this);
}

TEST_F(PowerUpsBattleTest, BarbedWireHoldsDistinctEnemiesForItsDurationAndOverlapsAddUp) {
  struct Case {
    int count;
    int held;
  };
  for (const Case& c : {Case{2, 2}, Case{5, 3}}) {
    SCOPED_TRACE(c.count);
    buttons.clear();
    point.Enemies.clear();
    point.EnemiesData.clear();
    squad->allUnits.clear();
    const std::string config = R"({"enemiesInmobilizedCount":)" + std::to_string(c.count) + R"(,"duration":1})";
    loadout.equipped = {Def(Type::BARBED_WIRE, 0, config), Def(Type::BARBED_WIRE, 0, config)};
    for (int i = 0; i < 3; ++i) Enemy(100);
    Dweller("d", 100, 100);
    BattleManager& battle = Load();
    Seconds(kInitialCooldown + 0.1f);
    const auto counts = [&] {
      std::vector<int> out;
      for (BaseEnemy* e : battle.Enemies()) out.push_back(e->GetComponent<EnemyAttackController>()->_barbedWireCount);
      return out;
    };
    buttons[0]->ButtonPressed();
    const std::vector<int> first = counts();
    EXPECT_EQ(std::count(first.begin(), first.end(), 1), c.held);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 3 - c.held);
    Seconds(0.5f);
    buttons[1]->ButtonPressed();
    Seconds(0.6f);  // the first is over
    const std::vector<int> second = counts();
    for (int n : second) EXPECT_LE(n, 1);
    Seconds(0.6f);
    EXPECT_EQ(counts(), std::vector<int>(3, 0));
    engine.UnloadScene("BattleMode");
    Frames(1);
  }
}

TEST_F(PowerUpsBattleTest, HealsBringTheirWholeAmountEvenInTicksBelowOnePoint) {
  struct Case {
    Type kind;
    const char* config;
    std::vector<float> expected;  // of the two explorers, at 10/200 and 150/160
  };
  const std::vector<Case> cases = {
      // 60 over 5 s: 1.2 a tick; only the hurt one is picked.
      {Type::FIRST_AID, R"({"heal":60,"duration":5})", {70, 150}},
      {Type::MEDIC, R"({"heal":30,"duration":3})", {40, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    buttons.clear();
    point.Enemies.clear();
    point.EnemiesData.clear();
    squad->allUnits.clear();
    loadout.equipped = {Def(c.kind, 0, c.config)};
    Enemy(100);
    Dweller("hurt", 10, 200);
    Dweller("almost", 150, 160);
    BattleManager& battle = Load();
    if (c.kind == Type::FIRST_AID) battle.CharactersHealth()[1]->Heal(10);  // nobody else is hurt
    const float before = battle.CharactersHealth()[1]->CurrentHealth();
    Seconds(kInitialCooldown + 0.1f);
    buttons[0]->ButtonPressed();
    Seconds(6);
    EXPECT_FLOAT_EQ(battle.CharactersHealth()[0]->CurrentHealth(), c.expected[0]);
    EXPECT_FLOAT_EQ(battle.CharactersHealth()[1]->CurrentHealth(), c.kind == Type::FIRST_AID ? before : c.expected[1]);
    engine.UnloadScene("BattleMode");
    Frames(1);
  }
}

TEST_F(PowerUpsBattleTest, APowerUpWithNothingToActOnIsRefusedBeforeItIsSpent) {
  struct Case {
    Type kind;
    bool enemies;
    bool explorers;
  };
  for (const Case& c : {Case{Type::SNIPER, false, true}, Case{Type::AIRSTRIKE, false, true}, Case{Type::FIRST_AID, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    buttons.clear();
    point.Enemies.clear();
    point.EnemiesData.clear();
    squad->allUnits.clear();
    loadout.spent.clear();
    loadout.equipped = {Def(c.kind, 0, R"({"damage":10,"heal":10,"duration":1})")};
    Enemy(c.enemies ? 100 : 0);
    Dweller("d", c.explorers ? 100 : 0, 100);
    Load();
    Seconds(kInitialCooldown + 0.1f);
    buttons[0]->ButtonPressed();
    EXPECT_TRUE(loadout.spent.empty());
    EXPECT_FALSE(buttons[0]->AlreadyUsed());
    EXPECT_EQ(PowerUps().Available(c.kind), 1);
    engine.UnloadScene("BattleMode");
    Frames(1);
  }
}

// The roster's ambush entries ("dweller_ambush_0" on) and one row of paratroopers.
struct AmbushRoster {
  explicit AmbushRoster(engine::Engine& engine, int entries) : rows(TitleData::powerupData.ambushPowerupDwellers) {
    TitleData::powerupData.ambushPowerupDwellers = {{7, "", ""}};
    auto& roster = engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    for (int i = 0; i < entries; ++i) {
      auto d = std::make_shared<UnitInfoData>();
      d->UID = d->BaseData.UID = "dweller_ambush_" + std::to_string(i);
      d->BaseData.Name = "Paratrooper " + std::to_string(i);
      d->TrainingLevel = 1;
      roster.Dwellers.push_back(d);
    }
    dwellers = roster.Dwellers;
  }
  ~AmbushRoster() { TitleData::powerupData.ambushPowerupDwellers = rows; }
  std::vector<titledata::AmbushPowerupDweller> rows;
  std::vector<std::shared_ptr<UnitInfoData>> dwellers;
};

TEST_F(PowerUpsBattleTest, ParatroopersDropTheRostersAmbushDwellersAndATenthIsRefused) {
  AmbushRoster roster(engine, 9);
  buttonCount = 10;
  for (int i = 0; i < 10; ++i) loadout.equipped.push_back(Def(Type::PARATROOPER, 0));
  Enemy(100);
  Dweller("d", 100, 100);
  Load();
  Seconds(kInitialCooldown + 0.1f);
  for (UIUsePowerUpButton* b : buttons) b->ButtonPressed();
  EXPECT_EQ(loadout.spent.size(), 9u);
  EXPECT_EQ(PowerUps().ParatroopersCount(), 9);
  EXPECT_FALSE(buttons[9]->AlreadyUsed());
  Seconds(0.5f);
  for (const auto& d : roster.dwellers) {
    EXPECT_TRUE(d->InBattle) << d->UID;
    EXPECT_TRUE(d->_isAmbushSupport) << d->UID;
    EXPECT_EQ(d->TrainingLevel, 1) << d->UID << ": its row's fighter level is not the dweller's";
  }
}

// Without an ambush dweller to drop, the paratrooper is not spent and the log says why.
TEST_F(PowerUpsBattleTest, AParatrooperWithNoOneToDropIsNotSpent) {
  AmbushRoster roster(engine, 0);
  std::vector<std::string> errors;
  engine::Log::SetSink([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
  });
  loadout.equipped = {Def(Type::PARATROOPER, 0)};
  Enemy(100);
  Dweller("d", 100, 100);
  Load();
  Seconds(kInitialCooldown + 0.1f);
  buttons[0]->ButtonPressed();
  EXPECT_TRUE(loadout.spent.empty());
  EXPECT_EQ(PowerUps().ParatroopersCount(), 0);
  EXPECT_EQ(PowerUps().Available(Type::PARATROOPER), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("dweller_ambush_0"), std::string::npos) << errors.back();
  engine::Log::SetSink([](const engine::LogEntry&) {});
}

TEST_F(PowerUpsBattleTest, TheEndHidesEveryButton) {
  loadout.equipped = {Def(Type::SNIPER, 0)};
  Enemy(100);
  Dweller("d", 100, 100);
  BattleManager& battle = Load();
  battle.EnemiesHealth()[0]->TakeDamage(100, K::NORMAL);
  for (UIUsePowerUpButton* b : buttons) EXPECT_FALSE(b->gameObject().activeSelf());
}

}  // namespace
}  // namespace burrow
