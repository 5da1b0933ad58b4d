/*
 * Runs StoryManager in a test engine with a faked cloud and checks whether a reached checkpoint
 * opens the dialog box, waits or is dropped. A typical test loads three checkpoints, reports one
 * as reached through ProcessProgress, then reads the box from the DialogSystem. Pop-ups are
 * simulated by raising the GameEvents that open and close them. What comes back out is gathered in
 * two lists, events and reports, and compared in order, so an extra event fails a test just as a
 * missing one does.
 */
#include "world/story/StoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "items/crates/FragmentsManager.h"
#include "player/PlayerData.h"
#include "world/missions/MissionsManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

constexpr float kFrame = 1.0f / 64;
using Language = StoryDialogData::LanguageType;

StoryCheckpoint Wire(const std::string& uid, const std::string& mission = "") {
  StoryCheckpoint c;
  c.uid = uid;
  c.moment = "BATTLE";
  c.mission_uid = mission;
  c.dialogs = {{uid + "_01", "boss"}};
  return c;
}

// The records take different paths: build_gym names a mission, first_fragments depends on the
// fragments feature, and first_time_back_zizeriz raises the backpack event.
const std::string kCheckpoints =
    R"({"success":true,"now":5,"storyProgressData":{"checkpoints":[
      {"uid":"build_gym","moment":"BUILD_ROOM","mission_uid":"mission_1_3","dialogs":[{"uid_dialog":"gym_01","uid_character":"boss"}]},
      {"uid":"first_fragments","moment":"NONE","mission_uid":"","dialogs":[{"uid_dialog":"frag_01","uid_character":"boss"}]},
      {"uid":"first_time_back_zizeriz","moment":"BATTLE","mission_uid":"","dialogs":[{"uid_dialog":"back_01","uid_character":"boss"}]}]}})";

struct StoryTest : ::testing::Test {
  StoryTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    dialogs = &bed.engine.CreateObject("DialogSystem").AddComponent<DialogSystem>();
    fragments = &bed.engine.CreateObject("FragmentsManager").AddComponent<FragmentsManager>();
    story = &bed.engine.CreateObject("StoryManager").AddComponent<StoryManager>();
    story->_characters = {{"boss", "The Boss", "", true}};
    // The handlers are keyed by this fixture, and the events outlive it. Each one added here needs
    // its removal in the destructor, or a later raise would call into a destroyed object.
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
    FragmentsManager::OnFirstFragmentObtained.Add(this, [this] { events.push_back("fragment"); });
    GameEvents::OnFirstTimeCollectResourcesFromBackpack.Add(this, [this] { events.push_back("backpack"); });
    MissionsManager::OnAskForMissionHelpAssistance.Add(this, [this](std::string uid) { events.push_back("guide " + uid); });
    MissionsManager::OnAskForStoryMissionHelpAssistance.Add(
        this, [this](MissionDataProgress& m) { events.push_back("story guide " + m.UID); });
  }
  ~StoryTest() override {
    GameEvents::OnThrowException.RemoveAll(this);
    FragmentsManager::OnFirstFragmentObtained.RemoveAll(this);
    GameEvents::OnFirstTimeCollectResourcesFromBackpack.RemoveAll(this);
    MissionsManager::OnAskForMissionHelpAssistance.RemoveAll(this);
    MissionsManager::OnAskForStoryMissionHelpAssistance.RemoveAll(this);
    // Cleared for every listener: the event is static and empties itself only when raised, so a
    // request still waiting would carry over into the next test.
    StoryManager::OnDialogCanBeShown.Clear();
  }
  // The answer is set before Init, which only starts the load; the frames afterwards let it
  // finish. On failure ASSERT_TRUE leaves just this helper, so the calling test still runs on.
  void Loaded() {
    bed.cloud->Answer("generateStoryProgressData", kCheckpoints);
    story->Init();
    bed.engine.StepFrames(4, kFrame);
    ASSERT_TRUE(story->WasInitialized());
  }
  // The uid of the story checkpoint in the box; "" when none.
  std::string Shown() const {
    const StoryCheckpointData* shown = dialogs->VisibleStoryCheckpoint();
    return shown ? shown->UID : "";
  }
  // The update's own list holds just late_one, so the reached uid can be shown only if the load
  // supplied its record.
  void Reach(const std::string& uid) { story->ProcessProgress(uid, {Wire("late_one")}); }

  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
  DialogSystem* dialogs = nullptr;
  FragmentsManager* fragments = nullptr;
  StoryManager* story = nullptr;
  std::vector<ErrorManager::GameException> reports;
  std::vector<std::string> events;
};

TEST_F(StoryTest, OffTheStoryAsksNothingAndShowsNothing) {
  story->_featureAvailable = false;
  story->Init();
  bed.engine.StepFrames(4, kFrame);
  EXPECT_TRUE(bed.cloud->calls.empty());
  Reach("build_gym");
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(story->WasInitialized());
}

TEST_F(StoryTest, AReachedCheckpointShowsAtOnceAndAnUnknownOneNot) {
  Loaded();
  EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"generateStoryProgressData"});
  Reach("nowhere");
  EXPECT_EQ(Shown(), "");
  Reach("build_gym");
  EXPECT_EQ(Shown(), "build_gym");
  const StoryCheckpointData* shown = dialogs->VisibleStoryCheckpoint();
  ASSERT_EQ(shown->Characters.size(), 1u);
  EXPECT_EQ(shown->Characters[0].DisplayName, "The Boss");
  // A later parse never replaces the first record of a uid.
  story->ProcessProgress("x", {Wire("build_gym", "mission_9_9")});
  EXPECT_EQ(story->Checkpoint("build_gym")->MissionUID, "mission_1_3");
  EXPECT_TRUE(reports.empty());
}

