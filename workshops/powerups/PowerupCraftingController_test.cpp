/*
 * Drives the controller against a fake cloud, a settable server clock and a real timer service
 * stepped by hand. The first tests cover the queue alone: loading, reloading, and timers that
 * outlive the entry or queue they were made for. The later ones run the server operations from a
 * shared table, through success, refusal, failure and a listener that throws. Most expectations
 * are lists of strings recorded by event listeners, so they check order as well as content.
 * Profile and events are static, so what a test leaves there must be cleared before the next.
 */
#include "workshops/powerups/PowerupCraftingController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/TimerManager.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using ExceptionType = ErrorManager::GameExceptionType;
using Controller = PowerupCraftingController;

// The base for the end times. The JSON replies below write theirs out in full, so 1800000040000
// there is kNow + 40 s; changing this value means changing them too.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kSecond = 1000;
// A power of two, so the step is exact in binary and repeated frames add up without rounding.
constexpr float kFrame = 1.0f / 64;

// Keeps the running server clock, as the sign-in service does in the game.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// Writes each end relative to kNow, in milliseconds: aid_1 ending at kNow + 10 s becomes
// "aid_1@10000". Comparing such strings checks id, end and order in one go.
std::vector<std::string> Describe(const std::vector<PowerupCrafting>& entries) {
  std::vector<std::string> out;
  for (const PowerupCrafting& e : entries) out.push_back(e.ID + "@" + std::to_string(e.EndTimestamp - kNow));
  return out;
}

// Sets up a signed-in player with known balances, a running server clock and the timer service,
// and records completions, progress and reports. No controller exists until a test calls Make, so
// each test chooses its own storage.
struct CraftingTest : ::testing::Test {
  CraftingTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    player->SetFTUEWasCompleted(true);
    player->Gunpowder = 100;
    player->HardCurrency = 50;
    owner = &bed.engine.CreateObject("ServerClock").AddComponent<ClockOwner>();
    // The clock stands at kNow when a test body starts, since the only step after this one has
    // zero length.
    owner->clock.Set(kNow);
    owner->clock.Run(owner->ref());
    timers = &bed.engine.CreateObject("TimerManager").AddComponent<TimerManager>();
    bed.engine.Step(0);  // the timer service's first tick

