// A dweller character's reactions to the rest of the game: taps, the tutorial's rules,
// trainings, the squad's return and battle reports.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using State = CharacterZizerizAnimationController::CharacterZizerizState;

// The HUD the scene set, else the first one on the object or under it.
template <class T>
void FindUnset(engine::Ref<T>& hud, const engine::GameObject& object) {
  // A HUD already held stays, so running Subscribe again cannot swap it for another one found
  // lower in the hierarchy.
  if (hud) return;
  // When the search finds nothing the reference stays empty. A missing HUD is therefore allowed,
  // and code that uses one tests hud.get() first.
  if (T* found = object.GetComponentInChildren<T>()) hud = found->template refAs<T>();
}

// The dweller's room and that room's kind; null when either is missing.
std::shared_ptr<ZizerizModuleSettingData> RoomKindOf(const UnitInfoData& state) {
  // RoomOf gives null for a dweller without a known room, and findRoomKind is a hook that may be
  // unset. Both end in null, which the callers read as "no room, leave the dweller's state alone".
  const ZizerizModuleData* room = DwellersManager::RoomOf(state);
  if (!room || !DwellersManager::findRoomKind) return nullptr;
  return DwellersManager::findRoomKind(room->SettingsDataUID);
}
}  // namespace

// ---- subscriptions

void CharacterBase::Subscribe() {
  // The HUD lookups come before the subscriptions because the end of this method hooks on to
  // whatever _trainingHUD holds by then.
  FindUnset(_selectionAtZizerizHUD, gameObject());
  FindUnset(_trainingHUD, gameObject());
  FindUnset(_accountTrainingHUD, gameObject());
  FindUnset(_foodTrainingHUD, gameObject());
  FindUnset(_gunpowderTrainingHUD, gameObject());
  FindUnset(_moodHUD, gameObject());
  // Unsubscribe does nothing unless this flag is set, so a character that never subscribed can be
  // torn down without touching the events.
  _subscribed = true;
  // _health is used without a test here, so it must have been set before Subscribe runs.
  _health->OnDead.Add(this, &CharacterBase::Dead);
  _health->OnRevive.Add(this, &CharacterBase::Revive);
  _health->OnTakeDamage.Add(this, &CharacterBase::TakeDamage);
  GameEvents::HelpMessageOpened.Add(this, &CharacterBase::HelpOpened);
  GameEvents::HelpMessageClosed.Add(this, &CharacterBase::HelpClosed);
  GameEvents::CleanAllData.Add(this, &CharacterBase::CleanData);
  GameEvents::OnBackToZizeriz.Add(this, &CharacterBase::BackToZizeriz);
  GameEvents::DeadDwellerBackToZizerizAfterBattle.Add(this, &CharacterBase::BackToZizerizAfterDead);
  GameEvents::ExploringTeamWasDefeated.Add(this, &CharacterBase::ExploringTeamDefeated);
  GameEvents::OnZizerizView.Add(this, &CharacterBase::ZizerizView);
  GameEvents::OnZizerizUpgradeOptionSelected.Add(this, &CharacterBase::NotSelectable);
  GameEvents::OnZizerizUpgradeOptionClosed.Add(this, &CharacterBase::SelectableUnlessTutorial);
  GameEvents::OnStartZizerizRotation.Add(this, &CharacterBase::NotSelectable);
  GameEvents::OnEndZizerizRotation.Add(this, &CharacterBase::SelectableUnlessTutorial);
  GameEvents::OnSelectZizerizModule.Add(this, &CharacterBase::DeselectOnRoom);
  GameEvents::OnGlobalView.Add(this, &CharacterBase::Deselect);
  GameEvents::OnOpenMarket.Add(this, &CharacterBase::DeselectOnMarket);
  GameEvents::OnSelectedCharacterForShowingInventory.Add(this, &CharacterBase::DeselectOnInventory);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Add(this, &CharacterBase::DeselectOnRoom);
  // Two handlers hear the same move. StarMovementBetweenModules blocks taps on the dweller that
  // moves, and FinishMovementBetweenModules, hooked to the exit animation below, frees it again.
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &CharacterBase::SelectCharacterForMovement);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &CharacterBase::StarMovementBetweenModules);
  GameEvents::OnCharacterAnimationExitModule.Add(this, &CharacterBase::FinishMovementBetweenModules);
  GameEvents::OnCancelDwellerMovement.Add(this, &CharacterBase::CancelDwellerMovement);
  GameEvents::OnCancelCharacterSelection.Add(this, &CharacterBase::CancelDwellerMovement);
  GameEvents::OnResumeDwellerTraining.Add(this, &CharacterBase::ResumeTraining);
  GameEvents::OnResumeDwellerTrainingCompleted.Add(this, &CharacterBase::ResumeTrainingCompleted);
  // A single finished step and the end of the whole tutorial lift the rule through the same
  // handler, so a rule lasts one step at most unless the next step sets a new one.
  GameEvents::OnFTUEStepWasCompleted.Add(this, &CharacterBase::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &CharacterBase::FTUEResetState);
  TutorialState::OnStepUnanswered.Add(this, &CharacterBase::StepUnanswered);
  GameEvents::BattleEnd.Add(this, &CharacterBase::BattleEnd);
  GameEvents::OnSpeedUpDwellerTraining.Add(this, &CharacterBase::SpeedUpTraining);
  DwellersTrainingAccountManager::OnSpeedUpTraining.Add(this, &CharacterBase::SpeedUpResourceTraining);
  DwellersTrainingFoodManager::OnSpeedUpTraining.Add(this, &CharacterBase::SpeedUpResourceTraining);
  DwellersTrainingGunpowderManager::OnSpeedUpTraining.Add(this, &CharacterBase::SpeedUpResourceTraining);
  MissionsEvents::OnOpenPopup.Add(this, &CharacterBase::TurnOutlineOff);
  InventoryEvents::OnOpen.Add(this, &CharacterBase::TurnOutlineOff);
  InventoryEvents::OnEquipItem.Add(this, &CharacterBase::EquipItem);
  InventoryEvents::OnUnequipItem.Add(this, &CharacterBase::UnequipItem);
  // OnSelected is shared by all characters, so each one hears every selection, its own included.
  // CharacterSelected sorts those cases out.
  OnSelected.Add(this, &CharacterBase::CharacterSelected);
  // The fighter HUD's collect button is the way into RecollectTrainingCompleted. Without that HUD
  // the character still works for everything else, and the gap is just logged.
  if (CharacterZizerizTrainingHUD* hud = _trainingHUD.get()) {
    hud->OnRecollect.Add(this, &CharacterBase::RecollectTrainingCompleted);
  } else {
    engine::Log::Info("<color=red>Dweller: '" + gameObject().name() + "' doesn't have a Training HUD assigned</color>");
  }
}

