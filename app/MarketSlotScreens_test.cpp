// The market's building slot as the scene builds it, in a cell of the two-column grid at
// 540×960: what it draws locked, available and full, every word inside the slot and inside
// its own box at a readable size; and its tutorial rows, each leaving one slot's price to tap
// with the hand on it, the tap completing the step once.

#include "app/MarketSlotScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/TutorialTableTest.h"
#include "backend/records/SlotData.h"
#include "core/PopupLayout.h"
#include "engine/render/DrawList.h"
#include "market/MarketSlotHooks.h"
#include "market/SlotMarketBuilding.h"
#include "market/SlotMarketTesting.h"

namespace burrow {
namespace {

using S = FTUEStep;
using engine::render::DrawItem;

constexpr int kWidth = 540, kHeight = 960;

std::shared_ptr<SlotMarketData> Record(const std::string& uid, const std::string& name, int built, int cap,
                                       int level) {
  auto data = testing::MarketSlotRecord(uid, name, built, cap, level, [](ZizerizModuleSettingData& kind) {
    kind.ShortInfo = "Makes the shelter's dwellers stronger every day";
    kind.Description = "Dwellers train here between their missions and come back tougher.";
  });
  data->BuildingTime = 3600;
  data->Cost = 12500;
  data->HasUpdates = true;
  return data;
}

class MarketSlotScreensTest : public TutorialTableTest {
 protected:
  MarketSlotScreensTest() {
    BuildMarketSlotScreens(engine_);
    grid_ = &layout::Overlay(engine_, "Grid", 500);
    player_->Money = 20000;
    player_->ChangeToZizerizView();
    MarketSlotHooks::commandCenterLevel = [] { return 2; };
    MarketSlotHooks::thereIsSpaceForBuilding = [] { return true; };
    GameEvents::OnStartBuildingMode.Add(this, [this](SlotMarketData& d) { started_.push_back(d.UID); });
  }
  ~MarketSlotScreensTest() override {
    GameEvents::OnStartBuildingMode.RemoveAll(this);
    MarketSlotHooks::commandCenterLevel = nullptr;
    MarketSlotHooks::thereIsSpaceForBuilding = nullptr;
  }

  // The market's way: the template, its record, then Initialized; in grid cell `index`.
  SlotMarketBuilding& Cell(int index, std::shared_ptr<SlotMarketData> data) {
    engine::GameObject* cell = engine_.Instantiate(kMarketBuildingSlotTemplate);
    if (!cell) throw std::runtime_error("no slot template");
    cell->SetParent(grid_);
    const float x = index % 2 == 0 ? 0.02f : 0.51f;
    const float top = 0.9f - 0.37f * static_cast<float>(index / 2);
    layout::Place(*cell, {x, top - 0.35f}, {x + 0.47f, top});
    auto& slot = *cell->GetComponent<SlotMarketBuilding>();
    slot.SetData(std::move(data));
    slot.Initialized(player_, nullptr);
    return slot;
  }
  const engine::render::DrawList& Draw() {
    engine::render::DrawOptions options;
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    frame_ = engine::render::BuildDrawList(engine_, kWidth, kHeight, options);
    return frame_;
  }
  static bool Under(const engine::Component* c, const engine::GameObject& root) {
    for (const engine::GameObject* o = c ? &c->gameObject() : nullptr; o; o = o->parent()) {
      if (o == &root) return true;
    }
    return false;
  }
  static bool Inside(const engine::render::PixelRect& inner, const engine::render::PixelRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
  }
  // The words drawn on `slot`, each checked: inside the slot, its line inside its own box
  // (a glyph taken at 0.6 of the size), at 12 px or more.
  std::set<std::string> Words(const SlotMarketBuilding& slot) {
    const auto* back = slot.GetComponent<engine::ui::Image>();
    const DrawItem* cell = frame_.Find(*back, DrawItem::Kind::Rect);
    EXPECT_TRUE(cell);
    std::set<std::string> words;
    if (!cell) return words;
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Text || !Under(item.source.get(), slot.gameObject())) continue;
      std::string text;
      float size = 0;
      for (const auto& run : item.runs) {
        text += run.text;
        size = std::max(size, run.size);
      }
      words.insert(text);
      SCOPED_TRACE(text);
      EXPECT_TRUE(Inside(item.rect, cell->rect));
      EXPECT_GE(size, 12.0f);
      EXPECT_LE(size * 1.25f, item.rect.h + 0.5f);
      const bool wraps = text.size() > 24;  // the descriptions take two lines or more
      if (!wraps) {
        EXPECT_LE(0.6f * size * static_cast<float>(text.size()), item.rect.w);
      }
    }
    return words;
  }

  engine::GameObject* grid_ = nullptr;
  engine::render::DrawList frame_;
  std::vector<std::string> started_;
};

