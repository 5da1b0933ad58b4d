/*
 * Drives FTUEElementListener through the game's own events and checks what reaches the element,
 * the hand and the touch blocker. The fixture builds a small canvas with a hand and its fade, plus
 * a separate blocker object, and Listen adds an element whose callbacks write words into a log.
 * The tests then announce steps, open and close dialogs and step frames on a manual clock, so
 * delays and fades need no real waiting. The events are static, so a listener built earlier in a
 * test still hears later announcements.
 */
#include "ui/ftue/FTUEElementListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEIndicator.h"

namespace burrow {
namespace {

using S = FTUEStep;

// An element the tutorial drives: its operations log themselves.
class Element : public engine::Component {
 public:
  // Words in call order, so comparing the whole vector proves which of the three operations ran,
  // how often, and that the others did not.
  std::vector<std::string> log;
  void Prepare() { log.push_back("prepare"); }
  void Other() { log.push_back("other"); }
  void Disable() { log.push_back("disable"); }
};

class ListenerTest : public ::testing::Test {
 protected:
  ListenerTest() {
    engine::GameObject& screen = engine_.CreateObject("Screen");
    screen.AddComponent<engine::ui::RectTransform>().Stretch();
    screen.AddComponent<engine::ui::Canvas>();
    pivot_ = &Child(screen, "Pivot");
    parent_ = &Child(screen, "Parent");
    hand_ = &Child(screen, "Hand");
    // The fade is given its image by hand: without one SetAlpha returns early and there would be
    // no alpha to check.
    auto& image = hand_->AddComponent<engine::ui::Image>();
    fade_ = &hand_->AddComponent<FTUEIndicator>();
    fade_->_indicator = image.refAs<engine::ui::Image>();
    // The hand starts hidden, so a later activeSelf of true has to come from the code under test.
    hand_->SetActive(false);

    engine::GameObject& blocker = engine_.CreateObject("Blocker");
    // The canvas and its group go on before FTUEBlocker, because its Awake looks them up on the
    // object, and blocking() stays false without a canvas.
    blocker.AddComponent<engine::ui::Canvas>();
    blocker.AddComponent<engine::ui::CanvasGroup>();
    blocker_ = &blocker.AddComponent<FTUEBlocker>();

    GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { ++completions_; });
  }
  // The event outlives the fixture and its callback captures this, so it must be removed before
  // completions_ is gone.
  ~ListenerTest() override { GameEvents::OnFTUEStepWasCompleted.RemoveAll(this); }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  // An element with a listener answering `rows` (each with `prepare`), built before it wakes.
  FTUEElementListener& Listen(std::vector<FTUEElementListener::FTUEEvent> rows, bool withIndicator = true) {
    engine::GameObject& o = engine_.CreateObject("Element");
    // The object stays inactive until its rows, callbacks and hand are in place, because the
    // listener builds its step table when it wakes.
    o.SetActive(false);
    // Each call replaces element_, so a log read afterwards belongs to the newest element, while
    // the rows of an earlier listener stay bound to their own.
    element_ = &o.AddComponent<Element>();
    auto& listener = o.AddComponent<FTUEElementListener>();
    for (auto& row : rows) row.callbackConfiguration.AddSceneListener(*element_, &Element::Prepare);
    listener._events = std::move(rows);
    listener._callbackDisable.AddSceneListener(*element_, &Element::Disable);
    // Without this block both refs stay empty, which is the case of an element that has callbacks
    // but no hand.
    if (withIndicator) {
      listener._indicator = hand_->ref();
      listener._ftueIndicator = fade_->refAs<FTUEIndicator>();
    }
    o.SetActive(true);
    return listener;
  }
  // Leaves the callbacks empty: Listen adds Prepare to each row, and a test that builds its
  // listener itself has to add its own.
  static FTUEElementListener::FTUEEvent Row(S step, engine::GameObject* pivot = nullptr, bool hidden = false) {
    FTUEElementListener::FTUEEvent row;
    row.step = step;
    if (pivot) row.pivotIndicator = pivot->ref();
    row.hideIndicator = hidden;
    return row;
  }
  // Only fires the event and leaves TutorialState::currentStep alone, so a test that needs a
  // current step has to supply it.
  void Announce(S step) { TutorialState::OnStepApplied.Invoke(step); }
  void Frames(int n, double seconds = 1.0 / 60) { engine_.StepFrames(n, seconds); }

  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  // Members are destroyed in reverse order of declaration, so the engine goes down while the
  // preference store and the log capture still exist. Keep it below them.
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::GameObject* pivot_ = nullptr;
  engine::GameObject* parent_ = nullptr;
  engine::GameObject* hand_ = nullptr;
  FTUEIndicator* fade_ = nullptr;
  FTUEBlocker* blocker_ = nullptr;
  Element* element_ = nullptr;
  int completions_ = 0;
};

TEST_F(ListenerTest, AStepOfTheTableRunsItsRowAndShowsTheHandAtItsPivotAnotherRunsTheDisableCallbacks) {
  FTUEElementListener& listener = Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_), Row(S::GO_TO_GLOBAL_VIEW)});
  Announce(S::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(element_->log, std::vector<std::string>{"prepare"});
  EXPECT_EQ(hand_->parent(), pivot_);
  EXPECT_TRUE(hand_->activeSelf());
  EXPECT_EQ(listener.GetCurrentStep(), S::SELECT_ZIZERIZ_MODULE);

  // The blocker the action put up comes down 300 ms of real time after the hand shows, and the
  // hand fades in over its duration of game time.
  GameEvents::OnFTUEBlockerActive.Invoke();
  EXPECT_TRUE(blocker_->blocking());
  // 250 ms is still short of the 300 ms delay; the next frame brings the total to 350 ms and
  // passes it. That is well under the blocker's own limit of one second, so it is the delayed show
  // that lifts it.
  Frames(1, 0.25);
  EXPECT_TRUE(blocker_->blocking());
  Frames(1, 0.1);
  EXPECT_FALSE(blocker_->blocking());
  EXPECT_TRUE(fade_->showing());
  // 100 frames of 1/60 second are about 1.67 seconds, past the default fade of 1.5, so Update has
  // reached Finish and left the alpha at exactly 1.
  Frames(100, 1.0 / 60);
  EXPECT_FALSE(fade_->showing());
  EXPECT_EQ(fade_->_indicator->color.a, 1);

  // Cleared so that the next comparison sees only what the unlisted step ran.
  element_->log.clear();
  Announce(S::EQUIP_CLOTH);
  EXPECT_EQ(element_->log, std::vector<std::string>{"disable"});
  EXPECT_EQ(listener.GetCurrentStep(), S::SELECT_ZIZERIZ_MODULE) << "an unknown step is not the listener's";
  // A row without a pivot leaves the hand where and as it was.
  Announce(S::GO_TO_GLOBAL_VIEW);
  EXPECT_EQ(hand_->parent(), pivot_);
  EXPECT_TRUE(hand_->activeSelf());
}

