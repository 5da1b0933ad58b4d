/*
 * Runs the tutorial manager, its steps and the dialog service inside one engine per test, with a
 * scoped preference store and a log capture to inspect. Steps write their hook calls into a
 * journal, so tests can assert the order of events as well as the final state. Later tests cover
 * refused dialogs and their use counts, calls to action, and the camera focus. DialogSystem and
 * GameEvents expose static events, so a test that adds listeners capturing its own locals removes
 * them before it returns.
 */
#include "tutorial/TutorialManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "tutorial/TutorialStepBase.h"
#include "tutorial/TutorialUtils.h"
#include "ui/services/UICallToAction.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

// A one-line dialog of one speaker, at most `maxUses` times.
DialogObjectData Moment(const char* id, int maxUses) { return {id, {"Hello"}, {0}, maxUses, {}, 0}; }

constexpr const char* kKey = "TutorialTest";
constexpr int kDone = TutorialManagerBase::TUTORIAL_COMPLETED_STATE;

// Supplies just the key, so the base class's own loading and saving are what the tests exercise.
class TestTutorial : public TutorialManagerBase {
 protected:
  std::string GetLocalSaveName() const override { return kKey; }
};

// A step that writes what happens to it into a shared journal and waits to be finished.
class JournalStep : public TutorialStepBase {
 public:
  // The id and the owner must be set in the constructor: Awake runs during AddComponent, and Init
  // then reads both to register the step.
  JournalStep(TutorialManagerBase& owner, int id, std::vector<std::string>& journal) : id_(id), journal_(journal) {
    _tutorialManagerOwner = owner.refAs<TutorialManagerBase>();
  }
  // Lets a test act inside OnStep, for example launch a dialog, without another step class. When
  // unset, the step just waits for Finish.
  std::function<void(JournalStep&)> onStep;

 protected:
  void InitID() override { SetID(id_); }
  void OnStepStart() override { Write("start"); }
  void OnStep() override {
    Write("step");
    if (onStep) onStep(*this);
  }
  void OnStepEnd() override { Write("end"); }
  void OnTutorialLoaded() override { Write("loaded"); }

 private:
  void Write(const char* what) { journal_.push_back(std::string(what) + " " + std::to_string(id_)); }
  int id_;
  std::vector<std::string>& journal_;
};

// Holds one scene with a dialog service and an empty manager. InitTutorial is left to the tests,
// so they can first add steps or prepare stored values.
class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() {
    auto& dialogs = engine_.CreateObject("DialogSystem").AddComponent<DialogSystem>();
    // The use limits cover three situations: "intro" can be shown once, "again" three times and
    // "never" not at all.
    dialogs._dialogs = {Moment("intro", 1), Moment("again", 3), Moment("never", 0)};
    dialogs_ = &dialogs;
    manager_ = &engine_.CreateObject("Tutorial").AddComponent<TestTutorial>();
  }

  // The step has registered itself with the manager by the time this returns. A second step with
  // the same id is created too, but the manager refuses it.
  JournalStep& AddStep(int id) {
    auto& step = engine_.CreateObject("step_" + std::to_string(id)).AddComponent<JournalStep>(*manager_, id, journal_);
    return step;
  }
  std::vector<int> RegisteredIds() const {
    std::vector<int> ids;
    for (const auto* s : manager_->Steps()) ids.push_back(s->ID());
    return ids;
  }
  // Returns -1 when nothing is stored, the same default LocalLoad uses.
  int Stored() const { return prefs_.store().GetInt(kKey, -1); }
  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }

  // Declared before engine_, so the store and the log capture exist before any object is created
  // and are destroyed after the engine.
  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  engine::Engine engine_{clock_};
  DialogSystem* dialogs_ = nullptr;
  TestTutorial* manager_ = nullptr;
  std::vector<std::string> journal_;
};

