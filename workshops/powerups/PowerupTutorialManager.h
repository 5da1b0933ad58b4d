#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "world/story/PowerupTutorialDialogs.h"

namespace burrow {

class PowerupZizerizUI;
struct ZizerizModuleData;

// The power-up tutorial: once the supplies workshop is built it leads the player, with dialogs
// and the spotlight, to select the room, open the workshop, produce a power-up and speed it up
// for free, and equip it. The step is a stored preference; the screen is driven only through
// its tutorial hooks.
class PowerupTutorialManager : public Singleton<PowerupTutorialManager> {
 public:
  enum class PowerupTutorialStep : int32_t {
    WAITING_SUPPLIES_BUILT = 0,
    TAP_SUPPLIES = 10,
    TAP_SUPPLIES_OPEN = 20,
    TAP_PRODUCE_BUTTON = 30,
    TAP_POWERUP = 40,
    PRODUCE_POWERUP = 50,
    SPEED_UP_POWERUP = 60,
    TAP_STORAGE_POWERUP = 70,
    EQUIP_STORAGE_POWERUP = 80,
    COMPLETED = 9999,
  };
  using PowerupTutorialDialogues = burrow::PowerupTutorialDialogues;

  // Request to the dialog box; it answers whether it opened the dialog.
  static inline engine::Event<PowerupTutorialDialogues, DialogShowResult&>& ShowTutorialDialog =
      PowerupTutorialDialogEvents::ShowTutorialDialog;
  // True: the shelter may rotate; false: rotation is locked.
  static inline engine::Event<bool> OnToggleRotationTutorial;
  // True when the tutorial starts, false when it ends.
  static inline engine::Event<bool> OnPowerupTutorialStart;

  static inline const std::string TUTORIAL_POWERUP_STEP_ID = "tutorial_powerup_step";

  PowerupTutorialStep CurrentStep() const { return _currentStep; }

  void Init();
  void LaunchTutorial();
  void LoadTutorialState();
  void SaveTutorialState();
  void UpdateCurrentStep(PowerupTutorialStep step, bool save);
  bool IsTutorialCompleted() const;
  bool ShouldSkipTutorial() const;
  void SkipTutorial();
  void RecoverTutorialState();
  void LaunchTutorialStep();
  void TutorialEnd();
  void ResetLocalTutorialData();

  // ---- handlers
  void OnStartBuilding(ZizerizModuleData& room);
  void OnBuildingCompleted(ZizerizModuleData& room);
  void OnBuildingCompletedWithCost(ZizerizModuleData& room, int cost);
  void HandleCloseDialog(std::string dialogID);
  void OnZizerizModuleSelected(ZizerizModuleData& room);
  void OnZizerizModuleDeselected() {}
  void OnOpenSuppliesWorkshopPopup();
  void OnBackendRequestFailed();

  // ---- for watchers and tests
  bool CheckModuleSelected() const { return _checkModuleSelected; }
  bool CheckOpenSupplies() const { return _checkOpenSupplies; }
  bool Subscribed() const { return subscribed_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void Advance(PowerupTutorialStep step);
  void RequestDialog(PowerupTutorialDialogues dialogue);
  // What follows the close of the current step's dialogue.
  void AfterDialog(PowerupTutorialDialogues dialogue);
  // The spotlight on `target`; a missing target or spotlight ends the tutorial instead.
  void Spotlight(engine::GameObject* target, engine::Vector3 handOffset, std::function<void()> onPress);
  PowerupZizerizUI* Screen();

  engine::Ref<PowerupZizerizUI> _powerupZizerizUI;
  PowerupTutorialStep _currentStep = PowerupTutorialStep::WAITING_SUPPLIES_BUILT;
  ZizerizModuleData* _suppliesWorkshopData = nullptr;
  bool _checkModuleSelected = false;
  bool _checkOpenSupplies = false;
  // The dialogue whose close the step waits for, and one the busy box must be asked again for.
  PowerupTutorialDialogues awaitedDialogue_ = PowerupTutorialDialogues::UNDEFINED;
  PowerupTutorialDialogues retryDialogue_ = PowerupTutorialDialogues::UNDEFINED;
  bool loaded_ = false;
  bool subscribed_ = false;
};

}  // namespace burrow
