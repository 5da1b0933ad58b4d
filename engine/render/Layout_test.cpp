// Where an interface object lies without drawing it, placing one over a rect, and what a
// touch reaches there.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTest.h"

namespace engine::render {
namespace {

// RenderTest is a base and so is built before the members, which lets screen call Screen in its
// initialiser. Every test starts with this one canvas in the scene.
struct LayoutTest : RenderTest, ::testing::Test {
  const ScreenLayout layout{kWidth, kHeight, 1};
  GameObject& screen = Screen("Screen");

  // Both anchors are the same point, so the size is the object's own and not added to a span of
  // its parent. Setting anchors and position also takes the object out of its parent's flow.
  GameObject& Placed(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& o = Child(parent, name);
    auto& rt = *o.GetComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.set_anchoredPosition(position);
    rt.sizeDelta = size;
    return o;
  }
  // Makes a fresh frame on each call and returns the rect by value, so the result outlives that
  // frame and later changes to the scene. Something not drawn gives a rect of negative size, which
  // no laid-out rect comes near, so the comparison fails instead of a null being read.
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

  // One element is placed by the flow and the other by anchors inside it, so both ways of finding
  // a rect are compared with the drawn one, through the panel's scale of 1.5.
  for (const Component* c : {static_cast<const Component*>(&second), static_cast<const Component*>(&corner)}) {
    const std::optional<PixelRect> rect = LaidOutRect(c->gameObject(), layout);
    ASSERT_TRUE(rect) << c->gameObject().name();
    ExpectNear(*rect, Drawn(*c));
  }
  const PixelRect shown = *LaidOutRect(second.gameObject(), layout);
  // A hidden element's rect is the one it would have if it were shown, first with its own object
  // inactive and then with the whole canvas off too.
  second.gameObject().SetActive(false);
  ExpectNear(*LaidOutRect(second.gameObject(), layout), shown);
  screen.GetComponent<ui::Canvas>()->set_enabled(false);
  ExpectNear(*LaidOutRect(second.gameObject(), layout), shown);