TEST_F(ListenerTest, AStepAnnouncedDuringADialogShowsAfterItClosesUnlessHiddenMeanwhile) {
  // Both rows share a pivot, so the checks below depend on visibility alone and not on where the
  // hand sits.
  FTUEElementListener& listener = Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_), Row(S::REPAIR_FIRST_BUILDING, pivot_)});
  GameEvents::OnStoryDialogOpen.Invoke();
  Announce(S::SELECT_ZIZERIZ_MODULE);
  EXPECT_FALSE(hand_->activeSelf());
  // The announcement leaves a wish behind instead of showing the hand; the close below fulfils it
  // and clears it, which is why the flag is false afterwards.
  EXPECT_TRUE(listener.shouldBeVisible());
  GameEvents::OnStoryDialogClose.Invoke("intro");
  EXPECT_TRUE(hand_->activeSelf());
  EXPECT_FALSE(listener.shouldBeVisible());

  // A shown hand hides while a dialog is open and comes back after it.
  GameEvents::OnStoryDialogOpen.Invoke();
  EXPECT_FALSE(hand_->activeSelf());
  GameEvents::OnStoryDialogClose.Invoke("next");
  EXPECT_TRUE(hand_->activeSelf());

  // Hidden from outside during the dialog: closing it does not show the hand.
  GameEvents::OnStoryDialogOpen.Invoke();
  // Announced before the hide, so there is a pending wish for HideIndicator to override; otherwise
  // a hidden hand after the close would prove little.
  Announce(S::REPAIR_FIRST_BUILDING);
  listener.HideIndicator();
  GameEvents::OnStoryDialogClose.Invoke("last");
  EXPECT_FALSE(hand_->activeSelf());
  EXPECT_FALSE(listener.hiddenFromOutside()) << "cleared by the close";

  // A hide from outside belongs to its step: the next step's hand, hidden by a dialog that
  // opens over it, comes back when the dialog closes.
  Announce(S::SELECT_ZIZERIZ_MODULE);
  // No dialog is open here, so no close comes along to clear the hide; only the next announcement
  // can.
  listener.HideIndicator();
  Announce(S::REPAIR_FIRST_BUILDING);
  EXPECT_FALSE(listener.hiddenFromOutside());
  ASSERT_TRUE(hand_->activeSelf());
  GameEvents::OnStoryDialogOpen.Invoke();
  EXPECT_FALSE(hand_->activeSelf());
  GameEvents::OnStoryDialogClose.Invoke("after");
  EXPECT_TRUE(hand_->activeSelf()) << "the earlier step's hide kept the hand away";
}

