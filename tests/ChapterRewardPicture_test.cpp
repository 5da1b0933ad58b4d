// The chapter reward pop-up as the window paints it at 540 × 960 once the reveal has ended:
// the title, every tile's amount whole and legible inside its tile, the collect button; and
// its button closes it.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ChapterRewardScreens.h"
#include "app/DrawingTable.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Screen.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "player/PlayerData.h"
#include "tests/PictureWindow.h"
#include "world/missions/MissionsManager.h"
#include "world/missions/PopupOpenChapterRewards.h"

namespace burrow {
namespace {

using engine::render::DrawItem;
// One test raises the claim event with a made-up chapter, steps a manual clock through the reveal
// and renders a single draw list. It then checks the texts the window reports as painted against
// the items of that same list, and finally clicks the button while listening for the close event.
// The size here serves the window, the canvas scale and the draw list, which have to agree for the
// pixel checks to hold.
constexpr int kWidth = 540, kHeight = 960;

TEST(ChapterRewardPictureTest, TheRevealedTilesAreReadableInsideTheirTilesAndCollectCloses) {
  tests::PictureWindow picture(kWidth, kHeight);
  ASSERT_TRUE(picture.window) << picture.error;
  const auto& window = picture.window;
  std::string error;
  {
    // Time moves only when the test steps it, so the reveal runs the same on a slow machine. The
    // inner block ends the engine before the window.
    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    auto& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    ItemData rifle;
    rifle.ID = "rifle";
    rifle.Icon = "rifle_icon";
    rifle.Rarity = ItemData::ItemRarity::RARE;
    // The chapter below names its item by this ID, so the two must match.
    items._catalogItems = {rifle};
    BuildChapterRewardScreens(engine);
    auto* popup = engine.FindObjectOfType<PopupOpenChapterRewards>();
    ASSERT_NE(popup, nullptr);
    MissionChapterDataProgress chapter;
    chapter.uid = "chapter_0";
    // The amounts return as "x 2500", "x 400" and "x 30" in the list of expected words.
    chapter.rewards.resources = {{"SC", 2500}, {"FOOD", 400}, {"HC", 30}};
    chapter.rewards.items = {"rifle"};
    MissionsManager::OnMissionChapterClaimReward.Invoke(chapter);
    // At most 160 steps of 0.05 s, or 8 s of game time; the assertion after the loop catches a
    // reveal that never ends.
    for (int i = 0; i < 160 && !popup->CanClose(); ++i) engine.Step(0.05);
    ASSERT_TRUE(popup->CanClose());
    engine.StepFrames(20, 0.05);  // the punch-ins settle

    engine::render::DrawOptions options;
    UseGameDrawing(options);
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    const engine::render::DrawList frame = engine::render::BuildDrawList(engine, kWidth, kHeight, options);
    window->Render(frame);
    const std::filesystem::path screens(BURROW_SCREENS_DIR);
    std::filesystem::create_directories(screens);
    EXPECT_TRUE(window->SaveScreenshot((screens / "chapter_rewards.png").string(), error)) << error;

    std::vector<std::string> painted;
    for (const auto& text : window->paintedTexts()) {
      painted.push_back(text.text);
      SCOPED_TRACE(text.text);
      EXPECT_FALSE(text.cut);
      EXPECT_GE(text.rect.h, 14) << "legible";
      // text.item is an index into the list that was rendered, so frame must stay unchanged until
      // this loop is done.
      const DrawItem& item = frame.items[text.item];
      const PopupCrateRewardSlot* tile = nullptr;
      // Climbs from the text's own object to the nearest tile above it. Texts outside a tile, or
      // without a source object, skip the containment check.
      for (const engine::GameObject* o = item.source ? &item.source->gameObject() : nullptr; o && !tile; o = o->parent()) {
        tile = o->GetComponent<PopupCrateRewardSlot>();
      }
      if (!tile) continue;
      const DrawItem* cell = frame.Find(*tile->gameObject().GetComponent<engine::ui::Image>(), DrawItem::Kind::Rect);
      ASSERT_NE(cell, nullptr);
      // Touching an edge is allowed: in a tile from x 100 with width 80, a text from 110 may be 70
      // wide but not 71.
      EXPECT_FALSE(text.rect.x < cell->rect.x || text.rect.y < cell->rect.y ||
                   text.rect.x + text.rect.w > cell->rect.x + cell->rect.w ||
                   text.rect.y + text.rect.h > cell->rect.y + cell->rect.h)
          << "inside its tile";
    }
    for (const char* word : {"CHAPTER COMPLETE", "x 2500", "x 400", "x 30", "Collect"}) {
      EXPECT_NE(std::find(painted.begin(), painted.end(), word), painted.end()) << word;
    }

    bool closed = false;
    // The address of closed is the key under which the handler is added and later removed; the
    // handler refers to locals, so it must not outlive them.
    MissionsManager::OnCloseChapterRewardsPopup.Add(&closed, [&](MissionChapterDataProgress& c) {
      closed = c.uid == "chapter_0";
    });
    // The object is named Close although its painted label is "Collect".
    engine::Transform* close = popup->transform().Find("Close");
    ASSERT_NE(close, nullptr);
    auto* collect = close->gameObject().GetComponent<engine::ui::Button>();
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(collect->Click());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(popup->Shown());
    MissionsManager::OnCloseChapterRewardsPopup.RemoveAll(&closed);
  }
}

}  // namespace
}  // namespace burrow

#endif  // BURROW_HAS_WINDOW
