// The missions played with the off-screen window's pointer: the server counts a mission, the
// HUD's button and its badge tell, the pop-up's rows, claim, show and chapter claim are
// pressed where they are drawn, and the server's state is read after each.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "market/MarketManager.h"
#include "market/SlotMarketBuilding.h"
#include "player/PlayerData.h"
#include "tests/ClickedShelterRoadTest.h"
#include "ui/FTUEManager.h"
#include "world/story/DialogSystem.h"
#include "world/story/StoryManager.h"
#include "world/missions/MissionsHUD.h"
#include "world/missions/MissionsManager.h"
#include "world/missions/PopupOpenChapterRewards.h"
#include "zizeriz/PopupBuyConstructor.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using S = FTUEStep;
using Status = MissionStatus;

// A slot the first-time tutorial leaves alone.
constexpr const char* kHallSlot = "zizeriz_module_0_5";

// Pairs each press in the window with a read of the server's record, so a test sees whether client
// and server agree. The accessors search the running client on each call and dereference the
// result, so they need a launched client.
class MissionClaimsRoadTest : public ClickedShelterRoadTest {
 protected:
  void SetUp() override {
    ClickedShelterRoadTest::SetUp();
    // The event is static and outlives the test, so the handler is registered under this fixture
    // and TearDown takes it off before the base class tears down.
    MissionsManager::OnMissionHelpAssistance.Add(this, [this](MissionDataProgress& m) { helped_.push_back(m.UID); });
  }
  void TearDown() override {
    MissionsManager::OnMissionHelpAssistance.RemoveAll(this);
    ClickedShelterRoadTest::TearDown();
  }

  MissionsHUD& Hud() { return *client_->engine().FindObjectOfType<MissionsHUD>(); }
  MissionsManager& Missions() { return *MissionsManager::Instance(); }
  PopupOpenChapterRewards& Reveal() { return *client_->engine().FindObjectOfType<PopupOpenChapterRewards>(); }

  // Whether the text is drawn in the frame drawn last.
  bool Drawn(std::string_view text) const {
    for (const DrawItem& item : frame_.items) {
      // The whole plain text has to match: a longer line containing the words does not count.
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }

  // The server's missions, and one mission of it by uid.
  json::Value ServerMissions() { return ServerState("playerMissionsData"); }
  // The pointer leads into `record`, so it holds only while that value lives and its arrays stay
  // unchanged. Null when no chapter has the uid.
  static json::Value* MissionIn(json::Value& record, std::string_view uid) {
    for (json::Value& chapter : record["chapters"]) {
      for (json::Value& mission : chapter["missions"]) {
        if (mission["uid"] == uid) return &mission;
      }
    }
    return nullptr;
  }
  json::Value ServerMission(std::string_view uid) {
    // Kept in a local because MissionIn points into it; the mission is copied out before it goes.
    // An unknown uid gives a null value.
    json::Value record = ServerMissions();
    const json::Value* mission = MissionIn(record, uid);
    return mission ? *mission : json::Value();
  }
  // Sets missions of the server's record: {uid, status, progress}.
  struct Set {
    const char* uid;
    const char* status;
    int progress;
  };
  void SetMissions(std::initializer_list<Set> sets) {
    EditState("playerMissionsData", [&](json::Value& record) {
      for (const Set& set : sets) {
        json::Value* mission = MissionIn(record, set.uid);
        // An unknown uid fails the test and leaves this callback, so the sets listed after it are
        // not applied.
        ASSERT_TRUE(mission) << set.uid;
        (*mission)["status"] = set.status;
        (*mission)["objective_current_progress"] = set.progress;
      }
    });
  }
  // The row showing `uid`; null when no shown row does.
  MissionInfoItem* Row(std::string_view uid) {
    // A hidden row can still hold the data of an earlier mission, so its visibility is tested
    // before its uid.
    for (const auto& row : Hud()._missionInfoItems) {
      if (row && row->_content && row->_content->activeInHierarchy() && row->Data().UID == uid) return row.get();
    }
    return nullptr;
  }
  // The logged parameters of the last call of `function`; empty when it was not called.
  static std::string Parameters(const engine::LogCapture& log, const std::string& function) {
    // A call is logged as two entries in a row: first its name, then its parameters. `next` is
    // true just for the entry after a matching name, so parameters of other functions are passed
    // over, and a later call overwrites an earlier one.
    std::string found;
    bool next = false;
    for (const engine::LogEntry& e : log.entries()) {
      if (next && e.text.find("functionParameters") != std::string::npos) found = e.text;
      next = e.text.find("functionName: <i>" + function + "</i>") != std::string::npos;
    }
    return found;
  }
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    int n = 0;
    // Each matching entry adds its comparison's true as 1.
    for (const engine::LogEntry& e : log.entries()) n += e.text.find("functionName: <i>" + function + "</i>") != std::string::npos;
    return n;
  }
  // Whether the server stored the player event `event`.
  bool Tracked(std::string_view event) {
    for (const auto& e : backend_->PlayerEvents(PlayerId())) {
      if (e.name == event) return true;
    }
    return false;
  }
  // The counters hold the server's totals.
  void ExpectServerTotals() {
    // The wallet holds whole numbers and is compared as it is. Food and gunpowder are fractional
    // on the server and the counters show them floored: 12.7 stored has to read 12.
    const json::Value wallet = ServerState("virtualCurrency");
    EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
    EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
    const json::Value progress = ServerState("playerProgressData");
    EXPECT_EQ(Player().Food, std::floor(progress["foodAmount"].get<double>()));
    EXPECT_EQ(Player().Gunpowder, std::floor(progress["gunpowderAmount"].get<double>()));
  }
  // The uids the guide was asked to help with, in order, filled by the handler from SetUp.
  std::vector<std::string> helped_;
};

// Follows one mission from 0 of 1 to collected, with the badge and the builders' counter checked
// at each turn.
TEST_F(MissionClaimsRoadTest, ARoomBuiltForItsMissionLightsTheBadgeAndItsClaimMeetsTheServer) {
  // The first launch gives the player a record on the server. It is changed with the client
  // closed, so that the second launch reads the changed state.
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();  // and the missions' walkthrough
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  const PopupBuyConstructor& builders = *client_->engine().FindObjectOfType<PopupBuyConstructor>();
  ASSERT_TRUE(builders.CounterShown());

  // The HUD's button opens the list: the hall's mission waits at 0 of 1, nothing to claim.
  ASSERT_TRUE(Hud().ButtonShown());
  EXPECT_FALSE(Hud()._alert->activeInHierarchy());
  PressWhereDrawn(*Hud()._btnInfo);
  ASSERT_TRUE(Hud().PopupOpen());
  EXPECT_FALSE(builders.CounterShown()) << "the pop-up covers the builders' counter";
  Draw();
  Shot("mission-claims-01-list");
  MissionInfoItem* hallRow = Row("mission_1_1");
  ASSERT_TRUE(hallRow);
  EXPECT_EQ(hallRow->_txtProgress->text, "0/1");
  PressWhereDrawn(*Hud()._btnBack);
  EXPECT_FALSE(Hud().PopupOpen());
  EXPECT_TRUE(builders.CounterShown()) << "closing brings the builders' counter back";

  // The dining hall built by clicks: the server counts the mission and the row and badge follow.
  SlotMarketBuilding* hallSlot = [&] {
    // The slot is looked up after BUILD is tapped and the market has had half a second to open.
    TapText("BUILD");
    StepSeconds(0.5);
    return MarketManager::Instance()->GetSlotByZizerizUID(kDiningHall);
  }();
  ASSERT_TRUE(hallSlot);
  // Empty when no price is drawn for the slot, so the test stops here instead of tapping nowhere.
  const std::optional<Vector2> price = PriceOf(*hallSlot);
  ASSERT_TRUE(price) << Shown();
  Tap(*price);
  StepSeconds(0.5);
  Draw();
  BuildOnTheEmptySlot();
  // Waits on the room stored by the server, not on what the client shows, so the mission's count
  // below is read once the building is finished there.
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kEmptySlot)["currentLevel"] == 1; }, 600));
  StepSeconds(0.5);
  ASSERT_EQ(ServerMission("mission_1_1")["status"], "COMPLETED");
  EXPECT_EQ(ServerMission("mission_1_1")["objective_current_progress"], 1);
  Draw();
  EXPECT_TRUE(Hud()._alert->activeInHierarchy()) << "the badge tells of a mission to claim";

  // Claimed from its row: the server is asked with the floored capacities and pays.
  engine::LogCapture log;
  PressWhereDrawn(*Hud()._btnInfo);
  // Looked up again, since the pop-up was closed and reopened and the rows may have been dealt out
  // anew.
  hallRow = Row("mission_1_1");
  ASSERT_TRUE(hallRow);
  EXPECT_EQ(hallRow->_txtProgress->text, "1/1");
  EXPECT_TRUE(hallRow->_check->activeInHierarchy());
  PressWhereDrawn(*hallRow->_button);
  ASSERT_EQ(Hud().SelectedMission()->UID, "mission_1_1");
  Draw();
  Shot("mission-claims-02-completed");
  // Read just before the claim, so that the difference afterwards is the mission's reward of 300
  // and nothing earned earlier.
  const int scBefore = ServerState("virtualCurrency")["SC"].get<int>();
  PressWhereDrawn(*Hud()._btnClaim);
  // The server's state changes first; the half second after it lets the client take in the reply
  // before its own state is compared.
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_1_1")["status"] == "COLLECTED"; }, 5));
  StepSeconds(0.5);
  // The whole entry is compared, so the order of the three parameters counts as well as their
  // values. A capacity of 1500.8 would have to be sent as 1500.
  EXPECT_EQ(Parameters(log, "claimPlayerMissionReward"),
            "<b>PlayfabUtils</b> - functionParameters: <i>[mission_uid : mission_1_1], [max_money_capacity : " +
                std::to_string(static_cast<int>(std::floor(Player().MaxMoneyCapacity))) + "], [max_food_capacity : " +
                std::to_string(static_cast<int>(std::floor(Player().MaxFoodCapacity))) + "]</i>");
  EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int>(), scBefore + 300);
  ExpectServerTotals();
  EXPECT_EQ(Missions().GetPlayerMissionByUID("mission_1_1")->Status, Status::COLLECTED);
  // The next mission shows; the collected one has left the rows.
  EXPECT_EQ(Row("mission_1_1"), nullptr);
  ASSERT_TRUE(Missions().GetFirstMissionAvailable());
  // The pop-up moves its selection on by itself: no row was pressed since the claim.
  EXPECT_EQ(Hud().SelectedMission()->UID, Missions().GetFirstMissionAvailable()->UID);
  EXPECT_FALSE(Hud()._alert->activeInHierarchy());
  Draw();
  Shot("mission-claims-03-claimed");
  EXPECT_TRUE(Tracked("mission_completed"));
  EXPECT_TRUE(Tracked("mission_claim_reward"));

  PressWhereDrawn(*Hud()._btnBack);
  EXPECT_TRUE(builders.CounterShown());
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Three claims that must not simply go through on the client's word: one refused for want of
// space, one confirmed first, and one whose payment has to come from the server.
TEST_F(MissionClaimsRoadTest, FullStorageTellsAndSendsNothingAPassedCapacityAsksAndGunpowderIsTheServers) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();  // and the missions' walkthrough
  // A weapon to claim with the storage full, and food that would pass its capacity.
  SetMissions({{"mission_1_3", "COMPLETED", 1}, {"mission_1_4", "COMPLETED", 1}});
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  // The limit is set to the number of items already held, so not even one more fits, whatever the
  // player starts with.
  items._storageMaxCapacity = static_cast<int>(items.StorageItems().size());
  const json::Value missionsAtStart = ServerMissions();

  // Kept over both claims below, so the count of calls must still be 0 when the confirmation for
  // the second one opens.
  engine::LogCapture log;
  PressWhereDrawn(*Hud()._btnInfo);
  ASSERT_TRUE(Row("mission_1_4"));
  PressWhereDrawn(*Row("mission_1_4")->_button);
  PressWhereDrawn(*Hud()._btnClaim);
  StepSeconds(0.5);
  Draw();
  Shot("mission-claims-04-storage-full");
  EXPECT_TRUE(Drawn("Not enough space at Storage for reward items on the Mission rewards.\nDo some space on the "
                    "Storage to claim them"))
      << Shown();
  EXPECT_EQ(Calls(log, "claimPlayerMissionReward"), 0);
  // The log shows that no call was made, and the unchanged record shows that nothing reached the
  // server another way.
  EXPECT_EQ(ServerMissions(), missionsAtStart);
  TapText("OK");
  // Room again, so the next claim depends on food alone.
  items._storageMaxCapacity = 80;

  // 200 food with 50 of room left: the confirmation, then the claim anyway; the server pays
  // up to its capacity and the counter shows its total.
  const int foodCapacity = static_cast<int>(std::floor(Player().MaxFoodCapacity));
  EditState("playerProgressData", [&](json::Value& progress) { progress["foodAmount"] = foodCapacity - 50; });
  // The running client keeps its own counter and does not learn of the edit to the server's
  // record, so both are set to the same amount.
  Player().Food = static_cast<float>(foodCapacity - 50);
  ASSERT_TRUE(Row("mission_1_3"));
  PressWhereDrawn(*Row("mission_1_3")->_button);
  PressWhereDrawn(*Hud()._btnClaim);
  StepSeconds(0.5);
  const auto& confirm = *client_->engine().FindObjectOfType<PopupConfirmClaimMissionRewardMaxResourceCapacity>();
  ASSERT_TRUE(confirm.IsOpen());
  // The same pop-up also serves chapter rewards; this must be its form for a single mission.
  EXPECT_FALSE(confirm.IsChapterWarning());
  Draw();
  Shot("mission-claims-05-capacity");
  EXPECT_EQ(Calls(log, "claimPlayerMissionReward"), 0) << "asked first";
  TapText("CLAIM");  // the confirmation's, drawn over the pop-up's
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_1_3")["status"] == "COLLECTED"; }, 5));
  StepSeconds(0.5);
  EXPECT_FALSE(confirm.IsOpen());
  // Of the 200 food just 50 fits. With a capacity of 1000, 950 + 200 would make 1150 and the
  // server has to stop at 1000.
  EXPECT_EQ(ServerState("playerProgressData")["foodAmount"].get<double>(), foodCapacity);
  ExpectServerTotals();
  PressWhereDrawn(*Hud()._btnBack);
  // Closed before the record is edited, so the next launch reads the new chapter from the server.
  Quit();

  // A chapter with gunpowder to claim, which only the server credits.
  EditState("playerMissionsData", [](json::Value& record) {
    // The chapters before this one are collected, this one is started and the later ones are
    // locked, with their missions to match. Chapter uids count from 0 and mission uids from 1, so
    // mission_3_3 belongs to chapter_2.
    record["current_chapter_uid"] = "chapter_2";
    for (json::Value& chapter : record["chapters"]) {
      const bool done = chapter["uid"] == "chapter_0" || chapter["uid"] == "chapter_1";
      chapter["status"] = done ? "COLLECTED" : chapter["uid"] == "chapter_2" ? "STARTED" : "LOCKED";
      for (json::Value& mission : chapter["missions"]) {
        mission["status"] = done ? "COLLECTED" : chapter["uid"] == "chapter_2" ? "STARTED" : "LOCKED";
      }
    }
  });
  // Has to follow the edit above, which sets every mission of the chapter to STARTED and would
  // undo it.
  SetMissions({{"mission_3_3", "COMPLETED", 1}});
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  const double gunpowderBefore = ServerState("playerProgressData")["gunpowderAmount"].get<double>();
  PressWhereDrawn(*Hud()._btnInfo);
  ASSERT_TRUE(Row("mission_3_3"));
  PressWhereDrawn(*Row("mission_3_3")->_button);
  PressWhereDrawn(*Hud()._btnClaim);
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_3_3")["status"] == "COLLECTED"; }, 5));
  StepSeconds(0.5);
  // Exactly one reward of 150: a client that also credited it by itself would show more than the
  // server in the next check.
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"].get<double>(), gunpowderBefore + 150);
  EXPECT_EQ(Player().Gunpowder, static_cast<float>(gunpowderBefore + 150));
  ExpectServerTotals();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Starts one claim short of a finished chapter and goes through to the next chapter, then checks
