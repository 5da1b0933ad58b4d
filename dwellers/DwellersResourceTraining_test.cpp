// The three resource trainings: moves in, between and out of their rooms, the server's start,
// the speed-up, the collection and the catch-up after the background, each over all three tracks.

#include "dwellers/DwellersResourceTraining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using ExceptionType = ErrorManager::GameExceptionType;
// Server time in milliseconds. The start replies below use later "now" values, such as
// 1700000123000, so a start taken from a reply can be told from one taken from the local clock.
constexpr int64_t kNow = 1'700'000'000'000;

// A component that holds the clock as a member, so the clock lives on an engine object and can be
// run with that object's ref.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// What a test needs to know of each track.
struct AccountTrack {
  using Manager = DwellersTrainingAccountManager;
  // The same string as the manager's _accountOfficeID, written out a second time; the two have to
  // be changed together.
  static constexpr const char* kKind = "zizeriz_module_account_office";
  static constexpr Types kType = Types::ACCOUNT_OFFICE;
  // Fn puts this between the operation and "TrainingDweller": "start" becomes
  // "startAccountTrainingDweller".
  static constexpr const char* kName = "Account";
  // JSON keys that the tests splice into the server's replies; a key that differs from the
  // record's field name would leave that value unread.
  static constexpr const char* kLevelField = "accountLevel";
  static constexpr const char* kDurationField = "accountTrainingDuration";
  static constexpr ExceptionType kStartFault = ExceptionType::START_ACCOUNT_TRAINING_DWELLER;
  static constexpr ExceptionType kSpeedUpFault = ExceptionType::SPEED_UP_ACCOUNT_TRAINING_DWELLER;
  // Replaces the track's table. A row's position matters, since the dweller's level picks it; of
  // its fields the tests vary the duration alone.
  static void Rows(PlayerData& p, std::vector<int> durations) {
    p.TrainingSettings.ServerAccountSettings.clear();
    for (int d : durations) p.TrainingSettings.ServerAccountSettings.push_back({"a", d, 0, 0});
  }
  // The accessors return references, so one function serves both to set a case up and to check its
  // outcome.
  static int& Level(UnitInfoData& d) { return d.AccountLevel; }
  static bool& Training(UnitInfoData& d) { return d.IsAccountTraining; }
  static bool& Completed(UnitInfoData& d) { return d.AccountTrainingWasCompleted; }
  static bool& CanTrainAgain(UnitInfoData& d) { return d.CanAccountTrainAgain; }
  static float& Remaining(UnitInfoData& d) { return d.AccountTrainingRemainingTime; }
  static float& Restart(UnitInfoData& d) { return d.TimeToRestartNextLevelAccountTraining; }
  static int64_t& Start(UnitInfoData& d) { return d.TimestampStartAccountTraining; }
  static int& Duration(UnitInfoData& d) { return d.AccountTrainingDuration; }
  // The manager's Collect is protected, so the collection goes through the public wrapper, whose
  // name differs from track to track.
  static engine::Task<> Collect(Manager& m, std::shared_ptr<UnitInfoData> d) {
    return m.CollectAccountTrainingCompleted(std::move(d));
  }
};
struct FoodTrack {
  using Manager = DwellersTrainingFoodManager;
  static constexpr const char* kKind = "zizeriz_module_kitchen";
  static constexpr Types kType = Types::KITCHEN;
  // Gives names such as "speedUpFoodTrainingDweller"; the capital letter is part of the server
  // function's name.
  static constexpr const char* kName = "Food";
  static constexpr const char* kLevelField = "foodLevel";
  static constexpr const char* kDurationField = "foodTrainingDuration";
  static constexpr ExceptionType kStartFault = ExceptionType::START_FOOD_TRAINING_DWELLER;
  static constexpr ExceptionType kSpeedUpFault = ExceptionType::SPEED_UP_FOOD_TRAINING_DWELLER;
  // Clears before it fills, so a case with no durations really leaves an empty table and not the
  // fixture's three rows.
  static void Rows(PlayerData& p, std::vector<int> durations) {
    p.TrainingSettings.ServerFoodSettings.clear();
    for (int d : durations) p.TrainingSettings.ServerFoodSettings.push_back({"f", d, 0, 0});
  }
  static int& Level(UnitInfoData& d) { return d.FoodLevel; }
  static bool& Training(UnitInfoData& d) { return d.IsFoodTraining; }
  static bool& Completed(UnitInfoData& d) { return d.FoodTrainingWasCompleted; }
  static bool& CanTrainAgain(UnitInfoData& d) { return d.CanFoodTrainAgain; }
  static float& Remaining(UnitInfoData& d) { return d.FoodTrainingRemainingTime; }
  static float& Restart(UnitInfoData& d) { return d.TimeToRestartNextLevelFoodTraining; }
  static int64_t& Start(UnitInfoData& d) { return d.TimestampStartFoodTraining; }
  static int& Duration(UnitInfoData& d) { return d.FoodTrainingDuration; }
  // Passes the shared pointer on by move; the caller keeps its own copy, and the task holds the
  // dweller while the server call is under way.
  static engine::Task<> Collect(Manager& m, std::shared_ptr<UnitInfoData> d) {
    return m.CollectFoodTrainingCompleted(std::move(d));
  }
};
struct GunpowderTrack {
  using Manager = DwellersTrainingGunpowderManager;
  static constexpr const char* kKind = "zizeriz_module_armourer_academy";
  static constexpr Types kType = Types::ARMOURER_ACADEMY;
  // Has to match the spelling in the server's function names; Fn builds both the canned answers
  // and the counted calls from it.
  static constexpr const char* kName = "Gunpowder";
  static constexpr const char* kLevelField = "gunpowderLevel";
  static constexpr const char* kDurationField = "gunpowderTrainingDuration";
  static constexpr ExceptionType kStartFault = ExceptionType::START_GUNPOWDER_TRAINING_DWELLER;
  static constexpr ExceptionType kSpeedUpFault = ExceptionType::SPEED_UP_GUNPOWDER_TRAINING_DWELLER;
  static void Rows(PlayerData& p, std::vector<int> durations) {
    p.TrainingSettings.ServerGunpowderSettings.clear();
    for (int d : durations) p.TrainingSettings.ServerGunpowderSettings.push_back({"g", d, 0, 0});
  }
  // Each accessor must name a field of this track: a slip to another track's field would make the
  // typed tests check the wrong countdown.
  static int& Level(UnitInfoData& d) { return d.GunpowderLevel; }
  static bool& Training(UnitInfoData& d) { return d.IsGunpowderTraining; }
  static bool& Completed(UnitInfoData& d) { return d.GunpowderTrainingWasCompleted; }
  static bool& CanTrainAgain(UnitInfoData& d) { return d.CanGunpowderTrainAgain; }
  static float& Remaining(UnitInfoData& d) { return d.GunpowderTrainingRemainingTime; }
  static float& Restart(UnitInfoData& d) { return d.TimeToRestartNextLevelGunpowderTraining; }
  static int64_t& Start(UnitInfoData& d) { return d.TimestampStartGunpowderTraining; }
  static int& Duration(UnitInfoData& d) { return d.GunpowderTrainingDuration; }
  static engine::Task<> Collect(Manager& m, std::shared_ptr<UnitInfoData> d) {
    return m.CollectGunpowderTrainingCompleted(std::move(d));
  }
};

