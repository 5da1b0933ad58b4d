#pragma once

#include <functional>

#include "backend/records/GameUiTypes.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// The fragments collection: the server's count, announced to the HUD.
class FragmentsManager : public Singleton<FragmentsManager> {
 public:
  static inline engine::Event<int, int> OnInitialized;  // amount, needed
  static inline engine::Event<int> OnFragmentsChanged;
  static inline engine::Event<> OnOpenPopup;
  static inline engine::Event<> OnClosePopup;
  static inline engine::Event<> OnFirstFragmentObtained;

  bool _isEnabled = true;
  bool IsEnabled() const { return _isEnabled; }
  bool WasInitialized() const { return _wasInitialized; }

  // At start-up: shows the fragments already found.
  void Init();
  // After a won battle that changed the count: the server's new total.
  void ProcessUpdate(int fragmentsAmount);
  // Completes the collection on the server; nobody waits for it.
  void OpenRepairConfirmation();

 private:
  engine::Task<void> CompleteCollection();
  bool _wasInitialized = false;
  // A completion on its way: a second confirmation does not call again.
  bool _completing = false;
};

// The HUD button of the fragments with its repair pop-up and confirmation.
class FragmentsHUD : public engine::Component {
 public:
  // The PvP tutorial's gate on the HUD (it sits above); unset: never refuses.
  static inline std::function<bool()> tutorialStepRefused;
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  engine::Ref<engine::GameObject> _btnInfo;
  engine::Ref<engine::GameObject> _btnInfoAlert;
  engine::Ref<engine::ui::Text> _txtFragments;
  engine::Ref<engine::ui::Image> _imgProgressBarFill;
  engine::Ref<engine::GameObject> _firstTimeIndicator;
  engine::Ref<engine::ui::Canvas> _popupRepair;
  engine::Ref<engine::GameObject> _contentRepair;
  engine::Ref<engine::ui::Text> _txtFragmentsPopup;
  engine::Ref<engine::ui::Image> _imgProgressBarFillPopup;
  engine::Ref<engine::ui::Button> _btnRepair;
  engine::Ref<engine::GameObject> _btnRepairAlert;
  engine::Color _colorEnable = engine::Color::white();
  engine::Color _colorDisable = engine::Color::white();
  engine::Ref<engine::ui::Canvas> _popupRepairConfirmation;

  void Init(int amount, int totalNeeded);
  void UpdateFragments(int amount);
  void OpenPopupRepair();
  void ClosePopupRepair();
  void OpenConfirmation();
  void ClosePopupConfirmation();
  void ShowInfoAlert(bool show);
  void ShowRepairAlert(bool show);
  void FirstFragmentObtained();
  void PVPTutorialStarted();
  // The crafting screens sit above: the scene connects their opening and closing.
  void SetCraftingOpen(bool open);

  bool ButtonShown() const;
  bool Completed() const { return _completed; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowButtonInfo();
  void HideButton();
  void ScreenHasChanged(ScreenType screen);
  void Flag(bool& flag, bool set);

  bool _featureEnabled = false;
  bool _wasInitialized = false;
  int _totalAmountNeeded = 0;
  bool _completed = false;
  bool _preBattlePopupOpen = false, _inventoryOpened = false, _zizerizPopupInformationUpgradeOpen = false,
       _marketPopupIsOpen = false, _openCratePopupIsOpen = false, _newEventPopupIsOpen = false,
       _unlockNewLocationPopupIsOpen = false, _airDropPopupOpen = false, _missionsPopupOpen = false,
       _pvpMapScreenPopupOpen = false, _craftingOpen = false;
};

}  // namespace burrow
