// The game scene as the window draws it: the HUD's controls on screen and reachable by a
// pointer, the shelter's rooms as boxes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/DrawingTable.h"
#include "app/SceneDrawing.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Input.h"
#include "engine/ui/Query.h"
#include "ui/CameraController.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationsManager.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

bool Under(const engine::GameObject& o, const engine::GameObject& root) {
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}

class DrawnGameSceneTest : public RoadTest {
 protected:
  engine::render::DrawList Draw() {
    engine::render::DrawOptions options;
    UseGameDrawing(options);
    return engine::render::BuildDrawList(client_->engine(), kWidth, kHeight, options);
  }
};

TEST_F(DrawnGameSceneTest, AfterTheStartScreenTheHudsButtonsAreOnScreenAndAPointerReachesEach) {
  ASSERT_TRUE(Launch());
  engine::Engine& engine = client_->engine();
  auto touches = std::make_shared<engine::PointerTouches>();
  engine.input().SetSource(touches);
  engine::render::UiInput input(touches);

  // The start screen lies over the HUD until its button is tapped.
  engine::render::DrawList frame = Draw();
  engine::ui::Button* start = engine::ui::FindButton(engine, "START");
  ASSERT_NE(start, nullptr);
  const DrawItem* startItem = frame.Find(*start, DrawItem::Kind::Rect);
  ASSERT_NE(startItem, nullptr);
  // A screen of its own: no tap reaches the HUD behind it.
  engine::GameObject* hudBehind = engine.Find("GameHUD");
  ASSERT_NE(hudBehind, nullptr);
  int behind = 0;
  for (engine::ui::Button* button : engine.FindObjectsOfType<engine::ui::Button>()) {
    if (!Under(button->gameObject(), *hudBehind) || !engine::ui::IsShown(*button)) continue;
    const DrawItem* item = frame.Find(*button, DrawItem::Kind::Rect);
    if (!item) continue;
    ++behind;
    const auto& r = item->rect;
    EXPECT_NE(engine::render::HitTest(frame, {r.x + r.w / 2, r.y + r.h / 2}), button) << button->gameObject().name();
  }
  EXPECT_GE(behind, 6);
  const engine::render::PixelRect r0 = startItem->rect;
  const engine::Vector2 tap{r0.x + r0.w / 2, r0.y + r0.h / 2};
  input.PointerDown(tap, frame);
  Step();
  input.PointerUp(tap, frame);
  StepSeconds(0.5);
  EXPECT_EQ(engine::ui::FindButton(engine, "START"), nullptr);

  frame = Draw();
  engine::GameObject* hud = engine.Find("GameHUD");
  ASSERT_NE(hud, nullptr);
  int reached = 0;
  for (engine::ui::Button* button : engine.FindObjectsOfType<engine::ui::Button>()) {
    if (!Under(button->gameObject(), *hud) || !engine::ui::IsShown(*button)) continue;
    const std::string& name = button->gameObject().name();
    const DrawItem* item = frame.Find(*button, DrawItem::Kind::Rect);
    ASSERT_NE(item, nullptr) << name;
    const auto& r = item->rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight) << name;
    if (!button->CanBeUsed()) continue;
    EXPECT_EQ(engine::render::HitTest(frame, {r.x + r.w / 2, r.y + r.h / 2}), button) << name;
    ++reached;
  }
  EXPECT_GE(reached, 6);  // the footer's five tabs and the hard currency

  // The top row's first room reads as its kind and level, with its dwellers in it.
  engine::GameObject* room = engine.Find("zizeriz_module_0_0");
  ASSERT_NE(room, nullptr);
  int dwellers = 0;
  bool described = false;
  for (const DrawItem& item : frame.items) {
    const engine::Component* source = item.source.get();
    if (item.kind != DrawItem::Kind::Box || !source || !Under(source->gameObject(), *room)) continue;
    if (source->GetComponent<CharacterBase>()) {
      ++dwellers;
      EXPECT_EQ(item.label.find("zizeriz_module"), std::string::npos) << item.label;
    } else if (item.label == "Command Center \u00b7 1") {
      described = true;
    }
  }
  EXPECT_TRUE(described);
  EXPECT_EQ(dwellers, 2);
}
TEST_F(DrawnGameSceneTest, TheWorldViewShowsTheMapsLocationsOverTheShelter) {
  ASSERT_TRUE(Launch());
  engine::Engine& engine = client_->engine();
  auto* controller = engine.FindObjectOfType<CameraController>();
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  ASSERT_TRUE(controller && map);
  ASSERT_FALSE(map->GlobalLocations().empty());
  // A location's boxes: its model and tap pad, under the location's object.
  const auto locationOf = [](const engine::Component& source) -> const GlobalLocation* {
    for (const engine::GameObject* o = &source.gameObject(); o; o = o->parent()) {
      if (const auto* location = o->GetComponent<GlobalLocation>()) return location;
    }
    return nullptr;
  };
  const auto locations = [&](const engine::render::DrawList& frame) {
    std::set<std::string> drawn;
    for (const DrawItem& item : frame.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source) continue;
      const GlobalLocation* location = locationOf(*item.source);
      if (location && location->Data()) drawn.insert(location->Data()->UID);
    }
    return drawn;
  };
  EXPECT_TRUE(locations(Draw()).empty());  // not in the shelter view

  GameEvents::OnChangeGameView.Invoke();  // what the map tab asks for
  Step();
  const engine::render::DrawList frame = Draw();
  // Every location of the look-up list but the event ones: those stay hidden until an event
  // takes them, and a new player has none.
  std::set<std::string> expected;
  size_t events = 0;
  for (const auto& location : map->GlobalLocations()) {
    if (location->IsEvent) {
      ++events;
    } else {
      expected.insert(location->UID);
    }
  }
  EXPECT_GT(events, 0u);
  EXPECT_EQ(locations(frame), expected);
  // The ground hides the shelter's rooms below it, the locations lie on it.
  size_t ground = frame.items.size(), rooms = 0, firstLocation = frame.items.size();
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const engine::Component* source = frame.items[i].source.get();
    if (!source || frame.items[i].kind != DrawItem::Kind::Box) continue;
    if (source->gameObject().name() == "World Map Ground") ground = i;
    if (locationOf(*source)) firstLocation = std::min(firstLocation, i);
    if (Under(source->gameObject(), *engine.Find("Zizeriz"))) ++rooms;
  }
  EXPECT_EQ(rooms, 0u);
  EXPECT_LT(ground, firstLocation);
  // Each open location's label reads its name and progress; a locked one's stays hidden.
  for (const auto& location : map->GlobalLocationsData()) {
    const std::string name = location->LocationName;
    bool drawn = false;
    for (const DrawItem& item : frame.items) {
      std::string text;
      for (const auto& run : item.runs) text += run.text;
      drawn = drawn || (item.kind == DrawItem::Kind::Text && text.rfind(name, 0) == 0);
    }
    EXPECT_EQ(drawn, !location->IsLocked && !location->IsEvent) << name;
  }
}

}  // namespace
}  // namespace burrow::tests