TEST_F(TutorialTest, StepsRunInIdOrderAndTheEndMarkerIsStoredOnce) {
  // Added out of order on purpose: the list must come out sorted, while the "loaded" entries below
  // keep the order of waking.
  for (int id : {30, 0, 20, 10}) AddStep(id);
  int ends = 0;
  manager_->OnTutorialEnd.Add(this, [&ends] { ++ends; });
  EXPECT_EQ(RegisteredIds(), (std::vector<int>{0, 10, 20, 30}));

  manager_->InitTutorial();
  // Step 0 has started before any step hears that the tutorial is loaded, because InitTutorial
  // launches first and raises the event last.
  EXPECT_EQ(journal_, (std::vector<std::string>{"start 0", "step 0", "loaded 30", "loaded 0", "loaded 20", "loaded 10"}));
  EXPECT_TRUE(manager_->IsPlaying());
  EXPECT_EQ(Stored(), -1);  // loading writes nothing

  std::vector<int> ran;
  std::vector<int> stored;
  while (!manager_->IsCompleted()) {
    TutorialStepBase* current = manager_->CurrentStep();
    ran.push_back(current->ID());
    // Cleared before each Finish, so the journal holds only what that one call caused. This is
    // also why just "end 30" is left after the loop.
    journal_.clear();
    current->Finish();
    // Read right after Finish: the store must already name the next step, so finishing 0 leaves 10
    // and finishing 30 leaves the completed marker.
    stored.push_back(Stored());
    if (!manager_->IsCompleted()) {
      // The next step has begun when the finished one hears of its end.
      const int next = manager_->CurrentStepID();
      EXPECT_EQ(journal_, (std::vector<std::string>{"start " + std::to_string(next), "step " + std::to_string(next),
                                                    "end " + std::to_string(ran.back())}));
    }
  }
  EXPECT_EQ(ran, (std::vector<int>{0, 10, 20, 30}));
  EXPECT_EQ(stored, (std::vector<int>{10, 20, 30, kDone}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(manager_->IsPlaying());
  EXPECT_EQ(journal_, (std::vector<std::string>{"end 30"}));  // nothing runs after the last step
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TutorialTest, CompletingAStepThatIsNotCurrentMovesPastIt) {
  for (int id : {30, 0, 20, 10}) AddStep(id);
  manager_->InitTutorial();
  ASSERT_EQ(manager_->CurrentStepID(), 0);
  // Step 10 sits at index 1, so the manager moves to index 2, which is id 20. Step 10 itself never
  // ran.
  manager_->StepCompleted(10);
  EXPECT_EQ(manager_->CurrentStepID(), 20);
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(journal_.back(), "step 20");
}

// Covers the three ways LocalLoad can go: nothing stored starts at the first step, a known id
// resumes there, and the marker completes. The id 15 belongs to no step, so FindStep returns null
// and the tutorial counts as completed as well.
TEST_F(TutorialTest, ResumesFromTheStoredStep) {
  struct Case {
    int stored;  // -1: nothing stored
    int runs;    // -1: nothing runs
    bool completed;
  };
  for (const Case& c : {Case{-1, 0, false}, Case{20, 20, false}, Case{kDone, -1, true}, Case{15, -1, true}}) {
    SCOPED_TRACE(c.stored);
    // A store of its own per case, so a value from one case cannot leak into the next.
    engine::ScopedPreferenceStore prefs;
    if (c.stored != -1) prefs.store().SetInt(kKey, c.stored);
    std::vector<std::string> journal;
    auto& manager = engine_.CreateObject("Tutorial").AddComponent<TestTutorial>();
    for (int id : {30, 0, 20, 10}) engine_.CreateObject("s").AddComponent<JournalStep>(manager, id, journal);

    manager.InitTutorial();
    if (c.runs >= 0) {
      // From its beginning, before the steps hear that the tutorial is loaded.
      ASSERT_GE(journal.size(), 3u);
      EXPECT_EQ(journal[0], "start " + std::to_string(c.runs));
      EXPECT_EQ(journal[1], "step " + std::to_string(c.runs));
      EXPECT_EQ(journal[2], "loaded 30");  // in the order the steps woke
      EXPECT_TRUE(manager.IsPlaying());
    } else {
      // The steps are told about loading even when the tutorial is already completed; only the
      // running of a step is skipped.
      EXPECT_EQ(journal, (std::vector<std::string>{"loaded 30", "loaded 0", "loaded 20", "loaded 10"}));
      EXPECT_FALSE(manager.IsPlaying());
    }
    EXPECT_EQ(manager.IsCompleted(), c.completed);
    EXPECT_EQ(prefs.store().GetInt(kKey, -1), c.stored);  // loading never writes
    // Takes the manager's listener off the static OnClose before the next case creates another
    // manager.
    engine_.DestroyImmediate(manager.gameObject());
  }
}

TEST_F(TutorialTest, RefusesADuplicateIdAndAnUnknownCompletion) {
  JournalStep& first = AddStep(10);
  AddStep(20);
  // Wakes with an id that is taken. The add is refused with an error, and the first step keeps the
  // place.
  JournalStep& duplicate = AddStep(10);
  EXPECT_TRUE(log_.Contains("[TestTutorial]: error adding tutorial step. Step already exists 10", engine::LogLevel::Error));
  EXPECT_EQ(RegisteredIds(), (std::vector<int>{10, 20}));
  EXPECT_EQ(manager_->FindStep(10), &first);

  manager_->InitTutorial();
  // No step has id 15, so StepCompleted returns before it advances or saves; the store is still
  // empty afterwards.
  manager_->StepCompleted(15);
  EXPECT_TRUE(log_.Contains("[TestTutorial]: error completing step. Step doesn't exist 15", engine::LogLevel::Error));
  EXPECT_EQ(manager_->CurrentStepID(), 10);
  EXPECT_EQ(Stored(), -1);

  // The refused duplicate going away leaves the first one registered.
  engine_.DestroyImmediate(duplicate.gameObject());
  EXPECT_EQ(manager_->FindStep(10), &first);
}

// Destroying the current step unregisters it and leaves no current step, instead of a pointer to a
// destroyed object.
TEST_F(TutorialTest, ACurrentStepThatGoesAwayIsNotRunAgain) {
  AddStep(0);
  JournalStep& second = AddStep(10);
  AddStep(20);
  manager_->InitTutorial();
  // Moves to step 10 and stores 10, the value checked again after that step is gone.
  manager_->StepCompleted(0);
  ASSERT_EQ(manager_->CurrentStep(), &second);
  engine_.DestroyImmediate(second.gameObject());
  EXPECT_EQ(manager_->CurrentStep(), nullptr);
  EXPECT_EQ(RegisteredIds(), (std::vector<int>{0, 20}));
  EXPECT_EQ(Stored(), 10);  // the stored progress stays until something changes it
}

TEST_F(TutorialTest, UpdateCurrentStepSavesAndDeleteStartsOver) {
  for (int id : {0, 10, 20}) AddStep(id);
  manager_->InitTutorial();
  manager_->UpdateCurrentStep(20);
  EXPECT_EQ(Stored(), 20);
  manager_->UpdateCurrentStep(99);  // no such step: nothing changes
  EXPECT_EQ(manager_->CurrentStepID(), 20);
  manager_->DeleteTutorialProgress();
  // With the key gone the next load reads -1 and begins at the first step. The manager's current
  // step in memory is not reset by the delete.
  EXPECT_FALSE(prefs_.store().HasKey(kKey));
  EXPECT_TRUE(log_.Contains("<color=#ff1500>Local saves deleted</color>"));
}

TEST_F(TutorialTest, DebugLinesOnlyWhenEnabled) {
  AddStep(0);
  manager_->InitTutorial();
  EXPECT_FALSE(log_.Contains("[Tutorial Manager]"));
  // Switched on only after InitTutorial, which shows that the same kind of lines stayed out of the
  // log until then. The step has no flag of its own and follows the manager's.
  manager_->_enableDebug = true;
  manager_->CurrentStep()->Finish();
  EXPECT_TRUE(log_.Contains("<color=#fcad03><b>[Tutorial Manager]</b></color> Step completed: step_0 (0)"));
  EXPECT_TRUE(log_.Contains("<color=#e6de00><b>[Tutorial Step]:</b></color> step_0 (0) Step finished"));
  EXPECT_TRUE(log_.Contains("<color=#1ddb2d><b> > > > > > Tutorial completed < < < < < </b></color>"));
}

// ---- dialogs

TEST_F(TutorialTest, AStepWaitsForItsOwnDialogToClose) {
  int opens = 0;
  DialogSystem::OnOpen.Add(this, [&opens] { ++opens; });
  int calls = 0;
  JournalStep& step = AddStep(0);
  AddStep(1);
  // The step finishes from the dialog's callback, so the current step can only move on once the
  // right dialog has closed.
  step.onStep = [&calls](JournalStep& s) {
    s.LaunchDialogue("intro", [&calls, &s] {
      ++calls;
      s.Finish();
    });
  };
  manager_->InitTutorial();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(dialogs_->VisibleDialogID(), "intro");
  // The use is stored under the dialog's own id as soon as the dialog opens, before any close.
  EXPECT_EQ(prefs_.store().GetInt("intro"), 1);

  // The manager relays every close to its listeners; the step has to compare the id and ignore
  // this one.
  DialogSystem::OnClose.Invoke("other");  // another dialog's close
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager_->CurrentStepID(), 0);

  dialogs_->CloseDialog();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager_->CurrentStepID(), 1);
  // EndDialogue clears the id and drops the listener, so a repeated close finds nothing to run.
  EXPECT_EQ(step.SentDialogueID(), "");
  DialogSystem::OnClose.Invoke("intro");  // a later close of the same id runs nothing
  EXPECT_EQ(calls, 1);
  DialogSystem::OnOpen.RemoveAll(this);
}

