// The missions screen clicked in the off-screen window on the late-game profile: the HUD
// button opens the pop-up with its rows, the chapter's title and percentage, and the chapter
// reward panel; the back button closes it. Each step's frame is saved under screens/.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "tests/OffscreenRoadTest.h"
#include "world/missions/MissionsHUD.h"
#include "world/missions/MissionsManager.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;

class MissionsRoadTest : public OffscreenRoadTest {
 protected:
  // Draws the frame and taps the control whose text reads `text`.
  void TapText(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no control reads \"" << text << "\" in " << Shown();
    Tap(*at);
    StepSeconds(0.5);
  }
  // A drawn text that lies inside the window.
  bool DrawnInside(std::string_view text) const {
    return std::any_of(frame_.items.begin(), frame_.items.end(), [&](const DrawItem& item) {
      if (item.kind != DrawItem::Kind::Text || PlainText(item) != text) return false;
      const auto r = item.VisibleRect();
      return r.w > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight;
    });
  }
};

TEST_F(MissionsRoadTest, TheHudButtonOpensTheChapterInProgress) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(1);
  MissionsHUD* hud = client_->engine().FindObjectOfType<MissionsHUD>();
  ASSERT_NE(hud, nullptr);
  Draw();
  Shot("missions-01-shelter");
  ASSERT_TRUE(hud->ButtonShown()) << Shown();

  TapText("MISSIONS");
  Draw();
  Shot("missions-02-popup");
  ASSERT_TRUE(hud->PopupOpen());
  MissionsManager& missions = *MissionsManager::Instance();
  const MissionChapterDataProgress& chapter = missions.CurrentChapter();
  EXPECT_EQ(chapter.uid, "chapter_4");
  EXPECT_TRUE(DrawnInside("CHAPTER 5 - '" + chapter.displayName + "'")) << Shown();
  EXPECT_TRUE(DrawnInside(std::to_string(MissionsHUD::ChapterPercentage(missions.GetCurrentChapterProgress())) + "%"))
      << Shown();
  int rows = 0;
  for (const auto& row : hud->_missionInfoItems) {
    if (!row || !row->_content->activeSelf()) continue;
    ++rows;
    EXPECT_TRUE(DrawnInside(row->_txtInfo->text)) << row->_txtInfo->text;
  }
  EXPECT_GT(rows, 0) << "chapter_4 has missions in progress";

  TapText("REWARD");
  Draw();
  Shot("missions-03-chapter-reward");
  TapText("CLOSE");
  TapText("BACK");
  EXPECT_FALSE(hud->PopupOpen());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif
