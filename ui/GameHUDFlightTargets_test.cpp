// The HUD hands the flying icons the counters of the bar it shows, again at each switch of
// bar, so that no icon lands on a hidden counter.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "market/ResourcesDisplayers.h"
#include "ui/GameHUD.h"

namespace burrow {
namespace {

using Rects = std::array<const engine::ui::RectTransform*, 6>;

class HudFlightTargetsTest : public ::testing::Test {
 protected:
  HudFlightTargetsTest() {
    GameEvents::OnInitializedGameHUD.Add(
        this, [this](engine::ui::RectTransform& food, engine::ui::RectTransform& sc, engine::ui::RectTransform& hc,
                     engine::ui::RectTransform& energy, engine::ui::RectTransform& gunpowder,
                     engine::ui::RectTransform& dwellers) {
          handedOver_.push_back({&food, &sc, &hc, &energy, &gunpowder, &dwellers});
        });
    hud_ = &GameHUD::Build(engine_.CreateObject("GameHUD"));
    engine_.Step(1.0 / 60);
  }
  ~HudFlightTargetsTest() override { GameEvents::OnInitializedGameHUD.RemoveAll(this); }

  // The bar's counters in the hand-over's order: food, coins, gold, energy (the dwellers'),
  // gunpowder, dwellers.
  static Rects CountersOf(const ResourcesDisplayers& bar) {
    const auto rect = [&](ResourcesHUD kind) {
      return bar._displayers[static_cast<size_t>(kind)]->GetComponent<engine::ui::RectTransform>();
    };
    return {rect(ResourcesHUD::FOOD),     rect(ResourcesHUD::SOFT_COINS), rect(ResourcesHUD::HARD_COINS),
            rect(ResourcesHUD::DWELLERS), rect(ResourcesHUD::GUNPOWDER),  rect(ResourcesHUD::DWELLERS)};
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  GameHUD* hud_ = nullptr;
  std::vector<Rects> handedOver_;
};

TEST_F(HudFlightTargetsTest, EachSwitchOfBarHandsOverTheShownBarsCounters) {
  const Rects side = CountersOf(*hud_->_resourcesDisplayerSide);
  const Rects header = CountersOf(*hud_->_resourcesDisplayerHeader);
  ASSERT_NE(side[0], header[0]);
  struct Case {
    bool header;
    bool profile;
  };
  for (const Case& c : std::vector<Case>{{true, false}, {false, true}, {true, true}, {false, false}}) {
    SCOPED_TRACE(c.header ? "header" : "side");
    handedOver_.clear();
    if (c.header) {
      hud_->SwitchResourcesDisplayerHeader(c.profile);
    } else {
      hud_->SwitchResourcesDisplayerSide(c.profile);
    }
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0], c.header ? header : side);
    EXPECT_EQ(hud_->_resourcesDisplayerHeader->Enabled(), c.header);
  }
  // The game's start hands over the shown bar's as well.
  hud_->SwitchResourcesDisplayerSide(true);
  handedOver_.clear();
  GameEvents::OnInitialized.Invoke();
  ASSERT_FALSE(handedOver_.empty());
  EXPECT_EQ(handedOver_.back(), side);
}

}  // namespace
}  // namespace burrow
