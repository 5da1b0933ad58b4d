// The dialog box in the off-screen window on the late-game profile: a workshop tutorial's
// two-line dialog opened, its first line growing word by word, an early click doing nothing,
// the marker out after the last word, and clicks reading it through to its close. The frame of
// a partly revealed line is saved under screens/.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "tests/OffscreenRoadTest.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;

class DialogBoxRoadTest : public OffscreenRoadTest {
 protected:
  DialogBoxRoadTest() { closeMomentDialogs_ = false; }

  void TearDown() override {
    DialogSystem::OnClose.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // The drawn item of a text of the box; null when it is not drawn.
  const DrawItem* Drawn(const engine::Ref<engine::ui::Text>& text) const {
    return text ? frame_.Find(*text, DrawItem::Kind::Text) : nullptr;
  }
  const DrawItem* Drawn(const engine::Ref<engine::ui::Image>& image) const {
    return image ? frame_.Find(*image, DrawItem::Kind::Rect) : nullptr;
  }
};

TEST_F(DialogBoxRoadTest, AWorkshopDialogIsReadThroughByClicks) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  DialogSystem* box = DialogSystem::Instance();
  ASSERT_TRUE(box);
  std::vector<std::string> closes;
  DialogSystem::OnClose.Add(this, [&closes](const std::string& id) { closes.push_back(id); });
  Draw();
  ASSERT_FALSE(Drawn(box->_txtDialog)) << "the box shows before any dialog";

  ASSERT_EQ(box->ShowDialog("CRAFTING_INFO"), DialogShowResult::Opened);
  const std::string first = "In the workshop blueprints and gunpowder become weapons.";
  StepSeconds(0.5);
  Draw();
  const DrawItem* line = Drawn(box->_txtDialog);
  ASSERT_TRUE(line) << Shown();
  const std::string partial = PlainText(*line);
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), first.size());
  EXPECT_EQ(first.rfind(partial, 0), 0u) << partial;
  const DrawItem* name = Drawn(box->_txtCharacterName);
  ASSERT_TRUE(name) << Shown();
  EXPECT_EQ(PlainText(*name), "Mara");
  EXPECT_TRUE(Drawn(box->_imgCharacter)) << "no portrait drawn";
  EXPECT_FALSE(Drawn(box->_imgCharacterLeft));
  EXPECT_FALSE(Drawn(box->_imgNextDialog)) << "the marker shows while words still come";
  // Legible: the line's letters at least 16 pixels, its box inside the window, clear of the name.
  ASSERT_FALSE(line->runs.empty());
  EXPECT_GE(line->runs.front().size, 16.0f);
  const engine::render::PixelRect at = line->VisibleRect();
  EXPECT_GE(at.x, 0);
  EXPECT_LE(at.x + at.w, kWidth);
  EXPECT_LE(at.y + at.h, kHeight);
  EXPECT_TRUE(at.Intersect(name->VisibleRect()).Empty());
  Shot("dialog_box_revealing");

  // A click while words still come does nothing.
  const engine::Vector2 click = Centre(at);
  const engine::Component* hit = engine::render::HitTest(frame_, click);
  ASSERT_TRUE(hit && hit->gameObject().name() == "Tap") << (hit ? hit->gameObject().name() : "nothing") << " takes the click";
  Tap(click);
  EXPECT_TRUE(box->IsDialogVisible());
  StepSeconds(2.5);
  Draw();
  EXPECT_EQ(PlainText(*Drawn(box->_txtDialog)), first);
  EXPECT_TRUE(Drawn(box->_imgNextDialog)) << "no marker after the last word";

  Tap(click);
  StepSeconds(3);
  Draw();
  ASSERT_TRUE(Drawn(box->_txtDialog));
  EXPECT_EQ(PlainText(*Drawn(box->_txtDialog)), "Pick a kind of weapon to see what you can make.");
  EXPECT_TRUE(closes.empty());
  Tap(click);
  Draw();
  EXPECT_EQ(closes, (std::vector<std::string>{"CRAFTING_INFO"}));
  EXPECT_FALSE(Drawn(box->_txtDialog));
  EXPECT_FALSE(Drawn(box->_imgCharacter));
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
