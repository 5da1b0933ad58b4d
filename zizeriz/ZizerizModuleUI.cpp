/*
 * Runs the controls drawn over one shelter slot: the selection border and dimming, the collect,
 * build and move buttons, the countdown bar, the workshop badges and the tutorial locks. Init
 * binds the canvas to a shared slot record. Many of the events it listens to are global, so
 * handlers compare the event's UID with that record to tell their own slot from the others. A
 * build starts when PrepareForBuilding holds the offered kind. Build then writes it into the
 * record, and Update counts the time down until LevelUp closes the job. Subscriptions made in
 * Awake last until OnDestroy.
 */
#include "zizeriz/ZizerizModuleUI.h"

#include <algorithm>
#include <cmath>

#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/Utils.h"
#include "core/VisualBehaviours.h"
#include "core/signin/MyProfile.h"
#include "dwellers/BarracksSquadHUD.h"
#include "dwellers/CharacterBase.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {
// Controls that were not assigned are skipped, so callers toggle them without a null check of
// their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// A missing object counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
// Takes the caller's own reference and clears it, so a second call on the same field does nothing.
void DestroyObject(engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  object->engine().Destroy(*object);
  object = nullptr;
}
// With no player loaded the tutorial counts as not running.
bool TutorialRunning() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}
// The shelter's clock wins when one is set. The profile's timestamp is the fallback, and 0 means
// neither source was there.
int64_t ServerNowMs() {
  if (const ZizerizManager* shelter = ZizerizManager::Instance(); shelter && shelter->_serverClock) {
    return shelter->_serverClock();
  }
  const MyProfile* profile = MyProfile::Instance();
  return profile ? profile->playfabTimestamp() : 0;
}
// The slot ids below must match a slot record's UID character for character, because IsThisSlot
// compares whole strings. A step whose id matches no slot would leave no canvas with the guided
// control.
constexpr const char* kFirstSelectionSlot = "zizeriz_module_0_1";
constexpr const char* kCommandCenterSlot = "zizeriz_module_0_0";
constexpr const char* kSecondMovementSlot = "zizeriz_module_1_0";
// The print shop's worker goes to cook in the dining hall beside it, on the same face: the
// barracks keeps the squad.
constexpr const char* kThirdMovementSlot = "zizeriz_module_1_2";
// The same slot as kThirdMovementSlot, so a change of layout has to keep both constants in step.
constexpr const char* kFirstBuildingSlot = "zizeriz_module_1_2";
constexpr const char* kGymBuildingSlot = "zizeriz_module_0_2";
// The room after the command centre's upgrade goes under the gym, on the same face.
constexpr const char* kTrainingModuleBuildingSlot = "zizeriz_module_0_3";
// The same slot as kSecondMovementSlot.
constexpr const char* kFirstRecollectionSlot = "zizeriz_module_1_0";
}  // namespace

// ---- life