// A hand asked for from outside belongs to its step too: a step of another element taking
// over drops the wish, and a dialog that closes later brings no stale hand back.
TEST_F(ListenerTest, AHandAskedForFromOutsideIsDroppedWhenAStepNotInTheTableIsAnnounced) {
  // The row has no pivot, so announcing its step does not show the hand. Its visibility below
  // therefore depends on the wish from outside alone.
  FTUEElementListener& listener = Listen({Row(S::SELECT_DWELLER_MOVEMENT_SECOND_TIME)});
  Announce(S::SELECT_DWELLER_MOVEMENT_SECOND_TIME);
  listener.ShowIndicatorFromOutside();
  ASSERT_TRUE(listener.shouldBeVisible());
  Announce(S::SELECT_RECOLLECTION_FIRST_TIME);
  EXPECT_FALSE(listener.shouldBeVisible());
  // A full open and close after the wish was dropped: a leftover wish would bring the hand back at
  // this close.
  GameEvents::OnStoryDialogOpen.Invoke();
  GameEvents::OnStoryDialogClose.Invoke("moment");
  EXPECT_FALSE(hand_->activeSelf());

  // Within its own step the wish still holds until the dialog closes.
  Announce(S::SELECT_DWELLER_MOVEMENT_SECOND_TIME);
  GameEvents::OnStoryDialogOpen.Invoke();
  listener.ShowIndicatorFromOutside();
  GameEvents::OnStoryDialogClose.Invoke("moment");
  EXPECT_TRUE(hand_->activeSelf());
}

TEST_F(ListenerTest, AHiddenRowRunsItsCallbacksKeepsTheHandHiddenAndTheBlockerDropsAfterASecondOfGameTime) {
  Listen({Row(S::SELECT_MARKET_FIRST_TIME, pivot_, true)});
  // Raised before the step is announced, as after a reported action, and its count of game time
  // starts from zero here.
  GameEvents::OnFTUEBlockerActive.Invoke();
  Announce(S::SELECT_MARKET_FIRST_TIME);
  EXPECT_EQ(element_->log, std::vector<std::string>{"prepare"});
  EXPECT_FALSE(hand_->activeSelf());
  EXPECT_EQ(hand_->parent(), pivot_) << "placed, for the element to show later";
  // No delayed show lifts the blocker: the second of game time does, even with real time passing.
  Frames(1, 0.5);
  EXPECT_TRUE(blocker_->blocking());
  // The count is now 0.95 seconds, just under the limit of 1. Two frames of 0.05 follow rather
  // than one, so rounding at exactly 1 cannot decide the result.
  Frames(1, 0.45);
  EXPECT_TRUE(blocker_->blocking());
  Frames(2, 0.05);
  EXPECT_FALSE(blocker_->blocking());

  // Stopped game time holds the blocker up.
  GameEvents::OnFTUEBlockerActive.Invoke();
  // With a time scale of 0 each frame adds a game time of 0, so the blocker's count does not grow
  // although three seconds are stepped.
  engine_.set_timeScale(0);
  Frames(3, 1);
  EXPECT_TRUE(blocker_->blocking());
}

