/*
 * Runs the assistant manager in a small shelter and checks when the character spawns, which rooms
 * it takes, what it collects and when it leaves. Rooms stand in a row on the x axis, so one
 * coordinate tells both the room and the place inside it. A test builds its rooms, calls Start to
 * hand them to the manager, then steps the engine in tenths of a second. Server time is the
 * separate member `now`, which stepping does not move. Collections are recorded as text, so their
 * order and amounts can be compared.
 */
#include "zizeriz/CAssistantsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/PlayerData.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using State = CAssistantController::AssistantState;

// Server time at the start of a test, in milliseconds; the expirations are written relative to it.
constexpr int64_t kNow = 1'800'000'000'000;
// Seconds per engine step. The time checks allow 0.15 or 0.25 s, about one or two steps, because a
// change is only seen at the end of a step.
constexpr float kFrame = 0.1f;
// Room i stands at x = 10 i: its assistant place there, its exit door two units to the right.
constexpr float kRoomSpacing = 10;
// With rooms 10 apart, the door of room 1 is at x = 12, so no door coincides with another room's
// assistant place.
constexpr float kExitOffset = 2;
// World positions go through the rooms' transforms.
constexpr float kClose = 1e-4f;

// The scene of one test: a player who can hold 100 money, the shelter, and the manager with an
// assistant template made in code. The manager gets no rooms until Start is called.
class CAssistantsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random draws of rooms repeat from run to run.
    engine::SharedRandom().InitState(7);
    // This record is static and outlives the fixture, so it is reset here and again in TearDown.
    PlayerProfile::assistantData = {};
    // A minute ahead of `now`, which stands still unless a test moves it, so the assistant stays
    // however many frames are stepped.
    PlayerProfile::assistantData.expiration = kNow + 60'000;
    player = &Add<PlayerData>();
    player->MaxMoneyCapacity = 100;
    shelter = &Add<ZizerizManager>();
    Add<DwellersManager>();
    // Called for the manager's Instantiate. The animator sits on a child model, not on the
    // assistant itself, so the controller has to find it there.
    engine.RegisterTemplate(CAssistantsManager::kDefaultTemplate, [](engine::GameObject& assistant) {
      engine::GameObject& model = assistant.engine().CreateObject("Model");
      model.SetParent(&assistant);
      model.AddComponent<engine::Animator>();
      auto& controller = assistant.AddComponent<CAssistantController>();
      // Two units to a door take 4 s walking at 0.5 and 2 s running at 1; the timing checks below
      // rest on these speeds.
      controller._walkingSpeed = 0.5f;
      controller._runningSpeed = 1;
      // Equal bounds turn the random idle time into exactly 3 seconds.
      controller._minIdleDuration = controller._maxIdleDuration = 3;
    });
    assistants = &Add<CAssistantsManager>();
    // Reads the member on each call, so a test that changes `now` is noticed at the next Update.
    assistants->_serverClock = [this] { return now; };
    GameEvents::ZizerizModuleRecollection.Add(this, [this](std::string uid, Resources, float amount) {
      // The amount is cut to a whole number: 5.0 from room_0 is recorded as "room_0 5".
      collections.push_back(uid + " " + std::to_string(static_cast<int>(amount)));
    });
  }
  void TearDown() override {
    // The handler captures this fixture while the event is static, so it must go before the
    // fixture does.
    GameEvents::ZizerizModuleRecollection.RemoveAll(this);
    PlayerProfile::assistantData = {};
  }

  // Puts a new T on an object of its own, named after the type.
  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child;
  }

  // A room of `type` holding `stock` MONEY, set up, with its exit door and assistant place.
  ZizerizModule& Room(Types type, int level = 1, bool building = false, float stock = 0) {
    // The count of rooms so far gives the uid, the position and the index in the shelter's lists.
    // A test that starts over therefore clears `rooms` and both shelter lists together.
    const std::string uid = "room_" + std::to_string(rooms.size());
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid + "_kind";
    kind->Type = type;
    kind->Resource = Resources::MONEY;
    kind->RefreshTime = 1000;
    kind->Levels.resize(2);
    // Either level can hold 50, well above the stocks of 5 and 7 used in the tests.
    kind->Levels[0].maxProductionAmount = kind->Levels[1].maxProductionAmount = 50;
    shelter->_zizerizModuleSettingsData.push_back(kind);
    auto slot = std::make_shared<ZizerizModuleData>();
    slot->UID = uid;
    slot->CurrentLevel = level;
    slot->IsBuilding = building;
    slot->CurrentProductionAmount = stock;
    slot->LoadSettings(kind);
    engine::GameObject& object = engine.CreateObject(uid);
    object.transform().localPosition = {kRoomSpacing * static_cast<float>(rooms.size()), 0, 0};
    // Inactive while it is wired up and switched on only when its data, canvas, containers and
    // waypoints are set, so nothing starts on a half-built room.
    object.SetActive(false);
    auto& room = object.AddComponent<ZizerizModule>();
    engine::GameObject& canvas = Child(object, "Canvas");
    auto& ui = canvas.AddComponent<ZizerizModuleUI>();
    ui._btnRecollection = Child(canvas, "Recollection").ref();
    ui._buildingProgress = Child(canvas, "Building Progress").ref();
    room._ui = ui.refAs<ZizerizModuleUI>();
    room._data = slot;
    room._dwellersContainer = Child(object, "Dwellers").ref();
    room._assistantsContainer = Child(object, "Assistants").ref();
    engine::GameObject& model = Child(object, "Model");
    auto& waypoints = model.AddComponent<ZizerizModuleWaypointsManager>();
    // Makes a waypoint at x relative to the model, so it moves with the room: the exit of room 1
    // ends up at 10 + 2 = 12.
    const auto marker = [&](const std::string& name, float x) {
      engine::GameObject& point = Child(model, name);
      point.transform().localPosition = {x, 0, 0};
      return point.AddComponent<ZizerizModuleWaypoint>().refAs<ZizerizModuleWaypoint>();
    };
    waypoints._waypointAssistant = marker("Assistant", 0);
    waypoints._waypointExit = marker("Exit", kExitOffset);
    room._waypointsManager = waypoints.refAs<ZizerizModuleWaypointsManager>();
    object.SetActive(true);
    // Both lists grow in step, because the manager pairs a room with its data by index.
    shelter->_zizerizModules.push_back(&room);
    shelter->_zizerizModulesData.push_back(slot);
    room.Init();
    rooms.push_back(&room);
    return room;
  }
  // Can be called again within a test: the manager takes the current lists and spawns if no
  // assistant is active.
  void Start() { assistants->Init(shelter->_zizerizModules, shelter->_zizerizModulesData); }
  CAssistantController& Assistant() {
    CAssistantController* assistant = assistants->ActiveAssistant();
    // Throwing fails the test with a message where a null reference would crash the whole run.
    if (!assistant) throw std::runtime_error("no assistant");
    return *assistant;
  }
  float X() { return Assistant().transform().position().x; }
  static float PlaceOf(size_t room) { return kRoomSpacing * static_cast<float>(room); }
  // Counts the controllers in the scene instead of asking the manager, so a duplicate it does not
  // refer to would show up.
  size_t Spawned() const { return engine.FindObjectsOfType<CAssistantController>().size(); }

  // Declared before the engine, which is built from it: members are initialised in order of
  // declaration.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  int64_t now = kNow;
  PlayerData* player = nullptr;
  ZizerizManager* shelter = nullptr;
  CAssistantsManager* assistants = nullptr;
  std::vector<ZizerizModule*> rooms;
  std::vector<std::string> collections;  // "room amount"
};

