#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

class TutorialStepBase;
enum class DialogShowResult;

// A step-by-step tutorial: the registered steps in ascending id order, the current one, and
// its id kept in the preferences. A concrete tutorial derives from it and names its key.
class TutorialManagerBase : public engine::Component {
 public:
  // Stored and reported when there is no current step.
  static constexpr int TUTORIAL_COMPLETED_STATE = 999999;

  // Declared for listeners; the framework never raises it.
  engine::Event<> OnTutorialStart;
  // Raised once when the last step has been completed.
  engine::Event<> OnTutorialEnd;
  // Raised with the id of every dialog the dialog service reports closed.
  engine::Event<std::string> OnDialogEnd;
  // Raised at the end of InitTutorial.
  engine::Event<> OnTutorialInitialized;

  // Set in the scene: writes the debug lines of the manager and its steps.
  bool _enableDebug = false;

  bool IsPlaying() const { return isPlaying_; }
  bool IsCompleted() const { return CurrentStepID() == TUTORIAL_COMPLETED_STATE; }
  bool IsDebugEnabled() const { return _enableDebug; }
  bool IsStepActive(int stepID) const { return stepID == CurrentStepID(); }
  // The current step's id, or TUTORIAL_COMPLETED_STATE when there is none.
  int CurrentStepID() const;
  TutorialStepBase* CurrentStep() const { return currentStep_; }
  const std::vector<TutorialStepBase*>& Steps() const { return _tutorialSteps; }

  // Loads the state and runs the current step; the concrete manager calls it when the game is ready.
  void InitTutorial();
  // A step's Finish reports here.
  void StepCompleted(int stepID);

  void AddTutorialStep(TutorialStepBase& tutorialStep);
  void RemoveTutorialStep(int stepID);

  // Makes the registered step with that id current and saves; nothing when none has it.
  void UpdateCurrentStep(int newStepID);
  void UpdateCurrentStep(TutorialStepBase* step, bool save);

  TutorialStepBase* FindStep(int id) const;
  int GetStepIndex(int id) const;

  void DoCurrentStep();
  void LaunchTutorial();
  void LoadTutorialState();
  void SaveTutorialProgress();
  void IncrementTutorialStep(int lastStepIndexCompleted);
  void TutorialCompleted();

  // What the dialog box answered; Unknown when the scene has none.
  DialogShowResult LaunchDialog(const std::string& dialogID);
  void HandleCloseDialog(const std::string& dialogID);

  void DeleteTutorialProgress();

  // Written only with _enableDebug.
  void DebugLog(std::string_view text) const;

 protected:
  virtual void LocalLoad();
  virtual void LocalSave();
  virtual void DeleteLocalSave();
  // For a tutorial whose progress lives on the server.
  virtual void ServerSave() {}
  virtual void ServerLoad() {}
  virtual void DeleteServerSave() {}
  virtual void AdditionalSubscribe() {}
  virtual void AdditionalUnsubscribe() {}
  // Runs first in InitTutorial.
  virtual void AdditionalInit() {}
  // Runs after the stored state was loaded; may choose another current step.
  virtual void RecoverTutorialState() {}
  // The preference key of this tutorial's step id.
  virtual std::string GetLocalSaveName() const = 0;
  virtual void OnAdditionalStart() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The class name the error lines carry.
  std::string ClassName() const;

  // Kept sorted by ascending ID.
  std::vector<TutorialStepBase*> _tutorialSteps;

 private:
  TutorialStepBase* currentStep_ = nullptr;
  bool isPlaying_ = false;
};

}  // namespace burrow