// Sets up one dweller, two rooms of the track's kind, a hall of another kind, and a fake server.
// Tests drive the manager through game events and frames, then read the dweller's fields, the
// event log in told and the recorded server calls.
template <class T>
class ResourceTrainingTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  using M = typename T::Manager;
  // Fills the static settings and creates the clock and the player before the manager is
  // initialised; the listeners come last, so told holds nothing from the setup.
  ResourceTrainingTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    // TitleData is static and shared by all tests of the process, so the destructor puts this copy
    // back.
    savedGameData_ = TitleData::gameData;
    // The prices the tests count with: nothing up to 60 s left, and above that 2 for each started
    // minute of the whole remaining time.
    TitleData::gameData.speedUpFreeTime = 60;
    TitleData::gameData.speedUpUnitTime = 60;
    TitleData::gameData.speedUpCostPerUnitTime = 2;
    ClockOwner& owner = this->engine.CreateObject("ServerClock").template AddComponent<ClockOwner>();
    // Set before the clock runs, so it goes on from kNow.
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
    player = &this->engine.CreateObject("PlayerData").template AddComponent<PlayerData>();
    player->HardCurrency = 100;
    // The level is used as a zero-based row index: at level 1 the next training lasts 40 s, not 30
    // s.
    T::Rows(*player, {30, 40, 50});
    engine::GameObject& managers = engine.CreateObject("Managers");
    roster = &managers.AddComponent<DwellersManager>();
    manager = &managers.AddComponent<M>();
    manager->Init();
    // The fixture and the roster share this one object, so whatever the manager changes on it is
    // visible to the test at once.
    dweller = std::make_shared<UnitInfoData>();
    dweller->UID = "d1";
    // Starts outside the track's rooms, so that a move to room_a counts as an entry.
    dweller->ModuleUID = "hall";
    T::Level(*dweller) = 1;
    roster->Dwellers.push_back(dweller);
    Room("room_a", T::kKind, T::kType);
    Room("room_b", T::kKind, T::kType);
    Room("hall", "zizeriz_module_hall", Types::PRODUCTION);
    // Replaces the static room lookup with the fixture's own rooms. An unknown uid gives null,
    // which IsAtMaxLevel treats like a room at its cap. The lambda captures the fixture and must
    // be reset before the fixture goes away.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      for (auto& room : rooms) {
        if (room->UID == uid) return room.get();
      }
      return nullptr;
    };
    // All the listeners write into one list, so a test checks the order and the number of events
    // with a single comparison. The fixture's address is the key by which the destructor removes
    // them.
    M::OnStartTraining.Add(this, [this](UnitInfoData& d) { told.push_back("start " + d.UID); });
    M::OnStopTraining.Add(this, [this](UnitInfoData& d) { told.push_back("stop " + d.UID); });
    M::OnCancelTraining.Add(this, [this](UnitInfoData& d) { told.push_back("cancel " + d.UID); });
    M::OnCompleteTraining.Add(this, [this](UnitInfoData& d) { told.push_back("complete " + d.UID); });
    M::OnSpeedUpTraining.Add(this, [this](UnitInfoData& d) { told.push_back("speed-up " + d.UID); });
    M::OnCompleteTrainingWasCollected.Add(this, [this](UnitInfoData& d) { told.push_back("collected " + d.UID); });
    M::OnResumeTrainingCompleted.Add(this, [this](UnitInfoData& d) { told.push_back("resumed done " + d.UID); });
    // The seconds are the ceiling of the time left, so 19.5 s is logged as "resumed d1 20".
    M::OnResumeTraining.Add(this, [this](UnitInfoData& d, int s) {
      told.push_back("resumed " + d.UID + " " + std::to_string(s));
    });
    // Kept apart from told, because the backend may add reports of its own beside the manager's.
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("no hc"); });
  }
  // The events are static and outlive the fixture. A listener left behind would write into the
  // destroyed told or reports when the next test raises the event, so each Add in the constructor
  // needs its RemoveAll here.
  ~ResourceTrainingTest() override {
    M::OnStartTraining.RemoveAll(this);
    M::OnStopTraining.RemoveAll(this);
    M::OnCancelTraining.RemoveAll(this);
    M::OnCompleteTraining.RemoveAll(this);
    M::OnSpeedUpTraining.RemoveAll(this);
    M::OnCompleteTrainingWasCollected.RemoveAll(this);
    M::OnResumeTrainingCompleted.RemoveAll(this);
    M::OnResumeTraining.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    // The lookup captured this fixture and would read its destroyed rooms.
    DwellersManager::findRoom = nullptr;
    TitleData::gameData = savedGameData_;
  }

  // Builds a room with a single level whose training cap is 10 unless given; the cases at "the
  // cap" count on that default.
  void Room(const std::string& uid, const std::string& kindUID, Types type, int cap = 10) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = kindUID;
    kind->Type = type;
    ZizerizModuleSettingData::ZizerizModuleLevel level;
    level.maxTrainingLevel = cap;
    level.dwellersCapacity = 6;
    // CurrentLevel is 1 and there is one level entry, so the room's cap is the one set above.
    kind->Levels = {level};
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->CurrentLevel = 1;
    room->LoadSettings(kind);
    rooms.push_back(room);
  }
  // Mirrors a finished move: the dweller already carries the new room when the event is raised, so
  // listeners that look at its ModuleUID see the destination.
  void Move(const std::string& to) {
    // A copy, since the next line overwrites the field and the event still needs the old room.
    const std::string from = dweller->ModuleUID;
    dweller->ModuleUID = to;
    GameEvents::MoveDwellerFromOneModuleToAnother.Invoke(dweller->UID, from, to);
  }
  // Three frames are 0.05 s: enough for a restart of 0.01 s to fall due and for the fake server's
  // answer to be handled.
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // A running training in room_a with `left` seconds to go.
  void Running(float left) {
    dweller->ModuleUID = "room_a";
    // Cleared first, because an earlier case in the same loop may have left the training completed
    // and waiting.
    T::Completed(*dweller) = false;
    T::Training(*dweller) = true;
    // At least 30, and never less than the time left: 12 s left gives a duration of 30, 600 s left
    // gives 600.
    T::Duration(*dweller) = std::max(30, static_cast<int>(left));
    // Also raises OnResumeTraining, which is why tests clear told after calling this.
    manager->ResumeDwellerTraining(*dweller, left);
  }
  // No track running, off the list, the next start a moment away.
  void IdleAndAboutToRestart() {
    // Cancels all three tracks, since the cancel functions have no accessor in the track types;
    // the two others are idle anyway.
    dweller->CancelAccountTraining();
    dweller->CancelFoodTraining();
    dweller->CancelGunpowderTraining();
    // Cancelling changes the dweller's fields but not the manager's list, so the entry is removed
    // separately.
    manager->RemoveFromList(*dweller);
    T::CanTrainAgain(*dweller) = true;
    // Shorter than one frame of 1/60 s, so the pause is over in the first step.
    T::Restart(*dweller) = 0.01f;
  }
  // Counts the recorded calls of one function. The count runs on across the cases of a test unless
  // the test clears cloud->calls.
  size_t Calls(const std::string& function) const {
    const auto f = cloud->functions();
    return static_cast<size_t>(std::count(f.begin(), f.end(), function));
  }
  // For the food track, "collect" gives "collectFoodTrainingDweller".
  std::string Fn(const char* op) const { return std::string(op) + T::kName + "TrainingDweller"; }

  titledata::GameData savedGameData_;
  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  M* manager = nullptr;
  std::shared_ptr<UnitInfoData> dweller;
  std::vector<std::shared_ptr<ZizerizModuleData>> rooms;
  // The events in the order they were raised, each with the dweller's uid.
  std::vector<std::string> told;
  std::vector<ErrorManager::GameException> reports;
  engine::LogCapture log;
};