TEST_F(CAssistantsManagerTest, SpawnsOnlyWhileTheBoughtTimeRunsPastTheServerTime) {
  const struct {
    int64_t expiration;
    // The limit is exclusive: one millisecond left spawns, an expiration equal to the server time
    // does not.
    bool spawns;
  } cases[] = {{kNow + 1, true}, {kNow, false}, {kNow - 1, false}, {0, false}};
  Room(Types::PRODUCTION);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expiration - kNow);
    PlayerProfile::assistantData.expiration = c.expiration;
    Start();
    EXPECT_EQ(assistants->ActiveAssistant() != nullptr, c.spawns);
    EXPECT_EQ(Spawned(), c.spawns ? 1u : 0u);
    if (CAssistantController* assistant = assistants->ActiveAssistant()) {
      // On the first spawn it stands at its room's assistant place, idle.
      EXPECT_EQ(assistant->gameObject().parent(), rooms[0]->_assistantsContainer.get());
      EXPECT_NEAR(assistant->transform().position().x, PlaceOf(0), kClose);
      EXPECT_EQ(assistant->GetState(), State::WAITING_IDLE);
      // A purchase while it works spawns no second one.
      assistants->SpawnAssistant();
      assistants->SpawnAssistant();
      EXPECT_EQ(Spawned(), 1u);
      EXPECT_EQ(assistants->ActiveAssistant(), assistant);
      // Removed at once, so the manager's reference reads as empty and the next case can spawn or
      // refuse on its own terms.
      engine.DestroyImmediate(assistant->gameObject());
    }
  }
}