    // The listeners are registered under this fixture, so the destructor can take them off again;
    // the events are static and would otherwise call into a destroyed object.
    PowerupManager::OnCraftComplete.Add(this, [this](PowerupCrafting c) {
      completed.push_back(c.ID + "@" + std::to_string(c.EndTimestamp - kNow));
      // Engine time, not server time: it goes on evenly even when a test makes the server clock
      // jump.
      completedAt.push_back(bed.engine.realtimeSinceStartup());
    });
    PowerupManager::OnCraftingUpdated.Add(this, [this](PowerupCrafting c) { updated.push_back(c.ID); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
  }
  ~CraftingTest() override {
    PowerupManager::OnCraftComplete.RemoveAll(this);
    PowerupManager::OnCraftingUpdated.RemoveAll(this);
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    // The profile is static too, so records and tutorial flags are reset for the next test.
    PlayerProfile::playerPowerupsData = {};
    PlayerProfile::tutorialsStatesData = {};
  }

  // Made as the power-up manager makes it: over the profile's storage, following its updates.
  Controller& Make(std::vector<PlayerPowerupData> storage) {
    // The profile is filled first because the controller is built from it. Each call also adds a
    // subscription that dereferences the controller, so a test that loops must reset the
    // controller and remove the subscription before calling Make again.
    PlayerProfile::playerPowerupsData.powerupStorage = std::move(storage);
    controller.emplace(player->BackendService(), PlayerProfile::playerPowerupsData.powerupStorage);
    PowerupManager::OnPlayerPowerupsUpdated.Add(
        this, [this](PlayerPowerupsData d) { controller->ForceUpdatePowerupDataFromServer(d); });
    return *controller;
  }
  // Moves engine and server clock on by half a second, so two ticks make one second of production.
  void Tick() { bed.engine.Step(0.5); }
  // Four short frames, 62.5 ms together: enough for a reply to arrive, yet far too little for the
  // held entries to end.
  void Replies() { bed.engine.StepFrames(4, kFrame); }

  // Declared first and so destroyed last: the controller's destructor asks for the timer service,
  // which lives in this bed's engine.
  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
  ClockOwner* owner = nullptr;
  TimerManager* timers = nullptr;
  std::optional<Controller> controller;
  std::vector<std::string> completed;
  std::vector<double> completedAt;
  std::vector<std::string> updated;
  std::vector<ErrorManager::GameException> reports;
};

// Checks the queue right after loading and the timer one tick later, for a mixed storage, a tie,
// and two storages that give an empty queue.
TEST_F(CraftingTest, LoadingKeepsTheRecordsNotReadyInEndOrderWithOneTimerOnTheHead) {
  struct Case {
    const char* name;
    std::vector<PlayerPowerupData> storage;
    std::vector<std::string> queue;
  };
  // The boundary counts as ready: a record ending exactly at kNow is left out, so both aid_1
  // records of the first case are dropped.
  const std::vector<Case> cases = {
      {"two ready, three in production",
       {{"aid_1", kNow - 5 * kSecond},
        {"sniper_1", kNow + 30 * kSecond},
        {"aid_1", kNow},
        {"medic_1", kNow + 10 * kSecond},
        {"sniper_2", kNow + 20 * kSecond}},
       {"medic_1@10000", "sniper_2@20000", "sniper_1@30000"}},
      {"equal ends keep the storage's order",
       {{"b", kNow + 20 * kSecond}, {"c", kNow + 10 * kSecond}, {"a", kNow + 10 * kSecond}},
       {"c@10000", "a@10000", "b@20000"}},
      {"all ready", {{"a", kNow - 1}, {"b", kNow}}, {}},
      {"none", {}, {}},
  };
  // Each round takes two ticks, so the four cases use 4 s of server time, short of the earliest
  // end at 10 s. That is why no completion may appear.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controller& queue = Make(c.storage);
    EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), c.queue);
    EXPECT_EQ(queue.IsEmpty(), c.queue.empty());
    Tick();  // the timer joins at the end of a tick
    if (c.queue.empty()) {
      EXPECT_EQ(queue.GetCurrentCrafting(), nullptr);
      EXPECT_EQ(timers->activeCount(), 0u);
    } else {
      ASSERT_NE(queue.GetCurrentCrafting(), nullptr);
      EXPECT_EQ(Describe({*queue.GetCurrentCrafting()}).front(), c.queue.front());
      EXPECT_EQ(timers->activeCount(), 1u);
      EXPECT_TRUE(timers->IsActive(queue.GetCurrentCrafting()->ID));
    }
    EXPECT_TRUE(completed.empty());
    // The controller goes before its subscription, which is harmless only because no record update
    // is raised in between. The closing tick gives the timer service a turn before the next case
    // counts its timers.
    controller.reset();
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    Tick();
  }
}

// Covers both sides of the boundary: an end 1 ms ahead is still in production, an end at the
// current time is not. The result keeps the input order, late before soon, because sorting is left
// to the load.
TEST_F(CraftingTest, ActiveRecordsAreThoseNotReadyInTheirOwnOrder) {
  const std::vector<PlayerPowerupData> records = {
      {"late", kNow + 9 * kSecond}, {"ready", kNow}, {"soon", kNow + 1}, {"old", kNow - 1}};
  std::vector<std::string> ids;
  for (const PlayerPowerupData& r : Controller::GetActiveCraftingPowerups(records)) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"late", "soon"}));
}

