/*
 * Tracks the player's fragment count, shows it on the HUD and reports a finished collection to the
 * backend. Counts enter through the manager's Init or ProcessUpdate and leave as events that the
 * HUD subscribes to in Awake: the first carries the amount and the need and unlocks the HUD, later
 * ones carry the amount alone. A confirmation runs the other way, from the HUD into the manager's
 * asynchronous completion call. The info button depends on shared state: a set of popup flags, the
 * current screen and whether the HUD was initialised.
 */
#include "items/crates/FragmentsManager.h"

#include <exception>
#include <memory>
#include <string>

#include "backend/records/SimpleResponse.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

// ---- the manager

void FragmentsManager::Init() {
  GameSceneManagers::Announce("FragmentsManager");
  const PlayerData* player = PlayerData::Instance();
  // During the FTUE nothing is announced and _wasInitialized stays false, which leaves the first
  // announcement to a later ProcessUpdate.
  if (!player || player->FTUEInProgress()) return;
  const profile::PlayerProgressData progress = player->PlayerProgressData();
  // A player who has yet to find a fragment gets no event, so the HUD stays locked and its button
  // hidden.
  if (progress.fragmentsAmount <= 0 || !progress.firstFragmentsWereFound) return;
  _wasInitialized = true;
  OnInitialized.Invoke(progress.fragmentsAmount, player->GameData.fragmentsNeeded);
}

// Stores the new amount first, then tells listeners, so a handler that reads the player's progress
// sees the new value. The amount is a total that replaces the old one, not an increment.
void FragmentsManager::ProcessUpdate(int fragmentsAmount) {
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  profile::PlayerProgressData progress = player->PlayerProgressData();
  progress.fragmentsAmount = fragmentsAmount;
  progress.firstFragmentsWereFound = true;
  player->SetPlayerProgressData(progress);
  // The amount is kept even in the FTUE; only the event is held back. If 3 arrives during the FTUE
  // and 4 after it, listeners first hear OnInitialized with 4.
  if (player->FTUEInProgress()) return;
  if (_wasInitialized) {
    OnFragmentsChanged.Invoke(fragmentsAmount);
  } else {
    // The first announcement must be OnInitialized, because it alone carries the need; the HUD
    // ignores plain amounts until its Init has enabled it.
    _wasInitialized = true;
    OnInitialized.Invoke(fragmentsAmount, player->GameData.fragmentsNeeded);
  }
}

// Starts the completion and returns at once; the caller learns nothing of its outcome.
void FragmentsManager::OpenRepairConfirmation() { CompleteCollection().Forget(); }

