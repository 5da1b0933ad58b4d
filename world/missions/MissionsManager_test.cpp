/*
 * Drives a MissionsManager against a fake cloud and compares what it raises, stores and sends.
 * Small builders make the wire data and the configuration; the fixture puts them into static
 * profile and title data, which Init then reads. Event handlers write one line per event into a
 * shared list, so a test can compare the order of different events as well as their presence.
 * Because the events and the data are static, the fixture clears them again when it ends, and a
 * test must set its data before Init.
 */
#include "world/missions/MissionsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/SaveFile.h"
#include "items/PlayerItemsManager.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// The type and the required count of 3 are fixed, but status and progress are independent, so a
// test can build pairs that disagree, such as COMPLETED at progress 1.
PlayerMission Wire(const std::string& uid, const std::string& status, int progress,
                   std::vector<MissionResourceReward> resources = {}, std::vector<std::string> items = {}) {
  PlayerMission m;
  m.uid = uid;
  m.type = "BUILD_ROOM";
  m.status = status;
  m.objective_current_progress = progress;
  m.objective_required_count = 3;
  m.reward.resources = std::move(resources);
  m.reward.items = std::move(items);
  return m;
}

// The reward stays at its default here; a test that claims a chapter with a reward fills it in
// afterwards.
PlayerMissionChapter WireChapter(const std::string& uid, std::vector<PlayerMission> missions,
                                 const std::string& status = "STARTED") {
  PlayerMissionChapter c;
  c.uid = uid;
  c.status = status;
  c.missions = std::move(missions);
  return c;
}

// The current uid is not checked against the chapters: tests pass a uid whose chapter is not in
// the list, or no chapters at all.
PlayerMissionsData Progress(std::string current, std::vector<PlayerMissionChapter> chapters) {
  PlayerMissionsData d;
  d.current_chapter_uid = std::move(current);
  d.chapters = std::move(chapters);
  return d;
}

// Two chapters of three missions each, 20, 30 and 50 % of their chapter.
titledata::MissionsSystemConfiguration Configuration(bool on = true) {
  // The uids come out as "chapter_0_m0" to "chapter_1_m2". Wire data has to use the same ones, as
  // loading leaves out a mission that the configuration does not know.
  titledata::MissionsSystemConfiguration c;
  c.feature_available = on;
  for (const char* chapterUid : {"chapter_0", "chapter_1"}) {
    titledata::MissionChapterConfiguration chapter;
    chapter.uid = chapterUid;
    // The shares add up to 100, which is the total that the chapter progress test expects. They
    // differ from one another, so a share taken from the wrong mission shows.
    const int shares[] = {20, 30, 50};
    for (int i = 0; i < 3; ++i) {
      titledata::MissionConfiguration m;
      m.uid = std::string(chapterUid) + "_m" + std::to_string(i);
      m.type = "BUILD_ROOM";
      m.description = "do " + m.uid;
      m.chapter_progress_percentage = shares[i];
      chapter.missions.push_back(m);
    }
    c.mission_chapters.push_back(chapter);
  }
  return c;
}