// The second launch happens inside the first dialog's callback. It works because EndDialogue has
// already unsubscribed and cleared its state by then; doing so after the callback would wipe out
// the new dialog's listener and id.
TEST_F(TutorialTest, ADialogCallbackMayChainTheNextDialog) {
  std::vector<std::string> closed;
  JournalStep& step = AddStep(0);
  step.onStep = [&closed](JournalStep& s) {
    s.LaunchDialogue("intro", [&closed, &s] {
      closed.push_back("intro");
      s.LaunchDialogue("again", [&closed] { closed.push_back("again"); });
    });
  };
  manager_->InitTutorial();
  dialogs_->CloseDialog();
  EXPECT_EQ(dialogs_->VisibleDialogID(), "again");
  dialogs_->CloseDialog();
  EXPECT_EQ(closed, (std::vector<std::string>{"intro", "again"}));
}

TEST_F(TutorialTest, TheDialogServiceRefusesAndTheStepKeepsWaiting) {
  struct Case {
    const char* name;
    const char* id;
    int storedUses;   // -1: none stored
    bool otherOpen;   // "again" is visible first
    const char* warning;  // "": none
  };
  const Case cases[] = {
      {"another dialog visible", "intro", -1, true, "There's already a dialog! Ignore </b>: [intro]"},
      {"uses exhausted", "intro", 1, false, ""},
      {"never shown", "never", -1, false, ""},
      {"unknown id", "nosuch", -1, false, "Dialog: [nosuch] not found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate store per case keeps the use counts of one case out of the others.
    engine::ScopedPreferenceStore prefs;
    // The count goes into the store before LoadDialogsState is called. One stored use of "intro"
    // already reaches its maximum of 1.
    if (c.storedUses >= 0) prefs.store().SetInt(c.id, c.storedUses);
    auto& dialogs = engine_.CreateObject("Dialogs").AddComponent<DialogSystem>();
    dialogs._dialogs = {Moment("intro", 1), Moment("again", 3), Moment("never", 0)};
    dialogs.LoadDialogsState();
    if (c.otherOpen) dialogs.ShowDialog("again");
    ASSERT_EQ(dialogs.IsDialogVisible(), c.otherOpen);
    // Measured after "again" was opened, since opening a dialog stores its use. Any later growth
    // would come from the refused one.
    const size_t storedBefore = prefs.store().size();
    int opens = 0;
    // Added after "again" opened, so the counter sees only what the refused show does.
    DialogSystem::OnOpen.Add(this, [&opens] { ++opens; });
    engine::LogCapture log;

    // The scene's dialog service is the first one: show through this one directly.
    dialogs.ShowDialog(c.id);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(dialogs.IsDialogVisible(), c.otherOpen);
    EXPECT_EQ(prefs.store().size(), storedBefore);
    EXPECT_EQ(prefs.store().GetInt(c.id, -1), c.storedUses);
    const bool warns = *c.warning != '\0';
    if (warns) {
      EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning));
    }
    // Exactly one warning or none: a dialog whose uses are spent is refused silently, while a busy
    // box and an unknown id are reported.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warns ? 1u : 0u);
    DialogSystem::OnOpen.RemoveAll(this);
    engine_.DestroyImmediate(dialogs.gameObject());
  }
}

