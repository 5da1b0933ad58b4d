#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderTest.h"

namespace engine::render {
namespace {

// A list 600 × 400 at (100, 200) over ten rows 100 tall: 600 pixels of them lie below it.
struct ScrollListTest : RenderTest, ::testing::Test {
  static constexpr PixelRect kViewport{100, 200, 600, 400};
  static constexpr int kRows = 10;
  static constexpr float kRowHeight = 100;

  GameObject& screen = Screen("Screen");
  GameObject& listObject = At(screen, "List", kViewport);
  ui::ScrollRect& list = listObject.AddComponent<ui::ScrollRect>();
  GameObject& content = At(listObject, "Content", {0, 0, 600, kRows * kRowHeight});
  std::vector<ui::Button*> rows;
  std::vector<int> clicks = std::vector<int>(kRows, 0);

  ScrollListTest() {
    listObject.AddComponent<ui::Image>();
    list.content = content.GetComponent<ui::RectTransform>()->refAs<ui::RectTransform>();
    for (int i = 0; i < kRows; ++i) {
      const std::string name = "Row " + std::to_string(i);
      ui::Button& row = At(content, name, {0, static_cast<float>(i) * kRowHeight, 600, kRowHeight}).AddComponent<ui::Button>();
      Label(row.gameObject(), "Label", name);
      row.onClick.AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
      rows.push_back(&row);
    }
  }