// Holds a player, an item store and a manager in a fresh engine setup, with a handler on the
// events that the tests compare. Tests change the player or the title data first and call Init
// after that, since the constructor does not call it.
class MissionsTest : public testing::BackendServiceTest {
 protected:
  MissionsTest() {
    TitleData::missionsSystemConfiguration = Configuration();
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    // With the tutorial over, updates apply as soon as they arrive. The tutorial test turns this
    // off again before its Init.
    player->SetFTUEWasCompleted(true);
    // The fractions matter: the claim test expects 1000 and 500 in the request, so a capacity that
    // was rounded up or sent as it is would show.
    player->MaxMoneyCapacity = 1000.7f;
    player->MaxFoodCapacity = 500.2f;
    player->MaxGunpowderCapacity = 300;
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Room for two items: a reward of two just fits and one of three is short.
    items->_storageMaxCapacity = 2;
    manager = &engine_.CreateObject("Missions").AddComponent<MissionsManager>();
    // The order counts, since a mission with an unknown type gets the first entry. BUILD_ROOM, the
    // type that Wire uses, is second so that this fallback can be told from a normal match.
    manager->_missionTypes = {{"BATTLE", "b"}, {"BUILD_ROOM", "r"}, {"OPEN_CRATE", "c"}};
    using M = MissionsManager;
    Note(M::OnMissionsSystemInitialized, "initialized");
    Note(M::OnCurrentMissionChapterProgressHasChanged, "progress");
    Note(M::OnUpdateAlertInfo, "alert");
    Note(M::OnShowNextMission, "next mission");
    Note(M::OnChapterWasCompleted, "chapter completed");
    Note(M::OnShowNextChapter, "next chapter");
    Note(M::OnNoMoreAvailableChapters, "no more chapters");
    Note(M::OnFirstMissionRewardWithItems, "first items");
    Note(GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward, "storage short");
    Note(GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward, "chapter storage short");
    Note(GameEvents::OnStartWaiting, "wait");
    Note(GameEvents::OnEndWaiting, "end wait");
    Note(GameEvents::OnGunpowderHasChanged, "GP");
    // Events with arguments do not fit Note, so they are added by hand, and the destructor has to
    // name each of them as well.
    M::OnHideCurrentClaimedMission.Add(this, [this](MissionDataProgress& m) { told.push_back("hide " + m.UID); });
    M::OnMissionChapterClaimReward.Add(this,
                                       [this](MissionChapterDataProgress& c) { told.push_back("claimed " + c.uid); });
    M::OnShowResourceRewardAnimations.Add(this, [this](int sc, int food, int hc) {
      told.push_back("animate " + std::to_string(sc) + " " + std::to_string(food) + " " + std::to_string(hc));
    });
    // The resource is logged as the number of its enum value, so expected texts are built from the
    // enum too.
    GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.Add(
        this, [this](MissionDataProgress&, Resources r) { told.push_back("capacity " + std::to_string(int(r))); });
    GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.Add(this, [this](MissionChapterDataProgress&, Resources r) {
      told.push_back("chapter capacity " + std::to_string(int(r)));
    });
  }
  // The events outlive the fixture. A handler left on them would write into a destroyed list
  // during the next test, and static data left behind would be loaded by it.
  ~MissionsTest() override {
    for (engine::Event<>* e : noted) e->RemoveAll(this);
    MissionsManager::OnHideCurrentClaimedMission.RemoveAll(this);
    MissionsManager::OnMissionChapterClaimReward.RemoveAll(this);
    MissionsManager::OnShowResourceRewardAnimations.RemoveAll(this);
    GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.RemoveAll(this);
    GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.RemoveAll(this);
    TitleData::missionsSystemConfiguration = {};
    PlayerProfile::playerMissionsData = {};
  }

  // Keeps the address of the event for the destructor, which works because the events are static.
  // The name is captured as a pointer, so pass a string literal.
  void Note(engine::Event<>& event, const char* name) {
    noted.push_back(&event);
    event.Add(this, [this, name] { told.push_back(name); });
  }

  // Chapter 0 in progress: its first two missions at progress 1 STARTED, the third COMPLETED.
  void InitWith(PlayerMissionsData data) {
    // Init reads the static profile data, so this assignment has to come first.
    PlayerProfile::playerMissionsData = std::move(data);
    manager->Init();
    // Drops what Init itself raised, so a test sees just the events of its own steps. A test about
    // the events of Init must call it directly.
    told.clear();
  }
  // Gives a new copy at each call, so a test can change its data freely. Chapter 1 is LOCKED and
  // has one mission where the configuration has three.
  static PlayerMissionsData Usual() {
    return Progress("chapter_0",
                    {WireChapter("chapter_0", {Wire("chapter_0_m0", "STARTED", 1), Wire("chapter_0_m1", "STARTED", 1),
                                               Wire("chapter_0_m2", "COMPLETED", 3)}),
                     WireChapter("chapter_1", {Wire("chapter_1_m0", "LOCKED", 0)}, "LOCKED")});
  }
  // Gives progress and the status number, so "1 3" is progress 1 and STARTED. In the expected
  // texts 1 stands for LOCKED, 3 for STARTED, 4 for COMPLETED and 5 for COLLECTED. An index out of
  // range throws instead of reading past the end.
  std::string State(size_t chapter, size_t mission) const {
    const auto& m = *manager->PlayerProgress().Chapters.at(chapter)->missions.at(mission);
    return std::to_string(m.ObjectiveProgress) + " " + std::to_string(int(m.Status));
  }

  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  MissionsManager* manager = nullptr;
  // Holds the events without arguments that Note subscribed to, so the destructor can loop over
  // them.
  std::vector<engine::Event<>*> noted;
  std::vector<std::string> told;
  engine::ScopedSaveFile save_;
  // Recording starts when a test installs this object through ScopedAnalytics; until then it is
  // just kept ready.
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
  engine::ScopedPreferenceStore prefs_;
};

