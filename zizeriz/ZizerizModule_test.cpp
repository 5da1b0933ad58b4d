/*
 * Checks a room's own work: production by ticks, collection into limited storage, catch-up after
 * an absence, moves of dwellers, and the model and effects that go with its level. The fixture
 * wakes player, shelter and roster; Room builds a room on its slot but leaves Init to the test, so
 * that dwellers, flags or stock can be set first. Time passes only when a test steps the engine,
 * and 10 s is one production tick for the kinds that produce. Collections are recorded at the
 * moment they are raised, before the stock falls. Handlers added to the static GameEvents are
 * removed before a test ends, because they refer to its local variables or its fixture.
 */
#include "zizeriz/ZizerizModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "player/PlayerData.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModuleModelBasedOnLevel.h"
#include "zizeriz/ZizerizModuleUI.h"
#include "zizeriz/ZizerizModuleUpgradeVFX.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// A character that counts the trainings it was asked to cancel.
class SpyCharacter : public CharacterBase {
 public:
  int cancelled = 0;
  // Only counts and doesn't call the base, so the dweller's training data stays as the test set
  // it.
  void CancelTraining() override { ++cancelled; }
};

// Order matters in the short lists below: {360, 4} is 360 an hour with a cap of 4. An empty pair
// is a level that produces nothing, enough for rooms where only the number of levels counts.
struct Row {
  int perHour = 0;
  int max = 0;
};

// Holds the engine, the managers and the log of collections. Room and Dweller register what they
// build with shelter and roster, which is how a room finds its people and other rooms by uid.
class ZizerizModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &Add<PlayerData>();
    shelter = &Add<ZizerizManager>();
    roster = &Add<DwellersManager>();
    // Account level 1 adds 360 MONEY an hour.
    player->TrainingSettings.ServerAccountSettings.resize(1);
    // In a 10 s tick this is 360 / 3600 * 10 = 1 unit for each working dweller.
    player->TrainingSettings.ServerAccountSettings[0].moneyGenerationPerHour = 360;
    // Collections are limited by this capacity; with 80 money, 20 more fit.
    player->MaxMoneyCapacity = 100;
    GameEvents::ZizerizModuleRecollection.Add(this, [this](std::string uid, Resources, float amount) {
      // The shares as the canvas holds them when the collection is raised (its floating text
      // then uses and clears them).
      const ZizerizModule* room = shelter->GetZizerizModuleByUID(uid);
      const ZizerizModuleUI* ui = room ? room->UI() : nullptr;
      // The record is dereferenced unchecked, so a room that collects must have its slot in the
      // shelter's list. A share of -1 means that no canvas was found.
      collected.push_back({uid, amount, shelter->GetZizerizModuleDataByUID(uid)->CurrentProductionAmount,
                           ui ? ui->UnitsProduction() : -1, ui ? ui->ModuleProduction() : -1});
    });
  }
  // The handler refers to the fixture, so it has to go before the fixture does.
  void TearDown() override { GameEvents::ZizerizModuleRecollection.RemoveAll(this); }

  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }

  // Makes a kind with one level per row and registers it. The refresh time is the length of a
  // production tick in seconds; its default matches Tick().
  std::shared_ptr<ZizerizModuleSettingData> Kind(const std::string& uid, Types type, Resources resource,
                                                 std::vector<Row> rows, int refresh = 10) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid;
    kind->Type = type;
    kind->Resource = resource;
    kind->RefreshTime = refresh;
    for (const Row& r : rows) {
      ZizerizModuleSettingData::ZizerizModuleLevel level;
      level.productionPerHour = r.perHour;
      level.maxProductionAmount = r.max;
      kind->Levels.push_back(level);
    }
    shelter->_zizerizModuleSettingsData.push_back(kind);
    return kind;
  }

  // A room of the scene on its slot, woken with its canvas in place, not yet set up.
  ZizerizModule& Room(const std::string& uid, const std::shared_ptr<ZizerizModuleSettingData>& kind, int level,
                      float stock = 0) {
    auto slot = std::make_shared<ZizerizModuleData>();
    slot->UID = uid;
    slot->CurrentLevel = level;
    slot->CurrentProductionAmount = stock;
    slot->LoadSettings(kind);
    engine::GameObject& object = engine.CreateObject(uid);
    // Inactive until the references are in place, so that the components wake with a complete
    // room.
    object.SetActive(false);
    auto& room = object.AddComponent<ZizerizModule>();
    engine::GameObject& canvas = Child(object, "Canvas");
    auto& ui = canvas.AddComponent<ZizerizModuleUI>();
    // A plain object is enough, because these tests read whether it is shown and never lock it.
    ui._btnRecollection = Child(canvas, "Recollection").ref();
    ui._buildingProgress = Child(canvas, "Building Progress").ref();
    room._ui = ui.refAs<ZizerizModuleUI>();
    room._data = slot;
    room._modelContainer = Child(object, "Model Container").ref();
    room._dwellersContainer = Child(object, "Dwellers").ref();
    room._underConstruction = Child(object, "Under Construction").ref();
    room._fireVFX = Child(object, "Fire").ref();
    // All three start at the same place. A test that wants to tell the places apart moves them
    // itself.
    for (int i = 0; i < 3; ++i) room._dwellerSpawnpoints.push_back(Child(object, "Spawn " + std::to_string(i)).ref());
    object.SetActive(true);
    // Registered but not initialised: dwellers put into the slot after this call and before Init
    // are the ones the room starts with.
    shelter->_zizerizModules.push_back(&room);
    shelter->_zizerizModulesData.push_back(slot);
    return room;
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child;
  }

  // A dweller of the roster with its character; account level 1.
  SpyCharacter& Dweller(const std::string& uid) {
    // Character, roster and later the room share one UnitInfoData, so a change of ModuleUID or
    // IsWorking is seen by all of them. The character has no animation controller, so its moves
    // arrive without a walk.
    auto& character = engine.CreateObject(uid).AddComponent<SpyCharacter>();
    character._unitInfoData = std::make_shared<UnitInfoData>();
    character._unitInfoData->UID = uid;
    character._unitInfoData->AccountLevel = 1;
    roster->Dwellers.push_back(character._unitInfoData);
    roster->Characters.push_back(&character);
    return character;
  }

  // One production tick at the default refresh time of Kind().
  void Tick() { engine.Step(10); }

  // One entry for each raised collection: the amount announced, the stock still in the slot at
  // that moment, and the two shares the canvas would show.
  struct Collected {
    std::string uid;
    float amount;
    float stockSeen;
    int unitsShare;
    int roomShare;
  };

  // Must precede the engine, which is built from it during member initialisation.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  PlayerData* player = nullptr;
  ZizerizManager* shelter = nullptr;
  DwellersManager* roster = nullptr;
  std::vector<Collected> collected;
};

