// The fighter training manager: the gym cap, the price, the countdown with its completion and
// removal, the restart after the pause, the speed-up against the server and the move out of
// a gym.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/CharacterHUDsTesting.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Each analytics event as "name key=value ...".
struct RecordedAnalytics final : platform::IAnalytics {
  std::vector<std::string> events;
  // Joins the parameters in the order Params yields them; the speed-up test expects dweller_uid,
  // new_fighter_level and cost_hc side by side.
  void CustomEvent(const std::string& name, const Params& params) override {
    std::string line = name;
    for (const auto& [key, value] : params) line += " " + key + "=" + value;
    events.push_back(line);
  }
  void SetUserId(const std::string&) override {}
  void Transaction(const std::string&, double, const std::string&) override {}
};

// Gives each test a fresh player, roster, manager and four rooms on top of the engine and fake
// cloud of the test bed. The handlers write into one log, so tests compare whole event sequences
// and catch extra or misplaced events as well as absent ones.
class FighterTrainingTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  FighterTrainingTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Has to be set before Init below, which copies these prices into the manager.
    player->GameData.speedUpFreeTime = 60;
    player->GameData.speedUpUnitTime = 30;
    player->GameData.speedUpCostPerUnitTime = 2;
    player->HardCurrency = 100;
    // Just two rows, so a dweller at level 2 has no further training to start; the restart test
    // reads 90 as the duration of the second.
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}, {"t2", 90, 0, 150, 30, 0, 9}};
    engine::GameObject& managers = engine.CreateObject("Managers");
    roster = &managers.AddComponent<DwellersManager>();
    trainings = &managers.AddComponent<DwellersTrainingManager>();
    trainings->Init();
    Room("gym", Types::TRAINING, 1, 3);
    Room("gym_level_0", Types::TRAINING, 0, 3);
    Room("office", Types::ACCOUNT_OFFICE, 1, 0);
    // The high cap lets the speed-up test reach level 5 without the dweller being dropped as
    // capped.
    Room("big_gym", Types::TRAINING, 1, 10);
    // An unknown UID gives null, which the manager treats as a capped room.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      const auto it = rooms.find(uid);
      return it == rooms.end() ? nullptr : it->second.get();
    };
    DwellersTrainingManager::OnStartTrainingDweller.Add(this, [this](UnitInfoData& d) { told.push_back("start " + d.UID); });
    DwellersTrainingManager::OnStopTrainingDweller.Add(this, [this](UnitInfoData& d) { told.push_back("stop " + d.UID); });
    DwellersTrainingManager::OnRestartTraining.Add(this, [this](UnitInfoData& d) { told.push_back("restart " + d.UID); });
    GameEvents::OnCompleteDwellerTraining.Add(this, [this](UnitInfoData& d) { told.push_back("complete " + d.UID); });
    // Writes the balance as it stands when the event is raised, so "hc 94" also proves the price
    // was taken off before the event.
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { told.push_back("hc " + std::to_string(player->HardCurrency)); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("not enough hc"); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) {
      // The backend service reports a failed call on its own; these are the manager's.
      const std::string prefix = "Error trying to Speed Up training dweller. Error: ";
      // Searching backwards from position 0 makes rfind a test for the prefix.
      if (e.type == ErrorManager::GameExceptionType::SPEED_UP_TRAINING_DWELLER && e.extraMessage.rfind(prefix, 0) == 0) {
        reports.push_back(e.extraMessage);
      }
    });
  }
  ~FighterTrainingTest() override {
    // The events are static and outlive the fixture. A handler left behind would call into a
    // destroyed object during the next test, and the same goes for the findRoom hook.
    DwellersTrainingManager::OnStartTrainingDweller.RemoveAll(this);
    DwellersTrainingManager::OnStopTrainingDweller.RemoveAll(this);
    DwellersTrainingManager::OnRestartTraining.RemoveAll(this);
    GameEvents::OnCompleteDwellerTraining.RemoveAll(this);
    GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    DwellersManager::findRoom = nullptr;
    MyProfile::sessionTicket.clear();
  }

  void Room(const std::string& uid, Types type, int level, int maxTrainingLevel) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid + "_kind";
    kind->Type = type;
    ZizerizModuleSettingData::ZizerizModuleLevel row;
    row.maxTrainingLevel = maxTrainingLevel;
    // Both rows carry the same cap, so a test depends on the number it passed and not on which of
    // the two is picked.
    kind->Levels = {row, row};
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->CurrentLevel = level;
    room->LoadSettings(kind);
    rooms[uid] = room;
  }
  // An owned dweller with its character, as the roster holds it.
  UnitInfoData& Dweller(const std::string& uid, const std::string& room = "gym", int level = 1) {
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    testing::AddTrainingHUD<CharacterZizerizTrainingHUD>(object);
    auto& character = object.AddComponent<CharacterBase>();
    auto state = std::make_shared<UnitInfoData>();
    state->UID = uid;
    state->ModuleUID = room;
    state->TrainingLevel = level;
    state->TimeToRestartNextLevelTraining = 1000;  // no restart unless a test asks for one
    character._unitInfoData = state;
    // Roster and character share one record. The manager therefore lists the very object the test
    // holds, and the test sees each change through the returned reference.
    roster->Dwellers.push_back(state);
    roster->Characters.push_back(&character);
    characters[uid] = &character;
    return *state;
  }
  void Frames(int frames) {
    // Fixed steps of 1/60 second make the countdowns repeatable.
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame: 1.9 seconds are 114 frames even if the product falls
  // just short of that.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  DwellersTrainingManager* trainings = nullptr;
  // Owns the rooms that findRoom hands out as raw pointers.
  std::map<std::string, std::shared_ptr<ZizerizModuleData>> rooms;
  std::map<std::string, CharacterBase*> characters;
  // Event lines in the order they were raised.
  std::vector<std::string> told;
  // Messages of the exceptions the manager itself raised, with those of the backend service
  // filtered out.
  std::vector<std::string> reports;
  engine::LogCapture log;
};