TEST_F(MissionsTest, StatusStringsAreComparedExactly) {
  struct Case {
    std::string text;
    MissionStatus mission;
    ChapterStatus chapter;
  };
  // UNLOCKED is a mission status with no chapter counterpart, so the chapter parser gives NONE for
  // it. Lower case gives NONE in both parsers.
  const std::vector<Case> cases = {
      {"LOCKED", MissionStatus::LOCKED, ChapterStatus::LOCKED},
      {"UNLOCKED", MissionStatus::UNLOCKED, ChapterStatus::NONE},
      {"STARTED", MissionStatus::STARTED, ChapterStatus::STARTED},
      {"COMPLETED", MissionStatus::COMPLETED, ChapterStatus::COMPLETED},
      {"COLLECTED", MissionStatus::COLLECTED, ChapterStatus::COLLECTED},
      {"started", MissionStatus::NONE, ChapterStatus::NONE},
      {"", MissionStatus::NONE, ChapterStatus::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMissionStatus(c.text), c.mission);
    EXPECT_EQ(ParseChapterStatus(c.text), c.chapter);
  }
}

TEST_F(MissionsTest, LoadingTakesTheWireProgressAndTheConfigurationsShare) {
  PlayerMissionsData data = Usual();
  // Added after the three known missions, so leaving it out does not shift their positions.
  data.chapters[0].missions.push_back(Wire("unknown_mission", "STARTED", 0));
  data.chapters[0].missions[0].type = "NO_SUCH_TYPE";
  InitWith(data);
  const auto& chapter = manager->CurrentChapter();
  EXPECT_EQ(chapter.uid, "chapter_0");
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(chapter.missions.size(), 3u);  // the unknown mission is left out
  EXPECT_EQ(chapter.missions[0]->Type.UID, "BATTLE");  // the first type stands in
  EXPECT_EQ(chapter.missions[1]->Type.UID, "BUILD_ROOM");
  // The wire mission carries no share here; the 50 is the third share of the configuration,
  // matched by uid.
  EXPECT_EQ(chapter.missions[2]->ChapterProgressPercentage, 50);
  EXPECT_EQ(manager->PlayerProgress().Chapters[1]->status, ChapterStatus::LOCKED);
  EXPECT_EQ(manager->GetCurrentChapterIndex(), 0);
  EXPECT_TRUE(log_.Contains("unknown_mission", engine::LogLevel::Error));
}