// Follows the stock tick by tick. Alone the room goes 0.5, 1.5, 2.5, 3.5, then 4 instead of 4.5;
// with a dweller 2.5, then 4 instead of 4.5. Reaching the cap doesn't stop it yet: the following
// tick finds it full, ends the routine and stops the dwellers.
TEST_F(ZizerizModuleTest, ProductionGainsEachTickUpToTheCapThenStopsTheDwellersOneTickLater) {
  // 360 an hour every 10 s: 1 unit a tick, 2 with a dweller of 360 an hour.
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 4}});
  const struct {
    const char* what;
    bool dweller;
    // The last value is repeated on purpose: that is the tick in which the full room notices that
    // it can stop.
    std::vector<float> stocks;  // after each tick, from 0.5
  } cases[] = {
      {"room alone", false, {1.5f, 2.5f, 3.5f, 4, 4}},
      {"with a dweller", true, {2.5f, 4, 4}},
  };
  int started = 0;
  int stopped = 0;
  GameEvents::OnCharacterStartWorking.Add(this, [&](UnitInfoData&, Resources r) { started += r == Resources::MONEY; });
  GameEvents::OnCharacterStopWorking.Add(this, [&](UnitInfoData&) { ++stopped; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    started = stopped = 0;
    ZizerizModule& room = Room(std::string("shop_") + c.what, kind, 1, 0.5f);
    if (c.dweller) {
      // The uid goes into the slot and the dweller into the roster before Init, which turns the
      // uids into the records of _dwellersData.
      room._data->DwellersInside = {"worker"};
      Dweller("worker");
    }
    room.Init();
    for (size_t tick = 0; tick < c.stocks.size(); ++tick) {
      // The routine must still be running ahead of every listed tick, also when the stock has
      // already reached the cap.
      ASSERT_TRUE(room.Producing()) << "before tick " << tick;
      Tick();
      EXPECT_FLOAT_EQ(room._data->CurrentProductionAmount, c.stocks[tick]) << "tick " << tick;
      // The dweller keeps working through the tick that fills the room and stops in the one after
      // it.
      const bool last = tick + 1 == c.stocks.size();
      if (c.dweller) {
        EXPECT_EQ(room._dwellersData.front()->IsWorking, !last) << "tick " << tick;
      }
    }
    EXPECT_FALSE(room.Producing());
    EXPECT_EQ(room._data->CurrentProductionAmount, 4.0f);  // the cap exactly
    // Start and stop are announced once for the whole run, not once per tick.
    EXPECT_EQ(started, c.dweller ? 1 : 0);
    EXPECT_EQ(stopped, c.dweller ? 1 : 0);
    Tick();
    EXPECT_EQ(room._data->CurrentProductionAmount, 4.0f);
    // The lists keep addresses, so a destroyed room has to leave them before the next case looks
    // anything up.
    engine.DestroyImmediate(room.gameObject());
    shelter->_zizerizModules.clear();
    roster->Characters.clear();
    roster->Dwellers.clear();
  }
  GameEvents::OnCharacterStartWorking.RemoveAll(this);
  GameEvents::OnCharacterStopWorking.RemoveAll(this);
}

TEST_F(ZizerizModuleTest, ACollectionRaisesTheAllowedAmountAndKeepsWhatIsNotCredited) {
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 500}});
  const struct {
    const char* what;
    float stock;
    int money;  // capacity 100
    float amount, kept;
    int unitsShare, roomShare;
    bool stillOffered;
  } cases[] = {
      // The dweller makes half of the room's output: half of the whole units are its share.
      {"everything fits", 12.7f, 0, 12.7f, 0.7f, 6, 6, false},
      {"20 below the capacity", 50, 80, 20, 30, 10, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    collected.clear();
    player->Money = c.money;
    ZizerizModule& room = Room(std::string("shop_") + c.what, kind, 1, c.stock);
    // Each case has its own dweller, since the roster keeps those of earlier cases.
    room._data->DwellersInside = {std::string("worker_") + c.what};
    Dweller(room._data->DwellersInside.front());
    room.Init();
    // One frame lets the canvas offer the stock. It is far shorter than the 10 s tick, so nothing
    // is produced and the numbers hold.
    engine.Step(0.1);
    ASSERT_TRUE(room.UI()->RecollectionShown());

    // Goes through the canvas, as a tap on its button would, and from there to the room.
    room.UI()->Recollect();
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].uid, room._data->UID);
    EXPECT_FLOAT_EQ(collected[0].amount, c.amount);
    EXPECT_FLOAT_EQ(collected[0].stockSeen, c.stock);  // raised before the stock falls
    // Taking 12 from 12.7f leaves a rounding error that belongs to the larger number, hence a
    // tolerance instead of EXPECT_FLOAT_EQ.
    EXPECT_NEAR(room._data->CurrentProductionAmount, c.kept, 1e-5);
    EXPECT_EQ(collected[0].unitsShare, c.unitsShare);
    EXPECT_EQ(collected[0].roomShare, c.roomShare);
    EXPECT_EQ(room.UI()->RecollectionShown(), c.stillOffered);
    engine.Step(0.1);
    EXPECT_EQ(room.UI()->RecollectionShown(), c.stillOffered);  // a fraction is not offered again
  }
}