// that a relaunch finds it too.
TEST_F(MissionClaimsRoadTest, TheChaptersLastClaimThenItsRewardRevealedBringTheNextChapterAndTheStoryCheckpoint) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();  // and the missions' walkthrough
  // Just mission_1_5 is left to claim, so that one press finishes the chapter.
  SetMissions({{"mission_1_1", "COLLECTED", 1},
               {"mission_1_3", "COLLECTED", 1},
               {"mission_1_4", "COLLECTED", 1},
               {"mission_1_5", "COMPLETED", 1}});
  // Starts the balance from zero, so the 1000 expected at the end does not depend on what the
  // player had before.
  EditState("virtualCurrency", [](json::Value& wallet) { wallet["SC"] = 0; });
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);

  PressWhereDrawn(*Hud()._btnInfo);
  Draw();
  EXPECT_TRUE(Drawn("CHAPTER 1 - 'Settling In'")) << Shown();
  // The last mission is worth the remaining 15 points: its claim takes the bar from 85% to 100%.
  EXPECT_EQ(Hud()._chapterRewardTxtProgress->text, "85%");
  ASSERT_TRUE(Row("mission_1_5"));
  PressWhereDrawn(*Row("mission_1_5")->_button);
  PressWhereDrawn(*Hud()._btnClaim);
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_1_5")["status"] == "COLLECTED"; }, 5));
  StepSeconds(0.5);
  // COMPLETED means that the reward can be claimed. The chapter turns COLLECTED only with its own
  // claim further down.
  EXPECT_EQ(ServerMissions()["chapters"][0]["status"], "COMPLETED");
  EXPECT_EQ(Missions().CurrentChapter().status, ChapterStatus::COMPLETED);
  EXPECT_EQ(Hud()._chapterRewardTxtProgress->text, "100%");
  EXPECT_FALSE(Hud()._missionDetailContent->activeInHierarchy()) << "the chapter's missions are all done";
  EXPECT_TRUE(Hud()._alert->activeInHierarchy());
  EXPECT_TRUE(Hud()._btnChapterClaim->interactable);

  // The chapter's reward panel, its claim, the reveal and its close.
  engine::LogCapture log;
  PressWhereDrawn(*Hud()._btnChapterInfo);
  Draw();
  Shot("mission-claims-06-chapter-reward");
  PressWhereDrawn(*Hud()._btnChapterClaim);
  // Checked without a step in between: the pop-up closes on the press, before the server's answer
  // is waited for.
  EXPECT_FALSE(Hud().PopupOpen()) << "the chapter claim closes the pop-up";
  ASSERT_TRUE(StepUntil([&] { return ServerMissions()["chapters"][0]["status"] == "COLLECTED"; }, 5));
  EXPECT_EQ(Calls(log, "claimPlayerChapterMissionsReward"), 1);
  ASSERT_TRUE(StepUntil([&] { return Reveal().Shown(); }, 2));
  // The reveal is shown for a while before it may be closed, so the two are waited for separately
  // and Collect is tapped after both.
  ASSERT_TRUE(StepUntil([&] { return Reveal().CanClose(); }, 20));
  Draw();
  Shot("mission-claims-07-chapter-revealed");
  std::vector<std::string> guided;
  // Registered before Collect, so no request made on closing is missed. The handler writes to a
  // local list and is therefore removed before the test ends. This event asks for help with a
  // mission; the one SetUp listens to is another.
  MissionsManager::OnAskForMissionHelpAssistance.Add(this, [&guided](std::string uid) { guided.push_back(uid); });
  TapText("Collect");
  StepSeconds(0.5);
  EXPECT_FALSE(Reveal().Shown());
  // The chapter's story checkpoint takes the box once the reveal is gone; read through, it
  // asks the guide for the next chapter's first mission.
  const StoryCheckpointData* checkpoint = DialogSystem::Instance()->VisibleStoryCheckpoint();
  ASSERT_TRUE(checkpoint);
  // Checkpoint uids follow the numbers shown to the player: this one belongs to "CHAPTER 1", which
  // is chapter_0 in the record. The chapter_1 expected below is already the next one, shown as
  // "CHAPTER 2".
  EXPECT_EQ(checkpoint->UID, "chapter_1_collected");
  ASSERT_TRUE(ReadDialogThrough());
  // Compared as a whole list, so a second request would fail as well.
  EXPECT_EQ(guided, (std::vector<std::string>{"mission_2_1"}));
  MissionsManager::OnAskForMissionHelpAssistance.RemoveAll(this);
  ExpectServerTotals();
  EXPECT_EQ(Player().Money, 1000);

  const json::Value record = ServerMissions();
  EXPECT_EQ(record["current_chapter_uid"], "chapter_1");
  EXPECT_EQ(record["chapters"][1]["status"], "STARTED");
  EXPECT_EQ(Missions().CurrentChapter().uid, "chapter_1");
  EXPECT_EQ(StoryManager::Instance()->ReachedCheckpointUid, "chapter_1_collected");
  PressWhereDrawn(*Hud()._btnInfo);
  Draw();
  Shot("mission-claims-08-next-chapter");
  EXPECT_TRUE(Drawn("CHAPTER 2 - 'Digging Deeper'")) << Shown();
  EXPECT_EQ(Hud()._chapterRewardTxtProgress->text, "0%");
  ASSERT_TRUE(Row("mission_2_1"));

  // A relaunch reads the same chapter from the server.
  Quit();
  // Nothing is edited between the launches, so the chapter shown now can come only from what the
  // claims left stored.
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  PressWhereDrawn(*Hud()._btnInfo);
  Draw();
  EXPECT_TRUE(Drawn("CHAPTER 2 - 'Digging Deeper'")) << Shown();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A mission completed during the tutorial must stay unseen by the client until the tutorial ends,