// This mirrors Subscribe line by line. A handler added there needs its Remove here, because the
// events outlive the character and would otherwise call into an object that is gone. The flag
// makes a second call harmless.
void CharacterBase::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  // The hit points may have gone first, with their events.
  if (Health* health = gameObject().GetComponent<Health>(); health && health == _health) {
    // Comparing the component found with _health makes sure the handlers come off the object they
    // were added to, and that _health is not followed after the component has gone.
    health->OnDead.Remove(this, &CharacterBase::Dead);
    health->OnRevive.Remove(this, &CharacterBase::Revive);
    health->OnTakeDamage.Remove(this, &CharacterBase::TakeDamage);
  }
  GameEvents::HelpMessageOpened.Remove(this, &CharacterBase::HelpOpened);
  GameEvents::HelpMessageClosed.Remove(this, &CharacterBase::HelpClosed);
  GameEvents::CleanAllData.Remove(this, &CharacterBase::CleanData);
  GameEvents::OnBackToZizeriz.Remove(this, &CharacterBase::BackToZizeriz);
  GameEvents::DeadDwellerBackToZizerizAfterBattle.Remove(this, &CharacterBase::BackToZizerizAfterDead);
  GameEvents::ExploringTeamWasDefeated.Remove(this, &CharacterBase::ExploringTeamDefeated);
  GameEvents::OnZizerizView.Remove(this, &CharacterBase::ZizerizView);
  GameEvents::OnZizerizUpgradeOptionSelected.Remove(this, &CharacterBase::NotSelectable);
  GameEvents::OnZizerizUpgradeOptionClosed.Remove(this, &CharacterBase::SelectableUnlessTutorial);
  GameEvents::OnStartZizerizRotation.Remove(this, &CharacterBase::NotSelectable);
  GameEvents::OnEndZizerizRotation.Remove(this, &CharacterBase::SelectableUnlessTutorial);
  GameEvents::OnSelectZizerizModule.Remove(this, &CharacterBase::DeselectOnRoom);
  GameEvents::OnGlobalView.Remove(this, &CharacterBase::Deselect);
  GameEvents::OnOpenMarket.Remove(this, &CharacterBase::DeselectOnMarket);
  GameEvents::OnSelectedCharacterForShowingInventory.Remove(this, &CharacterBase::DeselectOnInventory);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Remove(this, &CharacterBase::DeselectOnRoom);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &CharacterBase::SelectCharacterForMovement);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &CharacterBase::StarMovementBetweenModules);
  GameEvents::OnCharacterAnimationExitModule.Remove(this, &CharacterBase::FinishMovementBetweenModules);
  GameEvents::OnCancelDwellerMovement.Remove(this, &CharacterBase::CancelDwellerMovement);
  GameEvents::OnCancelCharacterSelection.Remove(this, &CharacterBase::CancelDwellerMovement);
  GameEvents::OnResumeDwellerTraining.Remove(this, &CharacterBase::ResumeTraining);
  GameEvents::OnResumeDwellerTrainingCompleted.Remove(this, &CharacterBase::ResumeTrainingCompleted);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &CharacterBase::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &CharacterBase::FTUEResetState);
  TutorialState::OnStepUnanswered.Remove(this, &CharacterBase::StepUnanswered);
  GameEvents::BattleEnd.Remove(this, &CharacterBase::BattleEnd);
  GameEvents::OnSpeedUpDwellerTraining.Remove(this, &CharacterBase::SpeedUpTraining);
  DwellersTrainingAccountManager::OnSpeedUpTraining.Remove(this, &CharacterBase::SpeedUpResourceTraining);
  DwellersTrainingFoodManager::OnSpeedUpTraining.Remove(this, &CharacterBase::SpeedUpResourceTraining);
  DwellersTrainingGunpowderManager::OnSpeedUpTraining.Remove(this, &CharacterBase::SpeedUpResourceTraining);
  MissionsEvents::OnOpenPopup.Remove(this, &CharacterBase::TurnOutlineOff);
  InventoryEvents::OnOpen.Remove(this, &CharacterBase::TurnOutlineOff);
  InventoryEvents::OnEquipItem.Remove(this, &CharacterBase::EquipItem);
  InventoryEvents::OnUnequipItem.Remove(this, &CharacterBase::UnequipItem);
  OnSelected.Remove(this, &CharacterBase::CharacterSelected);
  if (CharacterZizerizTrainingHUD* hud = _trainingHUD.get()) {
    hud->OnRecollect.Remove(this, &CharacterBase::RecollectTrainingCompleted);
  }
}