// The reload drops a head whose timer has already joined the service, so that timer can be removed
// by its ID. Counting one active timer shows that the new head's replaced it and was not added
// beside it.
TEST_F(CraftingTest, AReloadMovesTheOnlyTimerToTheNewHead) {
  Controller& queue = Make({{"first", kNow + 5 * kSecond}, {"second", kNow + 9 * kSecond}});
  Tick();
  ASSERT_TRUE(timers->IsActive("first"));
  // The server dropped the head (a cancel, say): its timer must not end the new head early.
  queue.LoadPlayerPowerupsData({{"second", kNow + 9 * kSecond}, {"third", kNow + 12 * kSecond}});
  Tick();
  EXPECT_FALSE(timers->IsActive("first"));
  EXPECT_TRUE(timers->IsActive("second"));
  EXPECT_EQ(timers->activeCount(), 1u);
  for (int i = 0; i < 12; ++i) Tick();  // kNow + 7 s: past the dropped head's end only
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), (std::vector<std::string>{"second@9000", "third@12000"}));
}

// Covers both ways a leftover timer can differ from the head: by ID, where it must be ignored, and
// by end only, where it occupies the head's ID and must be replaced.
TEST_F(CraftingTest, TwoReloadsWithinOneTickLeaveOnlyTheNewHeadsTimerActing) {
  // The first load's timer has not joined the service when the second load comes, so it
  // cannot be removed: it must neither end nor hold up the new head.
  struct Case {
    const char* name;
    std::vector<PlayerPowerupData> first, second;
  };
  const std::vector<Case> cases = {
      {"another id", {{"a", kNow + 1 * kSecond}, {"b", kNow + 4 * kSecond}}, {{"b", kNow + 4 * kSecond}}},
      {"the same id, a later end", {{"b", kNow + 1 * kSecond}}, {{"b", kNow + 4 * kSecond}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs for twelve ticks, 6 s in all; without setting the clock back, the second
    // case's ends at 1 s and 4 s would already be past when it loads.
    owner->clock.Set(kNow);
    completed.clear();
    Controller& queue = Make(c.first);
    queue.LoadPlayerPowerupsData(c.second);
    // Stops between the two ends: the leftover timer's 1 s has passed and the head's 4 s has not,
    // so a completion here could only come from the wrong timer.
    for (int i = 0; i < 7; ++i) Tick();  // kNow + 3.5 s
    EXPECT_TRUE(completed.empty());
    // Cleared so that the check below looks only at progress reported after the old end.
    updated.clear();
    for (int i = 0; i < 4; ++i) Tick();  // kNow + 5.5 s
    EXPECT_EQ(completed, std::vector<std::string>{"b@4000"});
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_TRUE(std::all_of(updated.begin(), updated.end(), [](const std::string& id) { return id == "b"; }));
    controller.reset();
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    Tick();
  }
}

// The reverse of the later-end case: waiting for the old timer to end would also complete b, but
// 29 s late.
TEST_F(CraftingTest, AnOldTimerUnderTheHeadsIdDoesNotHoldBackAnEarlierEnd) {
  // Two loads within one tick with one id, the second ending sooner (a speed-up's reply
  // right after a production's): the head's end is not put off to the old timer's.
  Controller& queue = Make({{"b", kNow + 30 * kSecond}});
  queue.LoadPlayerPowerupsData({{"b", kNow + 1 * kSecond}});
  // Five ticks leave room past the 1 s end for the old timer to join, be noticed as outdated and
  // be swapped for the head's own.
  for (int i = 0; i < 5; ++i) Tick();  // kNow + 2.5 s
  EXPECT_EQ(completed, std::vector<std::string>{"b@1000"});
  EXPECT_TRUE(queue.IsEmpty());
  // Thirty more seconds pass the old timer's end at 30 s, so a timer that had survived the swap
  // would show up as a second completion or an active timer.
  for (int i = 0; i < 60; ++i) Tick();  // past the old end: nothing more
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(timers->activeCount(), 0u);
}

// Follows one queue through two completions. Two entries share an ID on purpose: the second's
// timer can only work if the first's has freed that ID.
TEST_F(CraftingTest, EachTickReportsTheHeadAndItsEndCompletesItThenTheNextStarts) {
  // Two entries of one id: the first's timer leaves at the end of its tick, the second's joins then.
  Controller& queue = Make({{"aid_1", kNow + 2 * kSecond}, {"aid_1", kNow + 3 * kSecond}, {"sniper_1", kNow + 90 * kSecond}});
  Tick();  // joins (kNow + 0.5 s)
  // Drops anything reported during the joining tick, so the list below counts exactly the next
  // three ticks.
  updated.clear();
  for (int i = 0; i < 3; ++i) Tick();  // kNow + 2 s: the first ends
  // The ticks at 1, 1.5 and 2 s each report the head; the one that ends the entry reports its
  // progress too, which makes three and not two.
  EXPECT_EQ(updated, (std::vector<std::string>{"aid_1", "aid_1", "aid_1"}));
  EXPECT_EQ(completed, (std::vector<std::string>{"aid_1@2000"}));
  EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), (std::vector<std::string>{"aid_1@3000", "sniper_1@90000"}));
  EXPECT_TRUE(timers->IsActive("aid_1")) << "the second entry's timer, same id";
  // At 2.5 s the second aid_1 has its timer but has not ended, so the count must stay at one.
  Tick();
  EXPECT_EQ(completed.size(), 1u);
  Tick();  // kNow + 3 s
  EXPECT_EQ(completed, (std::vector<std::string>{"aid_1@2000", "aid_1@3000"}));
  ASSERT_NE(queue.GetCurrentCrafting(), nullptr);
  EXPECT_EQ(queue.GetCurrentCrafting()->ID, "sniper_1");
  Tick();
  EXPECT_TRUE(timers->IsActive("sniper_1"));
  EXPECT_FALSE(timers->IsActive("aid_1"));
  // With the earlier reports gone, a single tick must report the new head exactly once.
  updated.clear();
  Tick();
  EXPECT_EQ(updated, std::vector<std::string>{"sniper_1"});
}

