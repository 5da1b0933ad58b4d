#pragma once

#include <map>
#include <utility>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Signal.h"

namespace burrow {

class FTUEIndicator;

// The first-time tutorial's hook on an element it drives (a button, a room, the camera, the
// HUD): a table of the steps the element plays a part in. When a step of the table is
// announced the listener places the hand indicator and runs the row's callbacks, which call
// the element's tutorial operations; another step runs the disable callbacks. The element
// reports the guided action with ActionApplied.
class FTUEElementListener : public engine::Component {
 public:
  // One row of the table, set in the scene.
  struct FTUEEvent {
    FTUEStep step = FTUEStep::NONE;
    // Run when the step is announced (the scene's listeners of the element's operations).
    engine::ui::Signal<> callbackConfiguration;
    // Where the hand goes for this step; none: it stays where and as it was.
    engine::Ref<engine::GameObject> pivotIndicator;
    // After placing, the hand moves under this parent, keeping its place on screen.
    engine::Ref<engine::GameObject> parentPivotIndicator;
    bool completed = false;
    // The hand stays hidden for this step.
    bool hideIndicator = false;
  };

  // ---- set in the scene
  // Steps are distinct: a second row of a step is refused (an error line) when the table is built.
  std::vector<FTUEEvent> _events;
  engine::Ref<engine::GameObject> _indicator;
  engine::ui::Signal<> _callbackDisable;
  engine::Ref<FTUEIndicator> _ftueIndicator;
  bool _canDebug = true;
  // An element that places its hand itself (a swipe, a control made later) rather than at a
  // row's pivot: its rows answer their steps without one.
  bool _answersWithoutHand = false;

  static constexpr int kShowDelayMs = 300;

  // ---- for scene builders
  // A row in which `step` runs `operation` of `element`, the hand going to `pivot` (none: it
  // stays where it was) and kept hidden when `hideIndicator`.
  template <class T>
  static FTUEEvent Row(FTUEStep step, T& element, void (T::*operation)(), engine::GameObject* pivot = nullptr,
                       bool hideIndicator = false) {
    FTUEEvent row;
    row.step = step;
    row.callbackConfiguration.AddSceneListener(element, operation);
    if (pivot) row.pivotIndicator = pivot->ref();
    row.hideIndicator = hideIndicator;
    return row;
  }
  // The listener of `element`'s object with its table, `disable` of `element` for the other
  // steps and the hand `indicator` (its fade too, when it has one); the object is inactive
  // while it is added, so the listener wakes with its table.
  template <class T>
  static FTUEElementListener& Add(T& element, std::vector<FTUEEvent> rows, void (T::*disable)(),
                                  engine::GameObject* indicator) {
    engine::ui::Signal<> disableCallbacks;
    if (disable) disableCallbacks.AddSceneListener(element, disable);
    return Add(element.gameObject(), std::move(rows), std::move(disableCallbacks), indicator);
  }
  static FTUEElementListener& Add(engine::GameObject& object, std::vector<FTUEEvent> rows,
                                  engine::ui::Signal<> disable, engine::GameObject* indicator);
  // Disable callbacks that run `disable` of `element` and put its hand away: at a step outside
  // the table the hand would point at a control that step does not guide.
  template <class T>
  static engine::ui::Signal<> DisableHidingHand(T& element, void (T::*disable)(), engine::GameObject* hand) {
    engine::ui::Signal<> callbacks;
    callbacks.AddSceneListener(element, disable);
    if (hand) {
      callbacks.AddSceneListener(element, [ref = hand->ref()] {
        if (ref) ref->SetActive(false);
      });
    }
    return callbacks;
  }

  // A step was announced: configures the element for it, or runs the disable callbacks.
  void FtueEventWasCalled(FTUEStep step);
  // The player performed the guided action of the last announced step: the blocker goes up
  // and the step is completed. Nothing when that step is not in the table.
  void ActionApplied();
  // Another component hides the hand; closing a dialog does not show it again.
  void HideIndicator();
  // The hand shows once the open dialog closes.
  void ShowIndicatorFromOutside() { _shouldBeVisible = true; }
  // The hand of a row that waits for its element shows now, or once the open dialog closes.
  void ShowWaitingIndicator() {
    if (_dialogSystemVisible) {
      _shouldBeVisible = true;
    } else {
      ShowIndicator();
    }
  }
  // The hand goes to `pivot` at once, without the delayed fade.
  void ShowIndicatorWithPivot(engine::GameObject& pivot);
  void SetCurrentStep(FTUEStep step) { _currentStep = step; }
  FTUEStep GetCurrentStep() const { return _currentStep; }
  void OpenDialog();
  void CloseDialog(std::string moment);
  void FTUECompleted();

  // The steps whose action this element plays: the rows whose hand goes to a control (a row
  // without one only prepares the element), or every row of an element with a hand of its own.
  std::vector<FTUEStep> AnsweredSteps() const;
  // The row of a step; null when the table has none.
  const FTUEEvent* Row(FTUEStep step) const;
  bool shouldBeVisible() const { return _shouldBeVisible; }
  bool dialogSystemVisible() const { return _dialogSystemVisible; }
  bool hiddenFromOutside() const { return _hiddenFromOutside; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowIndicator();
  engine::Task<void> ShowIndicatorDelay();
  FTUEEvent* FindRow(FTUEStep step);

  std::map<FTUEStep, size_t> _dictionaryEvents;  // step -> row of _events
  engine::Ref<engine::GameObject> _currentPivotIndicator;
  FTUEStep _currentStep = FTUEStep::NONE;
  bool _shouldBeVisible = false;
  bool _dialogSystemVisible = false;
  bool _hiddenFromOutside = false;
};

// The element's allowed-use gate: while the tutorial runs, the element may be used only in
// the steps listed.
class FTUEUseAllowed : public engine::Component {
 public:
  std::vector<FTUEStep> _stepsAllowed;  // set in the scene

  // True once the tutorial is complete, or while its current step is one of the list.
  bool IsAllowed() const;
};

}  // namespace burrow