// The cap is exclusive: in a gym with a cap of 3, level 2 may go on and level 3 may not. The room
// at level 0 caps even though its rows say 3.
TEST_F(FighterTrainingTest, TheGymCapComesFromTheRoomsCurrentRow) {
  const struct {
    const char* room;
    int level;
    bool capped;
  } cases[] = {
      {"gym", 1, false},        {"gym", 2, false},     {"gym", 3, true},  {"gym", 4, true},
      {"gym_level_0", 0, true},  // a room at level 0 caps every dweller
      {"nowhere", 1, true},      // a room that cannot be found caps too
      {"office", 1, true},       // an office's row allows no fighter level
  };
  for (const auto& c : cases) {
    // This record is outside the roster, which is enough since the check needs just the room's UID
    // and the level.
    UnitInfoData d;
    d.ModuleUID = c.room;
    d.TrainingLevel = c.level;
    EXPECT_EQ(DwellersTrainingManager::IsAtMaxGymTrainingLevel(d), c.capped) << c.room << " at " << c.level;
  }
}

// Both 0 and 1 lead to 2, so the floor shows only in the first case; from there on it is plain
// counting.
TEST_F(FighterTrainingTest, ACollectedLevelIsOneMoreAndAtLeastTwo) {
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 3}, {7, 8}};
  for (const auto& [before, after] : cases) {
    UnitInfoData d;
    d.TrainingLevel = before;
    DwellersTrainingManager::IncreaseTrainingLevel(d);
    EXPECT_EQ(d.TrainingLevel, after) << before;
  }
}

