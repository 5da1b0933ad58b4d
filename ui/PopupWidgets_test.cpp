/*
 * Checks the shared popup widgets: the scale animator, the plain popup, the warning box, the
 * toast, the spinner and the progress bar. Small scenes are made through Build, time is moved on
 * with Frame or Seconds, and the widgets' own fields are read back. The warning box, the spinner
 * and part of the toast are driven through static events, just as other code would reach them, so
 * these tests also cover the subscriptions. Fixtures for one widget build it in their constructor
 * or through a helper and keep a Ref to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Query.h"
#include "ui/Popup.h"
#include "core/PopupGenericWarning.h"
#include "core/ProgressBarController.h"
#include "ui/QuickNotificationPopup.h"
#include "ui/SpinnerController.h"
#include "ui/services/AudioTestScene.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

using engine::ui::Canvas;
using engine::ui::CanvasGroup;

// The base of the widget fixtures below. Build, Frame, Seconds, Clips, the engine and the log are
// inherited; this class adds just the canvas root that most of the widgets sit on.
class PopupWidgetsTest : public scenetest::AudioSceneTest {
 protected:
  // Returns the root without a widget, so a caller can put a CanvasGroup or labels beside the
  // canvas. Widgets such as the toast look for their Canvas on their own object.
  engine::GameObject& CanvasObject(engine::Engine& e, const std::string& name) {
    engine::GameObject& o = e.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<Canvas>();
    return o;
  }
};

// The scale starts at 0.5, must pass 1.01 on the way and has to rest at exactly 1 after 15 frames.
TEST_F(PopupWidgetsTest, TheAnimatorGrowsTheContentFromHalfSizeWithAnOvershoot) {
  engine::Ref<Canvas> canvas;
  engine::Ref<engine::GameObject> content;
  Build([&](engine::Engine& e) {
    e.CreateObject("PopupAnimator").AddComponent<PopupAnimator>();
    engine::GameObject& root = CanvasObject(e, "Popup");
    canvas = root.GetComponent<Canvas>()->refAs<Canvas>();
    // Switched off first, so the later check proves that the animation call itself turns the
    // canvas on.
    canvas->set_enabled(false);
    content = layout::Child(root, "Content").ref();
  });
  PopupAnimator::Instance()->AnimateScalePopup(*canvas, content->transform());
  EXPECT_TRUE(canvas->enabled());
  EXPECT_FLOAT_EQ(content->transform().localScale.y, 0.5f);
  float largest = 0;
  for (int i = 0; i < 15; ++i) {  // 0.25 s
    Frame();
    // The peak is kept frame by frame because the overshoot is over by the last frame; the final
    // scale alone would not show it.
    largest = std::max(largest, content->transform().localScale.x);
  }
  EXPECT_GT(largest, 1.01f);
  EXPECT_FLOAT_EQ(content->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(content->transform().localScale.z, 1);
  // Found again once the cached one is gone.
  engine_.DestroyImmediate(*engine_.Find("PopupAnimator"));
  EXPECT_EQ(PopupAnimator::Instance(), nullptr);
  // The new object has a different name, so Instance must find the component and not the object's
  // name.
  auto& second = engine_.CreateObject("PopupAnimator2").AddComponent<PopupAnimator>();
  EXPECT_EQ(PopupAnimator::Instance(), &second);
}

// The test never assigns _canvas, so the popup has to find the canvas of its own object. The
// ASSERT guards the dereferences that follow.
TEST_F(PopupWidgetsTest, APlainPopupStartsHiddenAndClosesWithAClick) {
  engine::Ref<Popup> popup;
  Build([&](engine::Engine& e) {
    // The last check expects exactly one clip from Close, so the scene needs something to play it.
    e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
    popup = CanvasObject(e, "Popup").AddComponent<Popup>().refAs<Popup>();
  });
  ASSERT_TRUE(popup->_canvas);
  EXPECT_FALSE(popup->_canvas->enabled());
  // Opened by hand, since the popup starts hidden and Close would otherwise have nothing to
  // change.
  popup->_canvas->set_enabled(true);
  popup->Close();
  EXPECT_FALSE(popup->_canvas->enabled());
  EXPECT_EQ(Clips(), std::vector<std::string>{"click"});
}

// Builds warning boxes and records which of their actions ran, and in which order, in answers_.
class GenericWarningTest : public PopupWidgetsTest {
 protected:
  // Wires by hand each field a box needs. Both button labels start empty because the texts arrive
  // with the event, and the Text components are looked up among the children of the buttons.
  engine::Ref<PopupGenericWarning> Add(engine::Engine& e, const std::string& name) {
    engine::GameObject& root = CanvasObject(e, name);
    auto& w = root.AddComponent<PopupGenericWarning>();
    w.canvas = root.GetComponent<Canvas>()->refAs<Canvas>();
    w.headerText = layout::Label(root, "Header").refAs<engine::ui::Text>();
    w.bodyText = layout::Label(root, "Body").refAs<engine::ui::Text>();
    engine::ui::Button& yes = layout::LabelledButton(root, "Yes", "");
    engine::ui::Button& no = layout::LabelledButton(root, "No", "");
    w.yesButton = yes.refAs<engine::ui::Button>();
    w.noButton = no.refAs<engine::ui::Button>();
    w.yesBtnText = yes.gameObject().GetComponentInChildren<engine::ui::Text>()->refAs<engine::ui::Text>();
    w.noBtnText = no.gameObject().GetComponentInChildren<engine::ui::Text>()->refAs<engine::ui::Text>();
    return w.refAs<PopupGenericWarning>();
  }
  // Goes through the static event and names no box, so each box that listens gets the same texts
  // and actions.
  void Show(const std::string& yes, const std::string& no) {
    PopupGenericWarning::ShowPopup.Invoke("Title", "Body", yes, [this] { answers_.push_back("yes"); }, no,
                                          [this] { answers_.push_back("no"); });
  }
  std::vector<std::string> answers_;
};

// An empty text hides its button. With both texts empty the box could not be closed, so the no
// button stays with the default close text and an error is logged.
TEST_F(GenericWarningTest, EmptyTextsHideTheirButtonsAndTwoEmptyOnesGetACloseButton) {
  engine::Ref<PopupGenericWarning> box;
  Build([&](engine::Engine& e) { box = Add(e, "Warning"); });
  EXPECT_FALSE(box->canvas->enabled());
  const struct {
    const char* yes;
    const char* no;
    bool yesShown;
    bool noShown;
    const char* noLabel;
  } cases[] = {
      {"Go", "Stay", true, true, "Stay"},
      {"Go", "", true, false, ""},
      {"", "Stay", false, true, "Stay"},
      {"", "", false, true, PopupGenericWarning::kDefaultCloseText},
  };
  for (const auto& c : cases) {
    // Lines from earlier rows would otherwise count in this row's error check.
    log_.Clear();
    Show(c.yes, c.no);
    SCOPED_TRACE(std::string(c.yes) + "/" + c.no);
    EXPECT_TRUE(box->canvas->enabled());
    EXPECT_EQ(box->headerText->text, "Title");
    EXPECT_EQ(box->yesButton->gameObject().activeSelf(), c.yesShown);
    EXPECT_EQ(box->noButton->gameObject().activeSelf(), c.noShown);
    EXPECT_EQ(box->noBtnText->text, c.noLabel);
    EXPECT_EQ(log_.Contains("Popup cannot be closed without a button!", engine::LogLevel::Error),
              std::string(c.yes).empty() && std::string(c.no).empty());
    // Closed before the next row, so that the enabled check there proves that the event opened the
    // box again.
    box->ClosePopup();
  }
  // The fallback button closes the box.
  Show("", "");
  ASSERT_TRUE(engine::ui::ClickButton(engine_, PopupGenericWarning::kDefaultCloseText));
  EXPECT_FALSE(box->canvas->enabled());
  // One entry shows two things: the fallback button still runs the no action, and the ClosePopup
  // calls in the loop ran neither action.
  EXPECT_EQ(answers_, std::vector<std::string>{"no"});
}

// One event opens both boxes. Each is then answered differently, yes on the first and no on the
// second, which gives the recorded order.
TEST_F(GenericWarningTest, EveryBoxOfTheSceneOpensAndTheButtonsRunTheirActions) {
  engine::Ref<PopupGenericWarning> a;
  engine::Ref<PopupGenericWarning> b;
  Build([&](engine::Engine& e) {
    a = Add(e, "A");
    b = Add(e, "B");
  });
  Show("Go", "Stay");
  EXPECT_TRUE(a->canvas->enabled());
  EXPECT_TRUE(b->canvas->enabled());
  a->yesButton->Click();
  b->noButton->Click();
  EXPECT_EQ(answers_, (std::vector<std::string>{"yes", "no"}));
  EXPECT_FALSE(a->canvas->enabled());
  EXPECT_FALSE(b->canvas->enabled());
  engine_.DestroyImmediate(a->gameObject());
  engine_.DestroyImmediate(b->gameObject());
  // The event is static and outlives the scene, so a box that stayed subscribed after its
  // destruction would be called through a dead pointer.
  EXPECT_TRUE(PopupGenericWarning::ShowPopup.empty());
}

// Holds one toast with its default times: five seconds at full opacity, then a fade of five.
class ToastTest : public PopupWidgetsTest {
 protected:
  // Sets only the text field. The canvas and its group are added to the same object for the
  // toast's Awake to pick up.
  ToastTest() {
    Build([&](engine::Engine& e) {
      engine::GameObject& root = CanvasObject(e, "Toast");
      root.AddComponent<CanvasGroup>();
      auto& t = root.AddComponent<QuickNotificationPopup>();
      t._txtMessage = layout::Label(root, "Message").refAs<engine::ui::Text>();
      toast_ = t.refAs<QuickNotificationPopup>();
    });
  }
  bool shown() const { return toast_->_canvas->enabled(); }
  float alpha() const { return toast_->_canvasGroup->alpha; }
  const std::string& text() const { return toast_->_txtMessage->text; }

  engine::Ref<QuickNotificationPopup> toast_;
};

TEST_F(ToastTest, AMessageStaysFiveSecondsThenFadesForFive) {
  EXPECT_FALSE(shown());
  toast_->ShowNotification("hello");
  EXPECT_TRUE(shown());
  Seconds(5);
  EXPECT_FLOAT_EQ(alpha(), 1);
  Seconds(2.5);
  // The fade moves in frame steps, so the value is near 0.5 and not exact; 0.02 of opacity equals
  // 0.1 s of this fade.
  EXPECT_NEAR(alpha(), 0.5f, 0.02f);
  Seconds(2.45);
  EXPECT_TRUE(shown());
  Seconds(0.1);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(alpha(), 0);
}

// The second message comes at 3 s. The check 7.5 s later is at 10.5 s, past the first message's
// end at 10 s, while the second is only 2.5 s into its own fade.
TEST_F(ToastTest, ALaterMessageKeepsItsOwnTime) {
  toast_->ShowNotification("first");
  Seconds(3);
  toast_->ShowNotification("second");
  EXPECT_FLOAT_EQ(alpha(), 1);
  Seconds(7.5);  // the first one's fade would be over by now
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "second");
  EXPECT_NEAR(alpha(), 0.5f, 0.02f);
  Seconds(2.6);
  EXPECT_FALSE(shown());
}

TEST_F(ToastTest, CloseStopsTheFade) {
  toast_->ShowNotification("x");
  // Six seconds is one second into the fade, so Close has to interrupt a fade that is running and
  // not just the wait before it.
  Seconds(6);
  toast_->Close();
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(alpha(), 0);
  toast_->ShowNotification("y");
  EXPECT_FLOAT_EQ(alpha(), 1);
  // Just short of the full ten seconds: a leftover of the stopped fade would have hidden the
  // second message earlier.
  Seconds(9.9);
  EXPECT_TRUE(shown());
}

// Compares the whole text, colour tags included. The first two rows arrive as game events and so
// also prove that the toast subscribed to them.
TEST_F(ToastTest, TheMessagesReadAsThePlayerSeesThem) {
  // A null pointer is enough here, as the reward message uses the number of units and never looks
  // at one.
  UnitInfoData* unit = nullptr;
  GlobalLocationData location;
  location.LocationName = "Dunes";
  const struct {
    std::function<void()> show;
    const char* text;
  } cases[] = {
      {[&] { GameEvents::OnScoutingEventHasFinished.Invoke(location); },
       "The <color=#EAC342>Event</color> 'Dunes' has finished"},
      {[] { GameEvents::ExploringTeamWasDefeated.Invoke(); }, "Units are recovering at <color=yellow>Zizeriz</color>"},
      {[&] { toast_->GoalReached(); }, "Explorer team has reached its goal"},
      {[&] { toast_->DeadDwellersBackToZizeriz(); },
       "<b><color=red>Dead units</color></b> back to <color=yellow>Zizeriz</color> for recovering"},
      {[&] { toast_->NewUnitsBattleReward({}); },
       "There is <b><color=yellow>0</color></b> new unit waiting at <color=yellow><b>Zizeriz</b></color>"},
      {[&] { toast_->NewUnitsBattleReward({unit}); },
       "There is <b><color=yellow>1</color></b> new unit waiting at <color=yellow><b>Zizeriz</b></color>"},
      {[&] { toast_->NewUnitsBattleReward({unit, unit}); },
       "There are <b><color=yellow>2</color></b> new units waiting at <color=yellow><b>Zizeriz</b></color>"},
  };
  // No time passes between the rows; each message simply replaces the one before it.
  for (const auto& c : cases) {
    c.show();
    EXPECT_EQ(text(), c.text);
    EXPECT_TRUE(shown());
  }
}

// Holds one spinner with an icon, driven by the start and end waiting events.
class SpinnerTest : public PopupWidgetsTest {
 protected:
  SpinnerTest() {
    Build([&](engine::Engine& e) {
      engine::GameObject& root = CanvasObject(e, "Spinner");
      root.AddComponent<CanvasGroup>();
      auto& s = root.AddComponent<SpinnerController>();
      // At 90 degrees a second, half a second gives an easily checked 45.
      s._rotationSpeed = 90;
      // The first test reads the SHOW and HIDE lines from the log.
      s._canDebug = true;
      s._loadingIcon = layout::Child(root, "Icon").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      spinner_ = s.refAs<SpinnerController>();
    });
  }
  float angle() const { return spinner_->_loadingIcon->transform().localRotation.eulerAngles().z; }

  engine::Ref<SpinnerController> spinner_;
};

// Waits are counted, not switched: the count goes 1, 2, 1, 0, and input is free again only at 0.
TEST_F(SpinnerTest, BlocksInputFromTheFirstStartToTheLastEnd) {
  EXPECT_FALSE(spinner_->BlocksInput());
  EXPECT_FALSE(spinner_->_canvas->enabled());
  GameEvents::OnStartWaiting.Invoke();
  EXPECT_TRUE(spinner_->BlocksInput());
  EXPECT_TRUE(log_.Contains("<color=green>SHOW</color> Spinning..."));
  GameEvents::OnStartWaiting.Invoke();  // a second operation overlaps the first
  GameEvents::OnEndWaiting.Invoke();
  EXPECT_TRUE(spinner_->BlocksInput());
  EXPECT_FALSE(log_.Contains("<color=yellow>HIDE</color> Spinning..."));
  GameEvents::OnEndWaiting.Invoke();
  EXPECT_FALSE(spinner_->BlocksInput());
  EXPECT_FALSE(spinner_->_canvas->enabled());
  EXPECT_TRUE(log_.Contains("<color=yellow>HIDE</color> Spinning..."));
  // A stray end leaves the count at zero: the next wait shows it again.
  GameEvents::OnEndWaiting.Invoke();
  GameEvents::OnStartWaiting.Invoke();
  EXPECT_TRUE(spinner_->BlocksInput());
  // Had the stray end taken the count to -1, this start would only bring it back to 0 and the
  // spinner would stay hidden.
  EXPECT_EQ(spinner_->waitingCount(), 1);
}

// Hiding pauses the turn and does not reset it: the icon is at 0 before the wait, at 45 after half
// a second of it, and still at 45 later.
TEST_F(SpinnerTest, TheIconTurnsOnlyWhileShown) {
  Seconds(0.5);
  EXPECT_NEAR(angle(), 0, 0.01f);
  GameEvents::OnStartWaiting.Invoke();
  Seconds(0.5);
  EXPECT_NEAR(angle(), 45, 0.1f);
  GameEvents::OnEndWaiting.Invoke();
  Seconds(0.5);
  EXPECT_NEAR(angle(), 45, 0.1f);
}

TEST_F(PopupWidgetsTest, TheProgressBarCompletesOnceAndRefreshesItsTextInTheLastFrame) {
  engine::Ref<ProgressBarController> bar;
  Build([&](engine::Engine& e) {
    engine::GameObject& root = e.CreateObject("Bar");
    auto& b = root.AddComponent<ProgressBarController>();
    b.progressBarFillImage = layout::Child(root, "Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    b.progressBarText = layout::Label(root, "Text").refAs<engine::ui::Text>();
    bar = b.refAs<ProgressBarController>();
  });
  float progress = 0.25f;
  int completions = 0;
  int texts = 0;
  // The text callback returns its own call count, so the label tells which call wrote it: "2"
  // belongs to the frame that completes the bar.
  bar->Setup([&] { return progress; }, [&] { return std::to_string(++texts); }, [&] { ++completions; });
  EXPECT_TRUE(bar->IsActive());
  Frame();
  EXPECT_FLOAT_EQ(bar->progressBarFillImage->fillAmount(), 0.25f);
  // Progress beyond 1 must fill the bar exactly and still count as complete.
  progress = 1.5f;
  Frame();
  EXPECT_FLOAT_EQ(bar->progressBarFillImage->fillAmount(), 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(bar->progressBarText->text, "2");
  EXPECT_FALSE(bar->IsActive());
  // The bar switched itself off on completion, so this frame must call neither the text nor the
  // completion callback.
  Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(texts, 2);
  // Again active, the stored action runs again; torn down, nothing is called.
  bar->ToggleActive(true);
  // Progress is still 1.5, so a single frame completes the bar a second time and makes the third
  // text call.
  Frame();
  EXPECT_EQ(completions, 2);
  bar->Teardown();
  bar->ToggleActive(true);
  Frame();
  // Still 3 from the frame before Teardown. Without its callbacks the bar cannot complete, which
  // is why it stays active below.
  EXPECT_EQ(texts, 3);
  EXPECT_TRUE(bar->IsActive());
  // Teardown leaves the stored completion action in place.
  EXPECT_TRUE(bar->OnProgressComplete);
}

}  // namespace
}  // namespace burrow