TEST_F(CAssistantsManagerTest, SpawnsOnlyInABuiltRoomThatIsNotBuildingAndNowhereWithoutOne) {
  Room(Types::PRODUCTION, 1, true);   // upgrading
  Room(Types::PRODUCTION, 0, false);  // an empty slot
  // Neither room qualifies, so the manager logs a warning and creates nothing.
  Start();
  EXPECT_EQ(assistants->ActiveAssistant(), nullptr);
  EXPECT_EQ(Spawned(), 0u);
  EXPECT_TRUE(log.Contains("none is spawned", engine::LogLevel::Warning));

  Room(Types::PRODUCTION);
  Room(Types::PRODUCTION, 2, true);
  // Of the four rooms only index 2 is both built and not building, so the draw must give 2
  // whatever the seed. A draw over all the rooms would miss it for some of these seeds.
  for (uint32_t seed = 0; seed < 16; ++seed) {
    engine::SharedRandom().InitState(seed);
    Start();
    ASSERT_NE(assistants->ActiveAssistant(), nullptr) << seed;
    EXPECT_EQ(assistants->CurrentModuleIndex(), 2) << seed;
    EXPECT_EQ(Assistant().gameObject().parent(), rooms[2]->_assistantsContainer.get()) << seed;
    engine.DestroyImmediate(Assistant().gameObject());
  }
}

TEST_F(CAssistantsManagerTest, QueuesAProductionRoomUpToTheCapacityAndEachRoomOnce) {
  const struct {
    int money;
    // The capacity is 100: a player exactly at it still gets the room queued, one above it does
    // not.
    bool queued;
  } cases[] = {{99, true}, {100, true}, {101, false}};
  ZizerizModule& shop = Room(Types::PRODUCTION);
  ZizerizModule& office = Room(Types::ACCOUNT_OFFICE);
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    // The same assistant serves all three cases, so its queue is emptied by a new Init before
    // each.
    Assistant().Init();  // an empty queue
    player->Money = c.money;
    assistants->AddCollectTask(&shop);
    EXPECT_EQ(Assistant().Queue().size(), c.queued ? 1u : 0u);
    // Other rooms are not held back by the player's stock.
    assistants->AddCollectTask(&office);
    assistants->AddCollectTask(&shop);
    assistants->AddCollectTask(&office);
    // Four adds name two rooms, so repeats must be dropped: shop and office make 2, or the office
    // alone makes 1 when the shop is refused.
    ASSERT_EQ(Assistant().Queue().size(), c.queued ? 2u : 1u);
    // The office was added after the shop, so it is last in either case.
    EXPECT_EQ(Assistant().Queue().back().get(), &office);
  }
}