// The storage is given out of order, so the completions also show that entries end by time and not
// by position.
TEST_F(CraftingTest, EntriesThatEndedInTheBackgroundCompleteOnePerTickHalfASecondApart) {
  Controller& queue = Make({{"c", kNow + 3 * kSecond}, {"a", kNow + 1 * kSecond}, {"b", kNow + 2 * kSecond}});
  Tick();
  // All three ends are now long past, yet only the head has a timer. Each completion starts the
  // next timer, which can end no sooner than the following tick.
  owner->clock.Set(kNow + 3600 * kSecond);  // back after an hour; no reply reloads the queue
  // Three ticks complete a, b and c; the two extra ones show that nothing is completed twice.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(completed, (std::vector<std::string>{"a@1000", "b@2000", "c@3000"}));
  ASSERT_EQ(completedAt.size(), 3u);
  // One tick of 0.5 s lies between completions, although the entries' own ends are 1 s apart.
  EXPECT_NEAR(completedAt[1] - completedAt[0], 0.5, 1e-6);
  EXPECT_NEAR(completedAt[2] - completedAt[1], 0.5, 1e-6);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(timers->activeCount(), 0u);
}

// The counterpart of the background test: there the queue catches up one entry per tick, here a
// reload arrives first and filters out the ended entries without announcing them.
TEST_F(CraftingTest, AReplyThatReplacesTheRecordCompletesNothingThatEndedMeanwhile) {
  Controller& queue = Make({{"a", kNow + 1 * kSecond}, {"b", kNow + 2 * kSecond}, {"c", kNow + 600 * kSecond}});
  Tick();
  owner->clock.Set(kNow + 60 * kSecond);
  // The shelter's recovery after the background sends the record before the next tick.
  PlayerPowerupsData record;
  record.powerupStorage = {{"a", kNow + 1 * kSecond}, {"b", kNow + 2 * kSecond}, {"c", kNow + 600 * kSecond}};
  // Goes through the subscription that Make added, the same path a reply takes, so this reloads
  // the queue. At kNow + 60 s only c, ending at 600 s, is still unfinished.
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(record);
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), std::vector<std::string>{"c@600000"});
  EXPECT_TRUE(timers->IsActive("c"));
}

