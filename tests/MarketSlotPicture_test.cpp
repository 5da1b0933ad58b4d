// The market's building slots as the window paints them in the buildings panel's two-column
// grid at 540 × 960: available, full, locked and with the information open, each word painted
// whole, readable and inside its slot.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawingTable.h"
#include "app/MarketSlotScreens.h"
#include "backend/records/SlotData.h"
#include "core/PopupLayout.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "market/MarketSlotHooks.h"
#include "market/SlotMarketBuilding.h"
#include "market/SlotMarketTesting.h"
#include "player/PlayerData.h"
#include "tests/PictureWindow.h"

namespace burrow {
namespace {

using engine::render::DrawItem;
constexpr int kWidth = 540, kHeight = 960;

// The name, counts and level vary from slot to slot. The texts, time, cost and update mark are the
// same for all four, so any difference between the slots comes from the arguments.
std::shared_ptr<SlotMarketData> Record(const std::string& uid, const std::string& name, int built, int cap,
                                       int level) {
  auto data = testing::MarketSlotRecord(uid, name, built, cap, level, [](ZizerizModuleSettingData& kind) {
    kind.ShortInfo = "Makes the dwellers stronger every day";
    kind.Description = "Dwellers train here between their missions and come back tougher and faster.";
    kind.PicPreview = engine::Sprite{"icon_room"};
  });
  // Seconds: 3725 is 62 × 60 + 5, which the slot has to paint as "62m 5s".
  data->BuildingTime = 3725;
  data->Cost = 12500;
  data->HasUpdates = true;
  return data;
}

TEST(MarketSlotPictureTest, EveryWordOfEverySlotIsPaintedWholeAndReadableInsideItsSlot) {
  tests::PictureWindow picture(kWidth, kHeight);
  ASSERT_TRUE(picture.window) << picture.error;
  const auto& window = picture.window;
  std::string error;
  {
    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player.Money = 20000;
    // The hook is shared by the whole program, so the test clears it again at its end. At level 2
    // the third record, which asks for level 5, is out of reach, while the others ask for 1 or 2.
    MarketSlotHooks::commandCenterLevel = [] { return 2; };
    BuildMarketSlotScreens(engine);
    engine::GameObject& grid = layout::Overlay(engine, "Grid", 500);
    const std::vector<std::shared_ptr<SlotMarketData>> records = {
        Record("training_0", "Gym", 0, 2, 1), Record("production_0", "Supplies Workshop", 2, 2, 1),
        Record("weapon_0", "Armourer Academy", 0, 1, 5), Record("outfit_0", "Outfit Workshop", 1, 3, 2)};
    std::vector<SlotMarketBuilding*> slots;
    for (size_t i = 0; i < records.size(); ++i) {
      engine::GameObject* cell = engine.Instantiate(kMarketBuildingSlotTemplate);
      ASSERT_NE(cell, nullptr);
      cell->SetParent(&grid);
      // Columns run from 0.02 to 0.49 and from 0.51 to 0.98 of the width. The whole-number
      // division i / 2 gives the row: slots 0 and 1 have their top at 0.9, slots 2 and 3 at 0.53,
      // each 0.35 high.
      const float x = i % 2 == 0 ? 0.02f : 0.51f;
      const float top = 0.9f - 0.37f * static_cast<float>(i / 2);
      layout::Place(*cell, {x, top - 0.35f}, {x + 0.47f, top});
      auto& slot = *cell->GetComponent<SlotMarketBuilding>();
      slot.SetData(records[i]);
      slot.Initialized(&player, nullptr);
      slots.push_back(&slot);
    }
    slots[3]->ShowInfo();
    engine::render::DrawOptions options;
    UseGameDrawing(options);
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    const engine::render::DrawList frame = engine::render::BuildDrawList(engine, kWidth, kHeight, options);
    // The painted texts read below come from this call, so it has to precede them.
    window->Render(frame);
    const std::filesystem::path screens(BURROW_SCREENS_DIR);
    std::filesystem::create_directories(screens);
    EXPECT_TRUE(window->SaveScreenshot((screens / "market_building_slots.png").string(), error)) << error;

    // Climbs from the drawn component through its parents to the nearest slot. Null when the item
    // has no source or lies under no slot.
    const auto slotOf = [&](const engine::Component* c) -> const SlotMarketBuilding* {
      for (const engine::GameObject* o = c ? &c->gameObject() : nullptr; o; o = o->parent()) {
        if (const auto* slot = o->GetComponent<SlotMarketBuilding>()) return slot;
      }
      return nullptr;
    };
    std::vector<std::string> painted;
    for (const auto& text : window->paintedTexts()) {
      // A painted text names its item by index, so it must be looked up in the very frame that was
      // rendered.
      const DrawItem& item = frame.items[text.item];
      const SlotMarketBuilding* slot = slotOf(item.source.get());
      if (!slot) continue;
      painted.push_back(text.text);
      SCOPED_TRACE(text.text);
      EXPECT_FALSE(text.cut);
      EXPECT_GE(text.rect.h, 14) << "legible";
      const DrawItem* cell = frame.Find(*slot->GetComponent<engine::ui::Image>(), DrawItem::Kind::Rect);
      ASSERT_NE(cell, nullptr);
      // No tolerance here: a text may touch the slot's edge but not pass it by a fraction of a
      // pixel.
      EXPECT_FALSE(text.rect.x < cell->rect.x || text.rect.y < cell->rect.y ||
                   text.rect.x + text.rect.w > cell->rect.x + cell->rect.w ||
                   text.rect.y + text.rect.h > cell->rect.y + cell->rect.h)
          << "inside its slot";
    }
    // The loop above checks just what was painted, so a word left out would pass it unnoticed.
    // This list catches that: names in capitals, "0/2" and "2/2" from the built and cap counts,
    // and "Level 5" from the locked record.
    for (const char* word : {"GYM", "SUPPLIES WORKSHOP", "ARMOURER ACADEMY", "62m 5s", "0/2", "2/2", "12500", "Level 5",
                             "Command Center required", "NEW", "BUILD"}) {
      EXPECT_NE(std::find(painted.begin(), painted.end(), word), painted.end()) << word;
    }
    MarketSlotHooks::commandCenterLevel = nullptr;
  }
}

}  // namespace
}  // namespace burrow

#endif  // BURROW_HAS_WINDOW