// Each row: the update, then each mission's "progress status" and what was raised.
TEST_F(MissionsTest, UpdatesPairByPositionAndApplyOnlyARise) {
  struct Case {
    const char* what;
    PlayerMissionsData update;
    std::vector<std::string> states;  // chapter 0's three missions, then chapter 1's
    std::vector<std::string> told;
  };
  // Wraps one mission as chapter 1, so a row can add that chapter to its update, even twice.
  const auto chapter1 = [](PlayerMission m) { return WireChapter("chapter_1", {std::move(m)}); };
  // The uids "x", "y" and "z" match no local mission, which proves the pairing by position. In the
  // row with extra entries "y" rises from 1 to 2 and "z" from 3 to 5, both with a new status, yet
  // "progress" and "alert" come once for the whole update. "w" is a fourth mission where three
  // exist locally, and the second chapter 1 would be a third chapter.
  const std::vector<Case> cases = {
      {"a rise with a new status",
       Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "COMPLETED", 3)})}),
       {"3 4", "1 3", "3 4", "0 1"},
       {"changed 0", "progress", "alert"}},
      {"a rise, same status: the mission only",
       Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "STARTED", 2)})}),
       {"2 3", "1 3", "3 4", "0 1"},
       {"changed 0"}},
      {"equal progress, new status: nothing",
       Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "COMPLETED", 1), Wire("y", "COMPLETED", 1)})}),
       {"1 3", "1 3", "3 4", "0 1"},
       {}},
      {"lower progress: nothing",
       Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "COMPLETED", 0)})}),
       {"1 3", "1 3", "3 4", "0 1"},
       {}},
      {"more wire entries than local: the extras ignored",
       Progress("chapter_0",
                {WireChapter("chapter_0", {Wire("x", "STARTED", 1), Wire("y", "COMPLETED", 2),
                                           Wire("z", "COLLECTED", 5), Wire("w", "COMPLETED", 9)}),
                 chapter1(Wire("v", "LOCKED", 0)), chapter1(Wire("u", "STARTED", 7))}),
       {"1 3", "2 4", "5 5", "0 1"},
       {"changed 1", "changed 2", "progress", "alert"}},
      {"another chapter's mission: only its own event",
       Progress("chapter_0", {WireChapter("chapter_0", {}), chapter1(Wire("v", "STARTED", 1))}),
       {"1 3", "1 3", "3 4", "1 3"},
       {"changed 3"}},
      {"no chapters", Progress("chapter_1", {}), {"1 3", "1 3", "3 4", "0 1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loads anew for every row, so no row builds on the progress that an earlier one left.
    InitWith(Usual());
    // Runs on across the chapters: 0 to 2 are the missions of chapter 0 and 3 is the one mission
    // of chapter 1.
    size_t index = 0;
    for (const auto& chapter : manager->PlayerProgress().Chapters) {
      for (const auto& mission : chapter->missions) {
        const std::string name = "changed " + std::to_string(index++);
        // Added after the load, because the handler sits on the loaded mission objects themselves.
        mission->OnChanged.Add(this, [this, name] { told.push_back(name); });
      }
    }
    manager->ProcessUpdate(c.update);
    EXPECT_EQ((std::vector<std::string>{State(0, 0), State(0, 1), State(0, 2), State(1, 0)}), c.states);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(manager->PlayerProgress().CurrentChapterUID, "chapter_0");  // never from an update
  }
}

TEST_F(MissionsTest, UpdatesDuringTheTutorialWaitForItsEndInArrivalOrder) {
  // Must be set before Init, which otherwise finds the tutorial completed and finishes at once.
  player->SetFTUEWasCompleted(false);
  InitWith(Usual());
  EXPECT_FALSE(manager->WasInitialized());
  // Reads the progress at the moment of the event. "m0 2" followed by "m0 3" therefore shows two
  // updates applied one by one; a merged update would log only the last value.
  manager->CurrentChapter().missions[0]->OnChanged.Add(
      this, [this] { told.push_back("m0 " + std::to_string(manager->CurrentChapter().missions[0]->ObjectiveProgress)); });
  manager->ProcessUpdate(Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "STARTED", 2)})}));
  manager->ProcessUpdate(Progress("chapter_0", {WireChapter("chapter_0", {Wire("x", "COMPLETED", 3)})}));
  // Neither update has raised anything yet, so both are being held.
  EXPECT_EQ(told, std::vector<std::string>{});
  TutorialState::OnCompleted.Invoke();
  // The first update raises progress but keeps STARTED, so it touches the mission alone. The
  // second brings COMPLETED and with it "progress" and "alert". "initialized" comes last, so its
  // listeners already see the updated missions.
  EXPECT_EQ(told, (std::vector<std::string>{"m0 2", "m0 3", "progress", "alert", "initialized"}));
  EXPECT_TRUE(manager->WasInitialized());
}