using Tracks = ::testing::Types<AccountTrack, FoodTrack, GunpowderTrack>;
// Instantiates every test below once for each track, with the track as TypeParam.
TYPED_TEST_SUITE(ResourceTrainingTest, Tracks);

// A move starts the training from the local table, without waiting for the server, and only if the
// dweller is below the room's cap and the row it would train with has a duration.
TYPED_TEST(ResourceTrainingTest, AMoveIntoTheRoomStartsLocallyUnlessTheNextRowLastsNothing) {
  using T = TypeParam;
  struct Case {
    const char* name;
    std::vector<int> rows;
    int level;
    bool starts;
    float remaining;
  };
  // Level 1 reads row 1, which is 40 s. Level 7 lies past the three rows and is held to the last,
  // 50 s. Level 10 equals the room's cap, so nothing starts although the table has a last row.
  const std::vector<Case> cases = {
      {"empty table", {}, 1, false, 0},
      {"a row of 0 s", {0, 0}, 1, false, 0},
      {"level 1 trains with row 1", {30, 40, 50}, 1, true, 40},
      {"past the table: the last row", {30, 40, 50}, 7, true, 50},
      {"at the room's cap", {30, 40, 50}, 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written directly and not through Move, so the reset raises no event and cancels nothing by
    // itself.
    this->dweller->ModuleUID = "hall";
    this->dweller->CancelAccountTraining();
    this->dweller->CancelFoodTraining();
    this->dweller->CancelGunpowderTraining();
    this->manager->RemoveFromList(*this->dweller);
    this->told.clear();
    T::Rows(*this->player, c.rows);
    T::Level(*this->dweller) = c.level;
    // Compared as a difference, as calls from earlier cases stay recorded.
    const size_t callsBefore = this->cloud->calls.size();
    this->Move("room_a");
    EXPECT_EQ(T::Training(*this->dweller), c.starts);
    EXPECT_FLOAT_EQ(T::Remaining(*this->dweller), c.remaining);
    // A dweller that does not start must not be listed either.
    EXPECT_EQ(this->manager->Exist("d1"), c.starts);
    EXPECT_EQ(this->told, c.starts ? std::vector<std::string>{"start d1"} : std::vector<std::string>{});
    if (c.starts) {
      // The start comes from the running clock, so it is compared with 5 s of tolerance rather
      // than exactly.
      EXPECT_NEAR(static_cast<double>(T::Start(*this->dweller)), static_cast<double>(kNow), 5000.0);
    }
    // No server call of the track: the move itself reaches the server through the shelter.
    EXPECT_EQ(this->cloud->calls.size(), callsBefore);
  }
}

// A move within the same kind of room is neither a cancel nor a new start: the countdown, the
// duration and a result waiting for collection all go along.
TYPED_TEST(ResourceTrainingTest, BetweenTwoRoomsOfTheKindARunningTrainingGoesOnAndACompletedOneStays) {
  using T = TypeParam;
  // Running, 12 s left.
  this->Running(12);
  this->told.clear();
  this->Move("room_b");
  EXPECT_TRUE(T::Training(*this->dweller));
  EXPECT_FLOAT_EQ(T::Remaining(*this->dweller), 12);
  // The duration set by Running. A fresh start would have put row 1's 40 s here and 40 s into the
  // remaining time.
  EXPECT_EQ(T::Duration(*this->dweller), 30);
  EXPECT_TRUE(this->told.empty());
  // One pass over the list, to show that the dweller is not taken off it and that its countdown
  // still runs after the move.
  this->Frames(1);
  EXPECT_TRUE(this->manager->Exist("d1"));
  EXPECT_LT(T::Remaining(*this->dweller), 12);

  // Completed and not collected: it waits in the new room, no new training, no level.
  this->manager->MarkTrainingAsCompleted(*this->dweller);
  this->told.clear();
  this->Move("room_a");
  EXPECT_TRUE(T::Completed(*this->dweller));
  EXPECT_FALSE(T::Training(*this->dweller));
  // The level rises with the collection, not with the completion or the move.
  EXPECT_EQ(T::Level(*this->dweller), 1);
  EXPECT_TRUE(this->told.empty());
  // The passes that follow must neither remove the waiting dweller nor start it anew.
  this->Frames(2);
  EXPECT_TRUE(T::Completed(*this->dweller));
  EXPECT_TRUE(this->manager->Exist("d1"));
}

// Leaving has two steps: the move cancels the track inside the event, and the list is cleaned in
// the manager's next update. Between the two the dweller is idle but still listed.
TYPED_TEST(ResourceTrainingTest, AMoveOutCancelsAtOnceAndTheNextPassTakesTheDwellerOffTheList) {
  using T = TypeParam;
  struct Case {
    const char* name;
    bool listed;
  };
  for (const Case& c : {Case{"training", true}, Case{"idle, not listed", false}}) {
    SCOPED_TRACE(c.name);
    this->dweller->ModuleUID = "room_a";
    this->manager->RemoveFromList(*this->dweller);
    if (c.listed) this->Running(20);
    this->told.clear();
    this->Move("hall");
    // The cancel is raised for an idle dweller too; a listener cannot take it as proof that a
    // training was running.
    EXPECT_EQ(this->told, std::vector<std::string>{"cancel d1"});
    EXPECT_FALSE(T::Training(*this->dweller));
    // Still listed at this point, so code that runs between the move and the next update may meet
    // an entry with no training.
    EXPECT_EQ(this->manager->Exist("d1"), c.listed);
    this->Frames(1);
    // "stop" tells that an entry left the list, so a dweller that was never listed gets none.
    EXPECT_EQ(this->told, c.listed ? (std::vector<std::string>{"cancel d1", "stop d1"})
                                   : std::vector<std::string>{"cancel d1"});
    EXPECT_FALSE(this->manager->Exist("d1"));
    // More passes, to show that the stop is raised once and not in every frame.
    this->Frames(2);
    EXPECT_EQ(this->told.size(), c.listed ? 2u : 1u);
  }
}

// Unlike a move, a restart after the pause asks the server and takes both values from its reply.
TYPED_TEST(ResourceTrainingTest, TheRestartTakesTheServersStartAndDurationOrClearsTheTrackOnFailure) {
  using T = TypeParam;
  this->dweller->ModuleUID = "room_a";
  // The pause is counted down for a dweller that may train again; the remaining pause is set short
  // so that the first frame ends it.
  T::CanTrainAgain(*this->dweller) = true;
  T::Restart(*this->dweller) = 0.01f;
  // The dweller's record comes second, after one with 7 s: taking the first record instead of
  // searching by uid would give the wrong duration.
  this->cloud->Answer(this->Fn("start"), std::string(R"({"success":true,"now":1700000123000,"playerDwellersData":)") +
                                              R"({"dwellers":[{"uid":"other",")" + T::kDurationField +
                                              R"(":7},{"uid":"d1",")" + T::kDurationField + R"(":45}]}})");
  this->Frames(3);
  ASSERT_EQ(this->Calls(this->Fn("start")), 1u);
  EXPECT_EQ(T::Start(*this->dweller), 1'700'000'123'000);
  EXPECT_EQ(T::Duration(*this->dweller), 45);  // the server's, not the table's 40
  EXPECT_TRUE(T::Training(*this->dweller));
  // 45 s from the reply, less the few frames that have passed since.
  EXPECT_GT(T::Remaining(*this->dweller), 44.0f);
  EXPECT_TRUE(this->manager->Exist("d1"));
  EXPECT_EQ(this->told, std::vector<std::string>{"start d1"});
  EXPECT_TRUE(this->reports.empty());

  // A failed start is reported with the track's type and leaves the dweller idle, not "starting".
  this->IdleAndAboutToRestart();
  // Drops the earlier success answer, so the failure is what the second start meets.
  this->cloud->replies.clear();
  this->cloud->Fail(this->Fn("start"), 1001, "down");
  this->Frames(3);
  // The total for the test: one call from the success above and one from the failure.
  EXPECT_EQ(this->Calls(this->Fn("start")), 2u);
  EXPECT_FALSE(T::Training(*this->dweller));
  EXPECT_EQ(T::Duration(*this->dweller), 0);
  // The manager's own report, beside any the backend service makes.
  const auto mine = std::count_if(this->reports.begin(), this->reports.end(), [](const auto& e) {
    return e.type == T::kStartFault && e.extraMessage.rfind("Error starting training dweller. Error: ", 0) == 0;
  });
  EXPECT_EQ(mine, 1);
  EXPECT_TRUE(this->log.Contains("Error starting to train dweller. Error: "));
}

