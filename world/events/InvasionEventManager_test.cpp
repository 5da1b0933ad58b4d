/*
 * Drives the invasion manager through whole start-ups against a fake cloud and a clock set by
 * hand, then checks the requests sent, the state of the map location and the signals raised. The
 * fixture builds one event location with four points and records the signals as text in `told`. A
 * test queues the cloud's answer, calls Start with a gate status and a stored progress, and lets
 * game time pass with Run. Tests that loop over cases raise OnPlayerProfileWasCleaned at the end
 * of a round, because the same manager serves the next one.
 */
#include "world/events/InvasionEventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/service/FakeCloud.h"
#include "core/ServerClock.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "world/events/PopupNewEvent.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"

namespace burrow {
namespace {

// In milliseconds, like the timestamps in the records. Durations and delays are in seconds, hence
// the factors of 1000 wherever the two meet.
constexpr int64_t kNow = 1'700'000'000'000;
constexpr int kDelay = 30;  // s before the first request
const char* const kLocation = "loc_event";

// Gives the clock an engine object to live on, since its Run takes a ref to one.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// Builds two events that share one location, each with its own battles. An event lists only battle
// ids; costs and rewards sit in the flat battleConfigs list and are found by id, so both loops
// must build the same string, such as raid_b0.
titledata::InvasionEventData Configuration(int battles) {
  titledata::InvasionEventData d;
  d.chapterNeededToEnableEvents = "gate";
  d.delayToInvokeFirstEvent = kDelay;
  d.maxAmountCurrentEventsSimultaneously = 2;
  d.firstEventId = "raid";
  for (const char* id : {"raid", "war"}) {
    titledata::InvasionEventConfig e;
    e.id = id;
    e.duration = 3600;
    e.map_location = kLocation;
    e.dialog_id = std::string("DIALOG_") + id;
    for (int i = 0; i < battles; ++i) e.battles.push_back(std::string(id) + "_b" + std::to_string(i));
    d.eventConfigs.push_back(e);
    for (int i = 0; i < battles; ++i) {
      titledata::InvasionBattleConfig b;
      b.battle_id = std::string(id) + "_b" + std::to_string(i);
      // Differs by index so that a battle placed on the wrong point shows up: raid_b2 costs 12.
      b.food_cost = 10 + i;
      b.rewardId = "box";
      d.battleConfigs.push_back(b);
    }
  }
  return d;
}

// An event of one hour whose start is moved back to leave the wanted time. With 100 s left it
// started 3500 s before kNow; zero or a negative number gives one that is already over.
PlayerInvasionEvent Running(const std::string& id, int secondsLeft) {
  PlayerInvasionEvent e;
  e.id = id;
  e.duration = 3600;
  e.timestampStart = kNow - int64_t(3600 - secondsLeft) * 1000;
  return e;
}

// The progress record as JSON text, used both as the stored profile and inside the cloud's
// replies, so the two have the same form.
std::string Progress(const std::vector<PlayerInvasionEvent>& running, int64_t next,
                     std::vector<std::string> old = {}) {
  PlayerInvasionProgressData d;
  d.currentInvokedEvents = running;
  d.nextEventInvocationChecking = next;
  d.oldInvokedEvents = std::move(old);
  return engine::json::Dump(d);
}

class InvasionTest : public testing::BackendServiceTest {
 protected:
  InvasionTest() {
    auto& owner = engine_.CreateObject("ServerClock").AddComponent<ClockOwner>();
    clock = &owner.clock;
    clock->Set(kNow);
    clock->Run(owner.ref());
    TitleData::invasionEventData = Configuration(3);
    titledata::LootboxReward box;
    box.id = "box";
    // Where a reward has two numbers the tests expect the last one on the point, here 50, and a
    // single number is taken as it is.
    box.sc = {5, 50};
    box.hc = {1, 3};
    box.food = {7};
    box.gunpowder = {2, 9};
    TitleData::lootboxData.rewards = {box};
    titledata::MissionsSystemConfiguration missions;
    missions.feature_available = true;
    titledata::MissionChapterConfiguration chapter;
    chapter.uid = "gate";
    missions.mission_chapters = {chapter};
    TitleData::missionsSystemConfiguration = missions;

    location = std::make_shared<GlobalLocationData>();
    location->UID = kLocation;
    location->IsEvent = true;
    location->EventDescription = "They come";
    for (int i = 0; i < 4; ++i) {
      auto point = std::make_shared<PointLocationData>();
      point->UID = "p" + std::to_string(i);
      // Values no event sets: the box would give 50 and 9. A point that still shows 99 and 4 was
      // left alone.
      point->SoftCurrencyReward = 99;
      point->GunpowderReward = 4;
      location->PointLocations.push_back(point);
    }
    scene->locations = {location};

    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    player->SetFTUEWasCompleted(true);
    player->ChangeToGlobalView();
    engine_.CreateObject("Map").AddComponent<GlobalLocationsManager>().SetLocations({location});
    missionsManager = &engine_.CreateObject("Missions").AddComponent<MissionsManager>();
    manager = &engine_.CreateObject("Invasions").AddComponent<InvasionEventManager>();
    // The handlers write into one list, so a test can check the order of the signals as well as
    // their number.
    GameEvents::OnScoutingEventInvoked.Add(this, [this](GlobalLocationData& l) { told.push_back("invoked " + l.UID); });
    GameEvents::OnStartInvasionDialog.Add(this, [this](std::string id) { told.push_back("dialog " + id); });
    GameEvents::OnFirstScoutingEventHasStarted.Add(this, [this] { told.push_back("first dialog"); });
    GameEvents::OnGlobalLocationEventResumed.Add(this, [this](const std::string& uid, int64_t s) {
      told.push_back("resumed " + uid + " " + std::to_string(s));
    });
  }
  // The signals and the title and profile data are static and outlive the fixture. Handlers left
  // behind would write into a destroyed `told`, and leftover data would leak into the next test.
  ~InvasionTest() override {
    GameEvents::OnScoutingEventInvoked.RemoveAll(this);
    GameEvents::OnStartInvasionDialog.RemoveAll(this);
    GameEvents::OnFirstScoutingEventHasStarted.RemoveAll(this);
    GameEvents::OnGlobalLocationEventResumed.RemoveAll(this);
    TitleData::invasionEventData = {};
    TitleData::lootboxData = {};
    TitleData::missionsSystemConfiguration = {};
    PlayerProfile::playerInvasionProgressData = {};
    PlayerProfile::playerMissionsData = {};
  }