engine::Task<void> FragmentsManager::CompleteCollection() {
  const PlayerData* player = PlayerData::Instance();
  // Does nothing once the collection is marked completed or while a request is pending, so
  // repeated confirmations send a single request at a time.
  if (!player || player->PlayerProgressData().fragmentsWereCompleted || _completing) co_return;
  // Set before the first suspension, otherwise a second confirmation during the wait would pass
  // the check above.
  _completing = true;
  // The manager can be destroyed while the call is pending. This reference is what the end of the
  // coroutine checks before touching the object again.
  const engine::Ref<FragmentsManager> self = refAs<FragmentsManager>();
  std::string failure;
  try {
    MyAnalytics::TrackFragmentsCompleted();
    std::shared_ptr<IBackendService> service = player->BackendService();
    // Thrown into the handler below so that a missing service is logged and releases _completing
    // like a failed call.
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<SimpleResponse> call = service->MarkFragmentsAsCompleted();
    const SimpleResponse reply = co_await call;
    if (reply.success) {
      // Player and progress are fetched again after the wait. Writing back a copy taken before it
      // would undo an amount that ProcessUpdate stored in the meantime.
      if (PlayerData* now = PlayerData::Instance()) {
        profile::PlayerProgressData progress = now->PlayerProgressData();
        progress.fragmentsWereCompleted = true;
        now->SetPlayerProgressData(progress);
      }
    } else {
      failure = reply.errorCode.empty() ? reply.error : reply.errorCode;
      // An empty failure means success further down, so a refusal without code or text still needs
      // some wording.
      if (failure.empty()) failure = "refused";
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // No report to the player, but a trace; a later confirmation tries again.
  if (!failure.empty()) engine::Log::Error("Fragments completion failed. Error: " + failure);
  if (FragmentsManager* manager = self.get()) manager->_completing = false;
}

// ---- the HUD

void FragmentsHUD::Awake() {
  if (auto* hint = _firstTimeIndicator.get()) hint->SetActive(false);
  if (auto* button = _btnInfo.get()) button->SetActive(false);
  if (auto* badge = _btnInfoAlert.get()) badge->SetActive(false);
  FragmentsManager::OnInitialized.Add(this, [this](int amount, int needed) { Init(amount, needed); });
  FragmentsManager::OnFragmentsChanged.Add(this, [this](int amount) { UpdateFragments(amount); });
  FragmentsManager::OnFirstFragmentObtained.Add(this, [this] { FirstFragmentObtained(); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
  // Ties an event to one popup flag. The handler takes whatever arguments the event passes and
  // ignores them, which lets events of different signatures share it. The member pointer and value
  // are captured by copy, so the handler does not depend on this local lambda.
  const auto flag = [this](auto& event, bool FragmentsHUD::*member, bool set) {
    event.Add(this, [this, member, set](auto&&...) { Flag(this->*member, set); });
  };
  using H = FragmentsHUD;
  // Several events may write one flag, such as close and cancel here. It is a plain bool, not a
  // counter, so a single closing event clears it however many opening ones came before.
  flag(GameEvents::OnOpenPreBattlePopup, &H::_preBattlePopupOpen, true);
  flag(GameEvents::OnClosePreBattlePopup, &H::_preBattlePopupOpen, false);
  flag(GameEvents::OnPreBattleCancel, &H::_preBattlePopupOpen, false);
  flag(InventoryEvents::OnOpen, &H::_inventoryOpened, true);
  flag(InventoryEvents::OnClose, &H::_inventoryOpened, false);
  flag(GameEvents::OnZizerizInfoOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnOpenMarket, &H::_marketPopupIsOpen, true);
  flag(GameEvents::OnCloseMarket, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCrateWasOpenedByPlayer, &H::_openCratePopupIsOpen, true);
  flag(GameEvents::OnCloseOpenCratePopup, &H::_openCratePopupIsOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &H::_newEventPopupIsOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &H::_newEventPopupIsOpen, false);
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &H::_unlockNewLocationPopupIsOpen, true);
  flag(GameEvents::OnShowNewEventLocation, &H::_unlockNewLocationPopupIsOpen, false);
  flag(GameEvents::OnAirDropShowPopup, &H::_airDropPopupOpen, true);
  flag(GameEvents::OnAirDropClosePopup, &H::_airDropPopupOpen, false);
  flag(GameEvents::OnCloseAirDropClaimRewardPopup, &H::_airDropPopupOpen, false);
  flag(MissionsEvents::OnOpenPopup, &H::_missionsPopupOpen, true);
  flag(MissionsEvents::OnClosePopup, &H::_missionsPopupOpen, false);
  flag(GameEvents::OnOpenPVPMapScreenPopup, &H::_pvpMapScreenPopupOpen, true);
  flag(GameEvents::OnClosePVPMapScreenPopup, &H::_pvpMapScreenPopupOpen, false);
  // The equipment warning hides the button but does not hold it hidden.
  GameEvents::OnOpenExplorersEquipmentWarningPopup.Add(this, [this](auto&&...) { HideButton(); });
  GameEvents::OnCloseExplorersEquipmentWarningPopup.Add(this, [this](auto&&...) { ShowButtonInfo(); });
}

// The handlers hold a raw this, so an event added in Awake must also be removed here, or raising
// it later would call into a destroyed HUD.
void FragmentsHUD::OnDestroy() {
  FragmentsManager::OnInitialized.RemoveAll(this);
  FragmentsManager::OnFragmentsChanged.RemoveAll(this);
  FragmentsManager::OnFirstFragmentObtained.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  // The list deduces a single pointer type, so its events must share one type; an event with
  // another signature needs its own line below.
  for (auto* event : {&GameEvents::OnOpenPreBattlePopup, &GameEvents::OnClosePreBattlePopup,
                      &GameEvents::OnPreBattleCancel, &GameEvents::OnZizerizInformationOptionClosed,
                      &GameEvents::OnZizerizUpgradeOptionClosed, &GameEvents::OnCloseZizerizModuleSelection,
                      &GameEvents::OnCloseMarket, &GameEvents::OnCloseMarketFromOutside,
                      &GameEvents::OnCloseOpenCratePopup, &GameEvents::OnOpenNewEventPopup,
                      &GameEvents::OnCloseNewEventPopup, &GameEvents::OnOpenUnlockNewLocationPopup,
                      &GameEvents::OnAirDropShowPopup, &GameEvents::OnAirDropClosePopup,
                      &GameEvents::OnCloseAirDropClaimRewardPopup, &GameEvents::OnOpenPVPMapScreenPopup,
                      &GameEvents::OnClosePVPMapScreenPopup, &MissionsEvents::OnOpenPopup,
                      &MissionsEvents::OnClosePopup, &InventoryEvents::OnOpen, &InventoryEvents::OnClose}) {
    event->RemoveAll(this);
  }
  GameEvents::OnZizerizInfoOptionSelected.RemoveAll(this);
  GameEvents::OnZizerizUpgradeOptionSelected.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  GameEvents::OnOpenExplorersEquipmentWarningPopup.RemoveAll(this);
  GameEvents::OnCloseExplorersEquipmentWarningPopup.RemoveAll(this);
}

// The flag is written before the button is touched, since ShowButtonInfo reads it. Closing one
// popup does not force the button back: if the market closes while the inventory is open,
// _inventoryOpened still blocks it.
void FragmentsHUD::Flag(bool& flag, bool set) {
  flag = set;
  if (set) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

// Crafting has no event in Awake; its owner has to call this with true and later false, or the
// button stays blocked.
void FragmentsHUD::SetCraftingOpen(bool open) { Flag(_craftingOpen, open); }

void FragmentsHUD::HideButton() {
  if (auto* button = _btnInfo.get()) button->SetActive(false);
}

bool FragmentsHUD::ButtonShown() const { return _btnInfo && _btnInfo->activeSelf(); }

// The one place that activates the button. It acts as a request: the feature must be enabled, Init
// finished, the screen not a battle and no popup flag set.
void FragmentsHUD::ShowButtonInfo() {
  const PlayerData* player = PlayerData::Instance();
  if (!_featureEnabled || !_wasInitialized) return;
  // A popup closing during a battle also ends up here, so hiding the button on the screen change
  // alone would not be enough.
  if (player && player->CurrentScreen() == ScreenType::BATTLE) return;
  for (bool blocked : {_preBattlePopupOpen, _inventoryOpened, _zizerizPopupInformationUpgradeOpen, _marketPopupIsOpen,
                       _openCratePopupIsOpen, _newEventPopupIsOpen, _unlockNewLocationPopupIsOpen, _airDropPopupOpen,
                       _missionsPopupOpen, _pvpMapScreenPopupOpen, _craftingOpen}) {
    if (blocked) return;
  }
  if (auto* button = _btnInfo.get()) button->SetActive(true);
}

// When a battle ends, the player's CurrentScreen must already hold the new screen as this event
// arrives; ShowButtonInfo reads it from there and would otherwise leave the button hidden.
void FragmentsHUD::ScreenHasChanged(ScreenType screen) {
  if (screen == ScreenType::INTERNAL_VIEW || screen == ScreenType::BATTLE) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

// Order matters: UpdateFragments needs the enabled flag and the total, and ShowButtonInfo refuses
// until _wasInitialized is set. With the feature disabled, the HUD stays as Awake left it.
void FragmentsHUD::Init(int amount, int totalNeeded) {
  const FragmentsManager* manager = FragmentsManager::Instance();
  _featureEnabled = manager && manager->IsEnabled();
  if (!_featureEnabled) return;
  _totalAmountNeeded = totalNeeded;
  if (totalNeeded <= 0) engine::Log::Error("Fragments: the game data needs " + std::to_string(totalNeeded));
  UpdateFragments(amount);
  _wasInitialized = true;
  ShowButtonInfo();
}

// Redraws HUD and popup from one amount. With 3 of 4 the text is "3/4", the bars fill to 0.75 and
// repair is disabled; at 4 the bars are full, the repair button becomes clickable and both badges
// appear.
void FragmentsHUD::UpdateFragments(int amount) {
  if (!_featureEnabled) return;
  const std::string count = std::to_string(amount) + "/" + std::to_string(_totalAmountNeeded);
  for (auto* text : {_txtFragments.get(), _txtFragmentsPopup.get()}) {
    if (text) text->text = count;
  }
  // Without a need nothing can be collected: empty bars, never completed.
  const float fill =
      _totalAmountNeeded > 0 ? static_cast<float>(amount) / static_cast<float>(_totalAmountNeeded) : 0.0f;
  for (auto* bar : {_imgProgressBarFill.get(), _imgProgressBarFillPopup.get()}) {
    if (bar) bar->set_fillAmount(fill);
  }
  // The server completes at or above the need.
  _completed = _totalAmountNeeded > 0 && amount >= _totalAmountNeeded;
  if (auto* button = _btnRepair.get()) {
    button->interactable = _completed;
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = _completed ? _colorEnable : _colorDisable;
  }
  ShowRepairAlert(_completed);
  ShowInfoAlert(_completed);
}

void FragmentsHUD::ShowInfoAlert(bool show) {
  if (auto* badge = _btnInfoAlert.get()) badge->SetActive(show);
}

void FragmentsHUD::ShowRepairAlert(bool show) {
  if (auto* badge = _btnRepairAlert.get()) badge->SetActive(show);
}

void FragmentsHUD::OpenPopupRepair() {
  // A refusal by the tutorial stops everything, including the hint's removal and the open event.
  if (tutorialStepRefused && tutorialStepRefused()) return;
  if (auto* canvas = _popupRepair.get()) {
    // The animation needs the content's transform. Without a hook or content the canvas is simply
    // enabled; with both, showing it is left to the hook.
    if (animateOpen && _contentRepair) {
      animateOpen(*canvas, _contentRepair->transform());
    } else {
      canvas->set_enabled(true);
    }
  }
  // Opening the popup once uses up the hint. With the reference cleared, a later
  // FirstFragmentObtained finds nothing to show.
  if (auto* hint = _firstTimeIndicator.get()) hint->engine().Destroy(*hint);
  _firstTimeIndicator = {};
  FragmentsManager::OnOpenPopup.Invoke();
}

void FragmentsHUD::ClosePopupRepair() {
  if (auto* canvas = _popupRepair.get()) canvas->set_enabled(false);
  FragmentsManager::OnClosePopup.Invoke();
}

// Opening the confirmation already starts the completion; it does not wait for another press.
// Opening it again after a failure retries, while a pending or finished completion is left alone
// by the manager's check.
void FragmentsHUD::OpenConfirmation() {
  if (auto* canvas = _popupRepairConfirmation.get()) canvas->set_enabled(true);
  if (FragmentsManager* manager = FragmentsManager::Instance()) manager->OpenRepairConfirmation();
}

// Only hides the canvas; a request already sent carries on.
void FragmentsHUD::ClosePopupConfirmation() {
  if (auto* canvas = _popupRepairConfirmation.get()) canvas->set_enabled(false);
}

void FragmentsHUD::FirstFragmentObtained() {
  // The hint would point at a locked HUD, so the event is ignored until Init has enabled the
  // feature.
  if (!_featureEnabled) return;
  if (auto* hint = _firstTimeIndicator.get()) hint->SetActive(true);
}

// Hides the hint without destroying it, so a first fragment obtained afterwards can still bring it
// up.
void FragmentsHUD::PVPTutorialStarted() {
  if (auto* hint = _firstTimeIndicator.get()) hint->SetActive(false);
}

}  // namespace burrow