TEST_F(CAssistantsManagerTest, CollectsItsOwnRoomAtOnceAndAnotherAfterRunningThereThenStaysFiveSeconds) {
  ZizerizModule& here = Room(Types::PRODUCTION, 1, false, 5);
  ZizerizModule& there = Room(Types::PRODUCTION);  // its output comes later: its canvas would offer it
  // This seed makes the draw between the two qualifying rooms fall on the first; the assertion
  // after Start guards that assumption.
  engine::SharedRandom().InitState(1);
  Start();
  ASSERT_EQ(assistants->GetCurrentModule(), &here) << "the seed spawns it in the first room";

  // What is recorded after each engine step, so that the checks can look at the frame before a
  // change as well as the change itself.
  struct Frame {
    State state;
    float x;
    size_t collected;
    const engine::GameObject* parent;
  };
  // Steps the engine and records every frame. A length of kFrame gives exactly one step, since t
  // then equals the limit.
  const auto run = [&](float seconds) {
    std::vector<Frame> frames;
    for (float t = 0; t < seconds; t += kFrame) {
      engine.Step(kFrame);
      frames.push_back({Assistant().GetState(), X(), collections.size(), Assistant().gameObject().parent()});
    }
    return frames;
  };
  // Index of the first frame in that state, or the number of frames when there is none; hence the
  // ASSERT_LT checks before an index is used.
  const auto first = [](const std::vector<Frame>& frames, State state) {
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].state == state) return i;
    }
    return frames.size();
  };

  // Its own room: collected on the next frame, where it stands.
  assistants->AddCollectTask(&here);
  // A single step, so that the last trigger is read before a later state can replace it.
  std::vector<Frame> frames = run(kFrame);
  EXPECT_EQ(Assistant().LastTrigger(), CAssistantController::COLLECT_STRING);
  // The model's animator is the one told.
  const engine::Animator* model = Assistant().gameObject().children().front()->GetComponent<engine::Animator>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->TriggerCount(CAssistantController::COLLECT_STRING), 1);
  for (const Frame& f : run(6)) frames.push_back(f);
  ASSERT_EQ(frames[0].state, State::COLLECTING_ACTION);
  ASSERT_EQ(collections, std::vector<std::string>{"room_0 5"});
  EXPECT_EQ(frames[0].collected, 1u);
  size_t idle = first(frames, State::WAITING_IDLE);
  ASSERT_LT(idle, frames.size());
  // The frame index times 0.1 s is the elapsed time: leaving at about frame 50 means five seconds.
  EXPECT_NEAR(static_cast<float>(idle) * kFrame, 5, 0.15f);  // five seconds collecting
  for (size_t i = 0; i < idle; ++i) EXPECT_NEAR(frames[i].x, PlaceOf(0), kClose) << i;

  // Another room: out by this room's exit, in at the other's, running both ways.
  there._data->CurrentProductionAmount = 7;
  // The first room's task is done and the assistant idle again, so this one starts on the next
  // step.
  assistants->AddCollectTask(&there);
  frames = run(kFrame);
  EXPECT_EQ(Assistant().LastTrigger(), CAssistantController::RUN_STRING);
  for (const Frame& f : run(12)) frames.push_back(f);
  ASSERT_EQ(frames[0].state, State::COLLECTING_EXIT);
  const size_t enter = first(frames, State::COLLECTING_ENTER);
  const size_t action = first(frames, State::COLLECTING_ACTION);
  ASSERT_LT(action, frames.size());
  ASSERT_LT(enter, action);
  // The frame before the change of state is the last one in the old room.
  EXPECT_NEAR(frames[enter - 1].x, PlaceOf(0) + kExitOffset, kClose);  // reached this room's door
  EXPECT_EQ(frames[enter - 1].parent, here._assistantsContainer.get());
  EXPECT_NEAR(frames[enter].x, PlaceOf(1) + kExitOffset, kClose);  // placed at the other room's door
  // The parent, the position and the manager's current room all change together with the entering
  // state.
  EXPECT_EQ(frames[enter].parent, there._assistantsContainer.get());
  EXPECT_EQ(assistants->GetCurrentModule(), &there);
  // Two units each way at the running speed of one a second.
  EXPECT_NEAR(static_cast<float>(enter) * kFrame, 2, 0.25f);
  // From the door at 12 to the place at 10 is two units, about 20 frames at one unit a second.
  EXPECT_NEAR(static_cast<float>(action - enter) * kFrame, 2, 0.25f);
  // Only the first room's collection has been counted until the assistant arrives.
  EXPECT_EQ(frames[action - 1].collected, 1u) << "nothing collected on the way";
  EXPECT_EQ(frames[action].collected, 2u);
  EXPECT_NEAR(frames[action].x, PlaceOf(1), kClose);
  EXPECT_EQ(collections.back(), "room_1 7");
  idle = first(frames, State::WAITING_IDLE);
  ASSERT_LT(idle, frames.size());
  // The stay is counted from the arrival, not from the moment the task was given.
  EXPECT_NEAR(static_cast<float>(idle - action) * kFrame, 5, 0.15f);
}

