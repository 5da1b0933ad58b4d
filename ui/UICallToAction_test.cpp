/*
 * Runs the spotlight in an engine with a canvas and taps it through the same draw list and hit
 * testing that a pointer uses. Button makes the source buttons, Draw lays out a frame into frame_,
 * and Tap presses a pixel of that frame, so a test calls Draw after changing the scene and before
 * tapping. The log passed to Button records which listeners ran. The later tests use the same
 * fixture for the button widgets.
 */
#include "ui/services/UICallToAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "ui/ButtonWidgets.h"

namespace burrow {
namespace {

using engine::render::DrawItem;
using engine::render::DrawList;
using engine::render::PixelRect;

// Half of 1080 by 1920, the size the fixture's destructor sets, so the proportions are the same.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

class SpotlightTest : public ::testing::Test {
 protected:
  SpotlightTest() {
    screen_ = &engine_.CreateObject("Screen");
    screen_->AddComponent<engine::ui::RectTransform>().Stretch();
    screen_->AddComponent<engine::ui::Canvas>();
    spotlight_ = &UICallToAction::Build(engine_.CreateObject("UICallToAction"));
  }
  // The screen size is static, so the fixture's small size would otherwise carry over into
  // whatever runs next in the process.
  ~SpotlightTest() override { engine::ui::Screen::SetSize(1080, 1920); }

  // Makes a 300 by 120 button centred on a fraction of the screen, with one scene listener and one
  // added at run time. They log different words because a copy made by one form of
  // StartCallToAction runs both and by the other just the scene's. The listeners keep the log
  // pointer, so the vector must outlive the last click.
  engine::ui::Button& Button(const std::string& name, engine::Vector2 anchor, std::vector<std::string>* log) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(screen_);
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = {300, 120};
    auto& button = o.AddComponent<engine::ui::Button>();
    button.onClick.AddSceneListener([log, name] { log->push_back(name + " scene"); });
    button.onClick.AddListener([log, name] { log->push_back(name + " runtime"); });
    engine::GameObject& label = engine_.CreateObject("Label");
    label.SetParent(&o);
    label.AddComponent<engine::ui::RectTransform>();
    label.AddComponent<engine::ui::Text>().text = name;
    return button;
  }
  void Frames(int n) { engine_.StepFrames(n, 1.0 / 60); }
  // Rebuilds frame_ and returns a reference to it. Items found in it are pointers into that list,
  // so look them up again after another Draw.
  const DrawList& Draw() {
    engine::render::DrawOptions options;
    options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
    frame_ = engine::render::BuildDrawList(engine_, kWidth, kHeight, options);
    return frame_;
  }
  void Tap(engine::Vector2 pixel) {
    // Press and release are tested against the same stored frame, so both meet the same control
    // even if the press changes the scene.
    input_.PointerDown(pixel, frame_);
    input_.PointerUp(pixel, frame_);
  }
  static engine::Vector2 Centre(const PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  // Members are initialised in the order they are declared, before the constructor's body runs.
  // This one sets the size at that stage, so the canvas is created on a screen that already has
  // it.
  bool sized_ = [] {
    engine::ui::Screen::SetSize(kWidth, kHeight);
    return true;
  }();
  engine::GameObject* screen_ = nullptr;
  UICallToAction* spotlight_ = nullptr;
  engine::render::UiInput input_{nullptr};
  DrawList frame_;
};

TEST_F(SpotlightTest, TheSecondFormsCopyLiesOverItsSourceAndOneTapDoesTheSourcesActionsOnceThenLetsGo) {
  std::vector<std::string> log;
  engine::ui::Button& source = Button("Play", {0.3f, 0.6f}, &log);
  // The number of listeners before the spotlight, used below to show that its extra one is taken
  // off again.
  const size_t listeners = source.onClick.size();
  int pressed = 0;
  CallToActionData data;
  data.ButtonToCopy = source.gameObject().ref();
  data.VisibleBlockPanel = false;
  spotlight_->StartCallToAction(data, [&pressed] { ++pressed; });
  Frames(2);
  ASSERT_TRUE(spotlight_->ButtonCopy());
  EXPECT_TRUE(spotlight_->SourceCarriesFinish());

  Draw();
  const DrawItem* original = frame_.Find(source);
  const DrawItem* copy = frame_.Find(*spotlight_->ButtonCopy()->GetComponent<engine::ui::Button>());
  ASSERT_TRUE(original && copy);
  // The copy must cover its source to within half a pixel, or the player would see the button
  // shift when the spotlight opens.
  EXPECT_NEAR(copy->rect.x, original->rect.x, 0.5f);
  EXPECT_NEAR(copy->rect.y, original->rect.y, 0.5f);
  EXPECT_NEAR(copy->rect.w, original->rect.w, 0.5f);
  EXPECT_NEAR(copy->rect.h, original->rect.h, 0.5f);
  const DrawItem* panel = frame_.Find(*spotlight_->_blockPanel->GetComponent<engine::ui::Image>());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->color.a, 0) << "invisible";

