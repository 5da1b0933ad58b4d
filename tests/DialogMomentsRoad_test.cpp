// The game's moments in the off-screen window: an invasion that starts while the market is open
// keeps its dialog until the market is clicked closed, then shows it over the shelter.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "engine/render/DrawList.h"
#include "market/MarketManager.h"
#include "tests/ClickedShelterRoadTest.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {
namespace {

class DialogMomentsRoadTest : public ClickedShelterRoadTest {
 protected:
  DialogMomentsRoadTest() { closeMomentDialogs_ = false; }
};

TEST_F(DialogMomentsRoadTest, AnInvasionUnderTheOpenMarketShowsItsDialogWhenTheMarketCloses) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  DialogSystem& box = *DialogSystem::Instance();
  ASSERT_FALSE(box.IsDialogVisible());

  TapText("MARKET");
  StepSeconds(0.5);
  ASSERT_TRUE(MarketManager::Instance()->IsOpen());
  // The invasion starts under the market: its dialog waits.
  GameEvents::OnStartInvasionDialog.Invoke("INVASION_PANZER_RAID");
  StepSeconds(1);
  EXPECT_FALSE(box.IsDialogVisible()) << "the invasion's dialog shows over the open market";

  TapText("Close");
  EXPECT_FALSE(MarketManager::Instance()->IsOpen());
  EXPECT_EQ(box.VisibleDialogID(), "INVASION_PANZER_RAID");
  StepSeconds(4);  // the first line's words out
  Draw();
  const DrawItem* line = box._txtDialog ? frame_.Find(*box._txtDialog, DrawItem::Kind::Text) : nullptr;
  ASSERT_TRUE(line) << Shown();
  EXPECT_EQ(PlainText(*line), "Panzers on the far road. A raid like this will not wait for us.");
  const DrawItem* name = box._txtCharacterNameRight ? frame_.Find(*box._txtCharacterNameRight, DrawItem::Kind::Text) : nullptr;
  ASSERT_TRUE(name) << Shown();
  EXPECT_EQ(PlainText(*name), "Scout") << "the scout speaks from the left, named on the right";
  Shot("moment_invasion_dialog_over_shelter");
  EXPECT_TRUE(ReadDialogThrough());
  EXPECT_FALSE(box.IsDialogVisible());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