TEST_F(ZizerizModuleTest, ACollectionWithoutRoomRaisesOneRefusalAndChangesNothing) {
  const auto shop = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 500}});
  // A support room of the same resource, whose level decides which refusal is raised. Two empty
  // rows make level 2 its last.
  const auto vault = Kind("vault", Types::SUPPORT, Resources::MONEY, {{}, {}});
  // Names the three events, so that one list can hold whichever of them was raised.
  enum Refusal { kNoSupport, kSupportAtMax, kSupportBelowMax };
  const struct {
    const char* what;
    int money;  // capacity 100
    int supportLevel;  // 0: no vault
    Refusal expected;
  } cases[] = {
      {"at capacity, no vault", 100, 0, kNoSupport},
      {"above capacity, vault at its last level", 130, 2, kSupportAtMax},
      {"at capacity, vault below its last level", 100, 1, kSupportBelowMax},
      {"above capacity, vault below its last level", 101, 1, kSupportBelowMax},
  };
  // A list and not a counter: comparing it with a single entry proves both the right event and
  // that no other came with it.
  std::vector<Refusal> refusals;
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Add(
      this, [&](ZizerizModuleData&) { refusals.push_back(kNoSupport); });
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.Add(
      this, [&](ZizerizModuleData&) { refusals.push_back(kSupportAtMax); });
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Add(
      this, [&](ZizerizModuleData&) { refusals.push_back(kSupportBelowMax); });
  // One room serves all cases. A refusal takes nothing and no time passes, so its 50 units are
  // there each time.
  ZizerizModule& room = Room("shop", shop, 1, 50);
  room.Init();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    refusals.clear();
    collected.clear();
    player->Money = c.money;
    // Keeps the shop's slot, the first in the list, and drops the vault of the previous case.
    shelter->_zizerizModulesData.resize(1);
    if (c.supportLevel > 0) {
      // The vault exists as a slot record only, without a room object; that is enough for the
      // support check.
      auto support = std::make_shared<ZizerizModuleData>();
      support->UID = "vault";
      support->CurrentLevel = c.supportLevel;
      support->LoadSettings(vault);
      shelter->_zizerizModulesData.push_back(support);
    }
    // Called on the room itself, so the refusal doesn't depend on whether the canvas is offering
    // anything.
    room.Recollect();
    EXPECT_EQ(refusals, std::vector<Refusal>{c.expected});
    EXPECT_TRUE(collected.empty());
    EXPECT_EQ(room._data->CurrentProductionAmount, 50);
  }
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.RemoveAll(this);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.RemoveAll(this);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.RemoveAll(this);
}

// The interval starts anew at the collection instead of keeping the old beat. The room stops at 10
// s and is emptied at 13 s. On the old beat the next gain would come at 20 s, inside the 9 s
// checked; the new one comes at 23 s.
TEST_F(ZizerizModuleTest, ACollectionFromAFullRoomProducesAgainOneFullIntervalLater) {
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 4}});
  ZizerizModule& room = Room("shop", kind, 1, 4);
  room.Init();
  // The room starts at its cap, so this tick gains nothing and only ends the routine.
  Tick();
  ASSERT_FALSE(room.Producing());

  engine.Step(3);
  room.Recollect();
  EXPECT_EQ(room._data->CurrentProductionAmount, 0);
  EXPECT_TRUE(room.Producing());
  engine.Step(9);
  EXPECT_EQ(room._data->CurrentProductionAmount, 0);
  engine.Step(1);
  EXPECT_FLOAT_EQ(room._data->CurrentProductionAmount, 1);
}