// Four ticks take the clock to 2 s, past the end at 1 s, so the leftover timer has every chance to
// call back; its weak reference to the queue no longer locks.
TEST_F(CraftingTest, ATimerLeftByAGoneQueueDoesNothing) {
  Make({{"a", kNow + 1 * kSecond}});
  controller.reset();  // its timer still waits to join the service, out of reach of a removal
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(updated.empty());
}

// What the client holds before each operation, and what the replies carry.
const std::vector<PlayerPowerupData> kHeld = {{"aid_1", kNow + 40 * kSecond}, {"sniper_1", kNow + 80 * kSecond}};
// medic_1 ends at kNow + 61,234 ms, between the two held entries, so it must land in the middle of
// the rebuilt queue. The uneven number can only have come from the reply.
const char* kReplyRecord =
    R"({"powerupStorage":[{"id":"aid_1","readyTimestamp":1800000040000},{"id":"medic_1","readyTimestamp":1800000061234},{"id":"sniper_1","readyTimestamp":1800000080000}]})";

// One server operation as the tests below drive it: the cloud function it must call, how its
// failure must be reported, and how to start it. The start function always gets both callbacks;
// operations without an error callback ignore the second.
struct Operation {
  const char* name;
  const char* function;
  ExceptionType type;
  const char* failurePrefix;
  std::function<void(Controller&, Controller::Callback, Controller::Callback)> start;
};

// Returns a reference to one static table, so iterators from separate calls belong to the same
// vector; the search in the next test relies on that.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"enqueue", "PowerupEnqueue", ExceptionType::POWERUP_ENQUEUE, "Enqueue Powerup exception. Error: ",
       [](Controller& c, auto ok, auto err) { c.EnqueuePowerup("medic_1", ok, err); }},
      {"cancel", "PowerupCancel", ExceptionType::POWERUP_CANCEL, "PowerupCancel exception. Error: ",
       [](Controller& c, auto ok, auto) { c.CancelPowerup(c.GetEnqueuedPowerups().back().GetPlayerPowerupData(), ok); }},
      {"speed-up", "PowerupSpeedupCraft", ExceptionType::POWERUP_CRAFT_SPEEDUP,
       "SpeedUpCraftingPowerups exception. Error: ", [](Controller& c, auto ok, auto) { c.SpeedUpCraftingPowerups(12, ok); }},
      {"tutorial enqueue", "PowerupTutorialEnqueue", ExceptionType::TUTORIAL_POWERUP_ENQUEUE,
       "Tutorial Enqueue Powerup exception. Error: ", [](Controller& c, auto ok, auto err) { c.EnqueueTutorialPowerup(ok, err); }},
      {"tutorial speed-up", "PowerupTutorialSpeedupCraft", ExceptionType::TUTORIAL_POWERUP_SPEED_UP,
       "Tutorial SpeedUpCraftingPowerups exception. Error: ",
       [](Controller& c, auto ok, auto err) { c.SpeedUpCraftingTutorialPowerups(ok, err); }},
      {"tutorial finished", "PowerupTutorialFinished", ExceptionType::TUTORIAL_POWERUP_FINISHED,
       "PowerupTutorialFinished exception. Error: ", [](Controller& c, auto ok, auto err) { c.TutorialFinished(ok, err); }},
  };
  return ops;
}

