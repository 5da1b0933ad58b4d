// The player data's fighter-training requests, the health restore after a battle, the
// missing location unlocks, the progress save and the screen changes, on a fake cloud.

#include "player/PlayerData.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/StoryProgressData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using Type = ErrorManager::GameExceptionType;
using Origin = ErrorManager::GameExceptionOrigin;
using Report = ErrorManager::GameException;
constexpr double kFrame = 1.0 / 60;

// The managers these requests reach: the roster with its characters, the training manager,
// the items' cloth defenses, the world map and the story.
class SceneManagers final : public testing::SceneManagersStub {
 public:
  // The stub's answers are plain public fields: a test fills them in before acting and reads calls
  // and hitPoints afterwards.
  std::vector<DwellerCharacter> characters;
  std::map<std::string, float> defenses;  // by cloth instance id
  std::vector<std::shared_ptr<GlobalLocationData>> locations;
  // One text per call in the order made, so a comparison of the whole list also proves the order
  // and that no other recorded call happened.
  std::vector<std::string> calls;
  std::map<std::string, std::pair<int, int>> hitPoints;  // current, maximum by dweller
  float restartPause = 30;
  bool mapShown = false;

  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string&) override { return nullptr; }

  void UpdatePlayerMissions(const PlayerMissionsData&) override { calls.push_back("missions"); }
  void StartTraining(UnitInfoData& dweller) override { calls.push_back("start " + dweller.UID); }
  void CollectTrainingCompleted(UnitInfoData& dweller) override { calls.push_back("collected " + dweller.UID); }
  float TimeToRestartTraining() override { return restartPause; }
  std::vector<DwellerCharacter> DwellerCharacters() override { return characters; }
  // An id that is not in the map gives nullopt, which stands for a cloth the items no longer know.
  std::optional<float> GetClothDefense(const std::string& id) override {
    const auto it = defenses.find(id);
    return it == defenses.end() ? std::nullopt : std::optional<float>(it->second);
  }
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& uid) override {
    for (const auto& location : locations) {
      if (location->UID == uid) return location.get();
    }
    return nullptr;
  }
  void ShowMap() override { mapShown = true; }
  void HideMap() override { mapShown = false; }
  void ProcessStoryProgress(const std::string& uid, const std::vector<StoryCheckpoint>& checkpoints) override {
    calls.push_back("story " + uid + " " + std::to_string(checkpoints.size()));
  }

  // Makes a dweller and puts it into the roster. The returned pointer shares the object, so a test
  // sees the changes made by the player data directly.
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->ModuleUID = "zizeriz_module_1_0";
    roster.push_back(d);
    return d;
  }
  // A character with hit points, or without them.
  void Character(const std::shared_ptr<UnitInfoData>& dweller, bool withHitPoints = true) {
    DwellerCharacter character{dweller, nullptr};
    if (withHitPoints) {
      // The uid is copied into the callback, and this refers to the managers that own the
      // character list, so the callback does not outlive the map it writes to.
      character.setHitPoints = [this, uid = dweller->UID](int current, int max) { hitPoints[uid] = {current, max}; };
    }
    characters.push_back(character);
  }
  // A location with one point per entry: the location that winning it unlocks ("" for none).
  GlobalLocationData& Location(const std::string& uid, bool locked, const std::vector<std::string>& unlocks = {}) {
    auto location = std::make_shared<GlobalLocationData>();
    location->UID = uid;
    location->IsLocked = locked;
    for (size_t i = 0; i < unlocks.size(); ++i) {
      auto point = std::make_shared<PointLocationData>();
      point->UID = uid + "_p" + std::to_string(i);
      point->GlobalLocationUnlockedAfterWonBattle = unlocks[i];
      location->PointLocations.push_back(point);
    }
    locations.push_back(location);
    return *location;
  }
};