// A start reply that names no record of the dweller is asked again after the pause; one that
// gives no time at all completes the training. Neither leaves it "training" at 0 s.
TYPED_TEST(ResourceTrainingTest, AStartReplyWithoutATimeNeverLeavesTheTrackRunningAtNothing) {
  using T = TypeParam;
  // Three replies: one without the dweller's record, one that has it with 0 s, and a normal one
  // with 45 s.
  const std::string none = std::string(R"({"success":true,"now":1700000123000,"playerDwellersData":)") +
                           R"({"dwellers":[{"uid":"other",")" + T::kDurationField + R"(":7}]}})";
  const std::string zero = std::string(R"({"success":true,"now":1700000123000,"playerDwellersData":)") +
                           R"({"dwellers":[{"uid":"d1",")" + T::kDurationField + R"(":0}]}})";
  const std::string full = std::string(R"({"success":true,"now":1700000123000,"playerDwellersData":)") +
                           R"({"dwellers":[{"uid":"d1",")" + T::kDurationField + R"(":45}]}})";
  this->dweller->ModuleUID = "room_a";
  T::CanTrainAgain(*this->dweller) = true;
  T::Restart(*this->dweller) = 0.01f;
  // The answers are used in the order they are queued: the first start finds no record, the second
  // gets the full one.
  this->cloud->Answer(this->Fn("start"), none);
  this->cloud->Answer(this->Fn("start"), full);
  this->Frames(3);
  ASSERT_EQ(this->Calls(this->Fn("start")), 1u);
  EXPECT_FALSE(T::Training(*this->dweller));
  // Allowed to train again, which is what makes the pause run and the second request go out.
  EXPECT_TRUE(T::CanTrainAgain(*this->dweller));
  // 360 frames are 6 s, just over the 5 s of TimeToRestartTraining.
  this->engine.StepFrames(6 * 60, 1.0 / 60);  // the pause, then the second start
  ASSERT_EQ(this->Calls(this->Fn("start")), 2u);
  this->Frames(2);
  EXPECT_TRUE(T::Training(*this->dweller));
  EXPECT_EQ(T::Duration(*this->dweller), 45);

  this->IdleAndAboutToRestart();
  this->cloud->replies.clear();
  this->cloud->Answer(this->Fn("start"), zero);
  this->Frames(3);
  EXPECT_FALSE(T::Training(*this->dweller));
  EXPECT_TRUE(T::Completed(*this->dweller)) << "over as it starts: to be collected";
  // A training of 0 s is finished on the spot, and the server is told so once.
  EXPECT_EQ(this->Calls(this->Fn("finish")), 1u);
}