// Past the free time the whole remainder is charged, not just the part beyond it: 60.01 seconds
// start a third unit of 30, so 3 * 2 = 6, and 90.5 seconds start a fourth, so 4 * 2 = 8.
TEST_F(FighterTrainingTest, ThePriceIsFreeUpToTheFreeTimeThenPerStartedUnit) {
  // Free time 60 s, units of 30 s at 2 each.
  const std::pair<float, int> cases[] = {{0, 0},  {59.9f, 0}, {60, 0},    {60.01f, 6},
                                         {61, 6}, {90, 6},    {90.5f, 8}, {120, 8}};
  for (const auto& [seconds, price] : cases) {
    UnitInfoData d;
    d.TrainingRemainingTime = seconds;
    EXPECT_EQ(trainings->GetTrainingCost(d), price) << seconds << " s";
  }
  // The prices are the ones taken at Init.
  player->GameData.speedUpCostPerUnitTime = 50;
  UnitInfoData d;
  d.TrainingRemainingTime = 61;
  // Still 6 after the change above, because the manager works with its own copy.
  EXPECT_EQ(trainings->GetTrainingCost(d), 6);
  trainings->Init();
  // The same three started units, now at 50 each.
  EXPECT_EQ(trainings->GetTrainingCost(d), 150);
  player->GameData.speedUpUnitTime = 0;
  trainings->Init();
  // A unit of 0 seconds cannot be divided by; the price is 0 and the log says why.
  EXPECT_EQ(trainings->GetTrainingCost(d), 0);
  EXPECT_TRUE(log.Contains("speed-up unit time is not above 0"));
}

TEST_F(FighterTrainingTest, TheCountdownRunsOnGameTimeAndCompletesOnceThenTheDwellerLeavesTheList) {
  UnitInfoData& d = Dweller("dweller_0");
  // Set by hand, because StartTraining leaves the flag alone and CountDown skips a dweller without
  // it.
  d.IsTraining = true;
  d.TrainingDuration = 2;
  trainings->StartTraining(d);
  EXPECT_EQ(told, std::vector<std::string>{"start dweller_0"});
  EXPECT_FLOAT_EQ(d.TrainingRemainingTime, 2);
  // With time stopped, five seconds of frames must take nothing off the training.
  engine.set_timeScale(0);
  Seconds(5);
  EXPECT_FLOAT_EQ(d.TrainingRemainingTime, 2);
  engine.set_timeScale(1);
  Seconds(1.9);
  EXPECT_TRUE(d.IsTraining);
  // The tolerance allows for the rounding of 114 small subtractions.
  EXPECT_NEAR(d.TrainingRemainingTime, 0.1f, 0.01f);
  Seconds(0.2);
  EXPECT_TRUE(d.TrainingWasCompleted);
  EXPECT_FALSE(d.IsTraining);
  EXPECT_FALSE(d.CanTrainAgain);
  EXPECT_EQ(d.TrainingDuration, 0);
  EXPECT_FALSE(trainings->Exist("dweller_0"));
  // A further second shows that neither the completion nor the stop is told twice.
  Seconds(1);
  EXPECT_EQ(told, (std::vector<std::string>{"start dweller_0", "complete dweller_0", "stop dweller_0"}));
}

TEST_F(FighterTrainingTest, ATrainingListedWithNoTimeLeftCompletesAtTheNextCountdown) {
  UnitInfoData& d = Dweller("dweller_0");
  d.TrainingDuration = 60;
  // Zero seconds skip the subtraction in CountDown and go straight to completion, whatever the
  // duration.
  trainings->ResumeDwellerTraining(d, 0);
  EXPECT_TRUE(trainings->Exist("dweller_0"));
  // One frame is enough both to complete the training and to take the dweller off the list.
  Frames(1);
  EXPECT_TRUE(d.TrainingWasCompleted);
  Frames(3);
  EXPECT_EQ(told, (std::vector<std::string>{"complete dweller_0", "stop dweller_0"}));
}

