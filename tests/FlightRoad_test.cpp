// A room's collection in a whole run drawn off screen: on the shelter its coins fly to the
// soft-currency counter the shelter shows (the side bar's), not to the header bar's, which
// the shelter hides. The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "market/ResourceAnimationsManager.h"
#include "market/ResourcesDisplayers.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/GameHUD.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using engine::render::DrawItem;
using engine::render::PixelRect;

constexpr const char* kPrintShop = "zizeriz_module_1_0";  // makes money

class FlightRoadTest : public OffscreenRoadTest {
 protected:
  // The drawn rectangle of anything under `object`; none when nothing of it is drawn.
  std::optional<PixelRect> DrawnRect(const engine::GameObject& object) const {
    for (const DrawItem& item : frame_.items) {
      if (!item.source) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (o == &object) return engine::render::LaidOutRect(object);
      }
    }
    return std::nullopt;
  }
  // The icons drawn in flight, by object.
  std::map<const engine::GameObject*, PixelRect> DrawnIcons() const {
    std::map<const engine::GameObject*, PixelRect> icons;
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Rect && item.source &&
          item.source->gameObject().GetComponent<AnimatedResource>()) {
        icons[&item.source->gameObject()] = item.rect;
      }
    }
    return icons;
  }
};

TEST_F(FlightRoadTest, OnTheShelterACollectionsCoinsLandOnTheDrawnSideCounterNotTheHiddenHeaderOne) {
  ASSERT_TRUE(Launch());
  Quit();
  EditState("playerProgressData", [](json::Value& progress) { PastTheTutorial(progress); });
  PastTheMissionsWalkthrough();
  EditState("zizerizProgressData", [](json::Value& rooms) {
    // A gym stands: past the first play, whose rooms catch nothing up.
    json::Value& gym = Room(rooms, "zizeriz_module_0_2");
    gym["settingsDataUID"] = "zizeriz_module_gym";
    gym["currentLevel"] = 1;
    Room(rooms, kPrintShop)["currentProductionAmount"] = 100;
  });
  clock_->Advance(600);
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(2);
  if (Player().FTUEInProgress()) FTUEManager::OnCompleted.Invoke();
  StepSeconds(1);
  ASSERT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);

  const auto* hud = client_->engine().FindObjectOfType<GameHUD>();
  ASSERT_NE(hud, nullptr);
  const ResourcesDisplayers* side = hud->_resourcesDisplayerSide.get();
  const ResourcesDisplayers* header = hud->_resourcesDisplayerHeader.get();
  ASSERT_NE(side, nullptr);
  ASSERT_NE(header, nullptr);
  const size_t coins = static_cast<size_t>(ResourcesHUD::SOFT_COINS);
  Draw();
  const std::optional<PixelRect> counter = DrawnRect(*side->_displayers[coins]);
  ASSERT_TRUE(counter) << "the shelter draws the side bar's coins";
  EXPECT_FALSE(DrawnRect(*header->_displayers[coins])) << "and hides the header bar's";
  const auto headerCounter = engine::render::LaidOutRect(*header->_displayers[coins]);

  ZizerizModule* shop = ZizerizManager::Instance()->GetZizerizModuleByUID(kPrintShop);
  ASSERT_NE(shop, nullptr);
  ASSERT_GE(shop->Data()->CurrentProductionAmount, 1.0f);
  shop->Recollect();

  // Small frames, so that each icon's last one is close to its landing.
  std::map<const engine::GameObject*, PixelRect> last;
  bool shot = false;
  for (int frame = 0; frame < 150; ++frame) {
    Draw();
    const auto icons = DrawnIcons();
    for (const auto& [icon, rect] : icons) last[icon] = rect;
    // The room stands right of the view: mid-flight all of them are in it.
    if (!shot && frame == 40 && icons.size() >= 3) {
      Shot("flights-01-coins-in-flight");
      shot = true;
    }
    if (frame > 10 && icons.empty()) break;
    Step(0.01);
  }
  EXPECT_TRUE(shot);
  ASSERT_EQ(last.size(), 5u) << "five coins flew";
  for (const auto& [icon, rect] : last) {
    const Vector2 end = Centre(rect);
    // Within the counter, give or take the last frame's step.
    EXPECT_GT(end.x, counter->x - 12);
    EXPECT_LT(end.x, counter->x + counter->w + 12);
    EXPECT_GT(end.y, counter->y - 12);
    EXPECT_LT(end.y, counter->y + counter->h + 12);
    if (headerCounter) {
      EXPECT_GT(Vector2::Distance(end, Centre(*headerCounter)), Vector2::Distance(end, Centre(*counter)));
    }
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
