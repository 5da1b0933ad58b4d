/*
 * Drives battle scenery, battle sounds and linear fog through a manual clock, so that waits and
 * flights pass in stepped frames instead of real time. The fixture installs a LocalAudio that
 * records played clips, and the sound tests raise the game's static events by hand and compare the
 * recorded list. Those events reach whatever listeners are still alive, so objects are destroyed
 * or the record is cleared between cases. The helicopter tests step until take-off, since its
 * pause is random, and then check the flight by frame counts.
 */
#include "battle/BattleScenery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/BattleSoundManager.h"
#include "battle/EnemyAttackController.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterAttackController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "platform/Audio.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

// A power of two, so frame times add up exactly in binary floating point: 128 frames make 2 s with
// no rounding, which the clip timing test relies on.
constexpr float kFrame = 1.0f / 64;
using T = enemy::EnemyType;

class BattleSceneryTest : public ::testing::Test {
 protected:
  // The hook is static and one test stores a lambda that captures its local by reference; clearing
  // it keeps that from being called after the local is gone.
  ~BattleSceneryTest() override { SoundFxManager::settingsSfx = nullptr; }

  // The clips played so far, in order.
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) clips.push_back(p.clip);
    return clips;
  }
  // Gives each list one clip, so the random pick has a single outcome and the tests can compare
  // names exactly. Every call adds one more manager listening to the same events.
  BattleSoundManager& Sound() {
    auto& s = engine.CreateObject("BattleSoundManager").AddComponent<BattleSoundManager>();
    s._battleStarts = {"start"};
    s._battleStartsWithTank = {"start tank"};
    s._battleInits = {"init"};
    s._battleMiddleSounds = {"middle"};
    s._timeToPlayASoundDuringBattle = 2;
    s._unitsDeadSFXs = {"death"};
    s._vehicleExplosionSFXs = "explosion";
    s._dogSFX = "bark";
    return s;
  }
  BaseEnemy& Enemy(T kind) {
    auto& e = engine.CreateObject("enemy").AddComponent<BaseEnemy>();
    e.Data.Type = kind;
    return e;
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock);
  platform::ScopedAudio scoped{audio};
  engine::Engine engine{clock};
};

TEST_F(BattleSceneryTest, TheStartClipTellsTanksApartAndDeathsSoundByKind) {
  struct Case {
    std::vector<T> enemies;
    const char* start;
  };
  // PUMA counts as a tank even beside a MELEE enemy, while VEHICLE and TURRET_0 do not; no enemies
  // at all gives the plain start.
  for (const Case& c : {Case{{T::MELEE, T::PUMA}, "start tank"}, Case{{T::VEHICLE, T::TURRET_0}, "start"},
                        Case{{T::TANK_1}, "start tank"}, Case{{}, "start"}}) {
    BattleSoundManager& sound = Sound();
    std::vector<BaseEnemy*> enemies;
    for (T kind : c.enemies) enemies.push_back(&Enemy(kind));
    audio->ClearPlayed();
    sound.Init({}, enemies);
    EXPECT_EQ(Clips(), std::vector<std::string>{c.start}) << c.enemies.size();
    // Destroyed and stepped once before the next case, so that old managers don't pile up and
    // answer the events below as well.
    engine.Destroy(sound.gameObject());
    engine.StepFrames(1, kFrame);
  }

  Sound();
  engine.StepFrames(1, kFrame);
  struct Death {
    T kind;
    std::vector<std::string> clips;
  };
  // The dog dies without a sound, and a kind of NONE falls in with the soldiers.
  for (const Death& d : {Death{T::DOG, {}}, Death{T::TURRET_0, {"explosion"}}, Death{T::TANK_0_GE, {"explosion"}},
                         Death{T::GRENADIER, {"death"}}, Death{T::NONE, {"death"}}}) {
    audio->ClearPlayed();
    EnemyData definition;
    definition.Type = d.kind;
    EnemyAttackController::OnDead.Invoke(definition);
    EXPECT_EQ(Clips(), d.clips) << static_cast<int>(d.kind);
  }
  // A soldier's attack adds nothing here, so the two clips come from the dog's attack and the
  // unit's death.
  audio->ClearPlayed();
  EnemyData dog;
  dog.Type = T::DOG;
  EnemyAttackController::OnAttack.Invoke(dog);
  EnemyData soldier;
  soldier.Type = T::ASSAULT;
  EnemyAttackController::OnAttack.Invoke(soldier);
  CharacterAttackController::OnDead.Invoke(UnitInfoData{});
  EXPECT_EQ(Clips(), (std::vector<std::string>{"bark", "death"}));
}