// Sets up an engine, a fake cloud and a player data component for each test. Events, the backend
// client and the session ticket are global state, so the destructor has to undo what the
// constructor put there.
class TrainingAndWorldTest : public ::testing::Test {
 protected:
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }
  TrainingAndWorldTest() : host_(Host()) {
    // The client that was set before is kept and put back by the destructor, so that later tests
    // do not talk to this fake.
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // The step comes before the managers are handed over: a Start that runs in it finds none and
    // does not begin the start-up sequence, which would add requests and events of its own.
    engine.Step(kFrame);
    player->SetSceneManagers(managers);
    // A known balance, against which the collect test shows that the reply's hard currency is not
    // taken.
    player->HardCurrency = 50;
    // Rows of levels 1 to 3.
    player->TrainingSettings.ServerSettings = {
        {.uid = "t1", .duration = 600, .newInitialMaxHealth = 60},
        {.uid = "t2", .duration = 1200, .newInitialMaxHealth = 70},
        {.uid = "t3", .duration = 1800, .newInitialMaxHealth = 80},
    };
    // Both waiting events go into one list, so an empty list proves that a request neither opened
    // nor closed the waiting screen.
    GameEvents::OnStartWaiting.Add(this, [this] { waits.push_back("start"); });
    GameEvents::OnEndWaiting.Add(this, [this] { waits.push_back("end"); });
    GameEvents::OnThrowException.Add(this, [this](Report r) { reports.push_back(std::move(r)); });
    GameEvents::OnMissingGlobalLocationUnlocked.Add(this,
                                                    [this](GlobalLocationData& l) { unlockedEvents.push_back(l.UID); });
    GameEvents::OnScreenHasChanged.Add(this, [this](PlayerData::ScreenType s) { screens.push_back(s); });
  }
  ~TrainingAndWorldTest() override {
    // The listeners capture this fixture. Left in the global events, they would be called after it
    // has been destroyed.
    GameEvents::OnStartWaiting.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    GameEvents::OnMissingGlobalLocationUnlocked.RemoveAll(this);
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }

  void Run(double seconds = 0.2) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.2 seconds are 12 frames and 0.5
    // seconds are 30. Without it a quotient just below a whole number would lose a frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // A failed request is reported by the backend operation and again by the client's logic. This
  // finds the newest of the second kind, or null. The pointer goes into reports and is valid until
  // that list changes.
  const Report* LastClientReport() const {
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
      if (it->origin == Origin::CLIENT_LOGIC) return &*it;
    }
    return nullptr;
  }
  std::string Parameters(size_t call) const {
    // A call that was not made gives an empty text, so the expectation fails with a message
    // instead of reading past the end.
    return call < cloud->calls.size() ? cloud->calls[call].parameters : std::string();
  }
  // Replaces the player's whole progress; whatever an earlier case set is gone.
  void Progress(std::vector<GlobalLocationProgress> entries) {
    profile::PlayerProgressData progress;
    progress.globalLocationsProgress = std::move(entries);
    player->SetPlayerProgressData(progress);
  }
  static GlobalLocationProgress Entry(const std::string& uid, int amount) {
    GlobalLocationProgress entry;
    entry.uid = uid;
    entry.mainProgressAmount = amount;
    return entry;
  }

  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<testing::FakeCloud> cloud = std::make_shared<testing::FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<SceneManagers> managers = std::make_shared<SceneManagers>();
  PlayerData* player = nullptr;
  std::vector<std::string> waits;
  std::vector<Report> reports;
  std::vector<std::string> unlockedEvents;
  std::vector<PlayerData::ScreenType> screens;
  engine::LogCapture log;
};

// ---- the handler pattern's failure path, once per kind of handler