// The speed-up acts locally first and corrects itself when the answer comes: an accepted one takes
// the reply's values, a refused or failed one restores the old level and currency.
TYPED_TEST(ResourceTrainingTest, ASpeedUpTakesTheServersLevelAndHardCurrencyAndARefusalPutsBothBack) {
  using T = TypeParam;
  struct Case {
    const char* name;
    const char* reply;  // null: the call fails
    int level, hc;
    bool reported, completed;
  };
  // Must stay alive as long as the cases, which keep a bare pointer into it.
  const std::string ok = std::string(R"({"success":true,")") + T::kLevelField + R"(":9,"hc":77})";
  // From level 3 and 100 currency the local guess is 4 and 80. The accepted reply says 9 and 77,
  // so neither the guess nor the old values could pass for the server's.
  const std::vector<Case> cases = {
      {"accepted with another hc", ok.c_str(), 9, 77, false, false},
      {"refused: not training", R"({"success":false,"error":"NOT_TRAINING"})", 3, 100, false, false},
      {"refused: already completed", R"({"success":false,"error":"TRAINING_COMPLETED"})", 3, 100, false, true},
      {"failed", nullptr, 3, 100, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->cloud->replies.clear();
    this->reports.clear();
    this->player->HardCurrency = 100;
    T::Level(*this->dweller) = 3;
    this->Running(600);  // 10 units of 60 s at 2 each
    ASSERT_EQ(this->manager->GetTrainingCost(*this->dweller), 20);
    if (c.reply) {
      this->cloud->Answer(this->Fn("speedUp"), c.reply);
    } else {
      this->cloud->Fail(this->Fn("speedUp"), 1001, "down");
    }
    this->told.clear();
    // Not awaited: everything up to the server call happens inside this line, and the checks right
    // after it see the state before the answer.
    this->manager->SpeedUpTraining(this->dweller).Forget();
    // Locally at once: one level more, the price paid, the track cleared.
    EXPECT_EQ(T::Level(*this->dweller), 4);
    EXPECT_EQ(this->player->HardCurrency, 80);
    EXPECT_FALSE(T::Training(*this->dweller));
    EXPECT_EQ(this->told, std::vector<std::string>{"speed-up d1"});
    this->Frames(2);
    EXPECT_EQ(T::Level(*this->dweller), c.level);
    EXPECT_EQ(this->player->HardCurrency, c.hc);
    // A refusal because the training was already completed leaves it waiting for collection; the
    // other outcomes do not.
    EXPECT_EQ(T::Completed(*this->dweller), c.completed);
    // A refusal is an ordinary answer and is not reported as an exception; only the failed call
    // is.
    const bool reported = std::any_of(this->reports.begin(), this->reports.end(),
                                      [](const auto& e) { return e.type == T::kSpeedUpFault; });
    EXPECT_EQ(reported, c.reported);
  }
}

TYPED_TEST(ResourceTrainingTest, ASpeedUpWithinTheFreeTimeIsFreeAndOneWithoutEnoughHardCurrencyChangesNothing) {
  using T = TypeParam;
  struct Case {
    float left;
    int price;
  };
  // The free time decides whether to pay, but is not deducted: 61 s are two started minutes and
  // cost 4, the same as 120 s, and 121 s are three and cost 6.
  for (const Case& c : {Case{60, 0}, Case{61, 4}, Case{120, 4}, Case{121, 6}}) {
    T::Remaining(*this->dweller) = c.left;
    EXPECT_EQ(this->manager->GetTrainingCost(*this->dweller), c.price) << c.left;
  }
  // One less than the price of 20 for 600 s.
  this->player->HardCurrency = 19;
  T::Level(*this->dweller) = 3;
  this->Running(600);
  this->told.clear();
  this->manager->SpeedUpTraining(this->dweller).Forget();
  this->Frames(2);
  // The check comes before any change, so there is no "speed-up" event, no level and no server
  // call to undo.
  EXPECT_EQ(this->told, std::vector<std::string>{"no hc"});
  EXPECT_EQ(T::Level(*this->dweller), 3);
  EXPECT_EQ(this->player->HardCurrency, 19);
  EXPECT_TRUE(T::Training(*this->dweller));
  EXPECT_EQ(this->Calls(this->Fn("speedUp")), 0u);
}

TYPED_TEST(ResourceTrainingTest, ACollectionRaisesTheLevelLocallyThenTakesTheServersAndRestartsAfterThePause) {
  using T = TypeParam;
  struct Case {
    int level, local;
  };
  // The local rise is one level but never to less than 2: 0 and 1 both give 2, and 4 gives 5.
  for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{4, 5}}) {
    SCOPED_TRACE(c.level);
    this->cloud->replies.clear();
    this->cloud->calls.clear();
    this->dweller->ModuleUID = "room_a";
    T::Level(*this->dweller) = c.level;
    this->manager->MarkTrainingAsCompleted(*this->dweller);
    // Level 7 differs from each local result, so the later check proves that the reply's level was
    // taken.
    this->cloud->Answer(this->Fn("collect"), std::string(R"({"success":true,")") + T::kLevelField + R"(":7})");
    this->cloud->Answer(this->Fn("start"), std::string(R"({"success":true,"now":1700000200000,"playerDwellersData":)") +
                                                R"({"dwellers":[{"uid":"d1",")" + T::kDurationField + R"(":33}]}})");
    this->told.clear();
    T::Collect(*this->manager, this->dweller).Forget();
    EXPECT_EQ(T::Level(*this->dweller), c.local);
    // Cleared before the answer, so the same result no longer shows as waiting for collection.
    EXPECT_FALSE(T::Completed(*this->dweller));
    EXPECT_EQ(this->told, std::vector<std::string>{"collected d1"});
    this->Frames(2);
    EXPECT_EQ(T::Level(*this->dweller), 7);
    EXPECT_TRUE(T::CanTrainAgain(*this->dweller));
    // The next start waits the 5 s pause on game time.
    this->engine.StepFrames(4 * 60, 1.0 / 60);
    EXPECT_EQ(this->Calls(this->Fn("start")), 0u);
    this->engine.StepFrames(70, 1.0 / 60);
    EXPECT_EQ(this->Calls(this->Fn("start")), 1u);
    this->Frames(2);
    EXPECT_EQ(T::Duration(*this->dweller), 33);
    EXPECT_TRUE(T::Training(*this->dweller));
    // Ends the new training, so the next case does not begin with it still running.
    this->dweller->CancelAccountTraining();
    this->dweller->CancelFoodTraining();
    this->dweller->CancelGunpowderTraining();
  }
}

// A collection the server refuses or that fails keeps the level the server has and lets the
// track start again after the pause, with the dweller left where it is.
TYPED_TEST(ResourceTrainingTest, AnUnbookedCollectionLeavesTheLevelAndStartsTheTrackAgain) {
  using T = TypeParam;
  // Both ways of not booking the collection end alike, apart from how the server answers.
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "failed");
    this->cloud->replies.clear();
    this->cloud->calls.clear();
    this->dweller->ModuleUID = "room_a";
    T::Level(*this->dweller) = 3;
    this->manager->MarkTrainingAsCompleted(*this->dweller);
    if (refused) {
      this->cloud->Answer(this->Fn("collect"), R"({"success":false,"errorCode":"REFUSED_NOT_READY"})");
    } else {
      this->cloud->Fail(this->Fn("collect"), 500, "unreachable");
    }
    this->cloud->Answer(this->Fn("start"), std::string(R"({"success":true,"now":1700000200000,"playerDwellersData":)") +
                                               R"({"dwellers":[{"uid":"d1",")" + T::kDurationField + R"(":33}]}})");
    T::Collect(*this->manager, this->dweller).Forget();
    this->Frames(2);
    // The local rise to 4 has been taken back.
    EXPECT_EQ(T::Level(*this->dweller), 3);
    // The track is not stuck: the dweller can train again, and the start below goes out after the
    // usual pause.
    EXPECT_TRUE(T::CanTrainAgain(*this->dweller));
    EXPECT_FALSE(T::Completed(*this->dweller));
    this->engine.StepFrames(4 * 60, 1.0 / 60);
    EXPECT_EQ(this->Calls(this->Fn("start")), 0u) << "not before the pause";
    this->engine.StepFrames(70, 1.0 / 60);
    EXPECT_EQ(this->Calls(this->Fn("start")), 1u);
    this->Frames(2);
    EXPECT_TRUE(T::Training(*this->dweller));
    this->reports.clear();
    this->dweller->CancelAccountTraining();
    this->dweller->CancelFoodTraining();
    this->dweller->CancelGunpowderTraining();
  }
}