// A dialog the box refuses must not leave its step waiting for a close that never comes.
TEST_F(TutorialTest, ARefusedDialogGoesOnOrWaitsForTheBox) {
  struct Case {
    const char* name;
    const char* id;
    bool otherOpen;  // "again" is visible first
  };
  const Case cases[] = {{"uses spent", "never", false}, {"unknown id", "nosuch", false}, {"box busy", "intro", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    // Opened through the service and not by the step, so the step finds the box busy. It also
    // happens before the listener below is added and therefore does not appear in seen.
    if (c.otherOpen) {
      ASSERT_EQ(dialogs_->ShowDialog("again"), DialogShowResult::Opened);
    }
    DialogSystem::OnOpen.Add(this, [this, &seen] { seen.push_back("shown " + dialogs_->VisibleDialogID()); });
    JournalStep& step = AddStep(0);
    // For a spent or unknown dialog the callback runs inside this call, since AskForDialogue ends
    // the dialogue at once. For a busy box it is kept until the step's own dialog has closed.
    step.LaunchDialogue(c.id, [&seen] { seen.push_back("done"); });
    EXPECT_EQ(step.WaitsForDialogBox(), c.otherOpen);
    if (c.otherOpen) {
      EXPECT_TRUE(seen.empty());
      dialogs_->CloseDialog();  // the other one: the step's own comes up in its place
      EXPECT_EQ(seen, std::vector<std::string>{"shown intro"});
      EXPECT_FALSE(step.WaitsForDialogBox());
      dialogs_->CloseDialog();
      EXPECT_EQ(seen, (std::vector<std::string>{"shown intro", "done"}));
    } else {
      EXPECT_EQ(seen, std::vector<std::string>{"done"});
    }
    DialogSystem::OnClose.Invoke(c.id);  // nothing is left listening
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "done"), 1);
    DialogSystem::OnOpen.RemoveAll(this);
    // Unregisters id 0; otherwise the next case's AddStep(0) would be refused as a duplicate.
    engine_.DestroyImmediate(step.gameObject());
  }
}