void ZizerizModuleUI::Awake() {
  // Only what must not show before a slot is bound is hidden here. Init hides the move
  // confirmation and the collect button.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  Show(_imgNonSelection, false);
  Show(_borderSelection, false);
  Show(_btnBuild, false);
  Show(_btnCloseSelection, false);
  if (_imgResourceIcon) _imgResourceIcon->gameObject().SetActive(false);
  Show(_imgFullResourceIcon, false);
  Show(_buildingProgress, false);

  // Each Add below has a matching Remove in OnDestroy with the same handler. A new subscription
  // needs both, or its event would go on calling a canvas that is gone.
  GameEvents::OnSelectZizerizModule.Add(this, &ZizerizModuleUI::SelectionLook);
  GameEvents::OnDeselectZizerizModule.Add(this, &ZizerizModuleUI::DimmingOff);
  GameEvents::ZizerizModuleRecollection.Add(this, &ZizerizModuleUI::Recollection);
  GameEvents::OnSelectedCharacterForMovement.Add(this, &ZizerizModuleUI::OfferMovement);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &ZizerizModuleUI::HideMovementAfterMove);
  GameEvents::OnCancelDwellerMovement.Add(this, &ZizerizModuleUI::HideMovementAfterCancel);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Add(this, &ZizerizModuleUI::HideMovementAfterError);
  GameEvents::OnZizerizModuleRegularUpgrade.Add(this, &ZizerizModuleUI::RegularUpgradeStarted);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, &ZizerizModuleUI::InstantUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, &ZizerizModuleUI::SpeedUpUpgrade);
  GameEvents::OnStartBuildingMode.Add(this, &ZizerizModuleUI::PrepareForBuilding);
  GameEvents::OnCancelBuildingMode.Add(this, &ZizerizModuleUI::CancelBuildingMode);
  GameEvents::OnZizerizModuleStartBuilding.Add(this, &ZizerizModuleUI::ModuleStartBuilding);
  GameEvents::OnStartZizerizRotation.Add(this, &ZizerizModuleUI::StartRotation);
  GameEvents::OnEndZizerizRotation.Add(this, &ZizerizModuleUI::EndRotation);
  GameEvents::OnGlobalView.Add(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnCloseZizerizModuleSelection.Add(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnZizerizInfoOptionSelected.Add(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnOpenMarket.Add(this, &ZizerizModuleUI::OpenMarket);
  GameEvents::OnChangeGameView.Add(this, &ZizerizModuleUI::ChangeGameView);
  // Popups that open over the shelter drop the offered room kind only while this slot is not being
  // built. The market and a change of view drop it regardless.
  GameEvents::OnAirDropShowPopup.Add(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  CharacterBase::OnSelected.Add(this, &ZizerizModuleUI::CleanOnCharacterSelected);
  MissionsManager::OnOpenPopup.Add(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  InventoryManager::OnOpen.Add(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  GameEvents::OnErrorManagerShowError.Add(this, &ZizerizModuleUI::GameError);
  // A finished step and a finished tutorial both release the locks, so each step's FTUE method has
  // to set its own locks again.
  GameEvents::OnFTUEStepWasCompleted.Add(this, &ZizerizModuleUI::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &ZizerizModuleUI::FTUEResetState);
}

void ZizerizModuleUI::OnDestroy() {
  GameEvents::OnSelectZizerizModule.Remove(this, &ZizerizModuleUI::SelectionLook);
  GameEvents::OnDeselectZizerizModule.Remove(this, &ZizerizModuleUI::DimmingOff);
  GameEvents::ZizerizModuleRecollection.Remove(this, &ZizerizModuleUI::Recollection);
  GameEvents::OnSelectedCharacterForMovement.Remove(this, &ZizerizModuleUI::OfferMovement);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &ZizerizModuleUI::HideMovementAfterMove);
  GameEvents::OnCancelDwellerMovement.Remove(this, &ZizerizModuleUI::HideMovementAfterCancel);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Remove(this, &ZizerizModuleUI::HideMovementAfterError);
  GameEvents::OnZizerizModuleRegularUpgrade.Remove(this, &ZizerizModuleUI::RegularUpgradeStarted);
  GameEvents::OnZizerizModuleInstantUpgrade.Remove(this, &ZizerizModuleUI::InstantUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Remove(this, &ZizerizModuleUI::SpeedUpUpgrade);
  GameEvents::OnStartBuildingMode.Remove(this, &ZizerizModuleUI::PrepareForBuilding);
  GameEvents::OnCancelBuildingMode.Remove(this, &ZizerizModuleUI::CancelBuildingMode);
  GameEvents::OnZizerizModuleStartBuilding.Remove(this, &ZizerizModuleUI::ModuleStartBuilding);
  GameEvents::OnStartZizerizRotation.Remove(this, &ZizerizModuleUI::StartRotation);
  GameEvents::OnEndZizerizRotation.Remove(this, &ZizerizModuleUI::EndRotation);
  GameEvents::OnGlobalView.Remove(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnCloseZizerizModuleSelection.Remove(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnZizerizInfoOptionSelected.Remove(this, &ZizerizModuleUI::CleanSelectionOnly);
  GameEvents::OnOpenMarket.Remove(this, &ZizerizModuleUI::OpenMarket);
  GameEvents::OnChangeGameView.Remove(this, &ZizerizModuleUI::ChangeGameView);
  GameEvents::OnAirDropShowPopup.Remove(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  CharacterBase::OnSelected.Remove(this, &ZizerizModuleUI::CleanOnCharacterSelected);
  MissionsManager::OnOpenPopup.Remove(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  InventoryManager::OnOpen.Remove(this, &ZizerizModuleUI::CleanSelectionUnlessBuilding);
  GameEvents::OnErrorManagerShowError.Remove(this, &ZizerizModuleUI::GameError);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &ZizerizModuleUI::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &ZizerizModuleUI::FTUEResetState);
}

// The record is stored before LoadIcon runs, because the icon is chosen from the record's
// resource. The player may still be null here, and Build looks it up again in that case.
void ZizerizModuleUI::Init(ZizerizModule* tModule, std::shared_ptr<ZizerizModuleData> tModuleData) {
  _zizerizModule = tModule;
  _zizerizModuleData = std::move(tModuleData);
  _playerData = PlayerData::Instance();
  ShowMovementConfirmation(false);
  Show(_btnRecollection, false);
  LoadIcon();
  DestroyObject(_firstTimeBackpackResourcesIndicator);
}

// False before Init has supplied a record, so handlers guarded by it ignore events until then.
bool ZizerizModuleUI::IsThisSlot(const std::string& moduleUID) const {
  return _zizerizModuleData && _zizerizModuleData->UID == moduleUID;
}
// An empty slot can have a record too; its type NONE is what marks it as having no room. A true
// result also proves that the record is not null.
bool ZizerizModuleUI::HasRoom() const { return _zizerizModuleData && _zizerizModuleData->Type() != Types::NONE; }

// For TRAINING and NONE, CheckMaxProductionReached returns early and leaves the full mark as it
// was.
bool ZizerizModuleUI::IsValidProductionResource(Resources resource) {
  return resource == Resources::MONEY || resource == Resources::GUNPOWDER || resource == Resources::FOOD;
}

// A resource outside the three stocked ones leaves the current sprite in place. The icon is loaded
// again when a first construction ends, and ChangeGameView retries while there is still no sprite.
void ZizerizModuleUI::LoadIcon() {
  if (!_zizerizModuleData || !_iconsManagerData || !_imgResourceIconImage) return;
  CConstants::IconsType type = CConstants::IconsType::NONE;
  switch (_zizerizModuleData->Resource()) {
    case Resources::FOOD:
      type = CConstants::IconsType::FOOD;
      break;
    case Resources::MONEY:
      type = CConstants::IconsType::MONEY;
      break;
    case Resources::GUNPOWDER:
      type = CConstants::IconsType::GUNPOWDER;
      break;
    default:
      return;
  }
  _imgResourceIconImage->sprite = _iconsManagerData->GetIconByType(type);
  _imgResourceIconImage->preserveAspect = true;
}

// ---- tap and selection

void ZizerizModuleUI::Press() {
  _wasPressed = true;
  _timeSinceWasPressed = engine::Time::time();
}

// A tap counts only if the press was short enough and the first touch has just ended. A longer
// hold selects nothing, but it still clears the pressed flag, so the next press starts afresh.
void ZizerizModuleUI::Release() {
  if (!_wasPressed) return;
  const engine::InputService& input = engine().input();
  // The touch count is tested before touch 0 is read.
  if (engine::Time::time() - _timeSinceWasPressed <= _timeAllowedToDetectSelectionPress && input.touchCount() >= 1 &&
      input.GetTouch(0).phase == engine::TouchPhase::Ended) {
    Select();
  }
  _wasPressed = false;
}

// Ignored while the shelter rotates, since StartRotation clears `_isSelectable`, and ignored on an
// empty slot.
void ZizerizModuleUI::Select() {
  if (!_isSelectable || !HasRoom()) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_zizerizModuleData->Type() == Types::PRODUCTION) {
    const float amount = CalculateRecollectAmount(_currentResource);
    // During the tutorial a tap collects only at the step that teaches it, so stock is not taken
    // early. Outside the tutorial a tap collects only if the player has room for some of the
    // stock.
    if (TutorialRunning()) {
      if (TutorialState::CurrentStep() == FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION) Recollect(false);
    } else if (amount > 0) {
      Recollect(false);
    }
  }
  Show(_borderSelection, true);
  Show(_btnCloseSelection, true);
  ShowMovementConfirmation(false);
  // Raised last, after this canvas has its selected look. SelectionLook then only removes the
  // dimming here, while the other canvases lose their selection and dim if they hold a room.
  GameEvents::OnSelectZizerizModule.Invoke(*_zizerizModuleData);
}

// Gives the part of the stock the player can still take. With a food capacity of 500, 480 food
// held and a stock of 50 that trips the limit check, the result is 20. Full stores give 0, which
// makes Select skip the collection. Without a player the whole stock is returned.
float ZizerizModuleUI::CalculateRecollectAmount(Resources resource) const {
  if (!_zizerizModuleData) return 0;
  const float stock = _zizerizModuleData->CurrentProductionAmount;
  const PlayerData* player = PlayerData::Instance();
  if (!player) return stock;
  switch (resource) {
    case Resources::FOOD:
      return player->IsFoodLimitReached(stock) ? player->MaxFoodCapacity - player->Food : stock;
    case Resources::MONEY:
      return player->IsMoneyLimitReached(stock) ? player->MaxMoneyCapacity - static_cast<float>(player->Money) : stock;
    case Resources::GUNPOWDER:
      return player->IsGunpowderLimitReached(stock) ? player->MaxGunpowderCapacity - player->Gunpowder : stock;
    default:
      return stock;
  }
}

// Less than one whole unit is not collected: a stock of 0.8 returns at once, with no sound and no
// tutorial report.
void ZizerizModuleUI::Recollect(bool /*tIsAssistant*/) {
  if (!_zizerizModuleData || _zizerizModuleData->CurrentProductionAmount < 1) return;
  const PlayerData* player = PlayerData::Instance();
  // Only the sound depends on the shelter screen being open; the collection below runs on any
  // screen.
  if (player && player->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) {
    switch (_zizerizModuleData->Resource()) {
      case Resources::MONEY:
        PlaySceneSfx(Sfx::PICK_UP_MONEY);
        break;
      case Resources::FOOD:
        PlaySceneSfx(Sfx::PICK_UP_FOOD);
        break;
      case Resources::GUNPOWDER:
        PlaySceneSfx(Sfx::PICK_UP_ITEM);
        break;
      default:
        break;
    }
  }
  // The room does the collecting. The tutorial report follows it, so the step is not reported
  // before the action has been carried out.
  if (_zizerizModule) _zizerizModule->Recollect();
  CheckFTUEStepCompleted();
}

// Only a canvas the tutorial prepared reports the guided action.
void ZizerizModuleUI::CheckFTUEStepCompleted() {
  // The flag is not cleared here, so further actions report again until FTUEResetState or a
  // building step drops it.
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// Cleans this canvas first, then the event removes the dimming from the others through DimmingOff.
void ZizerizModuleUI::Deselect() {
  CleanSelection();
  GameEvents::OnDeselectZizerizModule.Invoke();
}

// Hides the build and move buttons along with the selection look, so a caller that wants to keep
// them must restore them, as StartRotation does. The room kind held for building is not touched.
void ZizerizModuleUI::CleanSelection() {
  Show(_btnBuild, false);
  Show(_borderSelection, false);
  Show(_btnCloseSelection, false);
  ShowMovementConfirmation(false);
  Show(_imgNonSelection, false);
}

void ZizerizModuleUI::ShowMovementConfirmation(bool shown) { Show(_btnDwellerMovementConfirmation, shown); }

// Every canvas receives this. The chosen slot loses its dimming; the others drop their own
// selection, and those with a room are dimmed while empty slots stay plain.
void ZizerizModuleUI::SelectionLook(ZizerizModuleData& data) {
  if (IsThisSlot(data.UID)) {
    Show(_imgNonSelection, false);
    return;
  }
  CleanSelection();
  if (HasRoom()) Show(_imgNonSelection, true);
}

void ZizerizModuleUI::DimmingOff() { Show(_imgNonSelection, false); }

// ---- per frame

void ZizerizModuleUI::Update() {
  // A reported game error stops all per-frame work, the building countdown included. HasRoom also
  // guards the helpers called below, which read the record without a null check.
  if (_gameError || !HasRoom()) return;
  const Types type = _zizerizModuleData->Type();
  const float dt = engine::Time::deltaTime();
  // The clamp makes the timer stop at exactly 0, which ShowResourcesToRecollect tests for. With
  // 0.010 left and a frame of 0.016 it gives 0; an unclamped -0.006 would fail both that test and
  // this one, and the button would not come back.
  if (type == Types::PRODUCTION && _remainingTimeToShowResourceRecollection > 0) {
    _remainingTimeToShowResourceRecollection =
        std::clamp(_remainingTimeToShowResourceRecollection - dt, 0.0f, _delayToShowResourceRecollection);
  }
  ShowResourcesToRecollect();
  CheckMaxProductionReached();
  if (type == Types::REPAIR_WORKSHOP) CheckRepairWorkshop();
  if (type == Types::SUPPLIES_WORKSHOP) CheckSuppliesWorkshop();
  CheckCraftingItemStatus();

  ZizerizModuleData& slot = *_zizerizModuleData;
  // `IsBuilding` decides whether the countdown runs. CheckUpgradeWasCompleted clears it, which
  // keeps one finished job from raising the level again on the next frame.
  if (slot.IsBuilding && slot.RemainingBuildingTime != 0) {
    slot.RemainingBuildingTime -= dt;
    // A negative duration is raised to 0 because std::clamp needs an upper bound that is not below
    // the lower one.
    const float duration = static_cast<float>(std::max(slot.TimeBuildingDuration, 0));
    // Time is shown and judged in whole units: 59.4 becomes 59, and 0.9 becomes 0. The job
    // therefore completes as soon as less than one unit is left.
    const float left = std::floor(std::clamp(slot.RemainingBuildingTime, 0.0f, duration));
    UpdateBuildingProgressBar(left);
    CheckUpgradeWasCompleted(left);
  }
}

// Offers the stock once at least one unit is there and the delay has run out.
void ZizerizModuleUI::ShowResourcesToRecollect() {
  if (_zizerizModuleData->Type() != Types::PRODUCTION || _zizerizModuleData->CurrentProductionAmount < 1 ||
      _remainingTimeToShowResourceRecollection != 0) {
    return;
  }
  Show(_btnRecollection, true);
  if (_imgResourceIcon) _imgResourceIcon->gameObject().SetActive(true);
  // Restarting the timer spaces the offers by the delay, so the assistants get a collect task once
  // per delay instead of on every frame while the stock waits.
  _remainingTimeToShowResourceRecollection = _delayToShowResourceRecollection;
  if (CAssistantsManager* assistants = CAssistantsManager::Instance()) assistants->AddCollectTask(_zizerizModule);
}

// The full mark has two causes: the player's store is already at its limit with more than 1 unit
// waiting here, or the room has reached its own cap. With a cap of 200, a stock of 150 is marked
// only if the player's store is full, while 200 is marked either way.
void ZizerizModuleUI::CheckMaxProductionReached() {
  const Resources resource = _zizerizModuleData->Resource();
  if (_zizerizModuleData->Type() != Types::PRODUCTION || !IsValidProductionResource(resource)) return;
  const float stock = _zizerizModuleData->CurrentProductionAmount;
  const PlayerData* player = PlayerData::Instance();
  const int cap = _zizerizModuleData->GetCurrentLevelData().maxProductionAmount;
  bool full = false;
  // An added amount of 0 asks whether the store is at its limit already, before anything from this
  // room goes in.
  if (player && player->IsResourceLimitReached(resource, 0) && stock > 1) {
    full = true;
  } else {
    // A room still under its first construction has no level row yet: nothing can be full.
    full = cap > 0 && stock >= static_cast<float>(cap);
  }
  Show(_imgFullResourceIcon, full);
}

// A repair ready to claim hides the in-progress mark, so the two indicators never show together.
// Both flags start false, so neither shows unless the popup sets one.
void ZizerizModuleUI::CheckRepairWorkshop() {
  bool readyToClaim = false;
  bool inProgress = false;
  PopupRepairWorkshop::GetWorkshopState(readyToClaim, inProgress);
  Show(objectRepairReadyToClaimIndicator, readyToClaim);
  Show(objectRepairInProgressIndicator, !readyToClaim && inProgress);
}

void ZizerizModuleUI::CheckSuppliesWorkshop() {
  const PowerupManager* powerups = PowerupManager::Instance();
  // Until the powerups are loaded the badge is left as it is, neither shown nor hidden.
  if (!powerups || !powerups->IsInit() || !_powerupDisplayer) return;
  const PowerupCrafting* crafting = powerups->GetCurrentCraftingPowerup();
  // A production whose id no definition has shows nothing rather than a blank badge.
  const PowerupDefinition* powerup = crafting ? powerups->GetPowerup(crafting->ID) : nullptr;
  if (powerup) {
    // This runs every frame, so the badge is set up again only when the production differs from
    // the one it already shows.
    if (!_powerupDisplayer->IsSamePowerup(*powerup, *crafting)) _powerupDisplayer->Setup(*powerup, *crafting);
    _powerupDisplayer->gameObject().SetActive(true);
  } else {
    _powerupDisplayer->gameObject().SetActive(false);
  }
}

// Update calls this for every room kind, so a badge also gets hidden on rooms that are not
// crafting workshops. Each workshop looks only at its own kind of crafting: a weapon in progress
// does not show on the outfit room.
void ZizerizModuleUI::CheckCraftingItemStatus() {
  CraftingModuleDisplayer* badge = _craftingDisplayer.get();
  if (!badge) return;
  const Types type = _zizerizModuleData->Type();
  using Crafting = CraftingUI::CraftingModuleType;
  // The scene's crafting screen, looked up once and kept by its singleton.
  const CraftingUI* crafting = CraftingUI::Instance();
  if (crafting && type == Types::WEAPON_WORKSHOP && crafting->IsCrafting(Crafting::WEAPONS_CRAFTING)) {
    badge->Show(Types::WEAPON_WORKSHOP, crafting->IsReady(Crafting::WEAPONS_CRAFTING));
  } else if (crafting && type == Types::OUTFIT_WORKSHOP && crafting->IsCrafting(Crafting::OUTFIT_CRAFTING)) {
    badge->Show(Types::OUTFIT_WORKSHOP, crafting->IsReady(Crafting::OUTFIT_CRAFTING));
  } else {
    badge->Hide();
  }
}

// ---- building countdown

void ZizerizModuleUI::UpdateBuildingProgressBar(float remainingTime) {
  // The fill is the share of time already spent: with a duration of 120 and 30 remaining it is 1 -
  // 30 / 120 = 0.75.
  const float duration = _zizerizModuleData ? static_cast<float>(_zizerizModuleData->TimeBuildingDuration) : 0;
  // No duration: nothing is left to wait for.
  if (_imgFillProgressBar) _imgFillProgressBar->set_fillAmount(duration > 0 ? 1 - remainingTime / duration : 1);
  if (_txtProgressTime) _txtProgressTime->text = Utils::FormatTime(remainingTime);
}

// Expects the floored time from Update. The record is brought fully up to date before the event,
// so listeners read the new level and a slot that is no longer building. LevelUp comes last
// because it reads the raised level.
void ZizerizModuleUI::CheckUpgradeWasCompleted(float remainingTime) {
  if (remainingTime > 0) return;
  ZizerizModuleData& slot = *_zizerizModuleData;
  slot.CurrentLevel += 1;
  slot.TimestampStartBuilding = 0;
  slot.TimeBuildingDuration = 0;
  slot.IsBuilding = false;
  HideBuldingProgressBar();
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(slot);
  LevelUp();
}

// Does not raise the level itself; `CurrentLevel` must already hold the new value when this is
// called.
void ZizerizModuleUI::LevelUp() {
  // Level 1 means the first construction has just ended: the room now needs its resource icon, and
  // the completion event is raised. Later upgrades skip this, so going from 2 to 3 only clears the
  // held kind and the selection.
  if (_zizerizModuleData->CurrentLevel == 1) {
    _isBuilding = false;
    LoadIcon();
    OnBuildingCompleted.Invoke();
  }
  _zizerizModuleForBuilding = nullptr;
  if (_canDebug) {
    engine::Log::Info("<b>LEVEL UP</b> module: " + _zizerizModuleData->UID +
                      ", current level: " + std::to_string(_zizerizModuleData->CurrentLevel));
  }
  if (TutorialRunning()) CheckFTUEStepCompleted();
  CleanSelection();
}

// Starts the bar empty, since the remaining time equals the whole duration: 1 - 60 / 60 = 0.
// Update moves it from there.
void ZizerizModuleUI::RegularUpgradeStarted(ZizerizModuleData& data, int) {
  if (!IsThisSlot(data.UID)) return;
  ShowProgressBar();
  UpdateBuildingProgressBar(static_cast<float>(data.TimeBuildingDuration));
}

// Unlike SpeedUpUpgrade, this leaves the progress bar alone. Both rely on whoever raised the event
// to have updated the record's level.
void ZizerizModuleUI::InstantUpgrade(ZizerizModuleData& data, int) {
  if (IsThisSlot(data.UID) && HasRoom()) LevelUp();
}

void ZizerizModuleUI::SpeedUpUpgrade(ZizerizModuleData& data, int) {
  if (!IsThisSlot(data.UID) || !HasRoom()) return;
  HideBuldingProgressBar();
  LevelUp();
}

void ZizerizModuleUI::HideResourcesToRecollect() { Show(_btnRecollection, false); }
void ZizerizModuleUI::ShowProgressBar() { Show(_buildingProgress, true); }
void ZizerizModuleUI::HideBuldingProgressBar() { Show(_buildingProgress, false); }
bool ZizerizModuleUI::ProgressBarShown() const { return Shown(_buildingProgress); }
bool ZizerizModuleUI::RecollectionShown() const { return Shown(_btnRecollection); }

// ---- building mode

void ZizerizModuleUI::PrepareForBuilding(SlotMarketData& slotMarketData) {
  if (!_zizerizModuleData) return;
  // A slot that already has a room kind, even one still under construction, cannot be offered for
  // building, so it only drops its selection look.
  if (!_zizerizModuleData->SettingsDataUID.empty()) {
    CleanSelection();
    return;
  }
  if (!slotMarketData.SettingsData) {
    engine::Log::Error("Building mode without a room kind: " + slotMarketData.UID);
    return;
  }
  // The shelter's own kind, which the room loads when it is built.
  std::shared_ptr<ZizerizModuleSettingData> kind;
  if (const ZizerizManager* shelter = ZizerizManager::Instance()) {
    kind = shelter->GetZizerizModuleSettingsDataByUID(slotMarketData.SettingsData->UID);
  }
  if (!kind) kind = std::const_pointer_cast<ZizerizModuleSettingData>(slotMarketData.SettingsData);
  Show(_btnBuild, true);
  // Outside the tutorial the hint is destroyed for good, not just hidden.
  if (!TutorialRunning()) DestroyObject(_ftueIndicator);
  // The time and cost are written through the shared pointer, so every holder of this kind sees
  // the values of the current offer.
  kind->buildTime = slotMarketData.BuildingTime;
  kind->buildCostSC = slotMarketData.Cost;
  _zizerizModuleForBuilding = std::move(kind);
}

// Works only after PrepareForBuilding has left a kind here.
void ZizerizModuleUI::Build() {
  if (!_zizerizModuleData || !_zizerizModuleForBuilding) return;
  const PlayerData* player = _playerData ? _playerData : PlayerData::Instance();
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const int unlocked = player ? player->PlayerProgressData().constructorsUnlocked : 0;
  const int building = shelter ? shelter->GetCurrentlyBuildingModuleCount() : 0;
  // Each running construction takes one constructor: 2 unlocked with 1 building leaves one free, 2
  // with 2 is refused. A missing player counts as 0 unlocked and is refused as well. The refusal
  // leaves the record and the offer unchanged, so the player can try again.
  if (unlocked - building <= 0) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.Invoke();
    return;
  }
  PlaySceneSfx(Sfx::START_BUILDING);
  ZizerizModuleData& slot = *_zizerizModuleData;
  const int buildTime = _zizerizModuleForBuilding->buildTime;
  // From here on the slot counts as taken, and PrepareForBuilding will no longer offer it.
  slot.SettingsDataUID = _zizerizModuleForBuilding->UID;
  // The start is stamped with the server's time, while the visible countdown uses
  // `RemainingBuildingTime`, which Update lowers by frame time.
  slot.TimestampStartBuilding = ServerNowMs();
  slot.TimeBuildingDuration = buildTime;
  slot.IsBuilding = true;
  slot.RemainingBuildingTime = static_cast<float>(slot.TimeBuildingDuration);
  ShowProgressBar();
  UpdateBuildingProgressBar(static_cast<float>(buildTime));
  Show(_btnBuild, false);
  // Raised once the record is complete, so listeners can read it. The selection border is shown
  // afterwards, so a listener that cleans the selection during the call does not undo it.
  OnStartBuilding.Invoke();
  Show(_borderSelection, true);
  Show(_btnCloseSelection, true);
  CheckFTUEStepCompleted();
}

// Reaches every canvas, and the first build started ends the offer on all other slots. The
// building slot keeps its kind, and `_isBuilding` protects it in CleanSelectionUnlessBuilding.
void ZizerizModuleUI::ModuleStartBuilding(ZizerizModuleData& data) {
  if (IsThisSlot(data.UID)) {
    _isBuilding = true;
    return;
  }
  _isBuilding = false;
  _zizerizModuleForBuilding = nullptr;
  Show(_btnBuild, false);
}

// Does nothing on a canvas that holds no offered kind.
void ZizerizModuleUI::CancelBuildingMode() {
  if (!_zizerizModuleForBuilding) return;
  Show(_btnBuild, false);
  _zizerizModuleForBuilding = nullptr;
  _isBuilding = false;
}

// ---- dweller moves

void ZizerizModuleUI::OfferMovement(std::string dwellerUID, std::string currentModuleUID) {
  // Offers the move on every finished room except the dweller's own. The check must come before
  // the ids are moved into the fields, since it reads the origin id.
  if (!HasRoom() || IsThisSlot(currentModuleUID) || _zizerizModuleData->IsBuilding) return;
  _dwellerSelectedForMovement = std::move(dwellerUID);
  _originModuleBeforeMoving = std::move(currentModuleUID);
  ShowMovementConfirmation(true);
}

void ZizerizModuleUI::ConfirmDwellerMovement() {
  if (!_zizerizModuleData) return;
  // A negative capacity becomes 0 before the cast; as an unsigned value, -1 would turn into a huge
  // limit and let everyone in. With a capacity of 4, three dwellers inside leave room for one more
  // and four do not.
  const size_t capacity = static_cast<size_t>(std::max(_zizerizModuleData->GetCurrentLevelData().dwellersCapacity, 0));
  // At or (from a bad profile) above the capacity: never move one more in.
  if (_zizerizModuleData->DwellersInside.size() >= capacity) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    // HideMovementAfterError listens to this, so a refusal withdraws the offer on every canvas,
    // not only on the full room.
    GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Invoke(*_zizerizModuleData);
    return;
  }
  PlaySceneSfx(Sfx::MOVE_TO_MODULE);
  // The ids are cleared only after the event has passed them on, so they cannot be reused for a
  // later move.
  OnMoveDweller.Invoke(_dwellerSelectedForMovement, _originModuleBeforeMoving);
  _dwellerSelectedForMovement.clear();
  _originModuleBeforeMoving.clear();
  ShowMovementConfirmation(false);
  CheckFTUEStepCompleted();
}

// OfferMovement shows the button on many rooms at once, so a completed, cancelled or refused move
// has to hide it on all of them; that is why these three handlers do not compare the slot.
void ZizerizModuleUI::HideMovementAfterMove(std::string, std::string, std::string) { ShowMovementConfirmation(false); }
void ZizerizModuleUI::HideMovementAfterCancel(UnitInfoData&) { ShowMovementConfirmation(false); }
void ZizerizModuleUI::HideMovementAfterError(ZizerizModuleData&) { ShowMovementConfirmation(false); }

// ---- floating text

void ZizerizModuleUI::Recollection(std::string moduleUID, Resources, float amount) {
  if (!IsThisSlot(moduleUID)) return;
  std::string text;
  // With no units amount set, the collected amount is shown rounded down, so 12.7 reads "12". With
  // 5 units and a module amount of 20, the text is a large coloured 5 followed by "+20".
  if (_unitsProductionAmount <= 0) {
    text = std::to_string(static_cast<int64_t>(std::floor(amount)));
  } else {
    text = "<size=40><color=#E3C82E>" + std::to_string(_unitsProductionAmount) + "</color></size>+" +
           std::to_string(_moduleProductionAmount);
  }
  // Both amounts serve one text only. They are reset before the label check, so a canvas without a
  // label does not carry them into the next collection.
  _unitsProductionAmount = 0;
  _moduleProductionAmount = 0;
  if (!_txtRecollectionAmount) return;
  _txtRecollectionAmount->text = text;
  if (auto* floating = _txtRecollectionAmount->GetComponent<FloatingBehavior>()) floating->StartMovement();
}

// ---- rotation and screens

void ZizerizModuleUI::StartRotation() {
  // Blocks selection until EndRotation, so a touch that turns the shelter does not also pick a
  // room.
  _isSelectable = false;
  // CleanSelection hides these two buttons, so their state is read first and put back afterwards.
  // A pending move or building offer thus survives the turn.
  const bool movementShown = Shown(_btnDwellerMovementConfirmation);
  const bool buildShown = Shown(_btnBuild);
  CleanSelection();
  if (!TutorialRunning()) DestroyObject(_ftueIndicator);
  ShowMovementConfirmation(movementShown);
  Show(_btnBuild, buildShown);
}

void ZizerizModuleUI::EndRotation() { _isSelectable = true; }

void ZizerizModuleUI::CleanSelectionOnly() { CleanSelection(); }

// Ends a building offer on this canvas even if the slot is being built, unlike
// CleanSelectionUnlessBuilding.
void ZizerizModuleUI::CleanSelectionAndKind() {
  CleanSelection();
  _zizerizModuleForBuilding = nullptr;
}

// The kind is kept while this slot is under construction; LevelUp releases it when the work ends.
void ZizerizModuleUI::CleanSelectionUnlessBuilding() {
  CleanSelection();
  if (!_isBuilding) _zizerizModuleForBuilding = nullptr;
}

void ZizerizModuleUI::CleanOnCharacterSelected(CharacterBase&) { CleanSelectionUnlessBuilding(); }

void ZizerizModuleUI::OpenMarket(MarketManager::MarketFocusType) { CleanSelectionAndKind(); }

void ZizerizModuleUI::ChangeGameView() {
  CleanSelectionAndKind();
  const PlayerData* player = PlayerData::Instance();
  // Covers a canvas whose icon could not be loaded earlier; once a sprite is set, nothing is
  // loaded again.
  if (player && player->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ && _imgResourceIconImage &&
      !_imgResourceIconImage->sprite) {
    LoadIcon();
  }
}

// Update checks this flag first, so badges, offers and the countdown all stop from the next frame.
void ZizerizModuleUI::GameError(ErrorManager::GameException) { _gameError = true; }

// ---- squad HUD

void ZizerizModuleUI::AddSquadHUD() {
  if (!_barracksSquadHUDTemplate) return;
  // The template only lends its name. The HUD is a new object with its own component, which is
  // handed this slot's record.
  engine::GameObject& hud = engine().CreateObject(_barracksSquadHUDTemplate->gameObject().name());
  if (_squadHUDContainer) hud.SetParent(_squadHUDContainer.get());
  hud.AddComponent<BarracksSquadHUD>().Init(_zizerizModuleData);
}

// ---- tutorial

void ZizerizModuleUI::Lock(const engine::Ref<engine::GameObject>& control, bool locked) {
  // Locking disables the button but leaves the control visible. An object without a Button is left
  // alone.
  if (!control) return;
  if (auto* button = control->GetComponent<engine::ui::Button>()) button->interactable = !locked;
}

// Tutorial steps call this on every canvas and then open only the control the step needs, so the
// player cannot leave the guided path.
void ZizerizModuleUI::LockCommonControls() {
  Lock(_btnCloseSelection, true);
  Lock(_btnRecollection, true);
  Lock(_btnSelection, true);
}

void ZizerizModuleUI::FTUEDisabled() {
  LockCommonControls();
  if (_btnMovement) _btnMovement->interactable = false;
}

// The lock covers all slots, while the tutorial's selection button appears on the named one alone.
// Only that canvas gets the flag that lets it report the step.
void ZizerizModuleUI::PrepareSelectionOn(const char* slotUID) {
  FTUEDisabled();
  Show(_btnFTUESelection, false);
  if (!IsThisSlot(slotUID)) return;
  Show(_btnFTUESelection, true);
  _ftueState = true;
}

void ZizerizModuleUI::FTUEPrepareSelection() { PrepareSelectionOn(kFirstSelectionSlot); }
void ZizerizModuleUI::FTUEPrepareCommandCenterSelection() { PrepareSelectionOn(kCommandCenterSlot); }

void ZizerizModuleUI::PrepareMovement(const char* slotUID) {
  LockCommonControls();
  // The named room's move control stands in for the confirmation: a dweller moved anywhere
  // else would leave the step unplayed.
  ShowMovementConfirmation(false);
  Lock(_btnDwellerMovementConfirmation, true);
  const bool named = IsThisSlot(slotUID);
  if (_btnMovement) {
    // The move control works and shows on the named room only; elsewhere it is both disabled and
    // hidden.
    _btnMovement->interactable = named;
    _btnMovement->gameObject().SetActive(named);
  }
  if (named) _ftueState = true;
}

void ZizerizModuleUI::FTUEFirstDwellerMovement() { PrepareMovement(kFirstSelectionSlot); }
void ZizerizModuleUI::FTUESecondDwellerMovement() { PrepareMovement(kSecondMovementSlot); }
void ZizerizModuleUI::FTUEThirdDwellerMovement() { PrepareMovement(kThirdMovementSlot); }

// PrepareMovement runs first because it applies the common locks and may set the reporting flag;
// the build button and the flag set below must have the last word.
void ZizerizModuleUI::PrepareBuilding(const char* slotUID) {
  PrepareMovement("");
  const bool named = IsThisSlot(slotUID);
  Show(_btnBuild, named);
  Lock(_btnBuild, !named);
  // Only the named slot's build plays the step: another room finishing its build meanwhile
  // reports its level-up too, and would complete the step with nothing built.
  _ftueState = named;
}

void ZizerizModuleUI::FTUEFirstBuilding() { PrepareBuilding(kFirstBuildingSlot); }
void ZizerizModuleUI::FTUEGymBuilding() { PrepareBuilding(kGymBuildingSlot); }
void ZizerizModuleUI::FTUETrainingModuleBuilding() { PrepareBuilding(kTrainingModuleBuildingSlot); }

void ZizerizModuleUI::FTUEFirsTimeProductionRecollection() {
  PrepareMovement("");
  Lock(_btnBuild, true);
  _ftueState = true;
  // This unlock has to follow PrepareMovement, which has just locked the collect button along with
  // the other common controls. The other slots hide their hint, so only one room points at its
  // stock.
  if (IsThisSlot(kFirstRecollectionSlot)) {
    Lock(_btnRecollection, false);
  } else {
    Show(_ftueIndicator, false);
  }
}

// Select does not report a plain selection to the tutorial, so the report is made here.
void ZizerizModuleUI::FTUESelection() {
  Select();
  CheckFTUEStepCompleted();
}

// Undoes whatever the last step locked or showed, on every canvas and whichever step it was. It
// also drops the reporting flag, so ordinary play no longer reports guided actions.
void ZizerizModuleUI::FTUEResetState() {
  Lock(_btnDwellerMovementConfirmation, false);
  Lock(_btnCloseSelection, false);
  Lock(_btnRecollection, false);
  Lock(_btnSelection, false);
  Lock(_btnBuild, false);
  if (_btnMovement) {
    _btnMovement->interactable = true;
    _btnMovement->gameObject().SetActive(false);  // the move steps show it on their room
  }
  Show(_btnBuild, false);
  Show(_btnFTUESelection, false);
  _ftueState = false;
}

}  // namespace burrow