// Both dwellers join by resuming, which raises no start event, so anything told afterwards would
// come from StartTraining.
TEST_F(FighterTrainingTest, ARestartedDwellerKeepsItsPlaceAndTheStartResetsItsTime) {
  UnitInfoData& a = Dweller("dweller_0");
  UnitInfoData& b = Dweller("dweller_1");
  a.TrainingDuration = 60;
  b.TrainingDuration = 60;
  trainings->ResumeDwellerTraining(a, 30);
  trainings->ResumeDwellerTraining(b, 30);
  trainings->StartTraining(a);
  EXPECT_TRUE(told.empty());  // already listed: no start event
  // Back to the full duration, not the 30 seconds it was resumed with.
  EXPECT_FLOAT_EQ(a.TrainingRemainingTime, 60);
  ASSERT_EQ(trainings->CurrentDwellersTraining().size(), 2u);
  EXPECT_EQ(trainings->CurrentDwellersTraining()[0]->UID, "dweller_0");
  // A capped dweller is not marked completed.
  UnitInfoData& top = Dweller("dweller_2", "gym", 3);
  trainings->MarkTrainingAsCompleted(top);
  // Level 3 equals the gym's cap, so the call returns before it changes or lists anything.
  EXPECT_FALSE(top.TrainingWasCompleted);
  EXPECT_FALSE(trainings->Exist("dweller_2"));
}

TEST_F(FighterTrainingTest, TheRestartIsToldOncePerPauseThatRunsOut) {
  // At the top row its character starts nothing, so the dweller stays idle at 0.
  UnitInfoData& idle = Dweller("dweller_0", "gym", 2);
  // The control case: its pause could run, but an office is no gym.
  UnitInfoData& away = Dweller("dweller_1", "office", 1);
  idle.TimeToRestartNextLevelTraining = 5;
  away.TimeToRestartNextLevelTraining = 5;
  // Leaves about 0.1 second of the pause, so the event must still be missing; the next 0.2 seconds
  // carry it past the end.
  Seconds(4.9);
  EXPECT_TRUE(told.empty());
  Seconds(0.2);
  EXPECT_EQ(told, std::vector<std::string>{"restart dweller_0"});
  // The pause stays at 0 all this time, and the mark set with the first event keeps it quiet.
  Seconds(10);
  EXPECT_EQ(told, std::vector<std::string>{"restart dweller_0"});
  EXPECT_TRUE(log.Contains("dweller dweller_0 on <b>restart training</b>"));
  // A new pause is told again when it runs out.
  idle.TimeToRestartNextLevelTraining = 3;
  Seconds(2.9);
  EXPECT_EQ(told.size(), 1u);
  Seconds(0.2);
  EXPECT_EQ(told, (std::vector<std::string>{"restart dweller_0", "restart dweller_0"}));
  // So is a dweller that trained in between, even one at 0 all along.
  idle.IsTraining = true;
  // While the dweller trains it is not waiting, which clears the mark. Its pause is still 0, so it
  // is told again on the first frame after the training ends.
  Frames(2);
  idle.IsTraining = false;
  Frames(2);
  EXPECT_EQ(told.size(), 3u);
  EXPECT_FLOAT_EQ(away.TimeToRestartNextLevelTraining, 5);  // out of a gym the pause stands
}

// The manager only raises OnRestartTraining; that the training then starts shows the character
// answering the event.
TEST_F(FighterTrainingTest, TheRestartStartsTheNextTrainingThroughTheCharacter) {
  UnitInfoData& d = Dweller("dweller_0", "gym", 1);
  characters["dweller_0"]->LoadInfoData(false);
  std::vector<std::string> started;
  GameEvents::OnStartDwellerTraining.Add(this, [&](UnitInfoData& s) { started.push_back(s.UID); });
  d.TimeToRestartNextLevelTraining = 1;
  Seconds(1.1);
  // The handler refers to a local of this test, so it must go before that local does.
  GameEvents::OnStartDwellerTraining.RemoveAll(this);
  EXPECT_EQ(started, std::vector<std::string>{"dweller_0"});
  EXPECT_TRUE(d.IsTraining);
  EXPECT_EQ(d.TrainingDuration, 90);  // the next row: level 2's
}

