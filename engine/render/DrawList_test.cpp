/*
 * Builds small scenes of interface objects, boxes and a camera, has a frame's draw list made from
 * them, and checks which items it holds, in what order and with what rect, colour, text and state.
 * A test sets up its scene through the fixture, calls Draw, then looks items up by the component
 * they came from. The list is a snapshot: a change to the scene shows up in the next Draw, and a
 * pointer got from Find lives no longer than the list it points into. Expected rects are in pixels
 * from the top left with y down, while anchors, positions and world points have y up.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/render/RenderTest.h"

namespace engine::render {
namespace {

struct DrawListTest : RenderTest, ::testing::Test {
  // The angles are in degrees: {90, 0, 0} looks straight down. The pixel size is set to the
  // window's, so that WorldToScreenPoint and the drawn rects speak of the same pixels. Tests do
  // not hand the camera to Draw; it is found in the scene, which is why it is marked as the main
  // one here.
  Camera& MakeCamera(Vector3 position, Vector3 euler = {}, bool orthographic = false) {
    GameObject& o = engine.CreateObject("Main Camera");
    o.transform().localPosition = position;
    o.transform().localRotation = Quaternion::Euler(euler.x, euler.y, euler.z);
    Camera& camera = o.AddComponent<Camera>();
    camera.isMainCamera = true;
    camera.orthographic = orthographic;
    camera.SetPixelSize(kWidth, kHeight);
    return camera;
  }
  // The size is the box's own, before its transform: localScale stays as created, and a test that
  // sets it gets the product of the two. The reference stays good until the object is destroyed.
  Renderer& Shape(const std::string& name, Vector3 position, Vector3 size) {
    GameObject& o = engine.CreateObject(name);
    o.transform().localPosition = position;
    Renderer& r = o.AddComponent<Renderer>();
    r.size = size;
    return r;
  }
};

// Allows a hundredth of a pixel on all four sides, so a rect that shares an edge with the outer
// one still counts as inside after float rounding.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.x + inner.w <= outer.x + outer.w + 0.01f &&
         inner.y + inner.h <= outer.y + outer.h + 0.01f;
}

// Strict on every side: rects that merely touch, such as one ending at y = 50 and the next
// starting there, do not overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// No rect transform is touched here, so the places come from the flow alone. The buttons sit one
// level deeper than the title and Close, which makes the flow cross from the popup into Content
// and back out again.
TEST_F(DrawListTest, APopupBuiltAtDefaultRectsFlowsItsTitleTextsAndButtonsApartOnScreen) {
  GameObject& popup = Screen("Popup");
  ui::Text& title = Label(popup, "Title", "<b>Quit the game?</b>");
  title.fontSize = 48;
  GameObject& content = Child(popup, "Content");
  ui::Text& body = Label(content, "Body", "Your progress is saved.\nCome back soon: the dwellers miss you already, and the kitchen will not run itself!");
  ui::Button& yes = LabelledButton(content, "Yes", "Yes");
  ui::Button& no = LabelledButton(content, "No", "No");
  Child(popup, "Empty");  // takes no room
  ui::Button& close = LabelledButton(popup, "Close", "Close");

  const DrawList frame = Draw();
  const PixelRect window{0, 0, kWidth, kHeight};
  // Holds pointers into the frame's items, so it must not outlive the frame or see it reassigned.
  std::vector<const DrawItem*> shown;
  for (const Component* c : std::initializer_list<const Component*>{&title, &body, &yes, &no, &close}) {
    // A button's background and a text are items of different kinds, so the kind has to be named
    // to get the item meant.
    const DrawItem* item = frame.Find(*c, c == &title || c == &body ? DrawItem::Kind::Text : DrawItem::Kind::Rect);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Inside(item->rect, window));
    EXPECT_GT(item->rect.h, 0);
    shown.push_back(item);
  }
  // Comparing neighbours is enough: with each item starting lower than the one before and clear of
  // it, the five come in the order they were listed above.
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_FALSE(Overlap(shown[i - 1]->rect, shown[i]->rect)) << i;
    EXPECT_GT(shown[i]->rect.y, shown[i - 1]->rect.y) << i;  // top to bottom in child order
  }
  // The body wraps at the width: more than its two lines of 32-unit text.
  EXPECT_GT(frame.Find(body)->rect.h, 2 * 32 * 1.25f);
  // A button's label sits inside it.
  const ui::Text& yesLabel = *yes.gameObject().GetComponentInChildren<ui::Text>();
  EXPECT_TRUE(Inside(frame.Find(yesLabel)->rect, frame.Find(yes)->rect));
  // The tags are gone from the run's text, and the size is the font size unchanged, as nothing
  // above the title scales it.
  EXPECT_EQ(frame.Find(title)->runs.at(0).text, "Quit the game?");
  EXPECT_EQ(frame.Find(title)->runs.at(0).size, 48);
}

TEST_F(DrawListTest, PlacedRectTransformsKeepTheirAnchorsPivotOffsetAndScale) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector3 scale;
    // In window pixels from the top left, unlike the anchors and the position, which count up from
    // the bottom left.
    PixelRect expected;
  };
  // The window is 1080 × 1920. Bottom left: an object 50 high, 20 above the bottom, has its top at
  // 1920 - 20 - 50 = 1850. Stretched in: with anchors apart the size is added to the anchored
  // span, so -40 gives 1080 - 40 = 1040 wide, starting at 20. Scaled about its centre: 100 × 80
  // becomes 200 × 160 around (540, 960), so it starts at (440, 880).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1, 1}, {440, 910, 200, 100}},
      {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1, 1}, {10, 1850, 100, 50}},
      {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1, 1, 1}, {970, 10, 100, 100}},
      {"stretched in", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {1, 1, 1}, {20, 20, 1040, 1880}},
      {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {1, 1, 1}, {0, 0, 1080, 150}},
      {"scaled about its centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 80}, {2, 2, 1},
       {440, 880, 200, 160}},
      {"scaled about its top left", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100}, {0.5f, 0.5f, 1}, {0, 0, 100, 50}},
  };
  GameObject& screen = Screen("Screen");
  for (const Case& c : cases) {
    GameObject& o = Child(screen, c.name);
    auto& rt = *o.GetComponent<ui::RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.set_anchoredPosition(c.position);
    rt.sizeDelta = c.size;
    o.transform().localScale = c.scale;
    o.AddComponent<ui::Image>();
  }
  const DrawList frame = Draw();
  for (const Case& c : cases) {
    // The objects are found again by name, so every case needs a name that nothing else in the
    // scene has.
    const DrawItem* item = frame.Find(*engine.Find(c.name)->GetComponent<ui::Image>());
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->rect, c.expected) << c.name;
  }

  // A parent's scale reaches what lies inside it: a stretched child, and fonts.
  GameObject& badge = *engine.Find("scaled about its centre");
  GameObject& fill = Child(badge, "Fill");
  // Fill takes the badge's whole 100 × 80, which the badge's scale of 2 turns into 200 × 160
  // pixels. The default font size of 32 becomes 64 in the same way.
  fill.GetComponent<ui::RectTransform>()->Stretch();
  ui::Text& count = Child(fill, "Count").AddComponent<ui::Text>();
  count.text = "3";
  // The children were added after the first frame was made, so a new one is needed to hold them.
  const DrawList scaled = Draw();
  EXPECT_EQ(scaled.Find(count)->runs.at(0).size, 64);
  EXPECT_TRUE(Inside(scaled.Find(count)->rect, PixelRect{440, 880, 200, 160}));
}

// The screens are made in an order other than the one they draw in, so that creation order alone
// cannot pass the test.
TEST_F(DrawListTest, CanvasesDrawInSortingOrderThenDepthFirstInChildOrder) {
  GameObject& top = Screen("Top", 10);
  GameObject& bottom = Screen("Bottom", -5);
  GameObject& middleA = Screen("Middle A", 0);
  GameObject& middleB = Screen("Middle B", 0);
  const auto image = [&](GameObject& parent, const std::string& name) -> ui::Image& {
    return Child(parent, name).AddComponent<ui::Image>();
  };
  ui::Image& t = image(top, "t");
  ui::Image& b = image(bottom, "b");
  ui::Image& b1 = image(b.gameObject(), "b1");
  ui::Image& b2 = image(bottom, "b2");
  ui::Image& a = image(middleA, "a");
  ui::Image& m = image(middleB, "m");
  // A nested canvas draws with its parent's tree, whatever its own order says.
  GameObject& nested = Child(bottom, "Nested");
  nested.AddComponent<ui::Canvas>().sortingOrder = 100;
  ui::Image& n = image(nested, "n");

  const DrawList frame = Draw();
  std::vector<const Component*> order;
  for (const DrawItem& item : frame.items) order.push_back(item.source.get());
  // Bottom (-5) comes first, with b1 directly after its parent b and before b's sibling b2. The
  // two canvases at 0 tie and keep the order they were made in, then Top (10) follows. If the
  // nested canvas's 100 counted, n would come last instead of right after b2.
  EXPECT_EQ(order, (std::vector<const Component*>{&b, &b1, &b2, &n, &a, &m, &t}));
}

// Five ways of hiding: an inactive object, a disabled component, a group at alpha 0, a disabled
// nested canvas and a disabled root canvas. Each must leave the item out of the list altogether,
// not put it in as a transparent one.
TEST_F(DrawListTest, HiddenThingsAreNotDrawnAndCanvasGroupsFadeTheirSubtree) {
  GameObject& screen = Screen("Screen");
  ui::Image& inactive = Child(screen, "Inactive").AddComponent<ui::Image>();
  inactive.gameObject().SetActive(false);
  ui::Image& disabled = Child(screen, "Disabled").AddComponent<ui::Image>();
  disabled.set_enabled(false);
  GameObject& invisible = Child(screen, "Invisible");
  invisible.AddComponent<ui::CanvasGroup>().alpha = 0;
  ui::Text& underInvisible = Label(invisible, "Text", "hidden");
  GameObject& off = Child(screen, "Off Canvas");
  off.AddComponent<ui::Canvas>().set_enabled(false);
  ui::Image& underOff = Child(off, "Image").AddComponent<ui::Image>();
  GameObject& half = Child(screen, "Half");
  half.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  GameObject& quarter = Child(half, "Quarter");
  quarter.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  ui::Image& faded = Child(quarter, "Faded").AddComponent<ui::Image>();
  faded.color = {1, 0, 0, 0.8f};
  ui::Text& fadedText = Label(quarter, "Faded Text", "<color=#00ff00>go</color>");
  GameObject& hiddenScreen = Screen("Hidden Screen");
  ui::Image& underHiddenScreen = Child(hiddenScreen, "Image").AddComponent<ui::Image>();
  // The canvas is switched off after its child was made, and the child itself stays active and
  // enabled, so the canvas alone accounts for its absence.
  hiddenScreen.GetComponent<ui::Canvas>()->set_enabled(false);

  const DrawList frame = Draw();
  for (const Component* c : std::initializer_list<const Component*>{&inactive, &disabled, &underInvisible, &underOff,
                                                                      &underHiddenScreen}) {
    EXPECT_EQ(frame.Find(*c), nullptr) << c->gameObject().name();
    EXPECT_FALSE(ui::IsShown(*c)) << c->gameObject().name();  // as the tree's own queries say
  }
  ASSERT_NE(frame.Find(faded), nullptr);
  // Group alphas multiply down the tree and then with the item's own: 0.5 × 0.5 × 0.8 = 0.2. The
  // text has full alpha of its own, which leaves 0.5 × 0.5 = 0.25.
  EXPECT_FLOAT_EQ(frame.Find(faded)->color.a, 0.2f);
  EXPECT_FLOAT_EQ(frame.Find(fadedText)->runs.at(0).color.a, 0.25f);
  // The tag sets the run's colour while the groups still set its fade: green stays at 1 and only
  // alpha drops.
  EXPECT_EQ(frame.Find(fadedText)->runs.at(0).color.g, 1);
}

TEST_F(DrawListTest, ImagesFillFromTheirAmountOnlyWhenFilledAndDrawTheirSpriteAsAnIconNeverAName) {
  GameObject& screen = Screen("Screen");
  ui::Image& bar = Child(screen, "Bar").AddComponent<ui::Image>();
  bar.type = ui::Image::Type::Filled;
  bar.set_fillAmount(0.3f);
  bar.sprite = std::make_shared<Sprite>(Sprite{"hud/progress"});
  ui::Image& simple = Child(screen, "Simple").AddComponent<ui::Image>();
  // The same amount as the bar's, but the type is left alone, so the amount must have no effect
  // and the fill stays 1.
  simple.set_fillAmount(0.3f);
  ui::Image& coin = Child(screen, "Coin").AddComponent<ui::Image>();
  coin.sprite = std::make_shared<Sprite>(Sprite{"icons/money"});
  ui::Image& unknown = Child(screen, "Unknown").AddComponent<ui::Image>();
  unknown.sprite = std::make_shared<Sprite>(Sprite{"icons/unlisted"});

  DrawnIcon money;
  money.shape = DrawnIcon::Shape::Circle;
  money.color = {1, 0.8f, 0.2f, 1};
  DrawOptions options;
  // Holds money by reference, so the options may be used only while money lives. An empty result
  // says that the table has no such sprite.
  options.icon = [&money](const std::string& sprite) -> std::optional<DrawnIcon> {
    if (sprite == "icons/money") return money;
    return std::nullopt;
  };
  const DrawList frame = Draw(options);
  EXPECT_FLOAT_EQ(frame.Find(bar)->fill, 0.3f);
  EXPECT_FALSE(frame.Find(bar)->icon) << "a bar's sprite is its fill";
  EXPECT_FLOAT_EQ(frame.Find(simple)->fill, 1);
  EXPECT_FALSE(frame.Find(simple)->icon);
  // Comparing the optional with a plain icon also demands that there is one: an empty optional
  // equals no icon, not even a default one.
  EXPECT_EQ(frame.Find(coin)->icon, money);
  // A sprite the table lacks still shows a drawn placeholder, not its name.
  EXPECT_EQ(frame.Find(unknown)->icon, DrawnIcon{});
  for (const ui::Image* image : {&bar, &simple, &coin, &unknown}) EXPECT_EQ(frame.Find(*image)->label, "");
  // Without an icon table every sprite is the placeholder.
  EXPECT_EQ(Draw().Find(coin)->icon, DrawnIcon{});
}

// A raw image without a usable picture still gets an item, with alpha 0 and no texture, because
// touches are resolved against the list: leaving it out would let them fall through to what lies
// below.
TEST_F(DrawListTest, ARawImageCarriesItsPictureFadedByItsGroupAndWithoutOneDrawsNothingButTakesTouches) {
  GameObject& screen = Screen("Screen");
  // The group sits on the canvas object itself and fades everything under it.
  screen.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  auto picture = std::make_shared<Texture2D>(Texture2D{1, 1, {1, 2, 3, 255}});
  ui::RawImage& shown = Child(screen, "Shown").AddComponent<ui::RawImage>();
  shown.texture = picture;
  shown.color = {1, 0.5f, 1, 0.8f};
  ui::RawImage& waiting = Child(screen, "Waiting").AddComponent<ui::RawImage>();
  ui::RawImage& deaf = Child(screen, "Deaf").AddComponent<ui::RawImage>();
  deaf.texture = picture;
  deaf.raycastTarget = false;
  ui::RawImage& broken = Child(screen, "Broken").AddComponent<ui::RawImage>();
  // A 2 × 2 picture at four bytes a pixel needs 16 bytes and gets 4. It must be treated like a
  // missing one, since drawing it would read past the end of its bytes.
  broken.texture = std::make_shared<Texture2D>(Texture2D{2, 2, {0, 0, 0, 255}});  // too few bytes

  const DrawList frame = Draw();
  const DrawItem* item = frame.Find(shown);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, DrawItem::Kind::Rect);
  EXPECT_EQ(item->texture, picture);
  EXPECT_FLOAT_EQ(item->color.g, 0.5f);
  // The image's own 0.8 times the group's 0.5; the colour channels are not faded.
  EXPECT_FLOAT_EQ(item->color.a, 0.4f);
  EXPECT_TRUE(item->raycastTarget);
  EXPECT_GT(item->rect.h, 0);
  EXPECT_FALSE(item->icon);
  for (const ui::RawImage* none : {&waiting, &broken}) {
    const DrawItem* empty = frame.Find(*none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->texture, nullptr);
    EXPECT_FLOAT_EQ(empty->color.a, 0) << "nothing painted";
    EXPECT_TRUE(empty->raycastTarget);
    EXPECT_GT(empty->rect.h, 0) << "it keeps its place";
  }
  // Taking touches and being painted are separate: this one keeps its picture and merely lets
  // touches pass.
  EXPECT_FALSE(frame.Find(deaf)->raycastTarget);
  EXPECT_EQ(frame.Find(deaf)->texture, picture);
}

TEST_F(DrawListTest, ControlsShowTheirStateAndTheFocusedFieldItsTextAndCaret) {
  GameObject& screen = Screen("Screen");
  ui::Button& normal = LabelledButton(screen, "Normal", "Normal");
  ui::Button& held = LabelledButton(screen, "Held", "Held");
  ui::Button& off = LabelledButton(screen, "Off", "Off");
  off.interactable = false;
  GameObject& locked = Child(screen, "Locked");
  // The toggle's own interactable flag is left alone; the group above it is what disables it.
  locked.AddComponent<ui::CanvasGroup>().interactable = false;
  ui::Toggle& lockedToggle = Child(locked, "Toggle").AddComponent<ui::Toggle>();
  ui::InputField& field = Child(screen, "Name").AddComponent<ui::InputField>();
  field.text = "Vera";
  ui::InputField& other = Child(screen, "Other").AddComponent<ui::InputField>();
  ui::Button& bare = Child(screen, "Build").AddComponent<ui::Button>();
  ui::Button& unlisted = Child(screen, "Dweller Movement Confirmation").AddComponent<ui::Button>();

  DrawOptions options;
  // Which control is held and which has the focus is passed in with the options rather than read
  // from the controls, so a test can show either state without sending any input.
  options.ui.pressed = held.ref();
  options.ui.focused = field.ref();
  // An empty string means that there is no word for this control, and the control then goes
  // unlabelled instead of showing its object's name.
  options.controlLabel = [](const GameObject& control) {
    return control.name() == "Build" ? std::string("Build here") : std::string();
  };
  DrawList frame = Draw(options);
  EXPECT_EQ(frame.Find(normal)->state, ControlState::Normal);
  EXPECT_EQ(frame.Find(held)->state, ControlState::Pressed);
  EXPECT_EQ(frame.Find(off)->state, ControlState::Disabled);
  EXPECT_EQ(frame.Find(lockedToggle)->state, ControlState::Disabled);
  // A focused field gives up to three items, its rect, its text and its caret, all with the field
  // as their source, so the kind picks between them.
  EXPECT_EQ(frame.Find(field, DrawItem::Kind::Rect)->state, ControlState::Focused);
  EXPECT_EQ(frame.Find(other, DrawItem::Kind::Rect)->state, ControlState::Normal);
  EXPECT_GT(frame.Find(normal)->color.a, 0);  // a button without an image still shows
  EXPECT_EQ(frame.Find(normal)->label, "");  // its label says what it is
  EXPECT_EQ(frame.Find(bare)->label, "Build here");  // without one, the word it is given does
  EXPECT_EQ(frame.Find(unlisted)->label, "") << "never its object's name";
  // A toggle's label tells its state even though the function above has no word for it.
  EXPECT_EQ(frame.Find(lockedToggle)->label, "off");
  options.controlLabel = nullptr;
  EXPECT_EQ(Draw(options).Find(bare)->label, "") << "no words given: unlabelled";

  const DrawItem* text = frame.Find(field, DrawItem::Kind::Text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->runs.at(0).text, "Vera");
  const DrawItem* caret = frame.Find(field, DrawItem::Kind::Caret);
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(Inside(caret->rect, frame.Find(field, DrawItem::Kind::Rect)->rect));
  EXPECT_GT(caret->rect.x, text->rect.x);  // after the typed text
  // This field is empty and not focused: it keeps its rect but adds neither a text nor a caret.
  EXPECT_EQ(frame.Find(other, DrawItem::Kind::Text), nullptr);
  EXPECT_EQ(frame.Find(other, DrawItem::Kind::Caret), nullptr);

  options.ui.caretVisible = false;  // the blink's off phase
  // Replaces the list that text, caret and the earlier finds point into, so none of them may be
  // used from here on.
  frame = Draw(options);
  EXPECT_EQ(frame.Find(field, DrawItem::Kind::Caret), nullptr);
}

TEST_F(DrawListTest, AWorldSpaceCanvasSitsAtItsObjectsProjectionScaledWithDistance) {
  Camera& camera = MakeCamera({0, 0, -10});
  // The yaw and the position are set on the parent, so the canvas gets both through its parent.
  // The image sits on the canvas object itself and therefore covers its whole 400 × 200, which is
  // 4 × 2 world units.
  const auto room = [&](const std::string& name, Vector3 position, float yaw) -> ui::Image& {
    GameObject& r = engine.CreateObject(name);
    r.transform().localPosition = position;
    r.transform().localRotation = Quaternion::Euler(0, yaw, 0);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.SetParent(&r);
    canvas.AddComponent<ui::RectTransform>().sizeDelta = {400, 200};
    canvas.AddComponent<ui::Canvas>().renderMode = ui::Canvas::RenderMode::WorldSpace;
    return canvas.AddComponent<ui::Image>();
  };
  ui::Image& near = room("Near", {2, 1, 0}, 0);
  ui::Image& far = room("Far", {2, 1, 10}, 0);
  // The camera stands at z = -10 looking along +z, so z = -20 is behind its back.
  ui::Image& behind = room("Behind", {0, 0, -20}, 0);
  ui::Image& turned = room("Turned Away", {0, 0, 0}, 180);
  // Seen edge-on at 90°, the canvas has no width on the screen and counts as unseen.
  ui::Image& side = room("Side", {0, 0, 0}, 90);

  const DrawList frame = Draw();
  const DrawItem* n = frame.Find(near);
  const DrawItem* f = frame.Find(far);
  ASSERT_NE(n, nullptr);
  // On the screen the far canvas lies entirely within the near one and is listed all the same: an
  // image on a world canvas does not hide what is behind it.
  ASSERT_NE(f, nullptr);
  const Vector3 at = camera.WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(n->rect.x + n->rect.w / 2, at.x, 0.5f);
  // WorldToScreenPoint counts y up from the bottom and rects count it down from the top, hence the
  // subtraction.
  EXPECT_NEAR(n->rect.y + n->rect.h / 2, kHeight - at.y, 0.5f);
  // 4 × 2 world units: at depth 10 with a 60° view, 1920 / (2 × 10 × tan 30°) pixels a unit.
  EXPECT_NEAR(n->rect.h, 2 * kHeight / (20 * std::tan(30 * Mathf::kDeg2Rad)), 0.5f);
  EXPECT_NEAR(n->rect.w, 2 * n->rect.h, 0.5f);
  // Twice as far from the camera, 20 units against 10, so half as large.
  EXPECT_NEAR(f->rect.h, n->rect.h / 2, 0.5f);
  EXPECT_EQ(frame.Find(behind), nullptr);
  EXPECT_EQ(frame.Find(turned), nullptr);
  EXPECT_EQ(frame.Find(side), nullptr);
}

TEST_F(DrawListTest, APerspectiveCameraProjectsBoxesFarBeforeNearAndDropsTheUnseen) {
  MakeCamera({0, 0, -10});
  Renderer& near = Shape("Near", {0, 0, 0}, {2, 2, 2});
  Renderer& far = Shape("Far", {0, 0, 20}, {2, 2, 2});
  Shape("Behind", {0, 0, -15}, {1, 1, 1});
  // At depth 10 the view reaches about 3.2 units to either side, so a box at x = 100 is far
  // outside it.
  Shape("Off Screen", {100, 0, 0}, {1, 1, 1});
  Renderer& hidden = Shape("Hidden", {0, 0, 5}, {1, 1, 1});
  hidden.isVisible = false;
  Renderer& scaled = Shape("Scaled", {0, 0, 0}, {1, 1, 1});
  scaled.transform().localScale = {2, 2, 2};
  near.color.a = scaled.color.a = 0.5f;  // translucent: the far box shows through them

  DrawOptions options;
  // The lines returned are joined with a newline into one label. Without a description a box is
  // labelled with its object's name, as Far is below; controls, in contrast, never show theirs.
  options.describe = [](const Renderer& r) -> std::optional<std::vector<std::string>> {
    if (r.gameObject().name() == "Near") return std::vector<std::string>{"Kitchen", "level 2"};
    return std::nullopt;
  };
  const DrawList frame = Draw(options);
  // Far, Near and Scaled. The last two lie at the same depth, so their order between themselves is
  // not checked, only that Far comes before them.
  ASSERT_EQ(frame.items.size(), 3u);
  EXPECT_EQ(frame.items[0].source.get(), &far);
  EXPECT_EQ(frame.items[0].label, "Far");
  const DrawItem& n = *frame.Find(near);
  EXPECT_EQ(n.kind, DrawItem::Kind::Box);
  EXPECT_EQ(n.label, "Kitchen\nlevel 2");
  EXPECT_NEAR(n.rect.x + n.rect.w / 2, kWidth / 2.0f, 0.5f);
  EXPECT_NEAR(n.rect.y + n.rect.h / 2, kHeight / 2.0f, 0.5f);
  // The near face (depth 9) sets the extent.
  EXPECT_NEAR(n.rect.h, 2 * kHeight / (18 * std::tan(30 * Mathf::kDeg2Rad)), 0.5f);
  EXPECT_EQ(frame.Find(scaled)->rect, n.rect);  // a unit box scaled twice is the 2-unit box
  // Its near face is at depth 29 against 9, which makes it about 115 pixels high against about
  // 370.
  EXPECT_LT(frame.items[0].rect.h, n.rect.h / 2);
}

// Frame after frame the list follows the scene: what is destroyed, hidden or parented under a
// hidden object since the last frame goes, what is shown again, added or made comes back.
TEST_F(DrawListTest, EachFrameListsTheBoxesAndCanvasesTheSceneShowsThen) {
  // The boxes are spread out so that none stands in front of another; a box missing from a later
  // frame is then missing for the reason under test.
  MakeCamera({0, 0, -10});
  Renderer& kept = Shape("Kept", {-3, 0, 0}, {1, 1, 1});
  Renderer& destroyed = Shape("Destroyed", {0, 0, 0}, {1, 1, 1});
  Renderer& hidden = Shape("Hidden", {3, 0, 0}, {1, 1, 1});
  Renderer& moved = Shape("Moved", {0, 3, 0}, {1, 1, 1});
  GameObject& shelf = engine.CreateObject("Shelf");
  shelf.SetActive(false);
  GameObject& screen = Screen("Screen");
  ui::Image& image = Child(screen, "Image").AddComponent<ui::Image>();
  // Four boxes and one image; the empty shelf adds nothing.
  ASSERT_EQ(Draw().items.size(), 5u);

  // The reference destroyed dangles from here on and must not be used again.
  engine.DestroyImmediate(destroyed.gameObject());
  hidden.gameObject().SetActive(false);
  // The box's object stays active itself: it goes because its new parent is not.
  moved.gameObject().SetParent(&shelf);
  screen.SetActive(false);
  const DrawList after = Draw();
  ASSERT_EQ(after.items.size(), 1u);
  EXPECT_EQ(after.items[0].source.get(), &kept);

  hidden.gameObject().SetActive(true);
  screen.SetActive(true);
  Renderer& added = Shape("Added", {0, -3, 0}, {1, 1, 1});
  GameObject& popup = Screen("Pop-up", 1);
  ui::Image& popupImage = Child(popup, "Image").AddComponent<ui::Image>();
  const DrawList again = Draw();
  EXPECT_EQ(again.items.size(), 5u);
  for (const Component* c : std::initializer_list<const Component*>{&kept, &hidden, &added, &image, &popupImage}) {
    EXPECT_NE(again.Find(*c), nullptr) << c->gameObject().name();
  }
  // The shelf is still inactive, so this box stays away while the others return.
  EXPECT_EQ(again.Find(moved), nullptr);
}

TEST_F(DrawListTest, TheWorldIsDrawnInsideTheCamerasViewportOnly) {
  // The band between a bottom tenth and a top third kept for the interface.
  Camera& camera = MakeCamera({0, 0, -10});
  // The viewport is given in fractions of the window from the bottom left: y from 0.1 to 0.7.
  // Counted from the top the band starts at 1 - 0.7 = 0.3, so it runs from pixel 576 to 1728.
  camera.viewport = {0, 0.1f, 1, 0.6f};
  const PixelRect band{0, kHeight * 0.3f, kWidth, kHeight * 0.6f};
  Renderer& centre = Shape("Centre", {0, 0, 0}, {1, 1, 1});
  // At depth 10 the band reaches 0.6 × 1920 / 2 pixels up from its centre, 3.46 units by the
  // screen's 60° lens; the screen's top 6.93.
  Renderer& edge = Shape("Edge", {0, 3.2f, 0}, {2, 2, 2});   // across the band's top
  Renderer& above = Shape("Above", {0, 5.5f, 0}, {1, 1, 1});  // on the screen, above the band
  GameObject& label = engine.CreateObject("Label");
  label.transform().localPosition = {0, 5.5f, 0};
  label.AddComponent<ui::RectTransform>().sizeDelta = {100, 50};
  label.AddComponent<ui::Canvas>().renderMode = ui::Canvas::RenderMode::WorldSpace;
  ui::Image& labelImage = label.AddComponent<ui::Image>();
  // Translucent, so that neither box can hide the other and the viewport alone decides what is
  // listed.
  centre.color.a = edge.color.a = 0.5f;

  const DrawList frame = Draw();
  const DrawItem* c = frame.Find(centre);
  ASSERT_NE(c, nullptr);
  // The view's centre moves with the viewport, to y = 576 + 1152 / 2 = 1152 instead of the
  // window's 960.
  EXPECT_NEAR(c->rect.y + c->rect.h / 2, band.y + band.h / 2, 0.5f);
  // As large as on the whole screen: a unit box at depth 9.5 to 10.5.
  EXPECT_NEAR(c->rect.h, kHeight / (9.5f * 2 * std::tan(30 * Mathf::kDeg2Rad)), 0.5f);
  EXPECT_TRUE(Inside(c->VisibleRect(), band));
  const DrawItem* e = frame.Find(edge);
  ASSERT_NE(e, nullptr);
  // The rect stays the full projection, uncut; VisibleRect and Shows are what take the band into
  // account. Code that paints or tests touches by the rect alone would reach outside the band.
  EXPECT_LT(e->rect.y, band.y);  // reaches past the band, and shows only inside it
  EXPECT_TRUE(Inside(e->VisibleRect(), band));
  EXPECT_FALSE(e->Shows({kWidth / 2, band.y - 2}));
  EXPECT_EQ(frame.Find(above), nullptr);
  EXPECT_EQ(frame.Find(labelImage), nullptr);
}

TEST_F(DrawListTest, OnlyTheOneSidedFaceTheCameraLooksAtIsDrawnAndTurningShowsTheNext) {
  MakeCamera({0, 0, -20});
  // Four faces around a vertical axis, each a box and a world canvas 5 units out.
  GameObject& tower = engine.CreateObject("Tower");
  std::vector<Renderer*> boxes;
  std::vector<ui::Image*> canvases;
  for (int face = 0; face < 4; ++face) {
    GameObject& f = engine.CreateObject("Face " + std::to_string(face));
    f.SetParent(&tower);
    f.transform().localRotation = Quaternion::Euler(0, 90.0f * static_cast<float>(face), 0);
    // Set on the face's object, not on the room: it governs the box and the canvas further down
    // the tree.
    f.AddComponent<OneSided>();
    GameObject& room = engine.CreateObject("Room " + std::to_string(face));
    room.SetParent(&f);
    room.transform().localPosition = {0, 0, -5};
    Renderer& r = room.AddComponent<Renderer>();
    r.size = {6, 3, 3};
    r.color = {0.5f, 0.5f, 0.5f, 0.5f};  // translucent: hides nothing behind it
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.SetParent(&room);
    // The box is 3 deep, so its front is 1.5 from its centre; at 1.8 the canvas floats 0.3 in
    // front of it.
    canvas.transform().localPosition = {0, 0, -1.8f};
    canvas.AddComponent<ui::RectTransform>().sizeDelta = {400, 200};
    canvas.AddComponent<ui::Canvas>().renderMode = ui::Canvas::RenderMode::WorldSpace;
    boxes.push_back(&r);
    canvases.push_back(&canvas.AddComponent<ui::Image>());
  }
  Renderer& free = Shape("Not One-Sided", {0, 0, 5}, {1, 1, 1});
  // A turn of the tower by -90°, -45° + 1° (the front still), and the faces drawn each time.
  const struct {
    float yaw;
    int shown;
  } cases[] = {{0, 0}, {-44, 0}, {-90, 1}, {-180, 2}, {90, 3}};
  // A face's angle is its own 90° step plus the tower's turn, and the one nearest to 0 is drawn.
  // At -44 face 0 is 44° off and face 1 still 46°; at 90 face 3 comes to 270 + 90 = 360, the front
  // again.
  for (const auto& c : cases) {
    tower.transform().localRotation = Quaternion::Euler(0, c.yaw, 0);
    const DrawList frame = Draw();
    for (int face = 0; face < 4; ++face) {
      EXPECT_EQ(frame.Find(*boxes[static_cast<size_t>(face)]) != nullptr, face == c.shown) << c.yaw << " " << face;
      EXPECT_EQ(frame.Find(*canvases[static_cast<size_t>(face)]) != nullptr, face == c.shown) << c.yaw << " " << face;
    }
    // A box without a one-sided parent is drawn whatever the tower's turn.
    EXPECT_NE(frame.Find(free), nullptr) << c.yaw;
  }
}

TEST_F(DrawListTest, WhatLiesWhollyBehindANearerOpaqueBoxIsNotDrawn) {
  MakeCamera({0, 0, -10});
  Renderer& wall = Shape("Wall", {0, 0, 0}, {6, 6, 1});
  wall.color = {0.4f, 0.4f, 0.4f, 1};
  Renderer& hidden = Shape("Hidden", {0, 0, 5}, {2, 2, 2});
  // Its right end is at 6 units across and 14 deep, a slope of 0.43, beyond the 0.32 of the wall's
  // edge at 3 across and 9.5 deep. Being covered in part is not enough to be dropped.
  Renderer& peeking = Shape("Peeking", {4, 0, 5}, {4, 2, 2});  // sticks out beside the wall
  // It lies between the wall's front and back, so it is not wholly behind the wall and must stay,
  // though the wall covers it on the screen.
  Renderer& inside = Shape("Inside", {0, 0, 0}, {1, 1, 0.5f});  // within the wall's depth
  GameObject& canvas = engine.CreateObject("Canvas Behind");
  canvas.transform().localPosition = {0, 0, 3};
  canvas.AddComponent<ui::RectTransform>().sizeDelta = {200, 200};
  canvas.AddComponent<ui::Canvas>().renderMode = ui::Canvas::RenderMode::WorldSpace;
  ui::Image& behindCanvas = canvas.AddComponent<ui::Image>();

  DrawList frame = Draw();
  EXPECT_NE(frame.Find(wall), nullptr);
  EXPECT_EQ(frame.Find(hidden), nullptr);
  EXPECT_EQ(frame.Find(behindCanvas), nullptr);
  EXPECT_NE(frame.Find(peeking), nullptr);
  EXPECT_NE(frame.Find(inside), nullptr);

  // Any alpha below 1 ends the hiding, for boxes and world canvases alike.
  wall.color.a = 0.9f;  // shows what is behind it
  frame = Draw();
  EXPECT_NE(frame.Find(hidden), nullptr);
  EXPECT_NE(frame.Find(behindCanvas), nullptr);
}

// Looking down, the screen's up is the world's +z and the height above the ground changes no size.
TEST_F(DrawListTest, AnOrthographicCameraLookingDownProjectsTheMapsLocations) {
  Camera& camera = MakeCamera({0, 60, 0}, {90, 0, 0}, true);
  camera.orthographicSize = 10;
  Renderer& town = Shape("Town", {5, 0, 5}, {2, 1, 2});
  // The view reaches 10 units north and south of the camera, so z = 50 is off the screen.
  Renderer& farAway = Shape("Far Away", {0, 0, 50}, {2, 1, 2});

  const DrawList frame = Draw();
  ASSERT_NE(frame.Find(town), nullptr);
  EXPECT_EQ(frame.Find(farAway), nullptr);
  const DrawItem& t = *frame.Find(town);
  // 10 units up the screen a half-height, 10 × 9/16 across it a half-width.
  const float perUnit = kHeight / 20.0f;
  // 1920 pixels over 20 units are 96 a unit: the town is 192 pixels wide, with its centre at x =
  // 540 + 480 = 1020 and y = 960 - 480 = 480.
  EXPECT_NEAR(t.rect.w, 2 * perUnit, 0.5f);
  EXPECT_NEAR(t.rect.h, 2 * perUnit, 0.5f);
  EXPECT_NEAR(t.rect.x + t.rect.w / 2, kWidth / 2.0f + 5 * perUnit, 0.5f);
  EXPECT_NEAR(t.rect.y + t.rect.h / 2, kHeight / 2.0f - 5 * perUnit, 0.5f);  // north is up
}

TEST_F(DrawListTest, ATextThatDoesNotReadTagsDrawsThemAsWords) {
  GameObject& screen = Screen("Screen");
  ui::Text& read = Label(screen, "Read", "<b>Rex</b>");
  ui::Text& typed = Label(screen, "Typed", "<b>Rex</b>");
  // Turns off tag reading for drawing and for plainText alike, so the two agree on what the text
  // says.
  typed.richText = false;
  const DrawList frame = Draw();
  ASSERT_NE(frame.Find(read), nullptr);
  ASSERT_NE(frame.Find(typed), nullptr);
  EXPECT_EQ(frame.Find(read)->runs.at(0).text, "Rex");
  EXPECT_TRUE(frame.Find(read)->runs.at(0).bold);
  // One run with the whole string: the tags neither split the text nor style it.
  ASSERT_EQ(frame.Find(typed)->runs.size(), 1u);
  EXPECT_EQ(frame.Find(typed)->runs[0].text, "<b>Rex</b>");
  EXPECT_FALSE(frame.Find(typed)->runs[0].bold);
  EXPECT_EQ(typed.plainText(), "<b>Rex</b>");
  EXPECT_EQ(read.plainText(), "Rex");
}

}  // namespace
}  // namespace engine::render
