// The story's checkpoints in the off-screen window: a second gym built by clicks reaches the
// server's gym checkpoint while the market is open; the box waits for the market's close, then
// shows the speaker and the line word by word, takes no click before the words are out and,
// read through, asks the guide for the checkpoint's mission.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "market/MarketManager.h"
#include "market/SlotMarketBuilding.h"
#include "tests/ClickedShelterRoadTest.h"
#include "world/missions/MissionsManager.h"
#include "world/story/DialogSystem.h"
#include "world/story/StoryManager.h"

namespace burrow::tests {
namespace {

constexpr const char* kGymLine =
    "A gym at last. Strong dwellers fight harder out there: train the squad before the next raid.";

class StoryRoadTest : public ClickedShelterRoadTest {
 protected:
  StoryRoadTest() { closeMomentDialogs_ = false; }

  void SetUp() override {
    ClickedShelterRoadTest::SetUp();
    MissionsManager::OnAskForMissionHelpAssistance.Add(this, [this](std::string uid) { guided_.push_back(uid); });
    MissionsManager::OnAskForStoryMissionHelpAssistance.Add(
        this, [this](MissionDataProgress& mission) { guided_.push_back("story " + mission.UID); });
  }
  void TearDown() override {
    MissionsManager::OnAskForMissionHelpAssistance.RemoveAll(this);
    MissionsManager::OnAskForStoryMissionHelpAssistance.RemoveAll(this);
    ClickedShelterRoadTest::TearDown();
  }
  const DrawItem* Drawn(const engine::Ref<engine::ui::Text>& text) const {
    return text ? frame_.Find(*text, DrawItem::Kind::Text) : nullptr;
  }
  const DrawItem* Drawn(const engine::Ref<engine::ui::Image>& image) const {
    return image ? frame_.Find(*image, DrawItem::Kind::Rect) : nullptr;
  }
  std::string StoryShown() const {
    const StoryCheckpointData* shown = DialogSystem::Instance()->VisibleStoryCheckpoint();
    return shown ? shown->UID : "";
  }

  std::vector<std::string> guided_;
};

TEST_F(StoryRoadTest, TheGymsCheckpointWaitsForTheMarketThenReadsWordByWordAndAsksTheGuide) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();  // one gym already, none reached the checkpoint
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  DialogSystem& box = *DialogSystem::Instance();
  ASSERT_FALSE(box.IsDialogVisible());

  // A second gym, by clicks: BUILD, its price, "Build here".
  OpenTheBuildings();
  SlotMarketBuilding* gymSlot = MarketManager::Instance()->GetSlotByZizerizUID("zizeriz_module_gym");
  ASSERT_TRUE(gymSlot);
  const std::optional<Vector2> price = PriceOf(*gymSlot);
  ASSERT_TRUE(price) << Shown();
  Tap(*price);
  StepSeconds(0.5);
  Draw();
  BuildOnTheEmptySlot();
  ASSERT_EQ(StoredRoom(kEmptySlot)["settingsDataUID"], "zizeriz_module_gym");

  // The market open while the gym finishes: the checkpoint waits.
  TapText("MARKET");
  StepSeconds(0.5);
  ASSERT_TRUE(MarketManager::Instance()->IsOpen());
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kEmptySlot)["currentLevel"] == 1; }, 120));
  ASSERT_TRUE(StepUntil([] { return StoryManager::Instance()->DelayedCheckpoint().has_value(); }, 5));
  EXPECT_EQ(StoryManager::Instance()->DelayedCheckpoint()->UID, "build_gym");
  EXPECT_FALSE(box.IsDialogVisible()) << "the story shows over the open market";

  TapText("Close");
  EXPECT_FALSE(MarketManager::Instance()->IsOpen());
  EXPECT_EQ(StoryShown(), "build_gym");
  EXPECT_FALSE(StoryManager::Instance()->DelayedCheckpoint().has_value());

  // Half a second in: the speaker at the right, named on the left, and the line's first words.
  StepSeconds(0.5);
  Draw();
  const DrawItem* line = Drawn(box._txtDialog);
  ASSERT_TRUE(line) << Shown();
  const std::string partial = PlainText(*line);
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), std::string(kGymLine).size());
  EXPECT_EQ(std::string(kGymLine).rfind(partial, 0), 0u) << partial;
  const DrawItem* name = Drawn(box._txtCharacterName);
  ASSERT_TRUE(name) << Shown();
  EXPECT_EQ(PlainText(*name), "Engineer Holt");
  EXPECT_FALSE(Drawn(box._txtCharacterNameRight));
  EXPECT_TRUE(Drawn(box._imgCharacter)) << "no portrait drawn";
  EXPECT_FALSE(Drawn(box._imgNextDialog)) << "the marker shows while words still come";
  Shot("story_gym_checkpoint_revealing");

  // A click now does nothing: the line goes on growing, the box stays.
  const Vector2 click = Centre(line->VisibleRect());
  Tap(click);
  StepSeconds(0.25);
  Draw();
  ASSERT_TRUE(Drawn(box._txtDialog));
  const std::string later = PlainText(*Drawn(box._txtDialog));
  EXPECT_GT(later.size(), partial.size());
  EXPECT_NE(later, kGymLine);
  EXPECT_EQ(StoryShown(), "build_gym");
  EXPECT_TRUE(guided_.empty());

  // The words out, the marker shows; the click closes the box and the guide is asked for the
  // checkpoint's mission.
  StepSeconds(5);
  Draw();
  EXPECT_EQ(PlainText(*Drawn(box._txtDialog)), kGymLine);
  EXPECT_TRUE(Drawn(box._imgNextDialog));
  Tap(click);
  StepSeconds(0.5);
  EXPECT_FALSE(box.IsDialogVisible());
  EXPECT_EQ(guided_, (std::vector<std::string>{"mission_1_3"}));
  Draw();
  EXPECT_FALSE(Drawn(box._txtDialog));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