// Checks, for each operation, the request sent, the sequence of events and the state left behind.
// The sequence matters because listeners read balances while the record is being announced.
TEST_F(CraftingTest, ASuccessfulReplyIsAppliedInItsOrderAndTheEndIsTheServers) {
  struct Case {
    const char* operation;
    std::string sent;  // the operation's own keys
    std::string reply;
    std::vector<std::string> order;
    float gunpowder;
    int hc;
    bool production, speedUp;
    std::vector<std::string> queue;
  };
  const std::string record = kReplyRecord;
  const std::vector<std::string> replaced = {"aid_1@40000", "medic_1@61234", "sniper_1@80000"};
  const std::vector<std::string> held = {"aid_1@40000", "sniper_1@80000"};
  // Each "updated" entry shows the balances at the moment of the announcement: enqueue already has
  // the new gunpowder, 35, while speed-up still has hard currency 50 and reports 38 afterwards.
  // The tutorial replies carry gunpowder 7 and hard currency 3, which must not reach the player.
  // The speed-up's returned record ends at kNow, so it counts as ready and the queue becomes
  // empty.
  const std::vector<Case> cases = {
      {"enqueue", R"({"powerupId":"medic_1"})", R"({"success":true,"gunpowder":35,"playerPowerupsData":)" + record + "}",
       {"wait", "gunpowder", "updated gp=35 hc=50", "success", "done"}, 35, 50, false, false, replaced},
      {"cancel", R"({"powerup":{"id":"sniper_1","readyTimestamp":1800000080000}})",
       R"({"success":true,"gunpowder":130,"playerPowerupsData":{"powerupStorage":[{"id":"aid_1","readyTimestamp":1800000040000}]}})",
       {"wait", "gunpowder", "updated gp=130 hc=50", "success", "done"}, 130, 50, false, false, {"aid_1@40000"}},
      {"speed-up", R"({"hcCost":12})",
       R"({"success":true,"hc":38,"playerPowerupsData":{"powerupStorage":[{"id":"aid_1","readyTimestamp":1800000000000}]}})",
       {"wait", "updated gp=100 hc=50", "hc 38", "success", "done"}, 100, 38, false, false, {}},
      {"tutorial enqueue", "{}", R"({"success":true,"gunpowder":7,"playerPowerupsData":)" + record + "}",
       {"wait", "updated gp=100 hc=50", "success", "done"}, 100, 50, true, false, replaced},
      {"tutorial speed-up", "{}", R"({"success":true,"hc":3,"playerPowerupsData":{"powerupStorage":[]}})",
       {"wait", "updated gp=100 hc=50", "success", "done"}, 100, 50, false, true, {}},
      {"tutorial finished", "{}", R"({"success":true})", {"success"}, 100, 50, true, true, held},
  };
  std::vector<std::string> order;
  // These listeners hold a reference to the local list, so they are removed at the end of the
  // test, before it goes out of scope.
  GameEvents::OnStartWaiting.Add(this, [&order] { order.push_back("wait"); });
  GameEvents::OnEndWaiting.Add(this, [&order] { order.push_back("done"); });
  GameEvents::OnGunpowderHasChanged.Add(this, [&order] { order.push_back("gunpowder"); });
  GameEvents::OnHardCurrencyHasChanged.Add(this, [&order, this] { order.push_back("hc " + std::to_string(player->HardCurrency)); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const Operation& op = *std::find_if(Operations().begin(), Operations().end(),
                                        [&c](const Operation& o) { return std::string(o.name) == c.operation; });
    // The cases share one player and one profile, so balances and flags go back to their starting
    // values each time.
    player->Gunpowder = 100;
    player->HardCurrency = 50;
    PlayerProfile::tutorialsStatesData = {};
    bed.cloud->calls.clear();
    bed.cloud->replies.clear();
    bed.cloud->Answer(op.function, c.reply);
    // Emptied after the set-up, so that only what the operation itself causes is recorded.
    order.clear();
    Controller& queue = Make(kHeld);
    // After the queue's own reload, so that the record it sees is checked too.
    PowerupManager::OnPlayerPowerupsUpdated.Add(this, [&order, this](PlayerPowerupsData d) {
      EXPECT_EQ(d.powerupStorage.size(), PlayerProfile::playerPowerupsData.powerupStorage.size());
      order.push_back("updated gp=" + std::to_string(static_cast<int>(player->Gunpowder)) +
                      " hc=" + std::to_string(player->HardCurrency));
    });
    // Counts error callbacks apart from the sequence: on success there must be none.
    int errors = 0;
    op.start(queue, [&order] { order.push_back("success"); }, [&errors] { ++errors; });
    // The comparison adds 1 or 0 to the iterator, so the expected start is the single "wait", or
    // an empty list for the operation without a spinner.
    EXPECT_EQ(order, std::vector<std::string>(c.order.begin(), c.order.begin() + (c.order.front() == "wait")))
        << "nothing but the spinner before the reply";
    // The queue is not changed ahead of the reply: the request alone neither adds nor removes an
    // entry.
    EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), held);
    Replies();
    ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{op.function});
    EXPECT_EQ(bed.cloud->calls.back().parameters, testing::WithGatewayKeys(c.sent));
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(player->Gunpowder, c.gunpowder);
    EXPECT_EQ(player->HardCurrency, c.hc);
    EXPECT_EQ(PlayerProfile::tutorialsStatesData.powerupFirstProduction, c.production);
    EXPECT_EQ(PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp, c.speedUp);
    // Shows the whole round trip, since the queue changes only through the announced record. An
    // operation whose reply has no record leaves the held entries in place.
    EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), c.queue);
    // Each case takes about 0.56 s, so all six stay under 4 s and no held entry reaches its end at
    // 40 s; a completion could only come from the reload.
    EXPECT_TRUE(completed.empty()) << "a reload completes nothing";
    controller.reset();
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    Tick();
  }
  GameEvents::OnStartWaiting.RemoveAll(this);
  GameEvents::OnEndWaiting.RemoveAll(this);
  GameEvents::OnGunpowderHasChanged.RemoveAll(this);
  GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
}