// ---- selection

void CharacterBase::Deselect() { TurnOutlineOff(); }

// The model is touched only when the dweller was selected, but the flag is cleared in any case, so
// repeated calls and characters without a model are fine.
void CharacterBase::TurnOutlineOff() {
  if (_selected && _modelBase) _modelBase->ShowOutline(false);
  _selected = false;
}

// The end of an overlay or a turn must not override a tutorial rule: while _ftueState is set,
// _isSelectable keeps the value the rule gave it until FTUEResetState runs.
void CharacterBase::SelectableUnlessTutorial() {
  if (!_ftueState) _isSelectable = true;
}

// The event reaches all characters, and the UID test limits the block to the one that moves. The
// two room ids are not needed for that.
void CharacterBase::StarMovementBetweenModules(const std::string& uid, const std::string&, const std::string&) {
  if (IsThisDweller(uid)) _isSelectable = false;
}

void CharacterBase::FinishMovementBetweenModules(UnitInfoData& state, const std::string&, const std::string&) {
  if (IsThisDweller(state.UID)) _isSelectable = true;
}

void CharacterBase::CancelDwellerMovement(UnitInfoData& state) {
  if (IsThisDweller(state.UID)) Deselect();
}

// The sender must skip its own event. SelectingTap raises OnSelected before it flips _selected, so
// deselecting here would turn a selected dweller's second tap into true, then false, then true
// again, and it could never be tapped off.
void CharacterBase::CharacterSelected(CharacterBase& character) {
  if (&character == this) return;
  // Another character object bound to the same dweller does not count as a different selection, so
  // the UID decides and not the address alone.
  if (!character._unitInfoData || !IsThisDweller(character._unitInfoData->UID)) Deselect();
}