// Whether the dweller stays listed depends on the level after the reply, compared with the room's
// cap of 10.
TYPED_TEST(ResourceTrainingTest, ACollectionUpToTheRoomsCapTakesTheDwellerOffTheListInTheNextPass) {
  using T = TypeParam;
  struct Case {
    int reply;
    bool leaves;
  };
  // From level 8 the local rise gives 9. A reply of 10 reaches the cap and the dweller leaves; a
  // reply of 9 keeps it listed for the next start.
  for (const Case& c : {Case{10, true}, Case{9, false}}) {
    SCOPED_TRACE(c.reply);
    this->cloud->replies.clear();
    this->dweller->ModuleUID = "room_a";
    T::Level(*this->dweller) = 8;
    this->manager->MarkTrainingAsCompleted(*this->dweller);
    this->cloud->Answer(this->Fn("collect"),
                        std::string(R"({"success":true,")") + T::kLevelField + "\":" + std::to_string(c.reply) + "}");
    T::Collect(*this->manager, this->dweller).Forget();
    // Drops the "collected" entry, so that what follows comes from the reply and the passes after
    // it.
    this->told.clear();
    this->Frames(3);
    EXPECT_EQ(T::Level(*this->dweller), c.reply);  // the reply's level even at the cap
    EXPECT_EQ(this->manager->Exist("d1"), !c.leaves);
    // Three frames are run, yet the stop is raised once, in the pass that takes the dweller off.
    EXPECT_EQ(std::count(this->told.begin(), this->told.end(), "stop d1"), c.leaves ? 1 : 0);
    this->manager->RemoveFromList(*this->dweller);
  }
}