// At 60 an hour, 3600 s are worth 60 units and three hours 180, cut to the cap of 100. At start-up
// the gain is added to the stock, 30 + 60 = 90. Coming back from the background the stock is
// computed afresh from what was held at the last stamp, so production already counted by ticks
// isn't counted twice.
TEST_F(ZizerizModuleTest, TheCatchUpSetsTheStockAndRestartsARoomThatHadStoppedFull) {
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{60, 100}});
  const struct {
    const char* what;
    float held;
    float seconds;
    bool fromBackground;
    float stock;
  } cases[] = {
      {"back from the background: the hour replaces the stock", 30, 3600, true, 60},
      {"at start-up: the hour adds to the stock", 30, 3600, false, 90},
      {"three hours, capped", 30, 3 * 3600, true, 100},
      // A server clock behind the last collection gives nothing, and takes nothing away.
      {"negative time at start-up", 30, -3600, false, 30},
      {"negative time from the background", 30, -3600, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Init is left out on purpose: the catch-up must work on a slot before the room runs. The 30
    // held was never stamped by a load here, so the recompute from the background starts from 0.
    ZizerizModule& room = Room(std::string("shop_") + c.what, kind, 1, c.held);
    room.LoadProductionSinceLastTime(c.seconds, c.fromBackground);
    EXPECT_FLOAT_EQ(room._data->CurrentProductionAmount, c.stock);
    engine.DestroyImmediate(room.gameObject());
    shelter->_zizerizModules.clear();
  }

  // What the room held at its stamp (loaded, or left by a partial collection) stays in the
  // recompute, as the server counts it.
  ZizerizModule& kept = Room("kept", kind, 1, 30);
  // A load of 0 s gains nothing but records the 30 as the amount held at the stamp. The half hour
  // after it adds 30, which makes 60.
  kept.LoadProductionSinceLastTime(0, false);
  kept.LoadProductionSinceLastTime(1800, true);
  EXPECT_FLOAT_EQ(kept._data->CurrentProductionAmount, 60);
  engine.DestroyImmediate(kept.gameObject());
  shelter->_zizerizModules.clear();

  ZizerizModule& full = Room("full", kind, 1, 100);
  full.Init();
  Tick();
  // The restart below means something only if the routine has really ended.
  ASSERT_FALSE(full.Producing());
  full.LoadProductionSinceLastTime(3600, true);
  EXPECT_FLOAT_EQ(full._data->CurrentProductionAmount, 60);
  EXPECT_TRUE(full.Producing());
  Tick();
  // One tick at 60 an hour gives about 0.167, so a second routine started by mistake would show as
  // twice that.
  EXPECT_FLOAT_EQ(full._data->CurrentProductionAmount, 60 + 60.0f / 3600.0f * 10);
}

// Two separate events announce the same finished construction, and each may start production. With
// two routines a tick would give 2 units; the expected 1 shows that the second start is dropped or
// replaces the first.
TEST_F(ZizerizModuleTest, ARoomRunsOneProductionRoutineHoweverOftenItIsStarted) {
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 100}});
  ZizerizModule& room = Room("shop", kind, 1, 0);
  room._data->IsBuilding = true;
  room.Init();
  // The room is initialised while building, so time passes without any gain.
  Tick();
  EXPECT_EQ(room._data->CurrentProductionAmount, 0);  // no gain while building

  room._data->IsBuilding = false;
  // The canvas raises this one for its own room; the next line is the game-wide event raised for
  // constructions that ended while the game was closed.
  room.UI()->OnBuildingCompleted.Invoke();
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Invoke(*room._data);
  Tick();
  EXPECT_FLOAT_EQ(room._data->CurrentProductionAmount, 1);
  Tick();
  EXPECT_FLOAT_EQ(room._data->CurrentProductionAmount, 2);
}

TEST_F(ZizerizModuleTest, TheBarracksShowsItsFireAtLevelOneUntilAnyUpgradeOfIt) {
  // Rooms that make nothing get a refresh time of 0. Three rows leave the barracks levels to rise
  // to.
  const auto barracks = Kind("barracks", Types::BARRACKS, Resources::NONE, {{}, {}, {}}, 0);
  const auto gym = Kind("gym", Types::TRAINING, Resources::TRAINING, {{}, {}});
  using Raise = void (*)(ZizerizModuleData&);
  // The three ways an upgrade can end raise different events, two of them with a cost. The
  // wrappers give them one signature, so that the same checks run for each.
  const struct {
    const char* what;
    Raise raise;
  } upgrades[] = {
      {"timed", [](ZizerizModuleData& d) { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(d); }},
      {"instant", [](ZizerizModuleData& d) { GameEvents::OnZizerizModuleInstantUpgrade.Invoke(d, 10); }},
      {"sped up", [](ZizerizModuleData& d) { GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(d, 10); }},
  };
  int changed = 0;
  GameEvents::OnBarracksDwellersHasChanged.Add(this, [&] { ++changed; });
  for (const auto& u : upgrades) {
    SCOPED_TRACE(u.what);
    ZizerizModule& room = Room(std::string("barracks_") + u.what, barracks, 1);
    ZizerizModule& other = Room(std::string("gym_") + u.what, gym, 1);
    room.Init();
    other.Init();
    EXPECT_TRUE(room._fireVFX->activeSelf());
    // The fire depends on the kind: a gym at level 1 shows none.
    EXPECT_FALSE(other._fireVFX->activeSelf());

    changed = 0;
    u.raise(*other._data);  // another room's upgrade leaves the fire, yet the squad is told
    EXPECT_TRUE(room._fireVFX->activeSelf());
    EXPECT_EQ(changed, 1);
    // The event carries the slot, and the level in it has already risen when the event is raised.
    room._data->CurrentLevel = 2;
    u.raise(*room._data);
    EXPECT_FALSE(room._fireVFX->activeSelf());
    engine.DestroyImmediate(room.gameObject());
    engine.DestroyImmediate(other.gameObject());
  }
  // Built at level 2 without any event, so here Init alone decides that there is no fire.
  ZizerizModule& upgraded = Room("barracks_2", barracks, 2);
  upgraded.Init();
  EXPECT_FALSE(upgraded._fireVFX->activeSelf());
  GameEvents::OnBarracksDwellersHasChanged.RemoveAll(this);
}

