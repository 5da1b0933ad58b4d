#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PvpEvents.h"

namespace burrow {

struct GlobalLocationData;
struct PointLocationData;

// What the tutorial drives of the screens above it: the HUD's buttons, the input blockers and
// the soft restart. The game scene connects them; unset, the HUD and the blockers are absent
// (a timed block ends at once) and the restart is the connection watchdog's.
struct PvpTutorialHooks {
  static inline std::function<void(bool)> changeAllButtonsState;
  static inline std::function<void(bool aState, bool aVisible)> changeBlockPanelState;
  static inline std::function<void(float seconds, bool aVisible, std::function<void()> done)> startBlockWithTimer;
  static inline std::function<void()> restart;
};

// The PvP tutorial: once the point that unlocks the raids is won, five dialogs, the world view,
// the PvP location, a display name, the tutorial's opponent, the pre-battle pop-up, one raid
// and the leaderboard button. The step lives in memory only: the server records the end.
class PVPTutorialManager : public engine::Component {
 public:
  using PVPTutorialSteps = burrow::PVPTutorialSteps;

  static constexpr const char* ClassName = "PVPTutorialManager: ";
  static constexpr const char* changedUsernamePlayerPrefsKey = "changedUsernameAlready";

  // The tutorial wants this location shown.
  static inline engine::Event<GlobalLocationData&> OnMoveCameraToLocationForGuidance;
  // Raised when the tutorial starts; the mission guide stops on it.
  static inline engine::Event<>& PVPTutorialStarted = PvpEvents::PVPTutorialStarted;
  // Raised at the tutorial's dialog steps; the dialog box shows each step's dialog.
  static inline engine::Event<PVPTutorialSteps>& ShowTutorialDialog = PvpEvents::ShowTutorialDialog;

  // A spotlight of a button step.
  struct ButtonsCallToAction {
    engine::Ref<engine::GameObject> _buttonToCopy;
    bool _visibleBlockPanel = true;
    float _handRotation = 0;
    engine::Vector3 _handPositionFix{};
    // For SELECT_ENEMY the first one carries the PvP screen.
    std::vector<engine::Ref<engine::GameObject>> _relatedGO;
  };
  // The hand over the world view and the location it leads to.
  struct GlobalViewCallToAction {
    engine::Ref<engine::GameObject> _handIndicator;
    engine::Ref<engine::GameObject> _selectionButton;  // carries the location's ClickableObject
    std::shared_ptr<GlobalLocationData> _globalLocationData;
  };

  // ---- set in the scene
  std::map<PVPTutorialSteps, ButtonsCallToAction> _buttonsCallToActions;
  std::map<PVPTutorialSteps, GlobalViewCallToAction> _globalLocationsCallToActions;

  // The live instance; null while none.
  static PVPTutorialManager* Instance() { return _instance.get(); }

  // Reads the profile's PvP tutorial state: a finished tutorial opens the raids and listens to
  // nothing; any other state waits for the unlock point.
  void Init();
  bool IsTutorialFinished() const { return _currentTutorialStep == PVPTutorialSteps::COMPLETED; }
  PVPTutorialSteps GetCurrentStep() const { return _currentTutorialStep; }
  bool Subscribed() const { return _subscribed; }

  // Starts the tutorial when it has not started, no dialog shows and the unlock point is won.
  void StartPVPTutorial();
  void DoTutorialStep();

  // ---- the steps' callbacks
  void GoToGlobalViewStepButton();
  void EnterPVPBuilding();
  void AfterEnemySelected();
  void AfterOpenPreBattle();
  void AfterBattleStart();
  void AfterOpenLeaderboard();

  // ---- handlers (public for the tests)
  void OnDialogClosed(std::string dialogID);
  void OnTargetsSetupIsCompleted();
  void OnNameChanged();
  void OnBackFromBattle(PointLocationData& point, bool wonBattle);

  // The line a step logs when it runs.
  static std::string StepLogLine(PVPTutorialSteps step);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void SetStep(PVPTutorialSteps step) { _currentTutorialStep = step; }
  void RunStep(PVPTutorialSteps step);
  // The spotlight of a button step's entry on `target` (the entry's button when null).
  void Spotlight(PVPTutorialSteps step, engine::GameObject* target, void (PVPTutorialManager::*callback)());
  void SpotlightTutorialOpponent();
  void ChangeGlobalViewCallToActionState(bool state, PVPTutorialSteps step);
  void ChangeAllButtonsState(bool state);
  void ChangeBlockPanelState(bool state);

  static inline engine::Ref<PVPTutorialManager> _instance;
  PVPTutorialSteps _currentTutorialStep = PVPTutorialSteps::INACTIVE;
  bool _subscribed = false;
};

}  // namespace burrow