// ---- taps

void CharacterBase::Select() {
  // Blocked presses leave _timeWasPressed alone. Release makes the same test, since a block may
  // begin or end while the finger is down.
  if (!_isSelectable || _helpOpened) return;
  _timeWasPressed = engine::Engine::Current().time();
  engine::Log::Info("<b>CharacterBase</b> Select: " + UID());
}

// A press counts as a tap when it is let go within _timeAllowedToBeSelected; a longer one is
// dropped without a word. Resetting the time to 0 means a release with no press before it is
// measured from the start of the game clock.
void CharacterBase::Release() {
  if (!_isSelectable || _helpOpened) return;
  if (engine::Engine::Current().time() - _timeWasPressed <= _timeAllowedToBeSelected) ClickSelection();
  _timeWasPressed = 0;
}

// Runs a tap through its gates in order: the collection lock, the running state, the tutorial's
// control on the object. Then finished trainings and a waiting mood are collected, and selection
// comes last, only if nothing was collected.
void CharacterBase::ClickSelection() {
  if (!_unitInfoData) return;
  UnitInfoData& state = *_unitInfoData;
  // The copy keeps the id steady for the events below, even if a handler changes the state in
  // between.
  const std::string uid = state.UID;
  // This lock belongs to collecting and ends through Resume. It is separate from _isSelectable,
  // which overlays, moves and the tutorial control.
  if (!_canBeSelected) {
    engine::Log::Info("<color=blue>Dweller</color> " + uid + " can't be selected yet!");
    return;
  }
  // The test stands before the collecting, so a finished training also waits until the dweller
  // stops running.
  if (_zizerizAnimationController && _zizerizAnimationController->CurrentState() == State::RUNNING) {
    engine::Log::Info("Character <b>" + uid +
                      "</b> is <color=magenta>Running</color>, wait until change its current state to select it");
    return;
  }
  if (_ftueUseControl && !_ftueUseControl->IsAllowed()) return;

  bool collected = false;
  // Shared by the four tracks. It marks the tap as used up and blocks further taps until Resume
  // runs after kCollectionLock; with several tracks finished it runs once for each.
  const auto lock = [this, &collected] {
    _canBeSelected = false;
    collected = true;
    Invoke("Resume", [this] { Resume(); }, kCollectionLock);
  };
  // The fighter track just raises an event, and its effect comes later from
  // RecollectTrainingCompleted. The three resource tracks below show the effect at once and hand
  // the state to their manager, whose asynchronous work is not awaited.
  if (state.TrainingWasCompleted) {
    lock();
    GameEvents::OnCollectTrainingCompleted.Invoke(uid);
  }
  if (state.AccountTrainingWasCompleted) {
    lock();
    ShowVFXTrainingCollected();
    if (auto* manager = DwellersTrainingAccountManager::Instance()) manager->CollectAccountTrainingCompleted(_unitInfoData).Forget();
  }
  if (state.FoodTrainingWasCompleted) {
    lock();
    ShowVFXTrainingCollected();
    if (auto* manager = DwellersTrainingFoodManager::Instance()) manager->CollectFoodTrainingCompleted(_unitInfoData).Forget();
  }
  if (state.GunpowderTrainingWasCompleted) {
    lock();
    ShowVFXTrainingCollected();
    if (auto* manager = DwellersTrainingGunpowderManager::Instance()) manager->CollectGunpowderTrainingCompleted(_unitInfoData).Forget();
  }
  // A mood uses up the tap but sets no lock, so the next tap is handled straight away.
  if (MoodForCollection()) {
    collected = true;
    GameEvents::OnCollectDwellerMood.Invoke(uid);
  }
  // The collecting above does not look at _isSelectable or _helpOpened, but selecting must respect
  // them whichever way ClickSelection was reached.
  if (collected || !_isSelectable || _helpOpened) return;
  SelectingTap();
}