TEST_F(MissionsTest, AnUpdateBeforeInitIsWhatInitLoads) {
  PlayerProfile::playerMissionsData = Usual();
  PlayerMissionsData newer = Usual();
  // The profile still holds progress 1 for this mission, so the "2 3" at the end can come only
  // from the update.
  newer.chapters[0].missions[0].objective_current_progress = 2;
  manager->ProcessUpdate(newer);
  manager->Init();
  EXPECT_EQ(State(0, 0), "2 3");
}

TEST_F(MissionsTest, WithTheFeatureOffNothingLoadsYetTheSystemAnnouncesItself) {
  TitleData::missionsSystemConfiguration = Configuration(false);
  PlayerProfile::playerMissionsData = Usual();
  // Called directly, since InitWith would clear the "initialized" event that is checked next.
  manager->Init();
  EXPECT_EQ(told, std::vector<std::string>{"initialized"});
  // Sent after Init to show that an update does not load chapters by the back door while the
  // feature is off.
  manager->ProcessUpdate(Usual());
  EXPECT_TRUE(manager->PlayerProgress().Chapters.empty());
  EXPECT_EQ(manager->GetCurrentChapterIndex(), -1);
  EXPECT_EQ(manager->GetCurrentChapterProgress(), (ChapterProgress{0, 0}));
  EXPECT_FALSE(manager->ACrateMissionWasCompleted());
}

TEST_F(MissionsTest, ChapterProgressAndActiveMissions) {
  PlayerMissionsData data = Usual();
  data.chapters[0].missions[0].status = "COLLECTED";
  data.chapters[0].missions[1].status = "COLLECTED";
  InitWith(data);
  // The two COLLECTED missions give 20 + 30 = 50. The third is worth 50 as well but is merely
  // COMPLETED, so it does not count until its reward is claimed.
  EXPECT_EQ(manager->GetCurrentChapterProgress(), (ChapterProgress{50, 100}));
  EXPECT_EQ(manager->GetFirstMissionAvailable()->UID, "chapter_0_m2");
  // Starts with an entry so that the result shows the list being replaced and not appended to.
  std::vector<std::string> toClaim = {"stale"};
  EXPECT_TRUE(manager->GetRemainingMissionsToClaim(toClaim));
  EXPECT_EQ(toClaim, std::vector<std::string>{"chapter_0_m2"});

  // Five STARTED (a mission uid may repeat in the wire list): three are active; COMPLETED never.
  PlayerMissionsData five = Progress("chapter_0", {WireChapter("chapter_0", {})});
  five.chapters[0].missions = {Wire("chapter_0_m2", "COMPLETED", 0)};
  // The uids run m0, m1, m2, m0, m1. With the COMPLETED entry in front the list has six missions,
  // and the answer is the first three STARTED ones in list order.
  for (int i = 0; i < 5; ++i) five.chapters[0].missions.push_back(Wire("chapter_0_m" + std::to_string(i % 3), "STARTED", 0));
  InitWith(five);
  EXPECT_EQ(manager->GetThreeActiveMissions(),
            (std::vector<std::string>{"chapter_0_m0", "chapter_0_m1", "chapter_0_m2"}));
  // Writes the active missions into the save file as a JSON array of uids.
  manager->CheckMissionOffersTriggers();
  EXPECT_EQ(engine::SaveFile::GetString("activeMissions"), R"(["chapter_0_m0","chapter_0_m1","chapter_0_m2"])");
}