TEST_F(FighterTrainingTest, ASpeedUpTakesTheServersLevelAndHardCurrencyOrPutsBothBack) {
  auto analytics = std::make_shared<RecordedAnalytics>();
  // Puts the recorder in place of the analytics for the length of this test.
  platform::ScopedAnalytics scopedAnalytics(analytics);
  struct Case {
    const char* name;
    const char* reply;  // null: the call fails
    float remaining;
    int level, hc;
    bool reported;
    // The expected events from the speed-up alone, in order.
    std::vector<std::string> told;
    const char* event;  // the speed-up's analytics event, if any
  };
  // Each case begins with 100 and level 2. At 61 seconds the price is 6, so the first event shows
  // 94; the second shows the server's 77 or the refund to 100. At 60 seconds the price is 0, yet
  // the balance is still announced once, unchanged.
  const Case cases[] = {
      {"accepted", R"({"success":true,"trainingLevel":5,"hc":77})", 61, 5, 77, false, {"hc 94", "hc 77"},
       "new_fighter_level=5 cost_hc=6"},
      {"accepted at the server's price", R"({"success":true,"trainingLevel":3,"hc":94})", 61, 3, 94, false, {"hc 94"},
       "new_fighter_level=3 cost_hc=6"},
      {"free", R"({"success":true,"trainingLevel":3,"hc":100})", 60, 3, 100, false, {"hc 100"},
       "new_fighter_level=3 cost_hc=0"},
      {"refused", R"({"success":false,"errorCode":"Training was already completed"})", 61, 2, 100, false,
       {"hc 94", "hc 100"}, nullptr},
      {"failed", nullptr, 61, 2, 100, true, {"hc 94", "hc 100"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so whatever the previous one recorded has to be emptied first.
    cloud->replies.clear();
    cloud->calls.clear();
    told.clear();
    reports.clear();
    analytics->events.clear();
    player->HardCurrency = 100;
    if (c.reply) {
      cloud->Answer("speedUpTrainingDweller", c.reply);
    } else {
      cloud->Fail("speedUpTrainingDweller", 1123, "down");
    }
    // The cap of 10 matters: at level 3 or 5 the ordinary gym would count the dweller as capped
    // and take it off the list checked below.
    UnitInfoData& d = Dweller(std::string("dweller_") + c.name, "big_gym");
    d.TrainingLevel = 2;
    d.TrainingDuration = 90;
    // Any value but 0 will do, so that the clearing can be seen.
    d.TimestampStartTraining = 1234;
    trainings->ResumeDwellerTraining(d, c.remaining);
    std::vector<std::string> sped;
    // Raised inside the call, before it waits for the server, so the handler can look at the
    // provisional state. It captures locals of this round and is removed right after the call.
    GameEvents::OnSpeedUpDwellerTraining.Add(this, [&](std::string uid) {
      sped.push_back(uid);
      // Before the server answers: the level raised, the price paid, the training cleared.
      EXPECT_EQ(d.TrainingLevel, 3);
      EXPECT_FALSE(d.IsTraining);
    });
    auto task = trainings->SpeedUpTraining(d);
    GameEvents::OnSpeedUpDwellerTraining.RemoveAll(this);
    // Checked before any frame has run: the local part of the speed-up does not wait for the
    // engine.
    EXPECT_EQ(sped, std::vector<std::string>{d.UID});
    // Allows ten frames for the reply, so a task that hangs fails the test instead of blocking it.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_EQ(cloud->functions(), std::vector<std::string>{"speedUpTrainingDweller"});
    // The quotes around the UID make sure the whole value was sent and not a longer one containing
    // it.
    EXPECT_NE(cloud->calls[0].parameters.find("\"dwellerUID\":\"" + d.UID + "\""), std::string::npos);
    EXPECT_EQ(d.TrainingLevel, c.level);
    EXPECT_EQ(player->HardCurrency, c.hc);
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(d.IsTraining);
    EXPECT_EQ(d.TimestampStartTraining, 0);
    // Ten frames are about 0.17 second, so the tolerance also covers the cases where the pause is
    // not set again by a reply.
    EXPECT_NEAR(d.TimeToRestartNextLevelTraining, 5, 0.2);  // the pause, counting since the reply
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
    // The log is not emptied between cases, so the failing case has to stay last: its error line
    // would be found by any case after it.
    EXPECT_EQ(log.Contains("Speed up training. Error: "), c.reported);
    std::vector<std::string> speedUps;
    for (const std::string& e : analytics->events) {
      // Leaves out other events that may have been recorded along the way.
      if (e.find("fighter") != std::string::npos) speedUps.push_back(e);
    }
    if (c.event) {
      ASSERT_EQ(speedUps.size(), 1u);
      EXPECT_NE(speedUps[0].find("dweller_uid=" + d.UID + " " + c.event), std::string::npos) << speedUps[0];
    } else {
      EXPECT_TRUE(speedUps.empty());
    }
    // It stays listed, idle, for the restart.
    EXPECT_TRUE(trainings->Exist(d.UID));
    trainings->RemoveFromList(d);  // out of the way of the next case
    // In an office its pause stands still, so it cannot add a restart to the events of the next
    // case.
    d.ModuleUID = "office";
  }
}

TEST_F(FighterTrainingTest, ASpeedUpWithoutEnoughHardCurrencyChangesNothing) {
  // One below the price of 6 for 61 seconds.
  player->HardCurrency = 5;
  UnitInfoData& d = Dweller("dweller_0");
  d.TrainingLevel = 2;
  d.TrainingDuration = 90;
  trainings->ResumeDwellerTraining(d, 61);
  auto task = trainings->SpeedUpTraining(d);
  // A few frames give a call time to go out, if one had been made by mistake.
  Frames(3);
  EXPECT_EQ(told, std::vector<std::string>{"not enough hc"});
  EXPECT_TRUE(cloud->calls.empty());
  EXPECT_EQ(d.TrainingLevel, 2);
  // The training goes on as before, since the check comes ahead of every change.
  EXPECT_TRUE(d.IsTraining);
  EXPECT_EQ(player->HardCurrency, 5);
}

// Runs the move for a training under way and for one waiting to be collected; either way the
// dweller is on the list when it leaves.
TEST_F(FighterTrainingTest, LeavingTheGymClearsTheTrackAndTheDwellerLeavesTheList) {
  const struct {
    const char* name;
    bool completed;
  } cases[] = {{"running", false}, {"completed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    UnitInfoData& d = Dweller(std::string("dweller_") + c.name);
    d.TrainingDuration = 60;
    d.TimestampStartTraining = 1234;
    if (c.completed) {
      trainings->MarkTrainingAsCompleted(d);
    } else {
      trainings->ResumeDwellerTraining(d, 30);
    }
    CharacterBase& character = *characters[d.UID];
    auto& hud = *character.gameObject().GetComponent<CharacterZizerizTrainingHUD>();
    // The collection display is switched on by hand, so that CancelTraining has something to hide.
    if (c.completed) hud.ShowTrainingRecollection();
    EXPECT_EQ(hud.RecollectShown(), c.completed);
    // The room changes first. CancelTraining clears the completed flag, so it is the office that
    // makes the manager drop the dweller on the next frame.
    d.ModuleUID = "office";
    character.CancelTraining();
    EXPECT_FALSE(d.IsTraining);
    EXPECT_FALSE(d.TrainingWasCompleted);
    EXPECT_EQ(d.TimestampStartTraining, 0);
    EXPECT_EQ(d.TrainingDuration, 0);
    EXPECT_FALSE(hud.RecollectShown());
    Frames(1);
    EXPECT_FALSE(trainings->Exist(d.UID));
    // No completion is told: with IsTraining cleared, CountDown passes the dweller over and only
    // the removal speaks.
    EXPECT_EQ(told, std::vector<std::string>{"stop " + d.UID});
  }
}

}  // namespace
}  // namespace burrow
