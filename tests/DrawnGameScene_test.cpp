// The game scene as the window draws it: the HUD's controls on screen and reachable by a
// pointer, the shelter's rooms as boxes.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/SceneDrawing.h"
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
    options.describe = DescribeSceneObject;
    return engine::render::BuildDrawList(client_->engine(), kWidth, kHeight, options);
  }
};

TEST_F(DrawnGameSceneTest, TheHudsButtonsAreDrawnOnScreenAndAPointerReachesEach) {
  ASSERT_TRUE(Launch());
  engine::Engine& engine = client_->engine();
  const engine::render::DrawList frame = Draw();
  if (getenv("DUMP")) {
    for (const DrawItem& i : frame.items) {
      std::string text;
      for (const auto& r : i.runs) text += r.text;
      const auto* src = i.source.get();
      std::printf("%d %-30s %7.1f %7.1f %7.1f %7.1f %s|%s\n", static_cast<int>(i.kind),
                  src ? src->gameObject().name().c_str() : "-", i.rect.x, i.rect.y, i.rect.w, i.rect.h,
                  i.label.c_str(), text.c_str());
    }
  }
  engine::GameObject* hud = engine.Find("GameHUD");
  ASSERT_NE(hud, nullptr);
  const engine::render::PixelRect window{0, 0, kWidth, kHeight};
  int reached = 0;
  for (engine::ui::Button* button : engine.FindObjectsOfType<engine::ui::Button>()) {
    if (!Under(button->gameObject(), *hud) || !engine::ui::IsShown(*button)) continue;
    const DrawItem* item = frame.Find(*button, DrawItem::Kind::Rect);
    ASSERT_NE(item, nullptr) << button->gameObject().name();
    const auto& r = item->rect;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= window.w && r.y + r.h <= window.h) << button->gameObject().name();
    if (!button->CanBeUsed()) continue;
    EXPECT_EQ(engine::render::HitTest(frame, {r.x + r.w / 2, r.y + r.h / 2}), button) << button->gameObject().name();
    ++reached;
  }
  EXPECT_GE(reached, 5);  // the footer's tabs at least
}

}  // namespace
}  // namespace burrow::tests