  // Outside the copy the invisible panel takes the tap: nothing happens.
  Tap({5, 5});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(pressed, 0);

  Tap(Centre(copy->rect));
  // One tap on the copy runs each of the source's listeners once, in their usual order; a copy
  // that also fired its own duplicates would log more than two entries.
  EXPECT_EQ(log, (std::vector<std::string>{"Play scene", "Play runtime"}));
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(spotlight_->IsShowing());
  // The finish listener is off the source as soon as the tap returns, while the copy and the panel
  // are checked one frame later.
  EXPECT_FALSE(spotlight_->SourceCarriesFinish());
  EXPECT_EQ(source.onClick.size(), listeners);
  Frames(1);
  EXPECT_FALSE(spotlight_->ButtonCopy());
  EXPECT_FALSE(spotlight_->_blockPanel->activeSelf());

  // The source alone, tapped again, does its own and nothing of the spotlight's.
  log.clear();
  EXPECT_TRUE(source.Click());
  EXPECT_EQ(log, (std::vector<std::string>{"Play scene", "Play runtime"}));
  EXPECT_EQ(pressed, 1);
}

TEST_F(SpotlightTest, ASecondSpotlightEndsTheFirstAndTheFirstFormRunsTheScenesListenersThenItsCallback) {
  std::vector<std::string> log;
  engine::ui::Button& first = Button("First", {0.3f, 0.6f}, &log);
  engine::ui::Button& second = Button("Second", {0.7f, 0.3f}, &log);
  const size_t listeners = first.onClick.size();
  int firstPressed = 0, secondPressed = 0;
  CallToActionData data;
  data.ButtonToCopy = first.gameObject().ref();
  data.VisibleBlockPanel = true;
  spotlight_->StartCallToAction(data, [&] { ++firstPressed; });
  Frames(2);
  // Kept as a Ref, which turns false when the object is gone, so the check after the second call
  // needs no pointer to a destroyed copy.
  const engine::Ref<engine::GameObject> firstCopy = spotlight_->ButtonCopy()->ref();
  EXPECT_EQ(spotlight_->_blockPanel->GetComponent<engine::ui::Image>()->color.a, UICallToAction::kVisiblePanelAlpha);

  spotlight_->StartCallToAction(second.gameObject(), false, [&] { ++secondPressed; }, 45, {0, 20, 0});
  // Checked before another frame runs: the first copy has to be gone when StartCallToAction
  // returns, not at the next step.
  EXPECT_FALSE(firstCopy) << "the first copy is off the screen";
  EXPECT_EQ(first.onClick.size(), listeners) << "and its finish off the first button";
  Frames(2);
  Draw();
  const DrawItem* copy = frame_.Find(*spotlight_->ButtonCopy()->GetComponent<engine::ui::Button>());
  ASSERT_TRUE(copy);
  EXPECT_NEAR(copy->rect.x, frame_.Find(second)->rect.x, 0.5f);
  EXPECT_TRUE(spotlight_->_handIcon->activeSelf());
  EXPECT_EQ(spotlight_->_handIcon->parent()->children().back(), spotlight_->_handIcon.get()) << "drawn on top";

  Tap(Centre(copy->rect));
  // The copy keeps the scene's listener of its source, not the one added while running.
  EXPECT_EQ(log, std::vector<std::string>{"Second scene"});
  EXPECT_EQ(secondPressed, 1);
  EXPECT_EQ(firstPressed, 0) << "an ended spotlight calls nobody";
}

TEST_F(SpotlightTest, ASpotlightDestroyedWhileShownTakesItsFinishOffTheSourceButton) {
  std::vector<std::string> log;
  engine::ui::Button& source = Button("Play", {0.3f, 0.6f}, &log);
  const size_t listeners = source.onClick.size();
  int pressed = 0;
  CallToActionData data;
  data.ButtonToCopy = source.gameObject().ref();
  spotlight_->StartCallToAction(data, [&pressed] { ++pressed; });
  Frames(2);
  ASSERT_TRUE(spotlight_->SourceCarriesFinish());
  // Proves that the spotlight really added something to the source; without it, the equal counts
  // after the destruction would prove nothing.
  ASSERT_GT(source.onClick.size(), listeners);

  engine_.DestroyImmediate(spotlight_->gameObject());
  EXPECT_EQ(source.onClick.size(), listeners);
  // The source still does its own, and calls nothing of the gone spotlight.
  EXPECT_TRUE(source.Click());
  EXPECT_EQ(log, (std::vector<std::string>{"Play scene", "Play runtime"}));
  EXPECT_EQ(pressed, 0);
}

// ---- the button widgets

TEST_F(SpotlightTest, AClickThroughTapAlsoReachesTheControlBelowAndADraggedTapIsIgnored) {
  std::vector<std::string> log;
  engine::ui::Button& below = Button("Below", {0.5f, 0.5f}, &log);
  engine::GameObject& overlay = engine_.CreateObject("Overlay");
  overlay.SetParent(screen_);
  auto& rt = overlay.AddComponent<engine::ui::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {600, 600};
  auto& through = overlay.AddComponent<ClickThroughUI>();
  through.OnClicked.AddSceneListener([&log] { log.push_back("overlay"); });
  Draw();
  // The overlay is the control on top at this point, so the "Below" entries can come only from the
  // tap being passed on.
  ASSERT_EQ(engine::render::HitTest(frame_, Centre(frame_.Find(below)->rect)), &through);
  Tap(Centre(frame_.Find(below)->rect));
  EXPECT_EQ(log, (std::vector<std::string>{"overlay", "Below scene", "Below runtime"}));

  log.clear();
  // The first half's overlay goes before the next widget is set up, and Draw is called again so
  // that the taps below meet the new layout.
  engine_.DestroyImmediate(overlay);
  engine::GameObject& handle = engine_.CreateObject("Handle");
  handle.SetParent(screen_);
  auto& hrt = handle.AddComponent<engine::ui::RectTransform>();
  hrt.anchorMin = hrt.anchorMax = {0.5f, 0.2f};
  hrt.sizeDelta = {300, 300};
  auto& ignore = handle.AddComponent<ButtonIgnoreDrag>();
  ignore.OnClicked.AddSceneListener([&log] { log.push_back("tap"); });
  Draw();
  const engine::Vector2 at = Centre(frame_.Find(ignore)->rect);
  input_.PointerDown(at, frame_);
  // A move of 30 pixels between press and release marks the drag. The release is back on the
  // starting point, so it is the drag and not the position that suppresses the click. Letting go
  // clears the flag, and the next plain tap counts.
  input_.PointerMove({at.x + 30, at.y});
  EXPECT_TRUE(ignore.isDragging);
  input_.PointerUp(at, frame_);
  EXPECT_TRUE(log.empty()) << "a tap at the end of a drag";
  EXPECT_FALSE(ignore.isDragging);
  Tap(at);
  EXPECT_EQ(log, std::vector<std::string>{"tap"});
}

TEST_F(SpotlightTest, ATooltipOpensOnlyWhenItsOwnerAllowsAndHidesAfterItsDelayOfGameTime) {
  engine::GameObject& holder = engine_.CreateObject("Repair");
  auto& tooltip = holder.AddComponent<ButtonTooltip>();
  engine::GameObject& tip = engine_.CreateObject("Tip");
  tip.SetActive(false);
  tooltip.tooltip = tip.ref();
  tooltip.hideDelay = 1;
  tooltip.ShowTooltip();
  // An unset CanOpenTooltip refuses, just as one that returns false does.
  EXPECT_FALSE(tip.activeSelf()) << "no owner's test set";
  tooltip.CanOpenTooltip = [] { return false; };
  tooltip.ShowTooltip();
  EXPECT_FALSE(tip.activeSelf());
  tooltip.CanOpenTooltip = [] { return true; };
  tooltip.ShowTooltip();
  EXPECT_TRUE(tip.activeSelf());

  tooltip.HideTooltip();
  // 0.9 seconds is short of the delay of 1, so the tip is still there.
  engine_.StepFrames(1, 0.9);
  EXPECT_TRUE(tip.activeSelf());
  tooltip.ShowTooltip();  // held again: the pending hide is dropped
  // 0.9 plus 0.5 is 1.4 seconds since the first HideTooltip: had that hide still been pending, the
  // tip would be gone now.
  engine_.StepFrames(1, 0.5);
  EXPECT_TRUE(tip.activeSelf());
  tooltip.HideTooltip();
  // The second hide counts its own full second, so 1.05 is enough.
  engine_.StepFrames(1, 1.05);
  EXPECT_FALSE(tip.activeSelf());

  // The alpha button hands its threshold to its image when it starts.
  engine::GameObject& round = engine_.CreateObject("Round");
  auto& image = round.AddComponent<engine::ui::Image>();
  round.AddComponent<AlphaButton>().AlphaThreshold = 0.3f;
  // The threshold is set after the component is added and is handed over when the button starts,
  // so a frame has to run before the image has it.
  engine_.StepFrames(1, 1.0 / 60);
  EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0.3f);
}

}  // namespace
}  // namespace burrow