TEST_F(MarketSlotScreensTest, EachStateDrawsItsWordsInsideTheCell) {
  const std::set<std::string> common = {"1/2", "60m 0s", "12500", "SC", "i"};
  const struct {
    const char* name;
    int built, cap, level;
    std::set<std::string> shown, hidden;
  } cases[] = {
      {"available", 1, 2, 2, {"GYM", "NEW", "BUILD", "1/2", "60m 0s", "12500"}, {"Level 2", "Command Center required"}},
      {"full", 2, 2, 2, {"GYM", "NEW", "2/2", "60m 0s", "12500"}, {"BUILD", "Level 2"}},
      {"locked", 0, 2, 3, {"GYM", "NEW", "Level 3", "Command Center required"}, {"BUILD", "60m 0s", "12500", "0/2"}},
  };
  for (int i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    SlotMarketBuilding& slot = Cell(i, Record("training_0", "Gym", c.built, c.cap, c.level));
    Draw();
    const std::set<std::string> words = Words(slot);
    for (const std::string& w : c.shown) EXPECT_TRUE(words.count(w)) << w;
    for (const std::string& w : c.hidden) EXPECT_FALSE(words.count(w)) << w;
    EXPECT_TRUE(words.count("Makes the shelter's dwellers stronger every day"));
    // The information panel covers the picture and the text with the long description.
    slot.ShowInfo();
    Draw();
    EXPECT_TRUE(Words(slot).count("Dwellers train here between their missions and come back tougher."));
    ASSERT_TRUE(Control(slot.gameObject(), "CloseInfo").Click());
    Draw();
    EXPECT_FALSE(Words(slot).count("Dwellers train here between their missions and come back tougher."));
  }
}

TEST_F(MarketSlotScreensTest, ALongNameStaysInsideItsCell) {
  SlotMarketBuilding& slot = Cell(0, Record("production_0", "Supplies Workshop", 0, 3, 0));
  Draw();
  EXPECT_TRUE(Words(slot).count("SUPPLIES WORKSHOP"));
}

TEST_F(MarketSlotScreensTest, TheTutorialLeavesTheGuidedSlotsPriceToTapWithTheHandOnIt) {
  SlotMarketBuilding& gym = Cell(0, Record("training_0", "Gym", 0, 2, 0));
  SlotMarketBuilding& hall = Cell(1, Record("production_0", "Dining Hall", 0, 2, 0));
  const auto usable = [&] {
    std::string out;
    for (SlotMarketBuilding* s : {&gym, &hall}) {
      for (const char* name : {"Buy Button", "Info"}) {
        if (Control(s->gameObject(), name).interactable) out += s->Data()->UID + " " + name + ";";
      }
    }
    return out;
  };
  const struct {
    S step;
    SlotMarketBuilding* guided;
    SlotMarketBuilding* other;
  } cases[] = {
      {S::SELECT_SLOT_MARKET_GYM, &gym, &hall},
      {S::SELECT_TRAINING_MODULE_FROM_MARKET, &hall, &gym},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.step));
    Announce(c.step);
    EXPECT_EQ(HandOn(c.guided->gameObject()), "Grid/" + c.guided->gameObject().name() + "/Footer/Buy Button");
    EXPECT_EQ(HandOn(c.other->gameObject()), "hidden");
    EXPECT_EQ(usable(), c.guided->Data()->UID + " Buy Button;");
    EXPECT_FALSE(Control(c.other->gameObject(), "Buy Button").Click());
    started_.clear();
    ASSERT_TRUE(Control(c.guided->gameObject(), "Buy Button").Click());
    EXPECT_EQ(started_, std::vector<std::string>{c.guided->Data()->UID});
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(HandOn(c.guided->gameObject()), "hidden");
    EXPECT_EQ(usable(), "training_0 Buy Button;training_0 Info;production_0 Buy Button;production_0 Info;");
  }
  // The dining hall's step guides its slot alone, and the tap there opens building mode but
  // completes nothing: the room's build control ends that step.
  completions_ = 0;
  Announce(S::SELECT_DINNER_HALL_BUILDING);
  EXPECT_EQ(HandOn(hall.gameObject()), "Grid/" + hall.gameObject().name() + "/Footer/Buy Button");
  EXPECT_EQ(HandOn(gym.gameObject()), "hidden");
  EXPECT_EQ(usable(), "production_0 Buy Button;");
  started_.clear();
  EXPECT_TRUE(Control(hall.gameObject(), "Buy Button").Click());
  EXPECT_EQ(started_, std::vector<std::string>{"production_0"});
  EXPECT_EQ(completions_, 0);
  // Another step leaves every slot free with no hand, whatever the last one restricted, and a
  // tap then completes nothing.
  Announce(S::SELECT_SLOT_MARKET_GYM);
  Announce(S::SELECT_DWELLER_TO_MOVE_SECOND_TIME);
  EXPECT_EQ(usable(), "training_0 Buy Button;training_0 Info;production_0 Buy Button;production_0 Info;");
  EXPECT_EQ(HandOn(gym.gameObject()), "hidden");
  EXPECT_TRUE(Control(hall.gameObject(), "Buy Button").Click());
  EXPECT_EQ(completions_, 0);
}

}  // namespace
}  // namespace burrow