// Runs every operation against both kinds of failure, twelve combinations, and expects the same
// result from each: state untouched, spinner closed, one report from the operation itself.
TEST_F(CraftingTest, ARefusedOrFailedOperationChangesNothingRunsNoCallbackAndIsReportedAgain) {
  // How to make the cloud misbehave and what should come of it. An empty message means the exact
  // text is not checked, only that the operation's prefix was logged.
  struct Failure {
    const char* name;
    std::function<void(testing::FakeCloud&, const char*)> reply;
    Origin serviceOrigin;
    std::string message;
  };
  const std::vector<Failure> failures = {
      {"refused",
       [](testing::FakeCloud& c, const char* f) { c.Answer(f, R"({"success":false,"errorCode":"not_allowed"})"); },
       Origin::BACKEND_RESPONSE, "not_allowed"},
      {"failed", [](testing::FakeCloud& c, const char* f) { c.Fail(f, 2, "down"); }, Origin::BACKEND_ERROR, ""},
  };
  // Goes up when the spinner opens and down when it closes, so zero means the two are balanced; it
  // also fits the operation that opens none.
  int waits = 0;
  GameEvents::OnStartWaiting.Add(this, [&waits] { ++waits; });
  GameEvents::OnEndWaiting.Add(this, [&waits] { --waits; });
  for (const Operation& op : Operations()) {
    for (const Failure& f : failures) {
      SCOPED_TRACE(std::string(op.name) + ", " + f.name);
      PlayerProfile::playerPowerupsData = {};
      PlayerProfile::tutorialsStatesData = {};
      player->Gunpowder = 100;
      player->HardCurrency = 50;
      reports.clear();
      bed.cloud->replies.clear();
      f.reply(*bed.cloud, op.function);
      Controller& queue = Make(kHeld);
      // Compared as JSON text, so a change to any serialized field of the record is noticed, not
      // just a different number of entries.
      const std::string recordBefore = engine::json::Dump(PlayerProfile::playerPowerupsData);
      engine::LogCapture log;
      // One counter serves both callbacks, so zero proves that neither ran.
      int calls = 0;
      op.start(queue, [&calls] { ++calls; }, [&calls] { ++calls; });
      Replies();
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(waits, 0) << "the spinner is closed";
      EXPECT_EQ(player->Gunpowder, 100);
      EXPECT_EQ(player->HardCurrency, 50);
      EXPECT_EQ(engine::json::Dump(PlayerProfile::playerPowerupsData), recordBefore);
      EXPECT_FALSE(PlayerProfile::tutorialsStatesData.powerupFirstProduction);
      EXPECT_FALSE(PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp);
      EXPECT_EQ(Describe(queue.GetEnqueuedPowerups()), (std::vector<std::string>{"aid_1@40000", "sniper_1@80000"}));
      // The service's own reports come first (a refusal it also carries on as a fault); the
      // operation adds exactly one of its own, last.
      ASSERT_GE(reports.size(), 2u);
      EXPECT_EQ(reports.front().origin, f.serviceOrigin);
      EXPECT_EQ(reports.back().origin, Origin::CLIENT_LOGIC);
      for (const ErrorManager::GameException& r : reports) EXPECT_EQ(r.type, op.type);
      // Counts by origin because the number of the service's own reports is left open; exactly one
      // must come from the operation.
      EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                              [](const ErrorManager::GameException& r) { return r.origin == Origin::CLIENT_LOGIC; }),
                1);
      if (!f.message.empty()) {
        EXPECT_EQ(reports.back().extraMessage, f.message);
        EXPECT_TRUE(log.Contains(op.failurePrefix + f.message, engine::LogLevel::Error));
      } else {
        EXPECT_TRUE(log.Contains(op.failurePrefix, engine::LogLevel::Error));
      }
      controller.reset();
      PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
      Tick();
    }
  }
  GameEvents::OnStartWaiting.RemoveAll(this);
  GameEvents::OnEndWaiting.RemoveAll(this);
}