TEST_F(TrainingAndWorldTest, AFailedRequestIsReportedOnceMoreWithoutWaitingAndChangesNothing) {
  // One row for each kind of request that shares the failure path: how to start it, the cloud
  // function it must reach, and the type and text the client must report.
  struct Case {
    const char* kind;
    const char* function;
    std::function<void(PlayerData&, UnitInfoData&)> request;
    Type type;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"start", "startTrainingDweller", [](PlayerData& p, UnitInfoData& d) { p.StartDwellerTraining(d); },
       Type::START_TRAINING_DWELLER, "Error starting training dweller. Error: down"},
      {"start by a move", "startTrainingDweller",
       [](PlayerData& p, UnitInfoData& d) { p.StartDwellerTrainingByMovement(d).Forget(); },
       Type::START_TRAINING_DWELLER, "Error starting training dweller. Error: down"},
      {"finish", "finishTrainingDweller", [](PlayerData& p, UnitInfoData& d) { p.CompleteDwellerTraining(d); },
       Type::FINISH_TRAINING_DWELLER, "Error finishing training dweller. Error: down"},
      {"collect", "recollectTrainingDweller", [](PlayerData& p, UnitInfoData& d) { p.RecollectDwellerTraining(d); },
       Type::COLLECT_TRAINING_DWELLER, "Error trying to collect training dweller. Error: down"},
      {"progress save", "updateGlobalLocationsData",
       [](PlayerData& p, UnitInfoData&) { p.UpdateGlobalLocationProgress(GlobalLocationData{.UID = "loc"}); },
       Type::UPDATE_GLOBAL_LOCATIONS_DATA, "down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The fixture is shared by all rows, so replies, calls and reports from the row before must go
    // first.
    cloud->replies.clear();
    cloud->calls.clear();
    reports.clear();
    managers->calls.clear();
    cloud->Fail(c.function, 2, "down");
    const auto dweller = managers->Dweller("d1");
    dweller->TrainingLevel = 1;
    // An arbitrary mark. Finding 77 again afterwards shows that the failed request did not write a
    // start time.
    dweller->TimestampStartTraining = 77;
    c.request(*player, *dweller);
    Run();
    // An ASSERT, since the later checks mean nothing if a different function was called. The exact
    // list also shows that the failed call was not repeated.
    ASSERT_EQ(cloud->functions(), std::vector<std::string>{c.function});
    const Report* report = LastClientReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->type, c.type);
    EXPECT_EQ(report->extraMessage, c.text);
    EXPECT_GE(reports.size(), 2u);  // the operation reported first
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(managers->calls.empty());
    EXPECT_EQ(dweller->TrainingLevel, 1);
    EXPECT_EQ(dweller->TimestampStartTraining, 77);
  }
}

// ---- fighter training

TEST_F(TrainingAndWorldTest, AStartAsksWithTheClientsValuesAndTakesTheServersClockAndDuration) {
  const auto dweller = managers->Dweller("d1");
  dweller->TrainingLevel = 1;
  // The request must carry the 5, while the dweller must end up with the 1200 of the reply.
  dweller->TrainingDuration = 5;  // a tampered duration is only asked for
  // The record for d0 stands first with another duration, so the test fails if the first record is
  // taken instead of the one with the matching uid.
  cloud->Answer("startTrainingDweller",
                R"({"success":true,"now":1700000000000,)"
                R"("playerDwellersData":{"dwellers":[{"uid":"d0","trainingDuration":9},)"
                R"({"uid":"d1","trainingLevel":1,"trainingDuration":1200}]}})");
  // Raised as an event and not called directly, which also covers the handler's entry in
  // PlayerData::Subscribe.
  GameEvents::OnStartDwellerTraining.Invoke(*dweller);
  Run();
  ASSERT_EQ(cloud->functions(), std::vector<std::string>{"startTrainingDweller"});
  // Compared as raw text, so the names, the values and the order of the fields all have to match.
  EXPECT_NE(Parameters(0).find(R"("dwellerUID":"d1","trainingDuration":5,"currentTrainingLevel":1,)"
                               R"("currentModuleUID":"zizeriz_module_1_0")"),
            std::string::npos)
      << Parameters(0);
  // The start time is the reply's now, not a clock on the device.
  EXPECT_EQ(dweller->TimestampStartTraining, 1700000000000);
  EXPECT_EQ(dweller->TrainingDuration, 1200);
  EXPECT_EQ(managers->calls, std::vector<std::string>{"start d1"});
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(log.Contains("BEFORE BACKEND RESPONSE - Start Training - Dweller: d1, current training level: 1"));
  EXPECT_TRUE(log.Contains("POST BACKEND RESPONSE - Start Training - Dweller: d1, current training level: 1"));
}