// and then be there in time for the walkthrough to offer it.
TEST_F(MissionClaimsRoadTest, ANewPlayersTutorialEndAppliesTheQueuedProgressThenTheWalkthroughLeadsFromClaimToTheGuide) {
  ASSERT_TRUE(Launch());
  // Near the tutorial's end, a dining hall's construction finishing half a minute on.
  EditState("zizerizProgressData", [&](json::Value& rooms) {
    for (json::Value& room : rooms["modules"]) {
      if (room["settingsDataUID"] == "zizeriz_module_barracks") room["currentLevel"] = 2;
    }
    json::Value& gym = Room(rooms, "zizeriz_module_0_2");
    gym["settingsDataUID"] = "zizeriz_module_gym";
    gym["currentLevel"] = 1;
    // The start is in milliseconds and the duration in seconds: begun 30,000 ms ago with 60 s to
    // take, the hall has 30 s left. Level 0 with isBuilding set is a room under construction.
    json::Value& hall = Room(rooms, kHallSlot);
    hall["settingsDataUID"] = kDiningHall;
    hall["currentLevel"] = 0;
    hall["isBuilding"] = true;
    hall["timestampStartBuilding"] = clock_->UtcMilliseconds() - 30'000;
    hall["buildingDuration"] = 60;
  });
  EditState("FTUEStepsData",
            [](json::Value& steps) { steps["currentStep"] = TutorialIndexOf(S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM); });
  // The client's own saved step differs from the one put on the server above, and the launch has
  // to settle on a third, SELECT_ENTER_CITY_SECOND_TIME, checked below.
  engine::PlayerPrefs::SetInt(PlayerData::FtueStepKey, TutorialIndexOf(S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME));
  engine::PlayerPrefs::Save();
  Quit();
  ASSERT_TRUE(Launch(false));
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  ASSERT_TRUE(Player().FTUEInProgress());
  ASSERT_EQ(FTUEManager::Instance()->CurrentStep(), S::SELECT_ENTER_CITY_SECOND_TIME);
  EXPECT_FALSE(Hud().ButtonShown()) << "the missions wait for the tutorial's end";

  // The hall stands: the server counts its mission, the client keeps the news for later.
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_1_1")["status"] == "COMPLETED"; }, 45));
  StepSeconds(1);
  ASSERT_TRUE(Missions().GetPlayerMissionByUID("mission_1_1"));
  // The server already says COMPLETED; the client still showing STARTED proves that the news is
  // held back and not applied at once.
  EXPECT_EQ(Missions().GetPlayerMissionByUID("mission_1_1")->Status, Status::STARTED);
  // Taken inside the event, because a look afterwards could not tell whether the progress came
  // before or after it. If the event never fires this stays empty and the comparison below fails.
  std::optional<Status> atShow;
  MissionsManager::OnMissionsSystemInitialized.Add(
      this, [&] { atShow = Missions().GetPlayerMissionByUID("mission_1_1")->Status; });
  // Ends the remaining steps one at a time, three at most, and stops as soon as the tutorial is
  // over so that no surplus completion is sent.
  for (int i = 0; i < 3 && Player().FTUEInProgress(); ++i) {
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    StepSeconds(0.5);
  }
  // The handler refers to a local of this test, so it goes as soon as it has served.
  MissionsManager::OnMissionsSystemInitialized.RemoveAll(this);
  ASSERT_FALSE(Player().FTUEInProgress());
  EXPECT_EQ(atShow, Status::COMPLETED) << "the queued progress is applied before the missions show";

  // The walkthrough: only its info button opens the pop-up, its claim button claims.
  ASSERT_TRUE(Hud().ButtonShown());
  ASSERT_TRUE(Hud().WalkthroughRuns());
  Draw();
  Shot("mission-claims-09-walkthrough");
  PressWhereDrawn(*Hud()._btnFirstTimeInfo);
  ASSERT_TRUE(Hud().PopupOpen());
  ASSERT_EQ(Hud().SelectedMission()->UID, "mission_1_1");
  // The show button has to wait for the claim: it appears further down, once mission_1_1 is
  // collected.
  EXPECT_FALSE(Hud()._btnFirstTimeShow->gameObject().activeInHierarchy());
  Draw();
  Shot("mission-claims-10-walkthrough-claim");
  PressWhereDrawn(*Hud()._btnFirstTimeClaim);
  ASSERT_TRUE(StepUntil([&] { return ServerMission("mission_1_1")["status"] == "COLLECTED"; }, 5));
  StepSeconds(0.5);
  // The claim alone ends the first time, on the server and in the HUD, though the walkthrough
  // still has its show button to offer.
  EXPECT_EQ(ServerMissions()["first_time"], false);
  EXPECT_FALSE(Hud().FirstTime());
  ExpectServerTotals();

  // Then its show button: the guide is asked for the mission shown, and the walkthrough ends.
  ASSERT_TRUE(Hud()._btnFirstTimeShow->gameObject().activeInHierarchy());
  // Copied before the press, which closes the pop-up, to compare with what the guide is asked for.
  const std::string shown = Hud().SelectedMission()->UID;
  EXPECT_NE(shown, "mission_1_1");
  Draw();
  Shot("mission-claims-11-walkthrough-show");
  PressWhereDrawn(*Hud()._btnFirstTimeShow);
  // One entry exactly, so neither opening the pop-up nor claiming asked the guide for anything.
  EXPECT_EQ(helped_, std::vector<std::string>{shown});
  EXPECT_FALSE(Hud().PopupOpen());
  EXPECT_FALSE(Hud().WalkthroughRuns());
  for (const char* event : {"missions_first_time", "mission_claim_reward", "mission_show_details", "missions_first_time_show"}) {
    EXPECT_TRUE(Tracked(event)) << event;
  }
  // Afterwards the HUD's own button opens the pop-up.
  PressWhereDrawn(*Hud()._btnInfo);
  // The plain button works again, which shows that the walkthrough has let go of the HUD.
  EXPECT_TRUE(Hud().PopupOpen());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