// Here the call succeeds and the failure comes from a listener, in the middle of applying the
// reply. There is no rollback: what was written before the throw remains.
TEST_F(CraftingTest, AFailureWhileApplyingAReplyKeepsWhatWasAppliedAndRunsNoCallback) {
  bed.cloud->Answer("PowerupEnqueue", std::string(R"({"success":true,"gunpowder":35,"playerPowerupsData":)") +
                                          kReplyRecord + "}");
  Controller& queue = Make(kHeld);
  // Throws while the record is being announced, which is after the gunpowder and the profile were
  // written and before onSuccess would run.
  PowerupManager::OnPlayerPowerupsUpdated.Add(this, [](PlayerPowerupsData) { throw std::runtime_error("screen broke"); });
  int waits = 0;
  GameEvents::OnStartWaiting.Add(this, [&waits] { ++waits; });
  GameEvents::OnEndWaiting.Add(this, [&waits] { --waits; });
  int calls = 0;
  queue.EnqueuePowerup("medic_1", [&calls] { ++calls; }, [&calls] { ++calls; });
  Replies();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(waits, 0);
  // The new balance and all three records of the reply are kept, although the operation is
  // reported as failed.
  EXPECT_EQ(player->Gunpowder, 35);
  EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupStorage.size(), 3u);
  // Only one report this time: the service had nothing to complain of, so the operation's own
  // stands alone, with the listener's text as its message.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].origin, Origin::CLIENT_LOGIC);
  EXPECT_EQ(reports[0].type, ExceptionType::POWERUP_ENQUEUE);
  EXPECT_EQ(reports[0].extraMessage, "screen broke");
  // Both lambdas refer to the local counter, so they must be gone before the test returns.
  GameEvents::OnStartWaiting.RemoveAll(this);
  GameEvents::OnEndWaiting.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