// The time left is worked out from start, duration and the server time that the event brings, not
// from the countdown, which stood still in the background.
TYPED_TEST(ResourceTrainingTest, ABackgroundReturnPastTheEndSendsTheFinishOnce) {
  using T = TypeParam;
  struct Case {
    const char* name;
    int64_t startedAgoMs;
    bool completes;
    int left;
  };
  // With a duration of 30 s: 30,000 ms ago leaves nothing and completes, 29,001 ms ago leaves
  // 0.999 s, told as 1, and 10,500 ms ago leaves 19.5 s, told as 20.
  const std::vector<Case> cases = {
      {"long past the end", 100'000, true, 0},
      {"exactly at the end", 30'000, true, 0},
      {"999 ms short of the end", 29'001, false, 1},
      {"10.5 s in", 10'500, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->cloud->calls.clear();
    this->manager->RemoveFromList(*this->dweller);
    this->dweller->ModuleUID = "room_a";
    this->dweller->CancelAccountTraining();
    this->dweller->CancelFoodTraining();
    this->dweller->CancelGunpowderTraining();
    // The fields are set by hand and the dweller is off the manager's list, so the catch-up must
    // not rely on the list to find it.
    T::Training(*this->dweller) = true;
    T::Start(*this->dweller) = kNow - c.startedAgoMs;
    T::Duration(*this->dweller) = 30;
    this->told.clear();
    GameEvents::OnResumeFromBackground.Invoke(kNow);
    this->Frames(2);
    // A second return half a second later: a training completed by the first must not be finished
    // again. In the 29,001 ms case 499 ms are still left, so it goes on running.
    GameEvents::OnResumeFromBackground.Invoke(kNow + 500);
    this->Frames(2);
    EXPECT_EQ(this->Calls(this->Fn("finish")), c.completes ? 1u : 0u);
    EXPECT_EQ(T::Completed(*this->dweller), c.completes);
    if (c.completes) {
      EXPECT_EQ(std::count(this->told.begin(), this->told.end(), "complete d1"), 1);
    } else {
      // Only the first event is compared, since the second return may tell a new time.
      EXPECT_EQ(this->told.front(), "resumed d1 " + std::to_string(c.left));
    }
  }
}

// The move starts the track with local values; the reply to the move then replaces them, so the
// countdown agrees with the server's.
TYPED_TEST(ResourceTrainingTest, TheMovesReplySetsTheStartAndDurationOfTheTrackTheMoveBegan) {
  using T = TypeParam;
  this->Move("room_a");
  ASSERT_TRUE(T::Training(*this->dweller));
  DwellerData record;
  record.uid = "d1";
  // All three tracks get the same values, so one record serves whichever track is tested.
  record.accountTrainingDuration = record.foodTrainingDuration = record.gunpowderTrainingDuration = 50;
  record.timestampStartAccountTraining = record.timestampStartFoodTraining = record.timestampStartGunpowderTraining =
      kNow - 10'500;
  this->manager->ApplyMoveReply(*this->dweller, record);
  EXPECT_EQ(T::Start(*this->dweller), kNow - 10'500);
  EXPECT_EQ(T::Duration(*this->dweller), 50);
  // 50 s less 10.5 s leaves 39.5 s, which is rounded up to whole seconds.
  EXPECT_FLOAT_EQ(T::Remaining(*this->dweller), 40);

  // A dweller that did not start here keeps its track as it is.
  this->Move("hall");
  // A reply that arrives after the dweller has left again must not bring the cancelled training
  // back, though the record still holds a start and a duration.
  this->manager->ApplyMoveReply(*this->dweller, record);
  EXPECT_FALSE(T::Training(*this->dweller));
  EXPECT_EQ(T::Duration(*this->dweller), 0);
}

}  // namespace
}  // namespace burrow