// A dweller that goes from one training room to another keeps its training. The next test has the
// opposite case, a training room left for a production room.
TEST_F(ZizerizModuleTest, AMoveBetweenTwoGymsKeepsTheTraining) {
  const auto gym = Kind("gym", Types::TRAINING, Resources::TRAINING, {{}});
  ZizerizModule& target = Room("gym_b", gym, 1);
  target.Init();
  SpyCharacter& character = Dweller("dweller_0");
  ZizerizModule& origin = Room("gym_a", gym, 1);
  // The dweller is put inside before Init, so the origin holds its record and has something to let
  // go.
  origin._data->DwellersInside = {"dweller_0"};
  origin.Init();
  // The room listens to its canvas's event, so raising it here takes the same path as the player's
  // confirmation.
  target.UI()->OnMoveDweller.Invoke("dweller_0", "gym_a");
  EXPECT_EQ(character.cancelled, 0);
  EXPECT_EQ(character._unitInfoData->ModuleUID, "gym_b");
  EXPECT_EQ(target._data->DwellersInside.back(), "dweller_0");
}

TEST_F(ZizerizModuleTest, AMoveOutOfATrainingRoomCancelsTheTrainingAndTheOriginLetsTheDwellerGo) {
  const auto shop = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 100}});
  const auto gym = Kind("gym", Types::TRAINING, Resources::TRAINING, {{}});
  const auto kitchen = Kind("dining_hall", Types::PRODUCTION, Resources::FOOD, {{60, 100}});
  // Only leaving the gym costs the training; the dining hall is the control case, where there is
  // none to cancel.
  const struct {
    const char* origin;
    std::shared_ptr<ZizerizModuleSettingData> kind;
    int cancelled;
  } cases[] = {{"gym", gym, 1}, {"dining_hall", kitchen, 0}};
  ZizerizModule& target = Room("shop", shop, 1);
  target.Init();
  for (size_t i = 0; i < target._dwellerSpawnpoints.size(); ++i) {
    // The points get x = 1, 2 and 3. All different and none at 0, so a character's position tells
    // which place it was given and that it was moved at all.
    target._dwellerSpawnpoints[i]->transform().localPosition = {static_cast<float>(i) + 1, 0, 0};
  }
  std::vector<std::string> ended;
  GameEvents::OnCharacterAnimationExitModule.Add(
      this, [&](UnitInfoData& dweller, std::string from, std::string to) { ended.push_back(dweller.UID + ":" + from + ">" + to); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    const std::string uid = std::string("dweller_from_") + c.origin;
    SpyCharacter& character = Dweller(uid);
    ZizerizModule& origin = Room(c.origin, c.kind, 1);
    origin._data->DwellersInside = {uid};
    origin.Init();
    ASSERT_EQ(origin._dwellersData.size(), 1u);

    target.UI()->OnMoveDweller.Invoke(uid, c.origin);
    // Must be read from the spy: the cancelling itself does nothing here.
    EXPECT_EQ(character.cancelled, c.cancelled);
    EXPECT_EQ(character._unitInfoData->ModuleUID, "shop");
    // Both rooms have two lists to keep in step, uids in the slot and records in the room; the
    // dweller must leave both at the origin and join both at the target.
    EXPECT_EQ(target._data->DwellersInside.back(), uid);
    EXPECT_EQ(target._dwellersData.back(), character._unitInfoData);
    EXPECT_TRUE(origin._data->DwellersInside.empty());
    EXPECT_TRUE(origin._dwellersData.empty());
    // It stands in the new room, on the spawn point of its place there, and its move is over.
    EXPECT_EQ(character.gameObject().parent(), target._dwellersContainer ? target._dwellersContainer.get() : &target.gameObject());
    // The place is the dweller's index in the new room: the first arrival stands on point 0 at x =
    // 1, the second on point 1 at x = 2.
    const size_t place = target._data->DwellersInside.size() - 1;
    ASSERT_LT(place, target._dwellerSpawnpoints.size());
    EXPECT_EQ(character.transform().position(), target._dwellerSpawnpoints[place]->transform().position());
    // These characters have no animation controller, so the exit is announced within the same
    // call, without a frame in between.
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back(), uid + ":" + c.origin + ">shop");
  }
  // One announcement for each of the two moves, so none was raised twice.
  EXPECT_EQ(ended.size(), 2u);
  GameEvents::OnCharacterAnimationExitModule.RemoveAll(this);
  // A dweller unknown to the roster, or none, moves nowhere.
  const size_t before = target._data->DwellersInside.size();
  // MoveDweller is called directly, because the canvas would not confirm a move without a dweller.
  // The target's list must not grow.
  for (const char* uid : {"nobody", ""}) target.MoveDweller(uid, "gym");
  EXPECT_EQ(target._data->DwellersInside.size(), before);
}