TEST_F(StoryTest, UnderAPopupOnlyTheLatestCheckpointWaitsAndShowsAtItsClose) {
  Loaded();
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  // Both arrive while the market covers the screen. The second replaces the first, which is then
  // never shown.
  Reach("first_time_back_zizeriz");
  Reach("build_gym");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(events, std::vector<std::string>{"backpack"}) << "raised even while delayed";
  // Raised before the market closes, so the covers go from market and spinner to spinner alone,
  // then to none. Only that last step may show the checkpoint.
  GameEvents::OnStartWaiting.Invoke();
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_EQ(Shown(), "") << "the spinner still covers the screen";
  GameEvents::OnEndWaiting.Invoke();
  EXPECT_EQ(Shown(), "build_gym");
  EXPECT_FALSE(story->DelayedCheckpoint().has_value());
}

TEST_F(StoryTest, ADialogAWaitingRequestOpensKeepsTheCheckpointForItsClose) {
  Loaded();
  GameEvents::OnOpenSettings.Invoke();
  Reach("build_gym");
  int asked = 0;
  // Plays a waiting request that opens its own dialog once the screen is free. It takes the box
  // during the settings close, so the checkpoint has to stay delayed instead of replacing it.
  StoryManager::OnDialogCanBeShown.Add(this, [this, &asked] {
    ++asked;
    dialogs->Dialogs = {{"INVASION", 1, 0}};
    dialogs->ShowDialog("INVASION");
  });
  GameEvents::OnCloseSettings.Invoke();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dialogs->VisibleDialogID(), "INVASION");
  EXPECT_EQ(Shown(), "");
  ASSERT_TRUE(story->DelayedCheckpoint().has_value());
  // Closing this dialog counts as a pop-up close too, so the delayed checkpoint is tried again.
  // The request was emptied when raised and does not reopen INVASION.
  dialogs->CloseDialog();
  EXPECT_EQ(Shown(), "build_gym");
  EXPECT_EQ(asked, 1) << "a request is answered once";
  StoryManager::OnDialogCanBeShown.RemoveAll(this);
}

TEST_F(StoryTest, AnUpdateDuringTheLoadIsAppliedWhenItEnds) {
  // Keeps the load open, so build_gym is reached while its record is still unknown. The update has
  // to be kept and looked up after the load ends.
  bed.cloud->hold = true;
  bed.cloud->Answer("generateStoryProgressData", kCheckpoints);
  story->Init();
  bed.engine.StepFrames(2, kFrame);
  Reach("build_gym");
  EXPECT_EQ(Shown(), "");
  bed.cloud->Release();
  bed.engine.StepFrames(4, kFrame);
  EXPECT_EQ(Shown(), "build_gym");
}

TEST_F(StoryTest, TheFirstFragmentsCheckpointFollowsTheFragmentsFeature) {
  Loaded();
  // With the feature off the checkpoint is dropped, not delayed, so switching it on brings nothing
  // back. The same uid must be reported again to raise the event and show the box.
  fragments->_isEnabled = false;
  Reach("first_fragments");
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(story->DelayedCheckpoint().has_value());
  fragments->_isEnabled = true;
  Reach("first_fragments");
  EXPECT_EQ(events, std::vector<std::string>{"fragment"});
  EXPECT_EQ(Shown(), "first_fragments");
}

TEST_F(StoryTest, AReadCheckpointAsksTheGuideOnlyForAMissionItKnows) {
  Loaded();
  MissionDataProgress related;
  related.UID = "mission_story";
  story->_missionsRelated = {related};
  // An empty mission and an unknown one both ask for nothing. The known one is found in
  // _missionsRelated, so the story guide is asked and the plain guide is not.
  const struct {
    const char* mission;
    std::vector<std::string> asked;
  } cases[] = {{"", {}}, {"mission_unknown", {}}, {"mission_story", {"story guide mission_story"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission);
    events.clear();
    StoryCheckpointData checkpoint;
    checkpoint.MissionUID = c.mission;
    story->DialogHasFinished(checkpoint);
    EXPECT_EQ(events, c.asked);
  }
}

TEST_F(StoryTest, LinesAreReadInThePlayersLanguage) {
  story->_dialogData.Dialogs = {{"gym_01", {{Language::ENGLISH, "Train hard."}}}};
  EXPECT_EQ(story->GetDialogTextBasedOnUID("gym_01"), "Train hard.");
  // The line has an English text only. Another language gives an empty string, with no fallback to
  // English.
  player->CurrentLanguage = "SPANISH";
  EXPECT_EQ(story->GetDialogTextBasedOnUID("gym_01"), "");
}

TEST_F(StoryTest, ARefusedLoadIsReportedTwiceAndLeavesTheStoryOff) {
  bed.cloud->Answer("generateStoryProgressData", R"({"success":false,"error":"nope"})");
  story->Init();
  bed.engine.StepFrames(4, kFrame);
  EXPECT_FALSE(story->WasInitialized());
  std::vector<std::string> clientReports;
  for (const auto& r : reports) {
    EXPECT_EQ(r.type, ErrorManager::GameExceptionType::STORY_INITIALIZATION);
    // Reports from other origins are tolerated as long as they carry the story's type; only the
    // client's own are counted.
    if (r.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC) clientReports.push_back(r.extraMessage);
  }
  EXPECT_EQ(clientReports, (std::vector<std::string>{"Error at Story Manager initialization.",
                                                     "Error at Story Manager initialization."}));
  Reach("build_gym");
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace burrow