// One use is stored and the maximum is 3, so of four attempts the first two open, bringing the
// count to 2 and then 3. The other two open nothing, and closing an empty box raises no close
// event, hence two closes.
TEST_F(TutorialTest, DialogUsesCountUpToTheMaximumAcrossLoads) {
  prefs_.store().SetInt("again", 1);
  dialogs_->LoadDialogsState();
  std::vector<std::string> closes;
  DialogSystem::OnClose.Add(this, [&closes](const std::string& id) { closes.push_back(id); });
  for (int i = 0; i < 4; ++i) {
    dialogs_->ShowDialog("again");
    dialogs_->CloseDialog();
  }
  EXPECT_EQ(closes, (std::vector<std::string>{"again", "again"}));
  EXPECT_EQ(prefs_.store().GetInt("again"), 3);
  DialogSystem::OnClose.RemoveAll(this);
}

// LoadDialogsState is not called here. The stored use must still count, so "intro" stays refused
// and its count is neither reset nor raised.
TEST_F(TutorialTest, AShowBeforeTheCountsWereLoadedKeepsTheStoredCount) {
  prefs_.store().SetInt("intro", 1);
  dialogs_->ShowDialog("intro");
  EXPECT_FALSE(dialogs_->IsDialogVisible());
  EXPECT_EQ(prefs_.store().GetInt("intro"), 1);
}

// ---- calls to action