// The instant calls change the lists and the character's place but raise no move event, so
// listeners that react to a player's move stay quiet.
TEST_F(ZizerizModuleTest, InstantMovesPlaceTheCharacterOnTheNextSpawnPointWithoutEvents) {
  const auto shop = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 100}});
  ZizerizModule& room = Room("shop", shop, 1);
  room.Init();
  int moves = 0;
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, [&](std::string, std::string, std::string) { ++moves; });
  // Only the second point is moved, so x = 2 proves that the second dweller got index 1.
  room._dwellerSpawnpoints[1]->transform().localPosition = {2, 0, 0};
  SpyCharacter& first = Dweller("first");
  SpyCharacter& second = Dweller("second");
  room.InstantMoveDweller("first", &first);
  room.InstantMoveDweller("second", &second);
  // Repeating the call must leave one entry in each list, otherwise the dweller would take up two
  // places.
  room.InstantMoveDweller("first", &first);  // already inside: counted once
  EXPECT_EQ(room._data->DwellersInside, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(room._dwellersData.size(), 2u);
  EXPECT_EQ(second.gameObject().parent(), room._dwellersContainer.get());
  EXPECT_FLOAT_EQ(second.transform().position().x, 2);
  // Half a turn about the vertical axis: an arriving character is given a fixed facing.
  EXPECT_FLOAT_EQ(second.transform().localRotation.eulerAngles().y, 180);

  room.InstantRemoveDweller("first", &first);
  // An unknown uid with a null character has to be accepted and change nothing.
  room.InstantRemoveDweller("nobody", nullptr);
  EXPECT_EQ(room._data->DwellersInside, std::vector<std::string>{"second"});
  ASSERT_EQ(room._dwellersData.size(), 1u);
  EXPECT_EQ(room._dwellersData[0]->UID, "second");
  EXPECT_EQ(moves, 0);
  GameEvents::MoveDwellerFromOneModuleToAnother.RemoveAll(this);
}

// A slot can carry a level above its kind's table. Here level 5 meets two rows: Init logs the
// missing model with the level it was given, then goes on with the last row, level 2 at 120 an
// hour.
TEST_F(ZizerizModuleTest, ALevelPastTheTableLogsTheModelErrorAndWorksAtTheLastLevel) {
  // Templates are built by these functions whenever the path is instantiated, so the test needs no
  // asset files.
  engine.RegisterTemplate("rooms/shop", [](engine::GameObject& model) {
    auto& byLevel = model.AddComponent<ZizerizModuleModelBasedOnLevel>();
    engine::GameObject& container = model.engine().CreateObject("Room Model Container");
    container.SetParent(&model);
    byLevel._roomModelContainer = container.ref();
    model.AddComponent<ZizerizModuleUpgradeVFX>();
  });
  engine.RegisterTemplate("rooms/shop/shop_model_1", [](engine::GameObject& m) { m.AddComponent<engine::Renderer>(); });
  const auto kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{60, 100}, {120, 200}});
  kind->Model = "rooms/shop";
  // Level rows name a model by its key, and this table turns the key into a template path.
  kind->Models = {{"m1", "rooms/shop/shop_model_1"}};
  for (auto& level : kind->Levels) level.roomModelUID = "m1";

  ZizerizModule& past = Room("past", kind, 5);
  past.Init();
  // The message has the original 5, so it must be logged before the level is lowered.
  EXPECT_TRUE(log.Contains("Can't get a room model from room: <b>past - print_shop</b>, level: 5",
                           engine::LogLevel::Error));
  EXPECT_EQ(past._data->CurrentLevel, 2);
  EXPECT_EQ(past._currentModuleLevel.productionPerHour, 120);

  ZizerizModule& fine = Room("fine", kind, 1);
  fine.Init();
  // The level's model appears at the end of a frame, so it can't be read right after Init.
  engine.Step(0.1);
  ASSERT_TRUE(fine._modelBasedOnLevel);
  const engine::GameObject* shown = fine._modelBasedOnLevel->_currentRoomModel.get();
  ASSERT_NE(shown, nullptr);
  // The suffix shows that it is an instance made from the template.
  EXPECT_EQ(shown->name(), "shop_model_1(Clone)");
  EXPECT_EQ(shown->parent(), fine._modelBasedOnLevel->_roomModelContainer.get());
}

// A shop kind whose level rows name a model each: levels 1 and 2 share one, level 3 has its
// own. Its model object carries the model swap and the upgrade effect.
class UpgradedRoomTest : public ZizerizModuleTest {
 protected:
  void SetUp() override {
    // Runs first, because Kind and Room below need the shelter it creates.
    ZizerizModuleTest::SetUp();
    engine.RegisterTemplate("rooms/shop", [](engine::GameObject& model) {
      auto& byLevel = model.AddComponent<ZizerizModuleModelBasedOnLevel>();
      engine::GameObject& container = model.engine().CreateObject("Room Model Container");
      container.SetParent(&model);
      byLevel._roomModelContainer = container.ref();
      engine::GameObject& effect = model.engine().CreateObject("Upgrade Effect");
      effect.SetParent(&model);
      // The upgrade effect hides its object when it wakes, and here the reference is set after
      // that. The first check of the effect test relies on the effect being hidden at the start
      // all the same.
      model.AddComponent<ZizerizModuleUpgradeVFX>()._vfxs = effect.ref();
    });
    for (const char* name : {"shop_small", "shop_big"}) {
      engine.RegisterTemplate(std::string("rooms/shop/") + name,
                              [](engine::GameObject& m) { m.AddComponent<engine::Renderer>(); });
    }
    kind = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{60, 100}, {120, 200}, {180, 300}});
    kind->Model = "rooms/shop";
    kind->Models = {{"small", "rooms/shop/shop_small"}, {"big", "rooms/shop/shop_big"}};
    kind->Levels[0].roomModelUID = "small";
    kind->Levels[1].roomModelUID = "small";
    kind->Levels[2].roomModelUID = "big";
    room = &Room("zizeriz_module_0_3", kind, 1);
    room->Init();
    // One frame for the first model to appear; the tests start from a room that already shows it.
    engine.Step(0.25);
  }
  // Null in the time between the removal of the old model and the end of the frame that brings the
  // new one.
  const engine::GameObject* Shown() const { return room->_modelBasedOnLevel->_currentRoomModel.get(); }
  bool EffectShown() const { return room->_upgradeVFX->_vfxs->activeSelf(); }
  // The shelter's word that the server confirmed the upgrade to `level`.
  void Confirmed(int level) {
    // The level comes first: the event carries only the uid, so the room reads the new level from
    // its slot.
    room->_data->CurrentLevel = level;
    GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(room->_data->UID);
  }
  // A quarter second is exact in binary, so the steps add up without drift: 4.75 s are exactly 19
  // frames, and one more makes 5 s.
  void Seconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) engine.Step(0.25);
  }

  std::shared_ptr<ZizerizModuleSettingData> kind;
  ZizerizModule* room = nullptr;
};

