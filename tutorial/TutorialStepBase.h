#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/services/CallToActionData.h"
#include "tutorial/TutorialManagerBase.h"

namespace burrow {

// One step of a tutorial. It registers with its manager when it wakes, runs when it becomes
// current and ends with Finish().
class TutorialStepBase : public engine::Component {
 public:
  int ID() const { return id_; }

  void DoStep();
  void Finish();
  // Shows a dialog and runs `onEndCallback` once it has closed. A box busy with another dialog
  // is asked again when that one closes; a dialog it will never show (uses spent, no such id)
  // runs the callback at once, as if it had closed.
  void LaunchDialogue(const std::string& dialogueID, std::function<void()> onEndCallback);
  // Points the spotlight at the next entry of the call-to-action list.
  void CallToAction(std::function<void()> onButtonPressed, bool updateIndex);
  void CallToAction(int index, std::function<void()> onButtonPressed, bool updateIndex);
  void UpdateCallToActionIndex(int lastExecutedIndex);
  // The registration of a step's wake, for a step that is set up later.
  void Init();

  // The text form the debug lines print.
  virtual std::string ToString() const;

  // Set in the scene.
  engine::Ref<TutorialManagerBase> _tutorialManagerOwner;
  std::vector<CallToActionData> _callToActions;

  const std::string& SentDialogueID() const { return _sentDialogueID; }
  // The dialog is waiting for the box to close another one.
  bool WaitsForDialogBox() const { return waitsForBox_; }
  int CurrentCallToActionIndex() const { return _currentCallToActionIndex; }

 protected:
  // Sets the id (SetID).
  virtual void InitID() = 0;
  virtual void OnStepStart() {}
  // The step's action; ends, at once or later, with Finish().
  virtual void OnStep() = 0;
  virtual void OnStepEnd() {}
  virtual void OnTutorialLoaded() {}
  virtual void OnAdditionalDestroy() {}

  void SetID(int id) { id_ = id; }
  void DebugLog(std::string_view text) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDialogueEnd(const std::string& dialogueID);
  void AskForDialogue();
  void EndDialogue();

  int id_ = 0;
  std::function<void()> _onDialogueEndCallback;
  std::string _sentDialogueID;
  int _currentCallToActionIndex = 0;
  bool waitsForBox_ = false;
};

}  // namespace burrow