TEST_F(ListenerTest, AnActionIsReportedOnceForTheListenersOwnStepOnly) {
  FTUEElementListener& listener = Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_)});
  // The current step is still NONE here, which is not in the table, so the call must neither
  // complete a step nor raise the blocker.
  listener.ActionApplied();  // nothing announced yet
  Announce(S::EQUIP_CLOTH);
  listener.ActionApplied();  // its last step is not in the table
  EXPECT_EQ(completions_, 0);
  EXPECT_FALSE(blocker_->blocking());

  Announce(S::SELECT_ZIZERIZ_MODULE);
  listener.ActionApplied();
  // The count covers the whole test, so 1 also confirms that the two earlier calls completed
  // nothing.
  EXPECT_EQ(completions_, 1);
  EXPECT_TRUE(blocker_->blocking());
  // Reporting the action also puts the hand away, without waiting for another step to be
  // announced.
  EXPECT_FALSE(hand_->activeSelf());
  EXPECT_TRUE(listener.Row(S::SELECT_ZIZERIZ_MODULE)->completed);
}

TEST_F(ListenerTest, AnAwakeListenerAnswersTheStepsWhoseHandGoesToAControlUntilItIsDestroyed) {
  // Answerers holds the object names of the listeners registered for a step, so an empty list
  // means that no awake element plays it.
  const auto answered = [](S step) { return !TutorialState::Answerers(step).empty(); };
  // A row without a pivot only prepares its element for a step another element plays.
  FTUEElementListener& listener = Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_), Row(S::GO_TO_GLOBAL_VIEW)});
  EXPECT_EQ(listener.AnsweredSteps(), std::vector<S>{S::SELECT_ZIZERIZ_MODULE});
  EXPECT_EQ(TutorialState::Answerers(S::SELECT_ZIZERIZ_MODULE), std::vector<std::string>{"Element"});
  EXPECT_FALSE(answered(S::GO_TO_GLOBAL_VIEW));
  // One that places its hand itself answers every row.
  FTUEElementListener& own = Listen({Row(S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME)});
  EXPECT_TRUE(own.AnsweredSteps().empty());
  // Set after the listener woke: AnsweredSteps reads the flag at each call, so the same listener
  // goes from no steps to its one row.
  own._answersWithoutHand = true;
  EXPECT_EQ(own.AnsweredSteps(), std::vector<S>{S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME});

  // A frame is stepped before the check so that the destruction has taken effect and the listener
  // has withdrawn its steps.
  engine_.Destroy(listener.gameObject());
  Frames(1);
  EXPECT_FALSE(answered(S::SELECT_ZIZERIZ_MODULE));
}