TEST_F(UpgradedRoomTest, AnUpgradeChangesTheModelOnlyWhenItsLevelRowNamesAnotherOne) {
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->name(), "shop_small(Clone)");
  // Keeping the address tells an untouched model from one that was destroyed and built again under
  // the same name.
  const engine::GameObject* small = Shown();

  Confirmed(2);  // the same model: nothing is swapped
  engine.Step(0.25);
  EXPECT_EQ(Shown(), small);
  // Each model carries one renderer and the container none, so this counts the models in the
  // scene. Two would mean that the old one was left behind.
  EXPECT_EQ(engine.FindObjectsOfType<engine::Renderer>().size(), 1u);

  // Shown by hand to prove that a confirmed upgrade also takes away the construction look.
  room->_underConstruction->SetActive(true);
  Confirmed(3);
  EXPECT_EQ(Shown(), nullptr);  // the old one goes at once, the new one at the frame's end
  EXPECT_FALSE(room->_underConstruction->activeSelf());
  engine.Step(0.25);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->name(), "shop_big(Clone)");
  EXPECT_EQ(Shown()->parent(), room->_modelBasedOnLevel->_roomModelContainer.get());
  EXPECT_EQ(engine.FindObjectsOfType<engine::Renderer>().size(), 1u);

  // Another slot's upgrade leaves this room alone.
  const engine::GameObject* big = Shown();
  // The uid in the event decides; every room hears it, and a room of another slot must not react.
  GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(std::string("zizeriz_module_0_4"));
  EXPECT_EQ(Shown(), big);
}

TEST_F(UpgradedRoomTest, TheUpgradeEffectShowsForFiveSecondsOfGameTime) {
  EXPECT_FALSE(EffectShown());
  Confirmed(2);
  EXPECT_TRUE(EffectShown());
  Seconds(4.75);
  // Still shown after 19 of the 20 quarter seconds, which pins the end to the fifth second.
  EXPECT_TRUE(EffectShown());
  Seconds(0.25);  // 5 s
  EXPECT_FALSE(EffectShown());

  // Game time stopped holds it; a second upgrade while it shows starts the five seconds anew.
  Confirmed(3);
  // Ten seconds of stopped time must not use up the effect, for its timer counts scaled game time.
  engine.set_timeScale(0);
  Seconds(10);
  EXPECT_TRUE(EffectShown());
  engine.set_timeScale(1);
  Seconds(3);
  // Raised 3 s into the first effect. Without a restart it would end 2 s from here; being shown
  // 4.75 s later proves that the old timer was cancelled.
  GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(room->_data->UID);
  Seconds(4.75);
  EXPECT_TRUE(EffectShown());
  Seconds(0.25);
  EXPECT_FALSE(EffectShown());

  // Another slot's upgrade shows nothing here.
  GameEvents::OnShowZizerizModuleUpgradeVFX.Invoke(std::string("zizeriz_module_0_4"));
  EXPECT_FALSE(EffectShown());
}

TEST_F(ZizerizModuleTest, TheRosterMakesACharacterPerDwellerAndRescuedOnesEnterTheFirstRoom) {
  // The roster instantiates this path for a new character. The renderer lets the test see that the
  // template was really used.
  engine.RegisterTemplate("characters/dweller", [](engine::GameObject& character) {
    character.AddComponent<CharacterBase>();
    character.AddComponent<engine::Renderer>();
  });
  const auto shop = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 100}});
  ZizerizModule& first = Room("zizeriz_module_0_0", shop, 1);
  // A second room, so that entering the first one is a choice and not the only possibility.
  Room("zizeriz_module_0_1", shop, 1);
  first.Init();

  // Three dwellers have a record, but the profile below owns two, so loading must make two
  // characters and leave dweller_9 without one.
  for (const char* uid : {"dweller_0", "dweller_1", "dweller_9"}) {
    roster->Dwellers.push_back(std::make_shared<UnitInfoData>());
    roster->Dwellers.back()->UID = uid;
  }
  // The profile is static. It is put back right after loading and before the first ASSERT, which
  // could otherwise leave the test early with the profile changed.
  const PlayerDwellersData saved = PlayerProfile::playerDwellersData;
  PlayerProfile::playerDwellersData.dwellers.resize(2);
  PlayerProfile::playerDwellersData.dwellers[0].uid = "dweller_0";
  PlayerProfile::playerDwellersData.dwellers[1].uid = "dweller_1";
  roster->LoadPlayerCharacters();
  PlayerProfile::playerDwellersData = saved;
  ASSERT_EQ(roster->Characters.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The same shared record, not an equal copy, so changes to the dweller reach its character.
    EXPECT_EQ(roster->Characters[i]->_unitInfoData, roster->Dwellers[i]);
    EXPECT_EQ(roster->Characters[i]->gameObject().name(), roster->Dwellers[i]->UID);
    EXPECT_NE(roster->Characters[i]->GetComponent<engine::Renderer>(), nullptr);
  }

  // One dweller that is owned already and one that is new: only dweller_9 may get a character, 2 +
  // 1 = 3.
  std::vector<DwellerData> rescued(2);
  rescued[0].uid = "dweller_1";  // owned already
  rescued[1].uid = "dweller_9";
  // A static hook through which the roster reaches the shelter. It is cleared directly after use,
  // ahead of the ASSERT, so that it can't act in a later test.
  DwellersManager::enterFirstRoom = &ZizerizManager::MoveIntoFirstRoom;  // as the game scene connects it
  roster->NewUnitsFromBattleReward(rescued);
  DwellersManager::enterFirstRoom = nullptr;
  ASSERT_EQ(roster->Characters.size(), 3u);
  CharacterBase* character = roster->Characters.back();
  EXPECT_EQ(character->gameObject().name(), "dweller_9");
  EXPECT_EQ(first._data->DwellersInside, std::vector<std::string>{"dweller_9"});
  ASSERT_EQ(first._dwellersData.size(), 1u);
  EXPECT_EQ(first._dwellersData[0], character->_unitInfoData);
  EXPECT_EQ(character->gameObject().parent(), first._dwellersContainer.get());
}