TEST_F(CAssistantsManagerTest, WandersToAnotherQualifyingRoomAndStaysIdleWithoutOne) {
  const struct {
    const char* what;
    bool secondBuilt;
  } cases[] = {{"one room to be in", false}, {"two rooms", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Room(Types::PRODUCTION);
    // With this room building, only the first one qualifies; the third has level 0 and never does.
    Room(Types::PRODUCTION, 1, !c.secondBuilt);  // building unless the case has two rooms
    Room(Types::PRODUCTION, 0);
    Start();
    const int start = assistants->CurrentModuleIndex();
    // With two rooms the seed may start it in either, so the checks below are written relative to
    // `start`.
    ASSERT_EQ(start == 0 || (c.secondBuilt && start == 1), true) << start;
    // Swaps the two candidates: a start in 0 gives 1, a start in 1 gives 0.
    const size_t other = static_cast<size_t>(1 - start);
    // Each change of state: the state, the room the assistant is in, where it stands, when.
    struct Change {
      State state;
      int room;
      float x;
      float at;
    };
    std::vector<Change> seen;
    // 300 frames are 30 seconds, enough for the 3 + 4 + 4 = 11 seconds of one move, and for ten
    // idle periods in the case that must stay put.
    for (int frame = 1; frame <= 300; ++frame) {
      engine.Step(kFrame);
      // Adds an entry only when the state differs from the last one, so seen[1].at is the time at
      // which the first idle period ended.
      if (seen.empty() || seen.back().state != Assistant().GetState()) {
        seen.push_back({Assistant().GetState(), assistants->CurrentModuleIndex(), X(), kFrame * static_cast<float>(frame)});
      }
    }
    if (c.secondBuilt) {
      // Idle 3 s, two units to the door and two in at half a unit a second, idle in the other room.
      ASSERT_GE(seen.size(), 4u);
      EXPECT_EQ(seen[1].state, State::WAITING_EXIT);
      EXPECT_NEAR(seen[1].at, 3, 0.15f);
      EXPECT_EQ(seen[2].state, State::WAITING_ENTER);
      EXPECT_EQ(seen[2].room, static_cast<int>(other));
      EXPECT_NEAR(seen[2].x, PlaceOf(other) + kExitOffset, kClose);
      // Two units at half a unit a second take 4 seconds, for each half of the way.
      EXPECT_NEAR(seen[2].at - seen[1].at, 4, 0.25f);
      EXPECT_EQ(seen[3].state, State::WAITING_IDLE);
      EXPECT_NEAR(seen[3].x, PlaceOf(other), kClose);
      EXPECT_NEAR(seen[3].at - seen[2].at, 4, 0.25f);
    } else {
      // One entry means the assistant was idle in every frame, although its idle time ran out
      // several times.
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].state, State::WAITING_IDLE);
      EXPECT_EQ(assistants->CurrentModuleIndex(), 0);
      EXPECT_NEAR(X(), PlaceOf(0), kClose);
    }
    // The assistant goes before the rooms because it is parented under one of them, and
    // Assistant() throws once it is gone.
    engine.DestroyImmediate(Assistant().gameObject());
    for (ZizerizModule* room : rooms) engine.DestroyImmediate(room->gameObject());
    rooms.clear();
    shelter->_zizerizModules.clear();
    shelter->_zizerizModulesData.clear();
  }
}

TEST_F(CAssistantsManagerTest, GoesWhenTheServerClockReachesTheBoughtTime) {
  Room(Types::PRODUCTION);
  PlayerProfile::assistantData.expiration = kNow + 1000;
  Start();
  // One millisecond before the end it must still be there; at the exact expiration it must go.
  now = kNow + 999;
  engine.Step(kFrame);
  ASSERT_NE(assistants->ActiveAssistant(), nullptr);
  now = kNow + 1000;
  engine.Step(kFrame);
  EXPECT_EQ(assistants->ActiveAssistant(), nullptr);
  // ActiveAssistant turns null as soon as the reference is cleared; the extra step comes before
  // the check that the object itself has left the scene.
  engine.Step(kFrame);
  EXPECT_EQ(Spawned(), 0u);
  // Time bought again brings it back.
  PlayerProfile::assistantData.expiration = kNow + 5000;
  // No new Init is needed: the manager still holds the rooms it was given.
  assistants->SpawnAssistant();
  EXPECT_EQ(Spawned(), 1u);
}