  // A placed rect: `r` in window pixels from its parent's top left.
  GameObject& At(GameObject& parent, const std::string& name, PixelRect r) {
    GameObject& o = Child(parent, name);
    auto& rt = *o.GetComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.set_anchoredPosition({r.x, -r.y});
    rt.sizeDelta = {r.w, r.h};
    return o;
  }
  // How far the rows have moved up: the first row's top above where it was laid out.
  float Offset(const DrawList& frame) const {
    for (int i = 0; i < kRows; ++i) {
      if (const DrawItem* item = frame.Find(*rows[static_cast<size_t>(i)])) {
        return kViewport.y + static_cast<float>(i) * kRowHeight - item->rect.y;
      }
    }
    return -1;
  }
  void Drag(UiInput& input, Vector2 from, Vector2 to) {
    const DrawList frame = Draw();
    input.PointerDown(from, frame);
    input.PointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    input.PointerMove(to);
    input.PointerUp(to, Draw());
  }
};

TEST_F(ScrollListTest, TheContentIsDrawnAtItsScrollPositionAndOnlyTheRowsInTheListShow) {
  struct Case {
    float position;  // normalised, 1 the top
    float offset;    // pixels the rows move up
  };
  for (const Case c : {Case{1, 0}, Case{0, 600}, Case{0.5f, 300}, Case{0.75f, 150}, Case{1 - 250.0f / 600, 250}}) {
    list.set_normalizedPosition({0, c.position});
    const DrawList frame = Draw();
    ASSERT_EQ(frame.scrollViews.size(), 1u);
    EXPECT_EQ(frame.scrollViews[0].viewport, kViewport);
    EXPECT_FLOAT_EQ(frame.scrollViews[0].range.y, 600);
    EXPECT_EQ(frame.scrollViews[0].range.x, 0) << "a vertical list";
    for (int i = 0; i < kRows; ++i) {
      const float top = kViewport.y + static_cast<float>(i) * kRowHeight - c.offset;
      const bool inside = top < kViewport.y + kViewport.h && top + kRowHeight > kViewport.y;
      const DrawItem* row = frame.Find(*rows[static_cast<size_t>(i)]);
      ASSERT_EQ(row != nullptr, inside) << "row " << i << " at " << c.position;
      if (!row) continue;
      EXPECT_NEAR(row->rect.y, top, 0.01f) << "row " << i << " at " << c.position;
      EXPECT_NEAR(row->rect.x, kViewport.x, 0.01f);
      // Laid out where it is drawn, for whatever places things over it.
      const std::optional<PixelRect> laidOut = LaidOutRect(rows[static_cast<size_t>(i)]->gameObject(), {kWidth, kHeight, 1});
      ASSERT_TRUE(laidOut);
      EXPECT_NEAR(laidOut->y, top, 0.01f);
    }
    // Nothing of the list shows outside it, and all that shows is clipped to it.
    for (const DrawItem& item : frame.items) {
      const GameObject* o = &item.source->gameObject();
      while (o && o != &content) o = o->parent();
      if (!o) continue;
      ASSERT_TRUE(item.clip) << item.label;
      EXPECT_EQ(*item.clip, kViewport);
      const PixelRect shown = item.VisibleRect();
      EXPECT_FALSE(shown.Empty());
      EXPECT_GE(shown.y, kViewport.y);
      EXPECT_LE(shown.y + shown.h, kViewport.y + kViewport.h);
    }
  }
}

TEST_F(ScrollListTest, ARowCutByTheListsEdgeTakesTouchesOnlyInsideIt) {
  list.set_normalizedPosition({0, 1 - 250.0f / 600});  // row 2 at 150..250, half out above
  const DrawList frame = Draw();
  const DrawItem* cut = frame.Find(*rows[2]);
  ASSERT_TRUE(cut);
  const PixelRect shown = cut->VisibleRect();
  EXPECT_NEAR(shown.y, 200, 0.01f);
  EXPECT_NEAR(shown.h, 50, 0.01f);
  EXPECT_EQ(shown.x, 100);
  EXPECT_EQ(shown.w, 600);
  EXPECT_EQ(HitTest(frame, {300, 230}), rows[2]);
  EXPECT_EQ(HitTest(frame, {300, 170}), nullptr) << "above the list: its hidden half";
  EXPECT_EQ(HitTest(frame, {300, 580}), rows[6]);  // at 550..650
  EXPECT_EQ(HitTest(frame, {300, 620}), nullptr) << "below the list";
  EXPECT_TRUE(RaycastAll(frame, {300, 170}).empty());
}

TEST_F(ScrollListTest, AFingerDragsTheListWithoutTappingTheRowItStartedOn) {
  UiInput input(nullptr);
  // Up the screen by 150: the rows follow the finger.
  Drag(input, {300, 450}, {300, 300});
  EXPECT_FLOAT_EQ(list.normalizedPosition().y, 0.75f);
  EXPECT_NEAR(Offset(Draw()), 150, 0.01f);
  EXPECT_EQ(clicks, std::vector<int>(kRows, 0)) << "a drag is no tap";
  // Down by 100 from there.
  Drag(input, {300, 300}, {300, 400});
  EXPECT_NEAR(Offset(Draw()), 50, 0.01f);
  // A short move stays a tap on the row under the finger.
  const DrawList frame = Draw();
  input.PointerDown({300, 430}, frame);  // row 2 (at 150 + 200 - 50 .. 450)
  input.PointerMove({303, 433});
  input.PointerUp({303, 433}, frame);
  EXPECT_EQ(clicks[2], 1);
  EXPECT_NEAR(Offset(Draw()), 50, 0.01f);
}

// A row may draw part of itself on a canvas of its own (a price footer): a drag that starts
// there still moves the list, while a canvas over the list that is not inside it does not.
TEST_F(ScrollListTest, ADragOnACanvasInsideARowMovesTheListButOneOnAnOverlayDoesNot) {
  GameObject& footer = At(rows[1]->gameObject(), "Footer", {0, 50, 600, 50});
  footer.AddComponent<ui::Canvas>();
  footer.AddComponent<ui::Button>();
  UiInput input(nullptr);
  Drag(input, {300, 375}, {300, 225});  // on row 1's footer, up by 150
  EXPECT_FLOAT_EQ(list.normalizedPosition().y, 0.75f);

  list.set_normalizedPosition({0, 1});
  GameObject& overlay = Screen("Overlay", 10);
  At(overlay, "Sheet", {0, 0, 800, 800}).AddComponent<ui::Image>();
  Drag(input, {300, 450}, {300, 300});
  EXPECT_FLOAT_EQ(list.normalizedPosition().y, 1) << "the sheet over the list takes the drag";
}

TEST_F(ScrollListTest, DragsAndTheWheelStopAtTheEnds) {
  UiInput input(nullptr);
  Drag(input, {300, 590}, {300, -4000});
  EXPECT_EQ(list.normalizedPosition().y, 0);
  const DrawList bottom = Draw();
  EXPECT_NEAR(Offset(bottom), 600, 0.01f);
  const DrawItem* last = bottom.Find(*rows.back());
  ASSERT_TRUE(last);
  EXPECT_NEAR(last->rect.y + last->rect.h, kViewport.y + kViewport.h, 0.01f) << "the last row ends with the list";

  Drag(input, {300, 210}, {300, 5000});
  EXPECT_EQ(list.normalizedPosition().y, 1);
  EXPECT_NEAR(Offset(Draw()), 0, 0.01f);

  for (int i = 0; i < 20; ++i) input.Wheel(-1, Draw());  // pointer last at (300, 5000): off the list
  EXPECT_EQ(list.normalizedPosition().y, 1);
  input.PointerMove({300, 400});
  for (int i = 0; i < 20; ++i) input.Wheel(-1, Draw());
  EXPECT_EQ(list.normalizedPosition().y, 0);
  for (int i = 0; i < 20; ++i) input.Wheel(3, Draw());
  EXPECT_EQ(list.normalizedPosition().y, 1);
}

TEST_F(ScrollListTest, TheWheelOverTheListScrollsItByItsStepAndElsewhereZooms) {
  UiInput input(nullptr);
  std::vector<float> zoom;
  input.onWheel = [&zoom](float steps) { zoom.push_back(steps); };
  input.PointerMove({300, 400});
  input.Wheel(-1, Draw());  // towards the player: further down the list
  EXPECT_NEAR(Offset(Draw()), UiInput::kWheelStep, 0.01f);
  input.Wheel(-2, Draw());
  EXPECT_NEAR(Offset(Draw()), 3 * UiInput::kWheelStep, 0.01f);
  input.Wheel(1, Draw());
  EXPECT_NEAR(Offset(Draw()), 2 * UiInput::kWheelStep, 0.01f);
  EXPECT_TRUE(zoom.empty()) << "over the list the game does not zoom";

  input.PointerMove({900, 400});
  input.Wheel(-1, Draw());
  EXPECT_EQ(zoom, std::vector<float>{-1});
  EXPECT_NEAR(Offset(Draw()), 2 * UiInput::kWheelStep, 0.01f);

  // A hidden list takes neither.
  input.PointerMove({300, 400});
  const DrawList shown = Draw();
  listObject.SetActive(false);
  input.Wheel(-1, shown);
  EXPECT_FLOAT_EQ(list.normalizedPosition().y, 1 - 2 * UiInput::kWheelStep / 600);
}

TEST_F(ScrollListTest, AWheelStepIsInCanvasUnitsAndADragInPixelsOnAScaledCanvas) {
  DrawOptions half;
  half.canvasScale = 0.5f;  // the list 300 × 200 at (50, 100), its rows 50 tall: 300 pixels below it
  UiInput input(nullptr);
  const DrawList before = Draw(half);
  ASSERT_EQ(before.scrollViews.size(), 1u);
  EXPECT_FLOAT_EQ(before.scrollViews[0].range.y, 300);
  ASSERT_TRUE(before.Find(*rows[0]));
  EXPECT_FLOAT_EQ(before.Find(*rows[0])->rect.y, 100);
  input.PointerMove({200, 200});
  input.Wheel(-1, before);
  const DrawList wheeled = Draw(half);
  ASSERT_TRUE(wheeled.Find(*rows[1]));
  EXPECT_NEAR(wheeled.Find(*rows[1])->rect.y, 150 - UiInput::kWheelStep * 0.5f, 0.01f);
  // A finger 30 pixels up moves the rows 30 pixels.
  input.PointerDown({200, 250}, wheeled);
  input.PointerMove({200, 235});
  input.PointerMove({200, 220});
  input.PointerUp({200, 220}, Draw(half));
  const DrawList dragged = Draw(half);
  ASSERT_TRUE(dragged.Find(*rows[2]));
  EXPECT_NEAR(dragged.Find(*rows[2])->rect.y, 200 - UiInput::kWheelStep * 0.5f - 30, 0.01f);
}

TEST_F(ScrollListTest, AListWhoseContentFitsHoldsStillAndAHorizontalOneMovesAcross) {
  content.GetComponent<ui::RectTransform>()->sizeDelta = {600, 300};
  UiInput input(nullptr);
  Drag(input, {300, 450}, {300, 250});
  EXPECT_EQ(list.normalizedPosition().y, 1);
  EXPECT_NEAR(Offset(Draw()), 0, 0.01f);

  // Content twice as wide as the list, moving only across.
  content.GetComponent<ui::RectTransform>()->sizeDelta = {1200, 400};
  list.horizontal = true;
  list.vertical = false;
  const DrawList before = Draw();
  ASSERT_EQ(before.scrollViews.size(), 1u);
  EXPECT_EQ(before.scrollViews[0].range, (Vector2{600, 0}));
  Drag(input, {600, 250}, {300, 150});  // left by 300 (and up, which it ignores)
  EXPECT_FLOAT_EQ(list.normalizedPosition().x, 0.5f);
  const DrawList after = Draw();
  const DrawItem* row = after.Find(*rows[0]);
  ASSERT_TRUE(row);
  EXPECT_NEAR(row->rect.x, kViewport.x - 300, 0.01f);
  EXPECT_NEAR(row->rect.y, kViewport.y, 0.01f);
}

}  // namespace
}  // namespace engine::render