  // The missions with the gate chapter in `status` (none: the missions do not know it), the
  // invasions of the profile, then the start-up.
  void Start(std::optional<std::string> status, const std::vector<PlayerInvasionEvent>& running = {},
             int64_t next = 0, std::vector<std::string> old = {}) {
    PlayerMissionsData missions;
    if (status) {
      PlayerMissionChapter chapter;
      chapter.uid = "gate";
      chapter.status = *status;
      missions.chapters = {chapter};
      missions.current_chapter_uid = "gate";
    }
    PlayerProfile::playerMissionsData = missions;
    // Goes through JSON and back, so the manager starts from a record that was parsed like a
    // reply.
    PlayerProfile::playerInvasionProgressData = engine::json::Parse<PlayerInvasionProgressData>(Progress(running, next, std::move(old)));
    // The missions are loaded before OnInitialized goes out, so the gate chapter's status is
    // already known to whoever starts on that signal.
    missionsManager->Init();
    GameEvents::OnInitialized.Invoke();
    Frame();
  }

  // Game time in half-second frames; the server clock runs with them.
  void Run(float seconds) {
    // Half a second is exact in a float, so the count of frames is too: Run(31) makes 62 steps.
    for (float t = 0; t < seconds; t += 0.5f) engine_.Step(0.5);
  }

  std::vector<std::string> Requests(const std::string& function) const {
    std::vector<std::string> found;
    for (const auto& call : cloud_->calls) {
      // A missing id is recorded as "?", which keeps it apart from the empty id sent when the
      // server is to choose.
      if (call.function == function) found.push_back(engine::json::Value::parse(call.parameters).value("eventId", "?"));
    }
    return found;
  }

  // Queues a successful start. The event begins at the end of the start-up delay, about when the
  // request is due, and the next check lies a million seconds ahead, so no further request falls
  // within a test's run.
  void AnswerStart(const std::string& id) {
    PlayerInvasionEvent e = Running(id, 3600);
    e.timestampStart = kNow + kDelay * 1000;
    cloud_->Answer("StartInvasionEvent", R"({"success":true,"playerInvasionProgress":)" +
                                             Progress({e}, kNow + 1000'000'000) + "}");
  }