TEST_F(ListenerTest, ADuplicateStepIsRefusedWithAnErrorLineAndTheFirstRowAnswers) {
  FTUEElementListener::FTUEEvent second = Row(S::SELECT_ZIZERIZ_MODULE);
  // The lambda captures the fixture and reads element_ when it runs, which matters because
  // element_ is assigned only further down. Had the second row been accepted, "other" would appear
  // in the log.
  second.callbackConfiguration.AddSceneListener([this] { element_->Other(); });
  std::vector<FTUEElementListener::FTUEEvent> rows;
  rows.push_back(Row(S::SELECT_ZIZERIZ_MODULE, pivot_));
  // Built by hand rather than through Listen, which would add Prepare to both rows and make them
  // impossible to tell apart.
  engine::GameObject& o = engine_.CreateObject("Element");
  o.SetActive(false);
  element_ = &o.AddComponent<Element>();
  auto& listener = o.AddComponent<FTUEElementListener>();
  rows[0].callbackConfiguration.AddSceneListener(*element_, &Element::Prepare);
  rows.push_back(second);
  listener._events = std::move(rows);
  // Waking builds the table, so the error line is written here and not when the step is announced.
  o.SetActive(true);
  EXPECT_TRUE(log_.Contains("<b>FTUEElementListener</b> Element: the step SELECT_ZIZERIZ_MODULE is in its table twice; "
                            "the second row is refused",
                            engine::LogLevel::Error));
  Announce(S::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(element_->log, std::vector<std::string>{"prepare"});
}

TEST_F(ListenerTest, WithoutAnIndicatorOnlyTheCallbacksRunAndACompletedTutorialHidesTheHandForGood) {
  Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_)}, false);
  Announce(S::SELECT_ZIZERIZ_MODULE);
  Announce(S::EQUIP_CLOTH);
  EXPECT_EQ(element_->log, (std::vector<std::string>{"prepare", "disable"}));
  // The hand was never moved to the pivot: it still sits under the screen where the fixture put
  // it.
  EXPECT_EQ(hand_->parent()->name(), "Screen");

  // The first listener is still awake and hears the next announcement too, but it has no hand, so
  // only this one can show it.
  FTUEElementListener& shown = Listen({Row(S::SELECT_ZIZERIZ_MODULE, pivot_)});
  Announce(S::SELECT_ZIZERIZ_MODULE);
  ASSERT_TRUE(hand_->activeSelf());
  TutorialState::OnCompleted.Invoke();
  EXPECT_FALSE(hand_->activeSelf());
  EXPECT_TRUE(fade_->ftueCompleted());
  // Show returns at once after completion, so even a direct call cannot restart the fade.
  fade_->Show();
  EXPECT_FALSE(fade_->showing());
  (void)shown;
}

TEST_F(ListenerTest, ARowsParentTakesTheHandKeepingItsPlaceAndTheGateAllowsTheListedSteps) {
  auto& pivotRect = *pivot_->GetComponent<engine::ui::RectTransform>();
  // The pivot is anchored away from the centre, so a hand that keeps its place must end up at a
  // non-zero offset under the parent. Simply centring it there would give {0, 0} and fail the
  // check below.
  pivotRect.anchorMin = pivotRect.anchorMax = {0.2f, 0.8f};
  pivotRect.sizeDelta = {200, 100};
  FTUEElementListener::FTUEEvent row = Row(S::SELECT_ZIZERIZ_MODULE, pivot_);
  row.parentPivotIndicator = parent_->ref();
  Listen({row});
  Announce(S::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(hand_->parent(), parent_);
  const auto& rt = *hand_->GetComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rt.anchorMin, (engine::Vector2{0.5f, 0.5f}));
  EXPECT_NE(rt.anchoredPosition(), (engine::Vector2{0, 0})) << "placed over where it was shown";

  auto& player = engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
  auto& gate = engine_.CreateObject("Gate").AddComponent<FTUEUseAllowed>();
  gate._stepsAllowed = {S::SELECT_GLOBAL_LOCATION};
  TutorialState::currentStep = [] { return S::SELECT_GLOBAL_LOCATION; };
  EXPECT_TRUE(gate.IsAllowed());
  TutorialState::currentStep = [] { return S::GO_TO_GLOBAL_VIEW; };
  EXPECT_FALSE(gate.IsAllowed());
  // The current step is still one the gate does not list, so only the completed tutorial can open
  // it.
  player.SetFTUEWasCompleted(true);
  EXPECT_TRUE(gate.IsAllowed());
  // currentStep is static and would carry over into later tests. The checks above are EXPECT,
  // which do not leave the test on failure, so this reset is reached even then.
  TutorialState::currentStep = nullptr;
}

}  // namespace
}  // namespace burrow