// A move walks the dweller out by its old room's door only when that room drives its
// character; otherwise it arrives in the new room at once.
TEST_F(ZizerizModuleTest, AMoveRunsOutOfARoomThatDrivesTheCharacterElseArrivesAtOnce) {
  // A room model with one exit door 3 units from its origin: far enough that a walk takes more
  // than one frame of 0.05 s.
  engine.RegisterTemplate("rooms/walked", [](engine::GameObject& model) {
    auto& manager = model.AddComponent<ZizerizModuleWaypointsManager>();
    engine::GameObject& door = model.engine().CreateObject("Door");
    door.SetParent(&model);
    door.transform().localPosition = {3, 0, 0};
    auto& exit = door.AddComponent<ZizerizModuleWaypoint>();
    exit._type = ZizerizModuleWaypoint::ZizerizModuleWaypointType::DOOR_EXIT;
    manager._waypointExit = exit.refAs<ZizerizModuleWaypoint>();
  });
  const auto walked = Kind("walked_room", Types::SUPPORT, Resources::NONE, {{}});
  walked->Model = "rooms/walked";
  const auto shop = Kind("print_shop", Types::PRODUCTION, Resources::MONEY, {{360, 100}});
  ZizerizModule& target = Room("shop", shop, 1);
  target.Init();
  std::vector<std::string> ended;
  GameEvents::OnCharacterAnimationExitModule.Add(
      this, [&](UnitInfoData& dweller, std::string from, std::string) { ended.push_back(dweller.UID + ":" + from); });
  // Both characters have an animation controller, so the only difference is whether the old room
  // knows it. That alone decides between walking and arriving at once.
  const struct {
    const char* uid;
    bool inside;  // the old room holds the dweller's controller
  } cases[] = {{"walker", true}, {"stranger", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid);
    ended.clear();
    // Built by hand and not with Dweller(), because a walk needs the animation controller on the
    // character's object.
    engine::GameObject& object = engine.CreateObject(c.uid);
    object.AddComponent<CharacterZizerizAnimationController>();
    auto& character = object.AddComponent<SpyCharacter>();
    character._unitInfoData = std::make_shared<UnitInfoData>();
    character._unitInfoData->UID = c.uid;
    roster->Dwellers.push_back(character._unitInfoData);
    roster->Characters.push_back(&character);
    ZizerizModule& origin = Room(std::string("from_") + c.uid, walked, 1);
    // Set before Init, which hands the controllers of the dwellers inside to the waypoints
    // manager.
    if (c.inside) origin._data->DwellersInside = {c.uid};
    origin.Init();
    ASSERT_NE(origin.GetWaypointsManager(), nullptr);
    // Checks the setup itself: the old room must hold the walker's controller and not the
    // stranger's.
    ASSERT_EQ(origin.GetWaypointsManager()->GetControllerBasedOnCharacterUID(c.uid) != nullptr, c.inside);

    target.UI()->OnMoveDweller.Invoke(c.uid, origin._data->UID);
    // Arrived means both: the character hangs under the new room's container and stands on the
    // spawn point of its index there. It is evaluated anew at each call, since the walker fails it
    // first and passes it later.
    const auto arrived = [&] {
      return character.gameObject().parent() == target._dwellersContainer.get() &&
             character.transform().position() == target._dwellerSpawnpoints[target._data->DwellersInside.size() - 1]->transform().position();
    };
    // For the walker the exit isn't announced yet and it hasn't changed rooms; the stranger has
    // done both within the call.
    EXPECT_EQ(ended.empty(), c.inside);
    EXPECT_EQ(arrived(), !c.inside);
    if (!c.inside) continue;
    // At 24 units a second this frame covers 1.2 of the 3 units, so the walker has set off but
    // isn't at the door.
    engine.Step(0.05);
    EXPECT_TRUE(ended.empty());  // still on its way to the door, 24 units a second
    EXPECT_GT(character.transform().localPosition.x, 0);
    // Half a second more is enough for 12 units, while 1.8 are left. The spare frames also show
    // that the exit is announced once and not again while the character stands in its new room.
    engine.StepFrames(10, 0.05);
    EXPECT_EQ(ended, (std::vector<std::string>{std::string(c.uid) + ":" + origin._data->UID}));
    EXPECT_TRUE(arrived());
  }
  GameEvents::OnCharacterAnimationExitModule.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