  GameObject& loose = engine.CreateObject("Loose");
  // Under no canvas there is no rect to give, and the result is empty.
  EXPECT_FALSE(LaidOutRect(loose, layout));
}

TEST_F(LayoutTest, PlacedOverARectOrReParentedItIsDrawnExactlyThere) {
  GameObject& bar = Placed(screen, "Bar", {0, 0}, {300, 200}, {500, 300});
  // The parent's scale and the corner pivot set below must both be undone by PlaceOver: a size
  // copied as it stands would be drawn twice as large, and a position taken for the centre would
  // be off by half the size.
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
  // Measured before the move, since the hand leaves the screen's flow when its parent changes.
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
  // The world position is kept, not the local one, which has to become {-9, 2, 3} under a holder
  // at x = 10.
  EXPECT_EQ(node.transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(LayoutTest, EveryElementUnderAPointTopMostFirstAndTransparentPixelsLetTouchesThrough) {
  ui::Button& under = LabelledButton(screen, "Under", "Under");
  GameObject& overlay = Screen("Overlay", 5);
  // On a canvas with a higher sorting order, so it lies over the button of the fixture's screen.
  GameObject& round = Placed(overlay, "Round", {0, 1}, {100, -100}, {200, 200});
  ui::Image& disc = round.AddComponent<ui::Image>();
  round.AddComponent<ui::Button>();
  // Opaque on the left half only.
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "half";
  sprite->maskWidth = 2;
  sprite->maskHeight = 1;
  // One alpha value a pixel, from left to right: 255 is opaque and 0 transparent. Stretched over
  // the image, each covers one half of its width.
  sprite->alphaMask = {255, 0};
  disc.sprite = sprite;

  const DrawList frame = Draw();
  const PixelRect button = frame.Find(under)->rect;
  const PixelRect r = frame.Find(disc)->rect;
  ASSERT_GT(r.x + r.w, button.x);
  // A quarter and three quarters of the way across the image fall in the middle of the two mask
  // pixels, away from the border between them. The height is the button's middle, so that one
  // point can hit both.
  const Vector2 left{r.x + r.w * 0.25f, button.y + button.h / 2};
  const Vector2 right{r.x + r.w * 0.75f, button.y + button.h / 2};
  // Both points must lie in both rects, or the cases below would pass or fail for the wrong
  // reason.
  ASSERT_TRUE(r.Contains(left) && r.Contains(right) && button.Contains(left) && button.Contains(right));

  const std::vector<Component*> all = RaycastAll(frame, left);
  // At least three, as other elements may be hit in between; only the first two and the last are
  // pinned down.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], &disc) << "an image is drawn over its control's own rect";
  EXPECT_EQ(all[1], round.GetComponent<ui::Button>());
  EXPECT_EQ(all.back(), &under);

  // A touch on the image is answered with the control it belongs to, so the button is expected and
  // not the image. That button has a rect of its own as well, which must also let the touch
  // through where the image is transparent.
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
    // The threshold is set before the frame is made, and each case makes its own. The result
    // points into the scene and not into the frame, which is gone by the end of the line.
    disc.alphaHitTestMinimumThreshold = c.threshold;
    EXPECT_EQ(HitTest(Draw(), c.pixel), c.hit) << c.threshold << " at " << c.pixel.x;
  }
  disc.alphaHitTestMinimumThreshold = 0.5f;
  disc.sprite = nullptr;  // no picture: opaque
  EXPECT_EQ(HitTest(Draw(), right), control);
}

// A marker laid beside its parent takes the first side with room that leaves the parent's
// words and its neighbours' clear, stays inside the list it is drawn in, and is drawn over
// what its canvas draws after its parent.
TEST_F(LayoutTest, AMarkerLaidBesideItsParentTakesASideWithRoomClearOfTheWords) {
  // The sides in the order they are tried, except that InsideRight, within the parent itself, is
  // the last resort.
  enum class Side { Right, Left, Below, Above, InsideRight };
  struct Case {
    const char* name;
    Vector2 anchor, position, size;
    bool labelledAbove, labelledBelow, inList;
    Side side;
  };
  // The marker needs 6 + 96 = 102 pixels beside its parent or 6 + 72 = 78 above or below. At 0.3
  // of the width the target ends at 324 + 150 = 474, so the right side is free. At the window's
  // edge it ends at 1080, which leaves the left. In the list it ends at 790 + 100 = 890, where the
  // list ends too: the window has room for the marker, but the list would cut it off.
  const Case cases[] = {
      {"room on the right", {0.3f, 0.5f}, {}, {300, 100}, false, false, false, Side::Right},
      {"at the window's right edge", {1, 0.5f}, {-150, 0}, {300, 100}, false, false, false, Side::Left},
      {"as wide as the window", {0.5f, 0.5f}, {}, {1080, 100}, false, false, false, Side::Below},
      {"a button under it", {0.5f, 0.5f}, {}, {1080, 100}, false, true, false, Side::Above},
      {"buttons above and under it", {0.5f, 0.5f}, {}, {1080, 100}, true, true, false, Side::InsideRight},
      {"at a list's right edge", {0.5f, 0.5f}, {250, 0}, {200, 100}, false, false, true, Side::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& canvas = Screen(c.name, 10);
    GameObject* holder = &canvas;
    if (c.inList) {
      // A list 700 wide in the middle of the window: its clip ends 160 short of the window's edge.
      GameObject& list = Placed(canvas, "List", {0.5f, 0.5f}, {}, {700, 1200});
      auto& scroll = list.AddComponent<ui::ScrollRect>();
      GameObject& content = Placed(list, "Content", {0.5f, 0.5f}, {}, {700, 1200});
      // Makes the list clip what lies in its content. Without this the marker would have room on
      // the right, up to the window's edge.
      scroll.content = content.GetComponent<ui::RectTransform>()->refAs<ui::RectTransform>();
      holder = &content;
    }
    GameObject& target = Placed(*holder, "Target", c.anchor, c.position, c.size);
    ui::Button& button = target.AddComponent<ui::Button>();
    ui::Text& words = Label(target, "Label", "Go");
    words.fontSize = 40;
    words.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    const float h = c.size.y;
    // Puts a labelled button of the target's size directly against it: y counts up, so +h is above
    // and -h below.
    const auto neighbour = [&](const char* name, float y, const char* text) {
      GameObject& o = Placed(canvas, name, c.anchor, {0, y}, c.size);
      o.AddComponent<ui::Button>();
      Label(o, "Label", text).gameObject().GetComponent<ui::RectTransform>()->Stretch();
    };
    if (c.labelledAbove) neighbour("Above", h, "Back");
    if (c.labelledBelow) neighbour("Below", -h, "Sell");
    GameObject& marker = Placed(target, "Marker", {0.5f, 0.5f}, {}, {96, 72});
    ui::Image& image = marker.AddComponent<ui::Image>();
    image.raycastTarget = false;
    marker.AddComponent<ui::LaidBeside>().gap = 6;
    // A sibling after the target, over the marker's place on every side.
    GameObject& cover = Placed(*holder, "Cover", c.anchor, c.position, {c.size.x + 400, c.size.y + 400});
    ui::Image& coverImage = cover.AddComponent<ui::Image>();
    coverImage.raycastTarget = false;

    const DrawList frame = Draw();
    const DrawItem* t = frame.Find(button, DrawItem::Kind::Rect);
    const DrawItem* m = frame.Find(image);
    ASSERT_TRUE(t && m);
    const PixelRect r = t->rect;
    // Where the marker starts when centred along the target's side: for a target 100 high, (100 -
    // 72) / 2 = 14 below its top.
    const float midX = r.x + (r.w - 96) / 2, midY = r.y + (r.h - 72) / 2;
    PixelRect expected{};
    switch (c.side) {
      case Side::Right: expected = {r.x + r.w + 6, midY, 96, 72}; break;
      case Side::Left: expected = {r.x - 6 - 96, midY, 96, 72}; break;
      case Side::Below: expected = {midX, r.y + r.h + 6, 96, 72}; break;
      case Side::Above: expected = {midX, r.y - 6 - 72, 96, 72}; break;
      case Side::InsideRight: expected = {r.x + r.w - 6 - 96, midY, 96, 72}; break;
    }
    ExpectNear(m->rect, expected);
    EXPECT_TRUE(m->VisibleRect() == m->rect) << "wholly shown";
    const DrawItem* label = frame.Find(words);
    ASSERT_TRUE(label);
    EXPECT_TRUE(m->rect.Intersect({label->rect.x, label->rect.y, 2 * 40 * 0.55f, 40 * 1.25f}).Empty())
        << "clear of the parent's word";
    // Both point into the same items, so the differences are their places in the drawing order,
    // and the later one is painted on top.
    EXPECT_GT(m - frame.items.data(), frame.Find(coverImage) - frame.items.data()) << "drawn over its canvas";
    // Clears the case away and runs a frame before the next one, so that its buttons and cover
    // cannot take up room there. The references made above are dead after this.
    engine.Destroy(canvas);
    engine.Frame();
  }
}

}  // namespace
}  // namespace engine::render