TEST_F(CAssistantsManagerTest, ClaimsTheCompletedTrainingsOfItsRoomByTheRoomsKind) {
  // Account, food and gunpowder claims are announced by events of these managers, fighter claims
  // by one in GameEvents.
  Add<DwellersTrainingAccountManager>();
  Add<DwellersTrainingFoodManager>();
  Add<DwellersTrainingGunpowderManager>();
  std::vector<std::string> calls;
  // Each handler adds its own word, so one list shows which event fired, for which dweller and how
  // often.
  GameEvents::OnRecollectTrainingCompleted.Add(this, [&](UnitInfoData& d) { calls.push_back("fighter " + d.UID); });
  DwellersTrainingAccountManager::OnCompleteTrainingWasCollected.Add(
      this, [&](UnitInfoData& d) { calls.push_back("account " + d.UID); });
  DwellersTrainingFoodManager::OnCompleteTrainingWasCollected.Add(this,
                                                                  [&](UnitInfoData& d) { calls.push_back("food " + d.UID); });
  DwellersTrainingGunpowderManager::OnCompleteTrainingWasCollected.Add(
      this, [&](UnitInfoData& d) { calls.push_back("gunpowder " + d.UID); });
  // For each kind of room, the exact claims expected. An empty list means that none of the four
  // events may fire.
  const struct {
    Types type;
    std::vector<std::string> calls;
  } cases[] = {
      {Types::TRAINING, {"fighter done"}},
      {Types::ACCOUNT_OFFICE, {"account done"}},
      {Types::KITCHEN, {"food done"}},
      {Types::ARMOURER_ACADEMY, {"gunpowder done"}},
      {Types::SUPPORT, {}},
      {Types::PRODUCTION, {}},  // collected as output, of which it holds none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ZizerizModule& room = Room(c.type);
    // Each dweller has every kind of training completed, or none.
    for (const bool completed : {true, false}) {
      auto& character = engine.CreateObject("dweller").AddComponent<CharacterBase>();
      character._unitInfoData = std::make_shared<UnitInfoData>();
      character._unitInfoData->UID = completed ? "done" : "running";
      character._unitInfoData->TrainingWasCompleted = completed;
      character._unitInfoData->IsTraining = !completed;
      // All four flags are set alike, so only the room's kind can decide which training is
      // claimed; the "running" dweller must never appear in the list.
      character._unitInfoData->AccountTrainingWasCompleted = completed;
      character._unitInfoData->FoodTrainingWasCompleted = completed;
      character._unitInfoData->GunpowderTrainingWasCompleted = completed;
      // The parent is the one link made here between a dweller and the room.
      character.gameObject().SetParent(room._dwellersContainer.get());
    }
    calls.clear();
    Start();
    assistants->AddCollectTask(&room);
    // The task concerns the assistant's own room, so a single step is enough to reach the
    // collecting state.
    engine.Step(kFrame);
    EXPECT_EQ(Assistant().GetState(), State::COLLECTING_ACTION);
    EXPECT_EQ(calls, c.calls);
    // The task is used up even in rooms where there was nothing to claim.
    EXPECT_TRUE(Assistant().Queue().empty());
    engine.DestroyImmediate(Assistant().gameObject());
    engine.DestroyImmediate(room.gameObject());
    rooms.clear();
    shelter->_zizerizModules.clear();
    shelter->_zizerizModulesData.clear();
  }
  // The handlers hold the local `calls` by reference, so they must be gone before the test
  // returns.
  GameEvents::OnRecollectTrainingCompleted.RemoveAll(this);
  DwellersTrainingAccountManager::OnCompleteTrainingWasCollected.RemoveAll(this);
  DwellersTrainingFoodManager::OnCompleteTrainingWasCollected.RemoveAll(this);
  DwellersTrainingGunpowderManager::OnCompleteTrainingWasCollected.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