TEST_F(BattleSceneryTest, TheMidFightClipPlaysOnceAfterItsTimeOfFightAndNotAfterTheEnd) {
  BattleSoundManager& sound = Sound();
  // Five seconds, well past the 2 s limit, pass without a clip because time is counted from the
  // battle's start event.
  engine.StepFrames(64 * 5, kFrame);
  EXPECT_TRUE(Clips().empty()) << "no fight yet";
  GameEvents::OnBattleStart.Invoke(60);
  EXPECT_EQ(Clips(), std::vector<std::string>{"init"});
  // 127 frames are 1.984375 s, just short of 2 s; the next frame reaches it exactly, and the
  // manager waits only while the time is less, so the clip plays there.
  engine.StepFrames(127, kFrame);
  EXPECT_EQ(Clips().size(), 1u);
  engine.StepFrames(1, kFrame);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"init", "middle"}));
  engine.StepFrames(64 * 10, kFrame);
  EXPECT_EQ(Clips().size(), 2u);
  EXPECT_TRUE(sound.PlayedSoundDuringBattle());

  // A battle that ends first never plays it.
  BattleSoundManager& other = Sound();
  GameEvents::OnBattleStart.Invoke(60);
  // Raised on BattleManager's event, the one the sound manager listens to; the helicopter and the
  // blocker listen to GameEvents::BattleEnd.
  BattleManager::OnBattleEnd.Invoke(true);
  audio->ClearPlayed();
  engine.StepFrames(64 * 10, kFrame);
  EXPECT_FALSE(other.PlayedSoundDuringBattle());
}

TEST_F(BattleSceneryTest, WithEffectsOffNothingSoundsAndTheResultSourcesGoOff) {
  bool sfx = false;
  SoundFxManager::settingsSfx = [&] { return std::optional<bool>(sfx); };
  BattleSoundManager& sound = Sound();
  sound.Init({}, {&Enemy(T::PUMA)});
  GameEvents::OnBattleStart.Invoke(60);
  CharacterAttackController::OnDead.Invoke(UnitInfoData{});
  EXPECT_TRUE(Clips().empty());

  auto source = audio->CreateSource({});
  auto& result = engine.CreateObject("result").AddComponent<BattleResultAnimation>();
  result._audioSources = {source};
  engine.StepFrames(1, kFrame);
  EXPECT_FALSE(source->enabled());
  // The lambda reads sfx at call time, so a second component's Start sees the new value and
  // switches the same source back on.
  sfx = true;
  auto& shown = engine.CreateObject("result").AddComponent<BattleResultAnimation>();
  shown._audioSources = {source};
  engine.StepFrames(1, kFrame);
  EXPECT_TRUE(source->enabled());
}

// Frames stepped until the helicopter takes off; -1 when it does not within `seconds`.
int UntilMoving(engine::Engine& engine, const Helicopter& h, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
    if (h.IsMoving()) return i;
    engine.StepFrames(1, kFrame);
  }
  // Looks once more after the last step, as take-off may fall on that frame.
  return h.IsMoving() ? static_cast<int>(seconds * 64) : -1;
}

// A helicopter between two points flies out, turns and flies back, waiting 6 to 13 s
// between flights; after the end a flight under way completes and no new one starts.
TEST_F(BattleSceneryTest, TheHelicopterFliesBetweenItsWaypointsUntilTheBattleEnds) {
  engine::GameObject& a = engine.CreateObject("a");
  engine::GameObject& b = engine.CreateObject("b");
  b.transform().localPosition = {10, 0, 0};
  engine::GameObject& o = engine.CreateObject("helicopter");
  engine::GameObject& helices = engine.CreateObject("helices");
  helices.SetParent(&o);
  auto& h = o.AddComponent<Helicopter>();
  h._waypoints = {a.transform().ref(), b.transform().ref()};
  h._helices = helices.transform().ref();
  h._speedMovement = 5;
  h._timeToAppearAgain = 8;
  // The pause lies from 8 - 2 = 6 to 8 + 5 = 13 s, so 14 s is enough, and the bounds below give
  // one frame of slack.
  const int waited = UntilMoving(engine, h, 14);
  EXPECT_GE(waited, 64 * 6 - 1);
  EXPECT_LE(waited, 64 * 13 + 1);
  EXPECT_EQ(h.Waypoint(), &b.transform()) << "the first flight goes to the next waypoint";
  EXPECT_NEAR(std::fabs(o.transform().localRotation.y), 1, 1e-4) << "turned about";
  engine.StepFrames(64, kFrame);
  EXPECT_TRUE(h.IsMoving());
  EXPECT_NEAR(o.transform().position().x, 5, 0.2f) << "5 units a second";
  // With the 64 before, 130 frames at 5 / 64 units make about 10.16, enough for the 10 units
  // between the points.
  engine.StepFrames(66, kFrame);
  EXPECT_FALSE(h.IsMoving());
  EXPECT_NEAR(o.transform().position().x, 10, 0.1f) << "it stops within 0.1 of the waypoint";
  EXPECT_NE(helices.transform().localRotation.w, 1) << "the rotor turned";

  ASSERT_GE(UntilMoving(engine, h, 14), 64 * 6 - 1);
  EXPECT_EQ(h.Waypoint(), &a.transform());
  // Sent in mid-flight: the way back takes about 2 s, so 3 s of frames see it land.
  GameEvents::BattleEnd.Invoke(false);
  engine.StepFrames(64 * 3, kFrame);
  EXPECT_FALSE(h.IsMoving());
  EXPECT_NEAR(o.transform().position().x, 0, 0.1f) << "the flight under way completed";
  EXPECT_EQ(UntilMoving(engine, h, 30), -1) << "no new flight after the end";
}