TEST_F(MissionsTest, NoChapterInProgressGivesEmptyAnswers) {
  // The chapters are there but none is current, so every question about the current chapter has to
  // cope without one.
  InitWith(Progress("", Usual().chapters));
  EXPECT_EQ(manager->GetCurrentChapterIndex(), -1);
  EXPECT_EQ(manager->GetFirstMissionAvailable(), nullptr);
  EXPECT_EQ(manager->GetPlayerMissionByUID("chapter_0_m0"), nullptr);
  EXPECT_EQ(manager->GetThreeActiveMissions(), std::nullopt);
  EXPECT_EQ(manager->GetCurrentChapterProgress(), (ChapterProgress{0, 0}));
  // Unlike in the successful case, the list passed in is left as it was when the answer is false.
  std::vector<std::string> toClaim = {"kept"};
  EXPECT_FALSE(manager->GetRemainingMissionsToClaim(toClaim));
  EXPECT_EQ(toClaim, std::vector<std::string>{"kept"});
  manager->CheckMissionOffersTriggers();
  // Having no active missions at all is saved as JSON null, which keeps it apart from an empty
  // array.
  EXPECT_EQ(engine::SaveFile::GetString("activeMissions"), "null");
  EXPECT_EQ(manager->GetChapterByUID("chapter_9"), nullptr);
  EXPECT_TRUE(log_.Contains("Cannot find chapter id [chapter_9]", engine::LogLevel::Error));
}

// The tests before a claim, for a mission and for a chapter with the same reward.
TEST_F(MissionsTest, ClaimsAreSentOnlyWithStorageAndCapacity) {
  struct Case {
    const char* what;
    std::vector<MissionResourceReward> resources;
    std::vector<std::string> items;
    int money, food, gunpowder;  // held before the claim
    std::string told;          // "" when the claim is sent
  };
  const std::string MONEY = std::to_string(int(Resources::MONEY)), FOOD = std::to_string(int(Resources::FOOD)),
                    GP = std::to_string(int(Resources::GUNPOWDER));
  // The first row fills everything to the brim: 900 + 100 money against 1000.7, 400 + 100 food
  // against 500.2, 200 + 100 gunpowder against 300, and two items for two places. One gunpowder
  // more, 200 + 101 = 301, is refused. Where several things are short, a single event is expected,
  // in the order storage, money, food, gunpowder, whatever the order of the rewards.
  const std::vector<Case> cases = {
      {"fits", {{"SC", 100}, {"FOOD", 100}, {"GUNPOWDER", 100}}, {"a", "b"}, 900, 400, 200, ""},
      {"storage short, capacity short too: storage only", {{"SC", 500}}, {"a", "b", "c"}, 900, 0, 0, "storage short"},
      {"money short first", {{"SC", 200}, {"FOOD", 600}, {"GUNPOWDER", 400}}, {}, 900, 0, 0, "capacity " + MONEY},
      {"food before gunpowder", {{"GUNPOWDER", 400}, {"FOOD", 600}}, {}, 0, 0, 0, "capacity " + FOOD},
      {"gunpowder", {{"GUNPOWDER", 101}}, {}, 0, 0, 200, "capacity " + GP},
      {"hard currency is never tested", {{"HC", 1000000}}, {}, 0, 0, 0, ""},
      {"0 or less skips the test", {{"SC", 0}, {"FOOD", -5}}, {}, 5000, 5000, 0, ""},
  };
  // Both kinds of claim run through the same rows, so a difference between their tests would show.
  for (bool chapter : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (chapter ? " (chapter)" : ""));
      PlayerMissionsData data = Usual();
      // Mission 2 is the COMPLETED one, whose reward can be claimed.
      data.chapters[0].missions[2].reward.resources = c.resources;
      data.chapters[0].missions[2].reward.items = c.items;
      // Copied after the mission's reward is complete, so the chapter offers exactly the same.
      data.chapters[0].reward = data.chapters[0].missions[2].reward;
      InitWith(data);
      cloud_->calls.clear();
      player->Money = c.money;
      player->Food = static_cast<float>(c.food);
      player->Gunpowder = static_cast<float>(c.gunpowder);
      // Holds the reply back until Release below, so the checks look at the moment right after
      // sending.
      cloud_->hold = true;
      if (chapter) {
        manager->ClaimChapterReward();
      } else {
        manager->ClaimMissionReward(*manager->CurrentChapter().missions[2]);
      }
      // The chapter events are logged with the same text behind "chapter ", so one expected text
      // serves both kinds.
      const std::string expected = c.told.empty() ? "" : (chapter ? "chapter " + c.told : c.told);
      if (c.told.empty()) {
        // Stops the test when nothing was sent, since the next line reads the first call.
        ASSERT_EQ(cloud_->calls.size(), 1u);
        EXPECT_EQ(cloud_->calls[0].function,
                  chapter ? "claimPlayerChapterMissionsReward" : "claimPlayerMissionReward");
      } else {
        EXPECT_TRUE(cloud_->calls.empty());
        EXPECT_EQ(told, std::vector<std::string>{expected});
      }
      cloud_->Release();
      // Gives the released claim time to finish before the next row loads new data into the same
      // manager.
      for (int i = 0; i < 10; ++i) Frame();
    }
  }
}