TEST_F(TrainingAndWorldTest, ASecondStartOfARunningTrainingTakesTheStartTheServerRecorded) {
  // A move into a gym and the restart both ask; the server keeps the first start.
  const struct {
    const char* name;
    const char* record;
    int64_t start;
  } cases[] = {
      {"running", R"({"uid":"d1","isTraining":true,"timestampStartTraining":1699999990000,"trainingDuration":120})",
       1699999990000},
      {"just started", R"({"uid":"d1","isTraining":true,"timestampStartTraining":1700000000000,"trainingDuration":120})",
       1700000000000},
      {"not in the reply", R"({"uid":"d0","isTraining":true,"timestampStartTraining":5,"trainingDuration":120})",
       1700000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    const auto dweller = managers->Dweller("d1");
    dweller->TrainingLevel = 1;
    cloud->Answer("startTrainingDweller", std::string(R"({"success":true,"now":1700000000000,)") +
                                              R"("playerDwellersData":{"dwellers":[)" + c.record + "]}}");
    player->StartDwellerTraining(*dweller);
    Run();
    EXPECT_EQ(dweller->TimestampStartTraining, c.start);
  }
}

TEST_F(TrainingAndWorldTest, ARefusedStartLeavesTheDwellerAndTheTrainingManagerAlone) {
  const auto dweller = managers->Dweller("d1");
  dweller->TimestampStartTraining = 42;
  // The refusal carries a now of 99 on purpose: the handler must look at success before it copies
  // anything, so the 42 stays.
  cloud->Answer("startTrainingDweller", R"({"success":false,"error":"Training was already started","now":99})");
  player->StartDwellerTraining(*dweller);
  Run();
  EXPECT_EQ(dweller->TimestampStartTraining, 42);
  EXPECT_TRUE(managers->calls.empty());
}

TEST_F(TrainingAndWorldTest, AStartByAMoveAsksForTheNextLevelsRowAndTrainsOnlyOnSuccess) {
  struct Case {
    const char* name;
    const char* reply;
    bool trains;
    // 1790 comes from the reply's record, 1800 is the requested duration when the reply names no
    // dweller, and 0 is the untouched value after a refusal.
    int duration;  // afterwards
  };
  const std::vector<Case> cases = {
      {"accepted, the reply's duration", R"({"success":true,"now":5000,"playerDwellersData":{"dwellers":)"
                                         R"([{"uid":"d1","trainingDuration":1790}]}})",
       true, 1790},
      {"accepted without the dweller", R"({"success":true,"now":5000})", true, 1800},
      {"refused", R"({"success":false,"error":"no"})", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    cloud->calls.clear();
    managers->calls.clear();
    managers->roster.clear();
    const auto dweller = managers->Dweller("d1");
    dweller->TrainingLevel = 2;
    cloud->Answer("startTrainingDweller", c.reply);
    // At 0 the automatic restart could ask for the same training a second time while this request
    // is under way.
    dweller->TimeToRestartNextLevelTraining = 0;  // idle: the restart would start one at once
    auto task = player->StartDwellerTrainingByMovement(*dweller);
    // Checked before any frame has run: the pause must be set in the part of the task that runs at
    // once, not after the reply.
    EXPECT_EQ(dweller->TimeToRestartNextLevelTraining, managers->restartPause) << "held while the start is asked for";
    Run();
    ASSERT_TRUE(task.IsCompleted());
    // A refusal is not an exception here: the task completes normally in all three cases, and the
    // dweller's state tells them apart.
    EXPECT_FALSE(task.IsFaulted());
    // Level 2 asks for the third row's duration.
    EXPECT_NE(Parameters(0).find(R"("trainingDuration":1800,"currentTrainingLevel":2)"), std::string::npos);
    EXPECT_EQ(dweller->IsTraining, c.trains);
    EXPECT_EQ(dweller->TrainingDuration, c.duration);
    EXPECT_EQ(dweller->TimestampStartTraining, c.trains ? 5000 : 0);
    // The training manager is told just after an accepted start; a refusal must leave its list of
    // calls empty.
    EXPECT_EQ(managers->calls, c.trains ? std::vector<std::string>{"start d1"} : std::vector<std::string>{});
  }
}

TEST_F(TrainingAndWorldTest, AFinishSendsTheDwellerAndAppliesNothing) {
  const auto dweller = managers->Dweller("d1");
  dweller->TrainingLevel = 3;
  GameEvents::OnCompleteDwellerTraining.Invoke(*dweller);
  Run();
  ASSERT_EQ(cloud->functions(), std::vector<std::string>{"finishTrainingDweller"});
  EXPECT_NE(Parameters(0).find(R"("dwellerUID":"d1")"), std::string::npos);
  // Finishing does not raise the level. The new level arrives with the collect request, which the
  // next test covers.
  EXPECT_EQ(dweller->TrainingLevel, 3);
  EXPECT_TRUE(reports.empty());
}

TEST_F(TrainingAndWorldTest, ACollectTakesTheServersLevelNeverItsHardCurrencyAndMissionsOnlyWhenUpdated) {
  // Both replies carry level 4 and a hard currency of 1; they differ just in the missions flag, so
  // a difference in the calls can come from nothing else.
  struct Case {
    const char* name;
    const char* reply;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"missions unchanged", R"({"success":true,"trainingLevel":4,"hc":1,"updatePlayerMissions":false})",
       {"collected d1"}},
      {"missions updated", R"({"success":true,"trainingLevel":4,"hc":1,"updatePlayerMissions":true})",
       {"collected d1", "missions"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    cloud->calls.clear();
    managers->calls.clear();
    managers->roster.clear();
    const auto dweller = managers->Dweller("d1");
    // Sent as 9 and answered with 4: the request shows the local value going out, and the dweller
    // must end with the server's.
    dweller->TrainingLevel = 9;  // a raised local level is not what the server says
    dweller->TrainingWasCompleted = true;
    cloud->Answer("recollectTrainingDweller", c.reply);
    GameEvents::OnRecollectTrainingCompleted.Invoke(*dweller);
    Run();
    ASSERT_EQ(cloud->functions(), std::vector<std::string>{"recollectTrainingDweller"});
    // The dweller's whole record goes as it is now.
    EXPECT_NE(Parameters(0).find(R"("dwellerToUpdate":{"uid":"d1")"), std::string::npos) << Parameters(0);
    EXPECT_NE(Parameters(0).find(R"("trainingLevel":9)"), std::string::npos);
    EXPECT_EQ(dweller->TrainingLevel, 4);
    EXPECT_TRUE(dweller->CanTrainAgain);
    // The pause comes from the training manager's restartPause, which is 30 in this fixture; the
    // log line below prints the same number.
    EXPECT_EQ(dweller->TimeToRestartNextLevelTraining, 30);
    // Still the 50 from the fixture, although the reply says 1.
    EXPECT_EQ(player->HardCurrency, 50);
    // The order counts: the training manager hears of the collect before the missions are updated.
    EXPECT_EQ(managers->calls, c.calls);
    EXPECT_TRUE(log.Contains("Dweller d1 new Fighter level is <b>4</b>. It can TRAIN again after 30 seconds!"));
  }
}

TEST_F(TrainingAndWorldTest, ARefusedCollectKeepsTheLevel) {
  const auto dweller = managers->Dweller("d1");
  dweller->TrainingLevel = 2;
  // The refusal still contains a training level of 3; taking it would reward a training that was
  // not completed.
  cloud->Answer("recollectTrainingDweller", R"({"success":false,"errorCode":"Training not completed","trainingLevel":3})");
  player->RecollectDwellerTraining(*dweller);
  Run();
  EXPECT_EQ(dweller->TrainingLevel, 2);
  EXPECT_FALSE(dweller->CanTrainAgain);
  EXPECT_TRUE(managers->calls.empty());
}

// Two records share the uid b, and the level tells which one was returned. An unknown uid gives a
// default record with an empty uid, so a caller can recognise it by that.
TEST_F(TrainingAndWorldTest, TheReplysRecordIsTheFirstWithTheUidOrAnEmptyOne) {
  std::vector<DwellerData> dwellers(3);
  dwellers[0].uid = "a";
  dwellers[1].uid = "b";
  dwellers[1].trainingLevel = 1;
  dwellers[2].uid = "b";
  dwellers[2].trainingLevel = 2;
  EXPECT_EQ(PlayerData::GetDwellerData("b", dwellers).trainingLevel, 1);
  const DwellerData none = PlayerData::GetDwellerData("z", dwellers);
  EXPECT_TRUE(none.uid.empty());
  EXPECT_EQ(none.trainingLevel, 0);
}

// ---- health after a battle

TEST_F(TrainingAndWorldTest, HurtDwellersHealToTheNextRowWithTheClothsDefenseAndABrokenCharacterIsSkipped) {
  const auto hurt = managers->Dweller("hurt");
  hurt->BaseData.InitialHealth = 50;
  hurt->Health = 30;
  hurt->TrainingLevel = 2;  // next row: 80
  hurt->ClothEquippedUID = "cloth1";
  // Level 2 heals to the third row's 80. The defense raises just the maximum: 80 + 12.7 is 92.7,
  // cut to 92.
  managers->defenses["cloth1"] = 12.7f;
  const auto broken = managers->Dweller("broken");
  broken->BaseData.InitialHealth = 50;
  broken->Health = 10;
  // Level 0 reads the first row, 60. The cloth's id is not in the defenses, so nothing is added
  // and the maximum is 60 too.
  const auto unknownCloth = managers->Dweller("plain");
  unknownCloth->BaseData.InitialHealth = 50;
  unknownCloth->Health = 49;
  unknownCloth->ClothEquippedUID = "gone";
  // Health equals the initial 50, so this dweller does not count as hurt and keeps its values,
  // although its maximum is 55.
  const auto healthy = managers->Dweller("healthy");
  healthy->BaseData.InitialHealth = 50;
  healthy->Health = 50;
  healthy->MaxHealth = 55;
  managers->Character(broken, false);  // first: it must not stop the rest
  managers->Character(hurt);
  managers->Character(unknownCloth);
  managers->Character(healthy);

  player->ResumeAllDwellersHealth();
  EXPECT_TRUE(log.Contains("Health of character broken is null", engine::LogLevel::Error));
  EXPECT_EQ(broken->Health, 10);
  EXPECT_EQ(hurt->Health, 80);
  EXPECT_EQ(hurt->MaxHealth, 92);
  EXPECT_EQ(unknownCloth->Health, 60);
  EXPECT_EQ(unknownCloth->MaxHealth, 60);
  EXPECT_EQ(healthy->Health, 50);
  EXPECT_EQ(healthy->MaxHealth, 55);
  // The whole map is compared: the two healed characters get their hit points, and there is no
  // entry for the healthy or the broken one.
  EXPECT_EQ(managers->hitPoints, (std::map<std::string, std::pair<int, int>>{{"hurt", {80, 92}}, {"plain", {60, 60}}}));
}

// ---- missing location unlocks

TEST_F(TrainingAndWorldTest, TheUnlockPassUnlocksWhatTheProgressWonSkipsTheRestAndGoesOnPastAShortLocation) {
  // The progress amount says how many points were won, counted from the first. With 3 for a, all
  // its points count: b is unlocked, the second point unlocks nothing, and c is open already.
  managers->Location("a", false, {"b", "", "c"});
  managers->Location("b", true);
  managers->Location("c", false);  // already unlocked: no call
  managers->Location("short", false, {"d"});
  managers->Location("d", true);
  managers->Location("e", false, {"f"});
  managers->Location("f", true);
  managers->Location("g", false, {"h"});
  managers->Location("h", true);
  // Each entry is a case: an uid without a location, a full location, one that counts 4 points but
  // has 1, an ordinary one, and one with 0 points won, whose target h must stay locked.
  Progress({Entry("unknown", 3), Entry("a", 3), Entry("short", 4), Entry("e", 1), Entry("g", 0)});
  cloud->Answer("unlockGlobalLocation",
                R"({"success":true,"storyProgressUpdated":true,"storyCheckpointUid":"cp1",)"
                R"("storyProgressData":{"checkpoints":[{"uid":"cp1"},{"uid":"cp2"}]}})");
  // Just the first answer brings story progress, so the story must be processed once even though
  // three unlocks succeed.
  cloud->Answer("unlockGlobalLocation", R"({"success":true})");

  auto pass = player->CheckUnlockLocations();
  Run(0.5);
  ASSERT_TRUE(pass.IsCompleted());
  ASSERT_EQ(cloud->functions(), (std::vector<std::string>(3, "unlockGlobalLocation")));
  EXPECT_NE(Parameters(0).find(R"("global_location_uid":"b")"), std::string::npos);
  EXPECT_NE(Parameters(1).find(R"("global_location_uid":"d")"), std::string::npos);
  // Past the location whose progress counts more points than it has.
  EXPECT_NE(Parameters(2).find(R"("global_location_uid":"f")"), std::string::npos);
  EXPECT_EQ(unlockedEvents, (std::vector<std::string>{"b", "d", "f"}));
  EXPECT_FALSE(managers->GetGlobalLocationDataByUID("f")->IsLocked);
  EXPECT_TRUE(managers->GetGlobalLocationDataByUID("h")->IsLocked);
  // The text holds the checkpoint's uid and the number of checkpoints in the reply, here two.
  EXPECT_EQ(managers->calls, std::vector<std::string>{"story cp1 2"});
  EXPECT_TRUE(log.Contains("Trying to unlock missing location: b"));
  EXPECT_TRUE(log.Contains("<b>Completed</b> unlock of missing location: f"));
  // Comes from the location short: d is unlocked first, then the count runs past its single point.
  // The error is logged and the pass goes on with e.
  EXPECT_TRUE(log.Contains("Something wrong happen when trying to check unlock locations", engine::LogLevel::Error));
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(waits.empty());
}

TEST_F(TrainingAndWorldTest, ARefusedOrFailedUnlockEndsThePassWithoutAReportAndLeavesTheRestForTheNextStart) {
  struct Case {
    const char* name;
    std::function<void(testing::FakeCloud&)> answer;
  };
  const std::vector<Case> cases = {
      // The operation faults on a refusal as on a failure (it reported both itself).
      {"refused", [](testing::FakeCloud& c) { c.Answer("unlockGlobalLocation", R"({"success":false,"error":"no"})"); }},
      {"failed", [](testing::FakeCloud& c) { c.Fail("unlockGlobalLocation", 2, "down"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    managers->locations.clear();
    cloud->replies.clear();
    cloud->calls.clear();
    reports.clear();
    log.Clear();
    // Two unlocks are due, so a pass that went on after the first failure would show a second
    // call.
    managers->Location("a", false, {"b", "c"});
    managers->Location("b", true);
    managers->Location("c", true);
    Progress({Entry("a", 2)});
    c.answer(*cloud);
    auto pass = player->CheckUnlockLocations();
    Run(0.5);
    ASSERT_TRUE(pass.IsCompleted());
    // The pass handles the failure itself. InitializeGame starts it without awaiting it, so a
    // faulted task would have no one to receive its exception.
    EXPECT_FALSE(pass.IsFaulted());
    EXPECT_EQ(cloud->functions(), std::vector<std::string>{"unlockGlobalLocation"});
    EXPECT_TRUE(managers->GetGlobalLocationDataByUID("b")->IsLocked);
    EXPECT_TRUE(managers->GetGlobalLocationDataByUID("c")->IsLocked);
    EXPECT_TRUE(unlockedEvents.empty());
    // Just the operation's own report may exist; the pass adds none from the client's logic and
    // leaves a log line instead.
    EXPECT_EQ(LastClientReport(), nullptr);
    EXPECT_TRUE(log.Contains("Something wrong happen when trying to check unlock locations. Error: ",
                             engine::LogLevel::Error));
  }
}

// ---- a started event's progress

TEST_F(TrainingAndWorldTest, AStartedEventSavesItsLocationsProgressAlone) {
  GlobalLocationData& location = managers->Location("event_1", false, {"", "", ""});
  // One of three points is completed, which gives the amount 1 and a main progress that is not
  // completed in the request below.
  location.PointLocations[0]->WasCompleted = true;
  location.IsEvent = true;
  location.WasStarted = true;
  location.EventStartedTimestamp = 1234;
  location.EventTimeDuration = 3600;
  GameEvents::OnScoutingEventHasStarted.Invoke(location);
  Run();
  ASSERT_EQ(cloud->functions(), std::vector<std::string>{"updateGlobalLocationsData"});
  // The closing bracket right after the entry is part of the expected text: it proves that the
  // list holds this location and no other.
  EXPECT_NE(Parameters(0).find(R"("locations":[{"uid":"event_1","mainProgressAmount":1,"mainProgressCompleted":false,)"
                               R"("isEvent":true,"eventStarted":true,"eventTimestampStart":1234,"eventDuration":3600,)"
                               R"("eventFinished":false,"isLocked":false}])"),
            std::string::npos)
      << Parameters(0);
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(reports.empty());
}

// ---- screens

TEST_F(TrainingAndWorldTest, TheScreenFollowsTheFourViewEvents) {
  using Screen = PlayerData::ScreenType;
  // The steps build on each other, so their order matters: the fourth expects the map that the
  // third has shown, and each screen is entered from the one before.
  struct Step {
    std::function<void()> raise;
    Screen screen;
    bool mapShown;
  };
  const std::vector<Step> steps = {
      {[] { GameEvents::OnGlobalView.Invoke(); }, Screen::GLOBAL_VIEW, true},
      {[] { GameEvents::EnterGlobalLocation.Invoke("any uid at all"); }, Screen::INTERNAL_VIEW, false},
      {[] { GameEvents::ExitGlobalLocation.Invoke(); }, Screen::GLOBAL_VIEW, true},
      {[] { GameEvents::OnZizerizView.Invoke(); }, Screen::ZIZERIZ, true},  // the map is left as it was
      {[] { GameEvents::EnterGlobalLocation.Invoke(""); }, Screen::INTERNAL_VIEW, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].raise();
    EXPECT_EQ(player->CurrentScreen(), steps[i].screen);
    EXPECT_EQ(managers->mapShown, steps[i].mapShown);
    // Exactly one change event per step. An ASSERT, because back() on an empty list would be
    // undefined.
    ASSERT_EQ(screens.size(), i + 1);
    EXPECT_EQ(screens.back(), steps[i].screen);
  }
}

}  // namespace
}  // namespace burrow
