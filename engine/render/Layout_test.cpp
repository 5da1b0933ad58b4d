// Where an interface object lies without drawing it, placing one over a rect, and what a
// touch reaches there.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTest.h"

namespace engine::render {
namespace {

struct LayoutTest : RenderTest, ::testing::Test {
  const ScreenLayout layout{kWidth, kHeight, 1};
  GameObject& screen = Screen("Screen");

  GameObject& Placed(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& o = Child(parent, name);
    auto& rt = *o.GetComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.set_anchoredPosition(position);
    rt.sizeDelta = size;
    return o;
  }
  PixelRect Drawn(const Component& c) {
    const DrawList frame = Draw();
    const DrawItem* item = frame.Find(c);
    return item ? item->rect : PixelRect{-1, -1, -1, -1};
  }
};

void ExpectNear(const PixelRect& a, const PixelRect& b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
  EXPECT_NEAR(a.w, b.w, 0.01f);
  EXPECT_NEAR(a.h, b.h, 0.01f);
}

TEST_F(LayoutTest, ALaidOutRectIsWhereTheFrameDrawsItAlsoWhileHidden) {
  // Flowed after a text and a sibling, inside a placed and scaled panel.
  GameObject& panel = Placed(screen, "Panel", {0.5f, 0.5f}, {40, -60}, {600, 900});
  panel.transform().localScale = {1.5f, 1.5f, 1};
  panel.AddComponent<ui::Text>().text = "Title";
  LabelledButton(panel, "First", "First");
  ui::Button& second = LabelledButton(panel, "Second", "Second");
  ui::Image& corner = Placed(second.gameObject(), "Corner", {1, 1}, {-10, -10}, {20, 20}).AddComponent<ui::Image>();

  for (const Component* c : {static_cast<const Component*>(&second), static_cast<const Component*>(&corner)}) {
    const std::optional<PixelRect> rect = LaidOutRect(c->gameObject(), layout);
    ASSERT_TRUE(rect) << c->gameObject().name();
    ExpectNear(*rect, Drawn(*c));
  }
  const PixelRect shown = *LaidOutRect(second.gameObject(), layout);
  second.gameObject().SetActive(false);
  ExpectNear(*LaidOutRect(second.gameObject(), layout), shown);
  screen.GetComponent<ui::Canvas>()->set_enabled(false);
  ExpectNear(*LaidOutRect(second.gameObject(), layout), shown);

  GameObject& loose = engine.CreateObject("Loose");
  EXPECT_FALSE(LaidOutRect(loose, layout));
}

TEST_F(LayoutTest, PlacedOverARectOrReParentedItIsDrawnExactlyThere) {
  GameObject& bar = Placed(screen, "Bar", {0, 0}, {300, 200}, {500, 300});
  bar.transform().localScale = {2, 2, 1};
  ui::Button& source = LabelledButton(screen, "Source", "Go");
  GameObject& target = Child(bar, "Copy");
  target.GetComponent<ui::RectTransform>()->pivot = {0, 1};
  ui::Image& image = target.AddComponent<ui::Image>();

  const PixelRect where = Drawn(source);
  ASSERT_TRUE(PlaceOver(target, where, layout));
  ExpectNear(Drawn(image), where);

  // A hand flowed in the screen moves into the bar and stays where it was shown.
  ui::Image& hand = Child(screen, "Hand").AddComponent<ui::Image>();
  const PixelRect before = Drawn(hand);
  SetParentKeepingScreenPlace(hand.gameObject(), &bar, layout);
  EXPECT_EQ(hand.gameObject().parent(), &bar);
  ExpectNear(Drawn(hand), before);

  // A scene object keeps its place in the world.
  GameObject& node = engine.CreateObject("Node");
  node.transform().localPosition = {1, 2, 3};
  GameObject& holder = engine.CreateObject("Holder");
  holder.transform().localPosition = {10, 0, 0};
  SetParentKeepingScreenPlace(node, &holder, layout);
  EXPECT_EQ(node.parent(), &holder);
  EXPECT_EQ(node.transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(LayoutTest, EveryElementUnderAPointTopMostFirstAndTransparentPixelsLetTouchesThrough) {
  ui::Button& under = LabelledButton(screen, "Under", "Under");
  GameObject& overlay = Screen("Overlay", 5);
  GameObject& round = Placed(overlay, "Round", {0, 1}, {100, -100}, {200, 200});
  ui::Image& disc = round.AddComponent<ui::Image>();
  round.AddComponent<ui::Button>();
  // Opaque on the left half only.
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "half";
  sprite->maskWidth = 2;
  sprite->maskHeight = 1;
  sprite->alphaMask = {255, 0};
  disc.sprite = sprite;

  const DrawList frame = Draw();
  const PixelRect button = frame.Find(under)->rect;
  const PixelRect r = frame.Find(disc)->rect;
  ASSERT_GT(r.x + r.w, button.x);
  const Vector2 left{r.x + r.w * 0.25f, button.y + button.h / 2};
  const Vector2 right{r.x + r.w * 0.75f, button.y + button.h / 2};
  ASSERT_TRUE(r.Contains(left) && r.Contains(right) && button.Contains(left) && button.Contains(right));

  const std::vector<Component*> all = RaycastAll(frame, left);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], &disc) << "an image is drawn over its control's own rect";
  EXPECT_EQ(all[1], round.GetComponent<ui::Button>());
  EXPECT_EQ(all.back(), &under);

  const Component* control = round.GetComponent<ui::Button>();
  struct Case {
    float threshold;
    Vector2 pixel;
    const Component* hit;
  };
  const Case cases[] = {
      {0, right, control},     // no threshold: the whole image
      {0.5f, right, &under},   // transparent there: through to below
      {0.5f, left, control},   // opaque there
      {1.5f, left, &under},    // above 1: nowhere
  };
  for (const Case& c : cases) {
    disc.alphaHitTestMinimumThreshold = c.threshold;
    EXPECT_EQ(HitTest(Draw(), c.pixel), c.hit) << c.threshold << " at " << c.pixel.x;
  }
  disc.alphaHitTestMinimumThreshold = 0.5f;
  disc.sprite = nullptr;  // no picture: opaque
  EXPECT_EQ(HitTest(Draw(), right), control);
}

}  // namespace
}  // namespace engine::render