// Builds a reply whose amounts are final balances, not gains. Its data holds chapter 0 as
// COMPLETED with a single mission, so a test can tell the reloaded progress from the one that was
// there before.
std::string MissionReply(const std::string& nextMission, bool chapterWasCompleted, const std::string& current) {
  return R"({"success": true, "sc": 1150, "hc": 7, "food": 260, "gunpowder": 90, "newPlayerItems": [],
             "nextMission": ")" + nextMission + R"(", "chapterWasCompleted": )" + (chapterWasCompleted ? "true" : "false") +
         R"(, "playerMissionsData": {"current_chapter_uid": ")" + current + R"(", "chapters": [
               {"uid": "chapter_0", "status": "COMPLETED", "missions": [
                 {"uid": "chapter_0_m2", "status": "COLLECTED", "objective_current_progress": 3}]}]}})";
}

// The events of a mission claim, by what the reply names.
TEST_F(MissionsTest, AMissionClaimCreditsThenTakesTheReply) {
  struct Case {
    const char* what;
    std::string reply;
    std::vector<std::string> told;
  };
  // The first row says that the chapter was completed and still expects no "chapter completed",
  // because a named next mission takes precedence. "animate" carries the reward in the order SC,
  // FOOD, HC; gunpowder has its own event.
  const std::vector<Case> cases = {
      {"a next mission: neither hidden nor chapter completed", MissionReply("chapter_0_m3", true, "chapter_0"),
       {"wait", "animate 150 60 5", "GP", "next mission", "progress", "alert", "end wait"}},
      {"none next, chapter done", MissionReply("", true, "chapter_0"),
       {"wait", "animate 150 60 5", "GP", "next mission", "hide chapter_0_m2", "chapter completed", "progress", "alert",
        "end wait"}},
      {"none next, chapter goes on", MissionReply("", false, "chapter_0"),
       {"wait", "animate 150 60 5", "GP", "next mission", "hide chapter_0_m2", "progress", "alert", "end wait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerMissionsData data = Usual();
    // These amounts fit the reply: 1000 + 150 = 1150 money, 200 + 60 = 260 food, 2 + 5 = 7 hard
    // currency and 50 + 40 = 90 gunpowder.
    data.chapters[0].missions[2].reward.resources = {{"SC", 150}, {"FOOD", 60}, {"HC", 5}, {"GUNPOWDER", 40}};
    InitWith(data);
    platform::ScopedAnalytics scoped(analytics);
    analytics->events.clear();
    player->Money = 1000;
    player->Food = 200.6f;
    player->HardCurrency = 2;
    player->Gunpowder = 50;
    cloud_->calls.clear();
    // Removes the answer of the row before, so this claim gets its own.
    cloud_->replies.clear();
    cloud_->Answer("claimPlayerMissionReward", c.reply);
    // Shares ownership of the mission, because the reply reloads the progress and the manager may
    // then hold other objects.
    const std::shared_ptr<MissionDataProgress> claimed = manager->CurrentChapter().missions[2];
    // Runs up to its first wait before it returns, so the local credit can be checked before the
    // reply is awaited.
    const auto task = manager->ClaimPlayerMissionReward(claimed);
    // The credit is at once, clamped to the capacities.
    EXPECT_EQ(player->Money, 1000);
    Await(task);
    EXPECT_EQ(told, c.told);
    ASSERT_EQ(cloud_->calls.size(), 1u);
    const auto sent = engine::json::Value::parse(cloud_->calls[0].parameters);
    EXPECT_EQ(sent.at("mission_uid"), "chapter_0_m2");
    EXPECT_EQ(sent.at("max_money_capacity"), 1000);  // floored
    EXPECT_EQ(sent.at("max_food_capacity"), 500);
    EXPECT_EQ(claimed->Status, MissionStatus::COLLECTED);
    // The balances of the reply replace the local credit. Money ends at 1150, above the capacity
    // of 1000 that had limited the credit.
    EXPECT_EQ((std::vector<int>{player->Money, int(player->Food), player->HardCurrency, int(player->Gunpowder)}),
              (std::vector<int>{1150, 260, 7, 90}));
    EXPECT_EQ(manager->CurrentChapter().status, ChapterStatus::COMPLETED);  // reloaded from the reply
    // The differences from before the local credit: the whole collected reward.
    bool found = false;
    for (const auto& e : analytics->events) {
      // Compares the beginning of the name only, so events with a longer name count too.
      if (e.name.rfind("mission_claim_reward", 0) != 0) continue;
      found = true;
      // Gives "?" for a missing key, which fails the comparison with a readable value.
      const auto value = [&](const std::string& key) {
        for (const auto& [k, v] : e.params) {
          if (k == key) return v;
        }
        return std::string("?");
      };
      // 1150 - 1000 = 150. For hard currency the difference is 7 - 2 = 5; measured after the local
      // credit it would be 0.
      EXPECT_EQ(value("mission_reward_sc_collected"), "150");
      EXPECT_EQ(value("mission_reward_food_collected"), "60");
      EXPECT_EQ(value("mission_reward_hc_collected"), "5");
    }
    // Without this the loop would pass when no matching event was sent.
    EXPECT_TRUE(found);
  }
}

TEST_F(MissionsTest, AChapterClaimWithoutANextChapterAnnouncesTheEnd) {
  struct Case {
    const char* what;
    std::string current;
    std::vector<std::string> told;
  };
  // The two rows differ in one event, which depends on whether the reply names a current chapter.
  // "claimed" carries the uid of the chapter that was claimed, although the progress has been
  // reloaded by then.
  const std::vector<Case> cases = {
      {"no chapter left", "", {"wait", "GP", "no more chapters", "alert", "claimed chapter_0", "end wait"}},
      {"a next chapter", "chapter_1", {"wait", "GP", "next chapter", "alert", "claimed chapter_0", "end wait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitWith(Usual());
    // Taken before the claim, whose reply does not contain chapter 0 any more.
    const std::shared_ptr<MissionDataProgress> kept = manager->CurrentChapter().missions[0];
    cloud_->replies.clear();
    cloud_->Answer("claimPlayerChapterMissionsReward",
                   R"({"success": true, "sc": 10, "hc": 1, "food": 2, "gunpowder": 3, "playerMissionsData":
                       {"current_chapter_uid": ")" + c.current + R"(", "chapters": [{"uid": "chapter_1", "missions": []}]}})");
    Await(manager->ClaimPlayerChapterReward());
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(cloud_->calls.back().function, "claimPlayerChapterMissionsReward");
    EXPECT_EQ(manager->CurrentChapter().uid, c.current);
    EXPECT_EQ(int(player->Gunpowder), 3);
    EXPECT_EQ(kept->UID, "chapter_0_m0");  // a held mission keeps its values after the reload
  }
}

TEST_F(MissionsTest, ARefusedClaimReportsAndEndsTheWait) {
  InitWith(Usual());
  cloud_->Fail("claimPlayerMissionReward", 500, "down");
  Await(manager->ClaimPlayerMissionReward(manager->CurrentChapter().missions[2]));
  // The wait has to end after a failure too, or the game would stay behind its waiting screen.
  EXPECT_EQ(told.back(), "end wait");
  // Stops the test when there is no report, since the next line reads the last one.
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_.back().type, ErrorManager::GameExceptionType::CLAIM_MISSION_REWARD);
  // The mission is not marked as collected, so it still counts as one to claim.
  EXPECT_EQ(manager->CurrentChapter().missions[2]->Status, MissionStatus::COMPLETED);
}

}  // namespace
}  // namespace burrow