TEST_F(BattleSceneryTest, ASingleWaypointIsTheTargetEveryTime) {
  engine::GameObject& only = engine.CreateObject("only");
  only.transform().localPosition = {0, 0, 2};
  engine::GameObject& o = engine.CreateObject("helicopter");
  auto& h = o.AddComponent<Helicopter>();
  h._waypoints = {only.transform().ref()};
  h._speedMovement = 4;
  for (int flight = 0; flight < 2; ++flight) {
    ASSERT_GE(UntilMoving(engine, h, 20), 0);
    EXPECT_EQ(h.CurrentIndex(), 0);
    EXPECT_EQ(h.Waypoint(), &only.transform());
    engine.StepFrames(64, kFrame);
    EXPECT_NEAR(o.transform().position().z, 2, 0.1f);
    o.transform().localPosition = {};  // somewhere to fly from again
  }
}

TEST_F(BattleSceneryTest, TheLootModelSitsInTheSceneryContainerReset) {
  engine::GameObject& scenery = engine.CreateObject("scenery");
  engine::GameObject& container = engine.CreateObject("container");
  container.SetParent(&scenery);
  container.transform().localPosition = {3, 0, 1};
  auto& environment = scenery.AddComponent<BattleEnvironment>();
  engine::GameObject& crate = engine.CreateObject("crate");
  crate.transform().localPosition = {7, 7, 7};
  crate.transform().localScale = {2, 2, 2};
  // Tried before the container is set, and then with null, to cover both early returns.
  environment.SetLootModel(&crate);
  EXPECT_EQ(crate.parent(), nullptr) << "no container: nothing happens";
  environment.SetLootModel(nullptr);
  environment._lootContainer = container.transform().ref();
  environment.SetLootModel(&crate);
  EXPECT_EQ(crate.parent(), &container);
  EXPECT_EQ(crate.transform().localPosition, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(crate.transform().localScale, (engine::Vector3{1, 1, 1}));
  EXPECT_NEAR(crate.transform().position().x, 3, 1e-5);
}

TEST_F(BattleSceneryTest, TheBlockerHoldsUntilTheEndAndFadesOutOfSightUnlessDebugging) {
  for (const bool debug : {true, false}) {
    engine::GameObject& o = engine.CreateObject("blocker");
    o.AddComponent<engine::ui::Canvas>();
    auto& image = o.AddComponent<engine::ui::Image>();
    image.color = {0.2f, 0.2f, 0.2f, 0.5f};
    // Inactive while the fields are set, so Awake, which reads _canDebug and the image, runs at
    // SetActive(true).
    o.SetActive(false);
    auto& blocker = o.AddComponent<BattleUIBlocker>();
    blocker._imgBackground = image.refAs<engine::ui::Image>();
    blocker._canDebug = debug;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, debug ? 0.5f : 0.01f);
    EXPECT_TRUE(blocker.Blocking());
    EXPECT_TRUE(o.GetComponent<engine::ui::CanvasGroup>()->enabled());
    GameEvents::BattleEnd.Invoke(true);
    EXPECT_FALSE(blocker.Blocking());
    EXPECT_FALSE(o.GetComponent<engine::ui::CanvasGroup>()->enabled());
    engine.Destroy(o);
    engine.StepFrames(1, kFrame);
  }
}

TEST(RenderSettingsFog, FadesLinearlyBetweenItsDistancesAndOnlyWhenOn) {
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogStartDistance = 20;
  engine::RenderSettings::fogEndDistance = 60;
  // At 30 the amount is (30 - 20) / (60 - 20) = 0.25; nearer than the start clamps to 0 and beyond
  // the end to 1.
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogAmount(10), 0);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogAmount(30), 0.25f);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogAmount(80), 1);
  engine::RenderSettings::fog = false;
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogAmount(80), 0);
}

}  // namespace
}  // namespace burrow