  ServerClock* clock = nullptr;
  std::shared_ptr<testing::FakeScene> scene = std::make_shared<testing::FakeScene>();
  // Declared after `scene`, from which it is initialised; members are built in the order of
  // declaration.
  testing::ScopedScene scoped{scene};
  std::shared_ptr<GlobalLocationData> location;
  PlayerData* player = nullptr;
  MissionsManager* missionsManager = nullptr;
  InvasionEventManager* manager = nullptr;
  std::vector<std::string> told;
};

// When the client asks for an event, and which.
TEST_F(InvasionTest, AsksOnlyWhenEveryGateIsOpen) {
  struct Case {
    const char* name;
    std::optional<std::string> chapter;
    bool tutorialOver;
    int running;                 // events of the profile still running
    bool hadEvents;              // old events in the record
    int cooldown;                // s from now to nextEventInvocationChecking
    int quietUntil;              // s of game time with no request
    std::optional<int> askedBy;  // s by which one request went out; none: never
    const char* eventId;
  };
  // The first event's id is sent only when nothing runs and no old event is recorded; otherwise
  // the id is empty. A next check 100 s ahead means a request between 99 and 101 s after the
  // start, not after 130 s, while one two hours past leaves just the 30 s delay.
  const Case cases[] = {
      {"first event", "COLLECTED", true, 0, false, 0, kDelay - 1, kDelay + 1, "raid"},
      {"later event: the server chooses", "COLLECTED", true, 0, true, 0, kDelay - 1, kDelay + 1, ""},
      {"cooldown long past: only the delay", "COLLECTED", true, 0, true, -7200, kDelay - 1, kDelay + 1, ""},
      {"cooldown ahead: it adds to the delay", "COLLECTED", true, 0, true, 100, 100 - 1, 100 + 1, ""},
      {"one running, one more allowed", "COLLECTED", true, 1, false, 0, kDelay - 1, kDelay + 1, ""},
      {"gate chapter only completed", "COMPLETED", true, 0, false, 0, 600, std::nullopt, ""},
      {"gate chapter unknown to the missions", std::nullopt, true, 0, false, 0, 600, std::nullopt, ""},
      {"maximum running", "COLLECTED", true, 2, false, 0, 600, std::nullopt, ""},
      {"first event during the tutorial", "COLLECTED", false, 0, false, 0, 600, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud_->calls.clear();
    // Drops the answer left over from a case that never asked, so that it can't serve this one.
    cloud_->replies.clear();
    clock->Set(kNow);
    player->SetFTUEWasCompleted(c.tutorialOver);
    std::vector<PlayerInvasionEvent> running;
    if (c.running > 0) running.push_back(Running("raid", 3000));
    if (c.running > 1) running.push_back(Running("war", 3000));
    // The answer names an event that is not yet running, as a second start of the same one would
    // not show a new event.
    AnswerStart(c.running > 0 ? "war" : "raid");
    Start(c.chapter, running, kNow + int64_t(c.cooldown) * 1000,
          c.hadEvents ? std::vector<std::string>{"war"} : std::vector<std::string>{});
    // Stops one second short of the due time, or runs ten minutes where no request may come at
    // all.
    Run(static_cast<float>(c.quietUntil));
    EXPECT_TRUE(Requests("StartInvasionEvent").empty());
    if (c.askedBy) {
      Run(static_cast<float>(*c.askedBy - c.quietUntil));
      EXPECT_EQ(Requests("StartInvasionEvent"), std::vector<std::string>{c.eventId});
    }
    // Clears the manager's state. Without it the running events and timers of this case would
    // carry over into the next.
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  }
}

TEST_F(InvasionTest, ClaimingTheGateChapterOpensTheGate) {
  Start("COMPLETED");
  // Longer than the start-up delay, so the closed gate is all that still holds the request back.
  // That is why one second is enough once it opens.
  Run(kDelay + 5);
  ASSERT_FALSE(manager->MissionChapterCleared());
  PlayerMissionsData collected;
  PlayerMissionChapter chapter;
  chapter.uid = "gate";
  chapter.status = "COLLECTED";
  collected.chapters = {chapter};
  PlayerProfile::playerMissionsData = collected;
  missionsManager->Init();  // the claim's reply reloads the chapters the same way
  // Left empty on purpose of the check: the gate has to open from the reloaded missions, not from
  // what the signal carries.
  MissionChapterDataProgress claimed;
  MissionsManager::OnMissionChapterClaimReward.Invoke(claimed);
  EXPECT_TRUE(manager->MissionChapterCleared());
  AnswerStart("raid");
  Run(1);
  EXPECT_EQ(Requests("StartInvasionEvent"), std::vector<std::string>{"raid"});
}

// A later request refused: the wait follows the refusal's record, else a minute.
TEST_F(InvasionTest, ARefusalWaitsBeforeAskingAgain) {
  struct Case {
    const char* name;
    int nextIn;  // s from the refusal to the record's next allowed time
    int wait;    // s the client waits
  };
  const Case cases[] = {{"the record names a later time", 300, 300}, {"the record's time has passed", -5, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud_->calls.clear();
    cloud_->replies.clear();
    clock->Set(kNow);
    // The old event makes this a later request, not the one for the first event.
    Start("COLLECTED", {}, 0, {"war"});
    cloud_->Answer("StartInvasionEvent",
                   R"({"success":false,"errorCode":"maxSimultaneousEvents","playerInvasionProgress":)" +
                       Progress({}, kNow + int64_t(kDelay + c.nextIn) * 1000, {"war"}) + "}");
    // The request goes out at about 30 s. With a wait of 60 s the next is due at 90: the run below
    // reaches 88 s with still one request, then 93 s with two. With 300 s the checks fall at 328
    // and 333 s, around 330.
    Run(kDelay + 1);
    ASSERT_EQ(Requests("StartInvasionEvent").size(), 1u);
    // Being told that the maximum is reached is an ordinary answer, so it must not be reported as
    // an error.
    EXPECT_TRUE(reports_.empty());
    Run(static_cast<float>(c.wait - 3));
    EXPECT_EQ(Requests("StartInvasionEvent").size(), 1u);
    Run(5);
    EXPECT_EQ(Requests("StartInvasionEvent").size(), 2u);
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  }
}

TEST_F(InvasionTest, AStartedEventPlacesItsBattlesAndTellsThePlayer) {
  // An earlier event here was won through.
  for (const auto& p : location->PointLocations) p->WasCompleted = true;
  location->BattlesWereCompleted = true;
  location->IsLocked = true;  // an event location opens with its event
  AnswerStart("raid");
  Start("COLLECTED");
  Run(kDelay + 2);
  ASSERT_EQ(manager->CurrentInvokedEvents().size(), 1u);
  EXPECT_TRUE(location->WasStarted);
  EXPECT_FALSE(location->IsLocked);
  EXPECT_EQ(location->EventTimeDuration, 3600);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const PointLocationData& p = *location->PointLocations[i];
    if (i < 3) {
      // Only the first battle starts open; the later ones are locked until their turn.
      EXPECT_EQ(p.IsLocked, i > 0);
      EXPECT_FALSE(p.WasCompleted) << "an earlier event's win carried over";
      EXPECT_EQ(p.BattleCost, 10 + i);
      EXPECT_EQ(p.id_invasion, "raid");
      EXPECT_EQ(p.id_battle_invasion, "raid_b" + std::to_string(i));
      EXPECT_EQ(p.SoftCurrencyReward, 50);
      EXPECT_EQ(p.HardCurrencyReward, 3);
      EXPECT_EQ(p.FoodReward, 7);
      EXPECT_EQ(p.GunpowderReward, 9);
      ASSERT_TRUE(p.lootbox.has_value());
      EXPECT_EQ(p.lootbox->id, "box");
    } else {
      // Three battles on four points: the last point keeps its own reward and gets no event id.
      EXPECT_EQ(p.id_invasion, "");  // no battle for the fourth point
      EXPECT_EQ(p.SoftCurrencyReward, 99);
    }
  }
  EXPECT_FALSE(location->BattlesWereCompleted);
  // The location is announced before the dialog, and the dialog's id comes from the event's
  // configuration.
  EXPECT_EQ(told, (std::vector<std::string>{"invoked loc_event", "dialog DIALOG_raid"}));
}

// The tutorial asks for its own event at its step, before its missions open the gate, with
// the first event's id; a tutorial that finds it running is told of it again, no new ask.
TEST_F(InvasionTest, TheTutorialAsksForTheFirstEventItselfAndIsToldAgainOnceItRuns) {
  // Both the unfinished tutorial and the chapter that is merely started keep the ordinary request
  // from going out, so any request seen later comes from the tutorial's own call.
  player->SetFTUEWasCompleted(false);
  AnswerStart("raid");
  Start("STARTED");
  Run(kDelay + 2);
  EXPECT_TRUE(Requests("StartInvasionEvent").empty()) << "the gate is closed";
  manager->FTUEShowFirstEvent();
  Run(2);
  EXPECT_EQ(Requests("StartInvasionEvent"), std::vector<std::string>{"raid"});
  // The tutorial gets the signal for its own first dialog in place of the configured one.
  const std::vector<std::string> tells = {std::string("invoked ") + kLocation, "first dialog"};
  EXPECT_EQ(told, tells);
  told.clear();
  manager->FTUEShowFirstEvent();
  Run(1);
  EXPECT_EQ(Requests("StartInvasionEvent").size(), 1u) << "a running event is asked for again";
  EXPECT_EQ(told, tells);
}

TEST_F(InvasionTest, MoreBattlesThanPointsAreCut) {
  // Six battles for four points: raid_b0 to raid_b3 are placed in order, the last two are dropped
  // and the log names the location and the event.
  TitleData::invasionEventData = Configuration(6);
  manager->LoadEventGlobalLocationData(Running("raid", 100));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(location->PointLocations[i]->id_battle_invasion, "raid_b" + std::to_string(i));
  EXPECT_TRUE(log_.Contains("Too many battles set for global location loc_event, related to invasion raid"));
}

// At start-up an event with no time left is finished, not placed; one with time left is placed.
TEST_F(InvasionTest, AtStartAnEventThatRanOutIsFinishedNotPlaced) {
  struct Case {
    int secondsLeft;
    bool finished;
  };
  // Zero seconds left already counts as over; a single second is enough for the event to be
  // placed.
  for (const Case c : {Case{-5, true}, Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.secondsLeft);
    cloud_->calls.clear();
    clock->Set(kNow);
    // The location is shared by the cases, so marks from the round before must go or they would
    // pass for this round's result.
    location->WasStarted = false;
    location->WasFinished = false;
    for (const auto& p : location->PointLocations) p->id_invasion.clear();
    cloud_->Answer("FinishInvasionEvent", R"({"success":true})");
    // A chapter completed but not collected keeps the gate closed, so no request for a new event
    // mixes into the checks.
    Start("COMPLETED", {Running("raid", c.secondsLeft)});
    EXPECT_TRUE(manager->IsInit());
    EXPECT_EQ(Requests("FinishInvasionEvent").size(), c.finished ? 1u : 0u);
    EXPECT_EQ(manager->CurrentInvokedEvents().size(), c.finished ? 0u : 1u);
    EXPECT_EQ(location->WasStarted, !c.finished);
    EXPECT_EQ(location->WasFinished, c.finished);
    EXPECT_EQ(location->PointLocations[0]->id_invasion, c.finished ? "" : "raid");
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  }
}

TEST_F(InvasionTest, ResumingKeepsTheWonBattlesAndLocksThoseAfterTheOpenOne) {
  // The stored progress: two won, the next open, and a stale open one after it.
  for (int i = 0; i < 4; ++i) {
    location->PointLocations[i]->WasCompleted = i < 2;
    // All points start unlocked. The first two are won and stay open, the third is the next to
    // fight and stays open too, and the fourth has to be locked again.
    location->PointLocations[i]->IsLocked = false;
  }
  TitleData::invasionEventData = Configuration(4);
  Start("COMPLETED", {Running("raid", 1200)});
  const bool completed[] = {true, true, false, false};
  const bool locked[] = {false, false, false, true};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const PointLocationData& p = *location->PointLocations[i];
    EXPECT_EQ(p.WasCompleted, completed[i]);
    EXPECT_EQ(p.IsLocked, locked[i]);
    // The server pays a resumed battle from its lootbox.
    EXPECT_EQ(p.SoftCurrencyReward, 0);
    // The currencies and the food are set to zero, but gunpowder keeps the point's own 4, so it is
    // not cleared with them.
    EXPECT_EQ(p.HardCurrencyReward, 0);
    EXPECT_EQ(p.FoodReward, 0);
    EXPECT_EQ(p.GunpowderReward, 4);
    EXPECT_EQ(p.id_invasion, "raid");
  }
  EXPECT_EQ(told, std::vector<std::string>{"resumed loc_event 1200"});
}

TEST_F(InvasionTest, RemainingTimeFollowsTheServerClock) {
  EXPECT_EQ(manager->GetEventRemainingTime(kLocation), 0.0f);  // nothing runs
  cloud_->Answer("FinishInvasionEvent", R"({"success":true})");
  Start("COMPLETED", {Running("raid", 100)});
  EXPECT_EQ(manager->GetEventRemainingTime(kLocation), 100.0f);
  EXPECT_EQ(manager->GetEventRemainingTime("elsewhere"), 0.0f);
  // The event is over by 3.5 s and the result is -3: the fraction is dropped towards zero, not
  // rounded down to -4.
  clock->Set(kNow + 103'500);  // past the end, before a frame finishes it
  EXPECT_EQ(manager->GetEventRemainingTime(kLocation), -3.0f);
  // Running out of time is not enough to take the location off; it is still returned until the
  // event has been finished.
  EXPECT_EQ(manager->GetGlobalLocationUIDWithAvailableBattles(), kLocation);
  Frame();
  Frame();
  EXPECT_EQ(Requests("FinishInvasionEvent"), std::vector<std::string>{"raid"});
  EXPECT_EQ(manager->GetEventRemainingTime(kLocation), 0.0f);
  Run(5);
  // The finished event has left the running list, so later frames must not send the request again.
  EXPECT_EQ(Requests("FinishInvasionEvent").size(), 1u);  // once only
}

TEST_F(InvasionTest, EventEnemiesTakeNoDamageBonuses) {
  titledata::EnemyConfig e;
  e.enemy_id = "tank";
  // Both damage bonuses are set to non-zero values here, so the zeros expected below show that
  // they are ignored and not merely unset.
  e.damageBonus = 40;
  e.chemicalDamageBonus = 12;
  e.critical = 3;
  e.dodge = 4;
  e.armor = 5;
  e.chemicalArmor = 6;
  e.chemicalKnowledge = 7;
  const titledata::LocalPointEnemy p = InvasionEventManager::GetLocalPointEnemyFromInvasionEnemyConfig(e);
  // Compared as a list, so the order of the stats counts too, and the two zero entries must be
  // present.
  const std::vector<titledata::EnemyStat> stats{{"criticalChance", 3}, {"evasion", 4},       {"armor", 5},
                                                {"damage", 0},         {"chemicalArmor", 6}, {"chemicalDamage", 0},
                                                {"chemicalKnowledge", 7}};
  EXPECT_EQ(p.stats, stats);
  EXPECT_EQ(p.skillPower, 1.0f);  // no ability value
  EXPECT_EQ(p.scale, 1.0f);
  e.abilityValue = 8;
  EXPECT_EQ(InvasionEventManager::GetLocalPointEnemyFromInvasionEnemyConfig(e).skillPower, 8.0f);
}

// Fractions are cut, so 59.9 s shows 59. Hours don't wrap into days, so 86400 s shows 24 hours,
// and a negative time shows zero.
TEST(PopupNewEventTimer, ShowsHoursMinutesSeconds) {
  const std::pair<float, const char*> cases[] = {
      {0, "00:00:00"}, {59.9f, "00:00:59"}, {3661, "01:01:01"}, {86400, "24:00:00"}, {-4, "00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(PopupNewEvent::TimerText(seconds), text) << seconds;
}

TEST_F(InvasionTest, APopupLeftOpenClosesAtTimeOut) {
  engine::GameObject& root = engine_.CreateObject("PopupNewEvent");
  root.AddComponent<engine::ui::Canvas>();
  engine::ui::Text& timer = engine_.CreateObject("Timer").AddComponent<engine::ui::Text>();
  PopupNewEvent& shown = root.AddComponent<PopupNewEvent>();
  // Wired by hand, as no scene does it here.
  shown._txtTimer = timer.refAs<engine::ui::Text>();
  int closed = 0;
  GameEvents::OnCloseNewEventPopup.Add(this, [&] { ++closed; });
  location->EventTimeDuration = 3;
  GameEvents::OnScoutingEventInvoked.Invoke(*location);
  ASSERT_TRUE(shown.Shown());
  EXPECT_EQ(timer.text, "00:00:03");
  engine_.Step(1.0);
  EXPECT_EQ(timer.text, "00:00:02");
  EXPECT_TRUE(shown.Shown());
  engine_.Step(1.0);
  engine_.Step(1.0);
  // The three whole steps use up the 3 s; this half step goes past the end, where the popup must
  // be closed and must have said so exactly once.
  engine_.Step(0.5);
  EXPECT_FALSE(shown.Shown());
  EXPECT_EQ(closed, 1);
  // The handler holds a reference to the local counter and is not among those the fixture removes,
  // so it has to go before the test returns.
  GameEvents::OnCloseNewEventPopup.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