void CharacterBase::SelectingTap() {
  engine::Log::Info("<b>CharacterBase</b> Release: " + UID());
  // The event goes out before the flip, so the other characters have dropped their outlines by the
  // time this one shows or hides its own.
  OnSelected.Invoke(*this);
  _selected = !_selected;
  if (_modelBase) _modelBase->ShowOutline(_selected);
  // A tap reports to the tutorial only while a rule is set. ActionApplied can complete the step,
  // which brings FTUEResetState back to this character, so it stays the last thing done.
  if (_ftueState) {
    if (auto* listener = gameObject().GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
}

// During the tutorial no mood is offered, so the tap goes on to select the dweller, as the steps
// expect. A missing manager or state also means no mood.
bool CharacterBase::MoodForCollection() const {
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return false;
  const MoodDwellersManager* moods = MoodDwellersManager::Instance();
  return moods && _unitInfoData && moods->MoodForCollectionByDweller(_unitInfoData->UID);
}

// ---- the tutorial's rules

void CharacterBase::FTUEUnselectable() {
  // The flag has to be set along with _isSelectable; without it, closing an upgrade sheet would
  // make the dweller selectable again.
  _ftueState = true;
  _isSelectable = false;
}

// Which dweller may be tapped and which one carries the pointer are separate choices. An empty uid
// makes nobody selectable while the pointer can still sit over the dweller named by pointerOver.
void CharacterBase::OnlySelectable(const std::string& uid, const std::string& pointerOver) {
  _ftueState = true;
  _isSelectable = !uid.empty() && IsThisDweller(uid);
  if (auto* listener = gameObject().GetComponent<FTUEElementListener>()) {
    if (IsThisDweller(pointerOver)) {
      listener->ShowIndicatorFromOutside();
    } else {
      listener->HideIndicator();
    }
  }
}

// Drops the rule and the pointer together. It frees the dweller outright, not to some value
// remembered from before the rule.
void CharacterBase::FTUEResetState() {
  _ftueState = false;
  _isSelectable = true;
  if (_FTUEIndicator) _FTUEIndicator->SetActive(false);
}

// ---- fighter training

void CharacterBase::RecollectTrainingCompleted() {
  if (!_unitInfoData) return;
  UnitInfoData& state = *_unitInfoData;
  // A training still running, or one already collected, is refused. This is what makes a second
  // press of the collect button harmless.
  if (state.IsTraining || !state.TrainingWasCompleted) return;
  state.IsTraining = false;
  state.TrainingDuration = 0;
  state.TimestampStartTraining = 0;
  if (DwellersTrainingManager* trainings = DwellersTrainingManager::Instance()) {
    // The level goes up before the settings row is read below, so the new maximum comes from the
    // new level. With rows of 100 and 150, going from level 1 to 2 with an outfit of defence 20
    // gives 150 + 20 = 170.
    trainings->IncreaseTrainingLevel(state);
    trainings->CollectTrainingCompleted(state);
  }
  ShowVFXTrainingCollected();
  const PlayerData* player = PlayerData::Instance();
  const float rowMax = player ? static_cast<float>(player->GetCurrentTrainingSettingsData(state).newInitialMaxHealth) : 0;
  const float max = rowMax + (_clothEquiped ? _clothEquiped->Defense : 0.0f);
  // Only the maximum changes; the current hit points stay as they are, so a dweller at 37 is still
  // at 37 afterwards.
  if (Health* h = health()) h->set_MaxHealth(max);
  state.MaxHealth = static_cast<int>(max);
  if (auto* hud = _trainingHUD.get()) hud->RecollectionCompleted();
  GameEvents::OnRecollectTrainingCompleted.Invoke(state);
}

// Clears the fighter track without raising the level or the maximum. The HUD gets the same call as
// after a collection, which takes down its collect button.
void CharacterBase::CancelTraining() {
  if (!_unitInfoData) return;
  UnitInfoData& state = *_unitInfoData;
  state.IsTraining = false;
  state.TrainingWasCompleted = false;
  state.TimestampStartTraining = 0;
  state.TrainingDuration = 0;
  state.TrainingRemainingTime = 0;
  if (auto* hud = _trainingHUD.get()) hud->RecollectionCompleted();
}

// The four HUDs share one state record and one camera. The method is called again on each resume
// and each return to the shelter view.
void CharacterBase::InitTrainingHUDs() {
  engine::Camera* camera = ShelterCamera();
  if (auto* hud = _trainingHUD.get()) hud->Init(_unitInfoData, camera);
  if (auto* hud = _accountTrainingHUD.get()) hud->Init(_unitInfoData, camera);
  if (auto* hud = _foodTrainingHUD.get()) hud->Init(_unitInfoData, camera);
  if (auto* hud = _gunpowderTrainingHUD.get()) hud->Init(_unitInfoData, camera);
}

// Runs for the fighter track only. Without a known room the HUDs are set up but the training flags
// stay as they were, since nothing says the training is void.
void CharacterBase::ResumeTraining(UnitInfoData& state, int /*seconds*/) {
  if (!IsThisDweller(state.UID)) return;
  InitTrainingHUDs();
  const auto kind = RoomKindOf(state);
  if (!kind) return;
  if (kind->Type == Types::TRAINING) {
    // The progress runs against the whole duration kept in the state, not against the seconds that
    // came with the event.
    if (auto* hud = _trainingHUD.get()) hud->StartTraining(static_cast<float>(state.TrainingDuration));
    return;
  }
  // A fighter training outside a gym is no training: neither running nor waiting to be
  // collected.
  state.TrainingWasCompleted = false;
  state.IsTraining = false;
}

// The kind of room decides which track is ready, so exactly one of the four HUDs offers its
// collect button. A room of another kind clears the fighter flags, and an unknown room changes
// nothing.
void CharacterBase::ResumeTrainingCompleted(UnitInfoData& state) {
  if (!IsThisDweller(state.UID)) return;
  InitTrainingHUDs();
  const auto kind = RoomKindOf(state);
  if (!kind) return;
  switch (kind->Type) {
    case Types::TRAINING:
      if (auto* hud = _trainingHUD.get()) hud->ShowTrainingRecollection();
      break;
    case Types::ACCOUNT_OFFICE:
      if (auto* hud = _accountTrainingHUD.get()) hud->ShowTrainingRecollection();
      break;
    case Types::KITCHEN:
      if (auto* hud = _foodTrainingHUD.get()) hud->ShowTrainingRecollection();
      break;
    case Types::ARMOURER_ACADEMY:
      if (auto* hud = _gunpowderTrainingHUD.get()) hud->ShowTrainingRecollection();
      break;
    default:
      state.TrainingWasCompleted = false;
      state.IsTraining = false;
      break;
  }
}

// ---- the level-up effect

void CharacterBase::SpeedUpTraining(const std::string& uid) {
  if (IsThisDweller(uid)) ShowVFXTrainingCollected();
}

// The resource managers report a whole state where the fighter event sends an id; both lead to the
// same effect.
void CharacterBase::SpeedUpResourceTraining(UnitInfoData& state) { SpeedUpTraining(state.UID); }

void CharacterBase::ShowVFXTrainingCollected() { StartCoroutine(LevelUpEffect()); }

engine::Routine CharacterBase::LevelUpEffect() {
  // Real time, so the effect appears even while the game clock is stopped. The five seconds it
  // stays are game time and do pause.
  co_await engine::WaitForSecondsRealtime{0.3f};
  const DwellersTrainingManager* trainings = DwellersTrainingManager::Instance();
  // An empty template name means no effect is set up, and the routine ends quietly.
  if (!trainings || trainings->VFXLevelUp().empty()) co_return;
  engine::GameObject* effect = engine().Instantiate(trainings->VFXLevelUp());
  if (!effect) co_return;
  // The parent is set first so that the offset is taken relative to the dweller and the effect
  // moves with it.
  effect->SetParent(&gameObject());
  effect->transform().localPosition = trainings->VFXOffset();
  // The effect may be destroyed by others during the wait, so a reference is kept across it and
  // tested before Destroy.
  const engine::Ref<engine::GameObject> shown = effect->ref();
  co_await engine::WaitForSeconds{5.0f};
  if (engine::GameObject* still = shown.get()) engine().Destroy(*still);
}

// ---- back in the shelter

engine::Camera* CharacterBase::ShelterCamera() const {
  const PlayerData* player = PlayerData::Instance();
  return player ? player->ZizerizCamera() : nullptr;
}

void CharacterBase::HealthFromState() {
  Health* h = health();
  if (!h || !_unitInfoData) return;
  h->SetInitialHealth(static_cast<float>(_unitInfoData->Health), static_cast<float>(_unitInfoData->MaxHealth));
}

// Callers must have tested _unitInfoData. backInside tells a real return from a mere look at the
// shelter: only the return clears IsOutsideZizeriz.
void CharacterBase::HomeFromBarracks(bool backInside) {
  UnitInfoData& state = *_unitInfoData;
  state.IsExploring = false;
  state.TimestampStartRecovering = 0;
  if (backInside) state.IsOutsideZizeriz = false;
  HealthFromState();
  EquipBasedOnData();
}

// Copies that fight in a battle are left out, so their state is not overwritten by the return.
// Unlike ZizerizView, this does not depend on the kind of room.
void CharacterBase::BackToZizeriz() {
  if (!_unitInfoData || _isOnBattle) return;
  if (!PlayerData::Instance()) {
    engine::Log::Info("<color=red>Player Data is null for dweller: '" + _unitInfoData->UID + "'</color>");
    return;
  }
  UnitInfoData& state = *_unitInfoData;
  state.IsExploring = false;
  state.TimestampStartRecovering = 0;
  state.IsOutsideZizeriz = false;
  HealthFromState();
  if (_canDebug) engine::Log::Info("Back to shelter: " + gameObject().name());
  EquipBasedOnData();
}

void CharacterBase::BackToZizerizAfterDead(const std::string& uid) {
  if (IsThisDweller(uid)) BackToZizeriz();
}

// Looking at the shelter restores barracks dwellers from their stored values but leaves
// IsOutsideZizeriz as it is. A dweller without a known room gets neither that nor its HUDs set up.
void CharacterBase::ZizerizView() {
  if (!_unitInfoData) return;
  if (!PlayerData::Instance()) {
    engine::Log::Info("<color=red>Player Data is null for dweller: '" + _unitInfoData->UID + "'</color>");
    return;
  }
  const auto kind = RoomKindOf(*_unitInfoData);
  if (!kind) return;
  if (kind->Type == Types::BARRACKS) HomeFromBarracks(false);
  InitTrainingHUDs();
}

void CharacterBase::ExploringTeamDefeated() {
  if (!_unitInfoData) return;
  // The defeat is told while the battle still covers the shelter, whose characters are
  // inactive then; the return starts once the character is shown again.
  if (gameObject().activeInHierarchy()) {
    StartCoroutine(WaitThenReturnFromDefeat());
  } else {
    _returnFromDefeatPending = true;
  }
}

// The exchange reads and clears the flag in one step, so one defeat gives one return however often
// the character is hidden and shown later.
void CharacterBase::OnEnable() {
  if (std::exchange(_returnFromDefeatPending, false) && _unitInfoData) StartCoroutine(WaitThenReturnFromDefeat());
}

engine::Routine CharacterBase::WaitThenReturnFromDefeat() {
  co_await engine::WaitForSeconds{1.0f};
  // The state and the room are looked up after the wait, because either may have changed during
  // that second. Only barracks dwellers come home.
  if (!_unitInfoData) co_return;
  const auto kind = RoomKindOf(*_unitInfoData);
  if (kind && kind->Type == Types::BARRACKS) HomeFromBarracks(true);
}

// ---- battle copies

void CharacterBase::TakeDamage(float /*damage*/, CConstants::DamageTypes /*type*/) {
  if (!_unitInfoData || !_health) return;
  // Rounds down and keeps the result between 0 and the maximum. From 30 hit points, a hit of 12.5
  // leaves 17.5 and stores 17; a blow larger than what is left stores 0.
  const int left = static_cast<int>(std::floor(_health->CurrentHealth()));
  _unitInfoData->Health = std::max(0, std::min(left, _unitInfoData->MaxHealth));
}

// _battleEnd does two jobs: it is set by the first death and by the end of the battle. Either way
// later deaths go unreported until Revive clears it.
void CharacterBase::Dead() {
  if (_battleEnd || !_unitInfoData) return;
  _battleEnd = true;
  GameEvents::OnDwellerDeadOnBattle.Invoke(*_unitInfoData);
  engine::Log::Info("Unit '" + _unitInfoData->UID + "' has <color=red>died</color>!");
}

void CharacterBase::Revive(float /*hp*/) {
  if (!_battleEnd) return;
  _battleEnd = false;
  engine::Log::Info("Unit '" + UID() + "' has <color=green>revived</color>!");
}

// From here on a death is no longer reported, whichever side won.
void CharacterBase::BattleEnd(bool /*won*/) { _battleEnd = true; }

}  // namespace burrow