TEST_F(TutorialTest, CallsToActionWalkTheListAndStayOnTheLast) {
  auto& spotlight = UICallToAction::Build(engine_.CreateObject("Spotlight"));
  // A tap on the spotlight's copy of the button, once it lies there.
  const auto tapCopy = [&] {
    Frame();
    Frame();
    engine::GameObject* copy = spotlight.ButtonCopy();
    // The result is false when there is no copy, which the end of the test uses to show that the
    // spotlight is over.
    return copy && copy->GetComponent<engine::ui::Button>()->Click();
  };
  std::vector<std::string> presses;
  JournalStep& step = AddStep(0);
  for (int i = 0; i < 3; ++i) {
    auto& button = engine_.CreateObject("button_" + std::to_string(i)).AddComponent<engine::ui::Button>();
    // The original button's listener is expected to run when the copy is tapped, and before the
    // step's callback.
    button.onClick.AddListener([&presses, i] { presses.push_back("button " + std::to_string(i)); });
    CallToActionData data;
    data.ButtonToCopy = button.gameObject().ref();
    data.HandRotation = 10.0f * static_cast<float>(i);
    step._callToActions.push_back(data);
  }
  // Four calls against three entries use the indexes 0, 1, 2 and 2, because the index stops at the
  // last entry. So button 2 appears twice.
  for (int call = 0; call < 4; ++call) {
    step.CallToAction([&presses, call] { presses.push_back("pressed " + std::to_string(call)); }, true);
    ASSERT_TRUE(spotlight.IsShowing());
    ASSERT_TRUE(tapCopy());
  }
  EXPECT_EQ(presses, (std::vector<std::string>{"button 0", "pressed 0", "button 1", "pressed 1", "button 2",
                                               "pressed 2", "button 2", "pressed 3"}));
  EXPECT_FALSE(tapCopy());  // the spotlight is over: the callback ran once
  EXPECT_FALSE(spotlight.IsShowing());
  EXPECT_EQ(presses.size(), 8u);

  // The list has entries 0 to 2, so 3 is refused before the spotlight is touched, and the index
  // stays at 2 despite updateIndex being true.
  step.CallToAction(3, [&presses] { presses.push_back("out"); }, true);
  EXPECT_TRUE(log_.Contains("[Tutorial Step]: index is out of range", engine::LogLevel::Error));
  EXPECT_FALSE(spotlight.IsShowing());
  EXPECT_EQ(step.CurrentCallToActionIndex(), 2);
}

// ---- shelter and camera

TEST_F(TutorialTest, FocusTurnsTheShelterWaitsHalfASecondOfRealTimeThenMovesTheCamera) {
  auto& player = engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
  player.set_enabled(false);  // only its column is read here
  player.CurrentZizerizColumn = 2;
  // The shelter's rotator, as the scene hooks it up.
  bool locked = false;
  // Records the lock state in a local, so the hook is reset at the end of the test.
  TutorialUtils::lockShelterRotation = [&locked](bool l) {
    locked = l;
    return true;
  };
  std::vector<std::string> seen;
  GameEvents::OnRotateZizerizToColumn.Add(this, [&seen](int c) { seen.push_back("rotate " + std::to_string(c)); });
  GameEvents::OnMoveCameraToZizerizModule.Add(this, [&seen](ZizerizModuleData& m) { seen.push_back("camera " + m.UID); });

  auto inView = std::make_shared<ZizerizModuleData>();
  inView->UID = "zizeriz_module_2_5";
  inView->Column = 2;
  // The room is in column 2, where the player already is, so nothing rotates and the task is
  // complete on return. The rotation is still locked after this call, unlike after the call with
  // false below.
  auto atOnce = TutorialUtils::ZizerizFocusCameraAsync(inView, true);
  EXPECT_TRUE(atOnce.IsCompletedSuccessfully());
  EXPECT_EQ(seen, (std::vector<std::string>{"camera zizeriz_module_2_5"}));
  EXPECT_TRUE(locked);

  seen.clear();
  // Scaled time stands still from here on, so a wait that used it would never end.
  engine_.set_timeScale(0.0f);  // the wait is real time
  auto other = std::make_shared<ZizerizModuleData>();
  other->UID = "zizeriz_module_3_0";
  other->Column = 3;
  auto turning = TutorialUtils::ZizerizFocusCameraAsync(other, false);
  other.reset();  // the task keeps the room
  EXPECT_EQ(seen, (std::vector<std::string>{"rotate 3"}));
  // 0.45 s is short of the half second; the 0.06 s below brings the total to 0.51 s, and only then
  // does the camera move and the lock open.
  Frame(0.45);
  EXPECT_FALSE(turning.IsCompleted());
  EXPECT_TRUE(locked);
  Frame(0.06);
  EXPECT_TRUE(turning.IsCompletedSuccessfully());
  EXPECT_EQ(seen, (std::vector<std::string>{"rotate 3", "camera zizeriz_module_3_0"}));
  EXPECT_FALSE(locked);

  // A null room is reported through the returned task, not by an exception at the call.
  EXPECT_TRUE(TutorialUtils::ZizerizFocusCameraAsync(nullptr, true).IsFaulted());
  GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
  GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
  TutorialUtils::lockShelterRotation = nullptr;
}

}  // namespace
}  // namespace burrow
