/*
 * Drives the small world canvases above a dweller: the training bars with their collect button,
 * the name menu with its movement and inventory buttons, and the mood emoji. The events are static
 * and reach the HUDs of all dwellers, so the training and mood handlers first compare the uid with
 * the dweller handed over in Init. While a training runs, Update redraws the bar from the shared
 * UnitInfoData; at its end the bar gives way to the collect button and the room is queued for
 * collection. Awake hides the canvases and subscribes, and OnDestroy must undo each subscription,
 * since the events outlive the HUD.
 */
#include "dwellers/CharacterHUDs.h"

#include "backend/records/DwellerMoodData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/DwellersTrainingManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// A part that isn't set is skipped here and counts as hidden in Shown, so the HUDs need no null
// checks of their own before showing or hiding.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// Asks for the object's own switch; an inactive parent doesn't make it false.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
// Switches the canvas component and not its object, so components beside it keep running while
// nothing is drawn.
void SetShown(const engine::Ref<engine::ui::Canvas>& canvas, bool shown) {
  if (canvas) canvas->set_enabled(shown);
}
bool Shown(const engine::Ref<engine::ui::Canvas>& canvas) { return canvas && canvas->enabled(); }

// A canvas that turns to face a camera faces the one the HUD was given.
void FaceCamera(const engine::Ref<engine::ui::Canvas>& canvas, engine::Camera* camera) {
  // Without a camera the billboard keeps the one it already has, and a canvas without a billboard
  // is left as it stands.
  if (!canvas || !camera) return;
  if (auto* billboard = canvas->GetComponent<BillboardBehavior>()) billboard->_camera = camera->refAs<engine::Camera>();
}

// Everything in which the account, food and gunpowder HUDs differ.
struct HUDTrack {
  const char* hudName;  // the collect log's prefix
  const char* name;
  Types roomType;
  // Pointers to members: one template body reads the right field of any dweller with
  // `d.*t.remaining`, so the three tracks need no code of their own.
  float UnitInfoData::* remaining;
  int UnitInfoData::* duration;
  bool UnitInfoData::* training;
  bool UnitInfoData::* completed;
};

// Declared without a general body, so a manager that has no track of its own below fails to build
// instead of showing another track's values.
template <class Manager>
const HUDTrack& TrackOf();
template <>
const HUDTrack& TrackOf<DwellersTrainingAccountManager>() {
  // Built on the first call and kept, so the reference handed out stays valid and Update can ask
  // for it each frame at little cost.
  static const HUDTrack track{"AccountTrainingHUD",
                              "Account",
                              Types::ACCOUNT_OFFICE,
                              &UnitInfoData::AccountTrainingRemainingTime,
                              &UnitInfoData::AccountTrainingDuration,
                              &UnitInfoData::IsAccountTraining,
                              &UnitInfoData::AccountTrainingWasCompleted};
  return track;
}
template <>
const HUDTrack& TrackOf<DwellersTrainingFoodManager>() {
  static const HUDTrack track{"FoodTrainingHUD",
                              "Food",
                              Types::KITCHEN,
                              &UnitInfoData::FoodTrainingRemainingTime,
                              &UnitInfoData::FoodTrainingDuration,
                              &UnitInfoData::IsFoodTraining,
                              &UnitInfoData::FoodTrainingWasCompleted};
  return track;
}
template <>
const HUDTrack& TrackOf<DwellersTrainingGunpowderManager>() {
  static const HUDTrack track{"GunpowderTrainingHUD",
                              "Gunpowder",
                              Types::ARMOURER_ACADEMY,
                              &UnitInfoData::GunpowderTrainingRemainingTime,
                              &UnitInfoData::GunpowderTrainingDuration,
                              &UnitInfoData::IsGunpowderTraining,
                              &UnitInfoData::GunpowderTrainingWasCompleted};
  return track;
}
}  // namespace

// ---- what the training HUDs share

bool CharacterTrainingHUDBase::CanvasShown() const { return Shown(_canvas); }
bool CharacterTrainingHUDBase::RecollectShown() const { return Shown(_btnRecollect); }
bool CharacterTrainingHUDBase::ProgressShown() const { return Shown(_trainingProgress); }
void CharacterTrainingHUDBase::ShowCanvas(bool shown) { SetShown(_canvas, shown); }
void CharacterTrainingHUDBase::ShowRecollect(bool shown) { SetShown(_btnRecollect, shown); }
void CharacterTrainingHUDBase::ShowProgress(bool shown) { SetShown(_trainingProgress, shown); }

// True only the first time, which lets a caller subscribe exactly once. A later call changes
// nothing, not even the dweller or the camera.
bool CharacterTrainingHUDBase::InitOnce(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) {
  if (_wasInitialized) return false;
  _wasInitialized = true;
  // Undoes the hiding done in Awake; from here on the bar and the button are switched on their
  // own.
  ShowCanvas(true);
  _dwellerData = dweller;
  _camera = camera;
  FaceCamera(_canvas, camera);
  return true;
}

// The bar shows what is left and so runs empty: 15 s remaining of 60 fills a quarter. A duration
// of 0 gives an empty bar instead of a division by zero.
void CharacterTrainingHUDBase::ShowBar(float remaining, int duration) {
  if (_imgFillProgressBar) {
    _imgFillProgressBar->set_fillAmount(duration == 0 ? 0.0f : remaining / static_cast<float>(duration));
  }
  if (_txtProgressTime) _txtProgressTime->text = Utils::FormatTime(remaining);
}

void CharacterTrainingHUDBase::ShowCompleted() {
  ShowProgress(false);
  ShowCanvas(true);
  // Queued once per completion, though the bar may report it every frame.
  const bool queued = RecollectShown();
  // Has to come after `queued` was read. Shown first, the button would look as if the room had
  // been queued already, and it never would be.
  ShowRecollect(true);
  // The queue is an optional hook; what goes into it is the room's uid, not the dweller's.
  if (!queued && _dwellerData && DwellersManager::queueRoomCollection) {
    DwellersManager::queueRoomCollection(_dwellerData->ModuleUID);
  }
}

// Without a player there is no screen to ask for, and the answer is false, so Update leaves the
// HUD alone.
bool CharacterTrainingHUDBase::ShelterShown() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ;
}

// ---- the fighter HUD

void CharacterZizerizTrainingHUD::Awake() {
  ShowCanvas(false);
  GameEvents::OnCollectTrainingCompleted.Add(this, &CharacterZizerizTrainingHUD::CharacterSelection);
  GameEvents::OnCompleteDwellerTraining.Add(this, &CharacterZizerizTrainingHUD::TrainingWasCompleted);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &CharacterZizerizTrainingHUD::MoveDweller);
  GameEvents::OnSpeedUpDwellerTraining.Add(this, &CharacterZizerizTrainingHUD::SpeedUpTraining);
  GameEvents::OnInitialized.Add(this, &CharacterZizerizTrainingHUD::GameInitialization);
}

void CharacterZizerizTrainingHUD::OnDestroy() {
  GameEvents::OnCollectTrainingCompleted.Remove(this, &CharacterZizerizTrainingHUD::CharacterSelection);
  GameEvents::OnCompleteDwellerTraining.Remove(this, &CharacterZizerizTrainingHUD::TrainingWasCompleted);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &CharacterZizerizTrainingHUD::MoveDweller);
  GameEvents::OnSpeedUpDwellerTraining.Remove(this, &CharacterZizerizTrainingHUD::SpeedUpTraining);
  GameEvents::OnInitialized.Remove(this, &CharacterZizerizTrainingHUD::GameInitialization);
  // These two were added in Init, not in Awake, so they are only taken back when Init got that
  // far.
  if (_followsManager) {
    DwellersTrainingManager::OnStartTrainingDweller.Remove(this, &CharacterZizerizTrainingHUD::StartTrainingDweller);
    DwellersTrainingManager::OnStopTrainingDweller.Remove(this, &CharacterZizerizTrainingHUD::StopTrainingDweller);
  }
}

void CharacterZizerizTrainingHUD::Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) {
  // The guard keeps a repeated Init from subscribing again, which would run the start and stop
  // handlers twice for each event.
  if (!InitOnce(dweller, camera)) return;
  _followsManager = true;
  DwellersTrainingManager::OnStartTrainingDweller.Add(this, &CharacterZizerizTrainingHUD::StartTrainingDweller);
  DwellersTrainingManager::OnStopTrainingDweller.Add(this, &CharacterZizerizTrainingHUD::StopTrainingDweller);
}

void CharacterZizerizTrainingHUD::Update() {
  // Most dwellers have neither a bar nor a collection to keep: the screen is asked only then.
  if (!_dwellerData || !(RecollectShown() || _dwellerData->IsTraining) || !ShelterShown()) return;
  // A dweller that was moved out of the training room loses its collect button, as the collection
  // belongs to that room.
  if (RecollectShown() && DwellersManager::RoomTypeOf(*_dwellerData) != Types::TRAINING) ShowRecollect(false);
  if (_dwellerData->IsTraining) UpdateTrainingProgressBar();
}

// The seconds are not used: the bar reads remaining time and duration from the dweller's data. It
// is updated last because a training with no time left goes straight to ShowCompleted, which must
// be able to hide the bar shown here.
void CharacterZizerizTrainingHUD::StartTraining(float /*seconds*/) {
  ShowRecollect(false);
  ShowProgress(true);
  ShowCanvas(true);
  UpdateTrainingProgressBar();
}

void CharacterZizerizTrainingHUD::StartTrainingDweller(UnitInfoData& dweller) {
  if (IsThisDweller(dweller.UID)) StartTraining(static_cast<float>(dweller.TrainingDuration));
}

void CharacterZizerizTrainingHUD::UpdateTrainingProgressBar() {
  if (!_dwellerData) return;
  const UnitInfoData& d = *_dwellerData;
  ShowBar(d.TrainingRemainingTime, d.TrainingDuration);
  // The remaining time alone decides here, while the resource HUDs also wait for their completed
  // flag.
  if (d.TrainingRemainingTime <= 0) {
    ShowCompleted();
  } else if (RecollectShown()) {
    // Time is left again, so a button from an earlier training is withdrawn. That also lets the
    // next completion queue its room, since ShowCompleted queues only when the button was hidden.
    ShowRecollect(false);
  }
}

// Hides the bar only. The collect button stays, so a stop that arrives after the completion
// doesn't take the collection away.
void CharacterZizerizTrainingHUD::StopTrainingDweller(UnitInfoData& dweller) {
  if (IsThisDweller(dweller.UID)) ShowProgress(false);
}

void CharacterZizerizTrainingHUD::SpeedUpTraining(std::string uid) {
  if (!IsThisDweller(uid)) return;
  engine::Log::Info("<color=blue>Speed up Training from " + uid + "</color>");
  ShowRecollect(false);
  // The bar stays hidden after this, because UpdateTrainingProgressBar fills it but never shows
  // it; only a new start does. The completion event brings up the collect button.
  ShowProgress(false);
}

void CharacterZizerizTrainingHUD::TrainingWasCompleted(UnitInfoData& dweller) {
  if (IsThisDweller(dweller.UID)) ShowCompleted();
}

// This and the next two act on the HUD they are called on, without a uid check, so the caller must
// pick the right dweller's.
void CharacterZizerizTrainingHUD::ShowTrainingRecollection() { ShowCompleted(); }
void CharacterZizerizTrainingHUD::ResumeTrainingCompleted() { ShowCompleted(); }
void CharacterZizerizTrainingHUD::RecollectionCompleted() { ShowRecollect(false); }

// Collects for this dweller only while its training is marked completed and no earlier collection
// holds the lock. The collect button isn't hidden here; that is left to RecollectionCompleted, a
// new start or the next Update.
void CharacterZizerizTrainingHUD::CharacterSelection(std::string uid) {
  if (!IsThisDweller(uid) || !_canBeSelected || !_dwellerData->TrainingWasCompleted) return;
  const UnitInfoData& d = *_dwellerData;
  engine::Log::Info("<color=blue>Recollect Training completed from " + uid + ", is training: " +
                    (d.IsTraining ? "True" : "False") +
                    ", training was completed: " + (d.TrainingWasCompleted ? "True" : "False") + "</color>");
  PlaySceneSfx(Sfx::PICK_UP_TRAINING);
  // Locked before OnRecollect is raised, so a listener that sends the collect event again is
  // turned away. Resume follows after kCollectLock.
  _canBeSelected = false;
  Invoke("Resume", [this] { Resume(); }, kCollectLock);
  OnRecollect.Invoke();
  // The first collection removes the hint and stores that it was seen, saved at once so that it
  // holds after a restart.
  if (engine::GameObject* hint = _firstTimeIndicator.get()) {
    engine().Destroy(*hint);
    _firstTimeIndicator = {};
    engine::PlayerPrefs::SetInt(PlayerData::FirstTimeCollectingTrainingKey, 1);
    engine::PlayerPrefs::Save();
  }
}

void CharacterZizerizTrainingHUD::MoveDweller(std::string uid, std::string /*from*/, std::string /*to*/) {
  if (!IsThisDweller(uid)) return;
  // Moving the dweller removes the hint too, but stores nothing: the first collection has not been
  // made yet.
  if (engine::GameObject* hint = _firstTimeIndicator.get()) engine().Destroy(*hint);
  _firstTimeIndicator = {};
}

// ---- the account, food and gunpowder HUDs

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::Awake() {
  using Self = CharacterZizerizResourceTrainingHUD<Manager>;
  ShowCanvas(false);
  // Each manager class has events of its own, so a food HUD never hears an account training. All
  // are hooked in Awake, and the uid check in the handlers picks out the dweller.
  Manager::OnStartTraining.Add(this, &Self::StartTraining);
  Manager::OnResumeTraining.Add(this, &Self::ResumeTrainingInProgress);
  Manager::OnStopTraining.Add(this, &Self::StopTrainingDweller);
  Manager::OnCompleteTraining.Add(this, &Self::TrainingWasCompleted);
  // A completion found on resuming is shown like one that has just happened, hence the same
  // handler.
  Manager::OnResumeTrainingCompleted.Add(this, &Self::TrainingWasCompleted);
  Manager::OnSpeedUpTraining.Add(this, &Self::SpeedUpTraining);
  Manager::OnCompleteTrainingWasCollected.Add(this, &Self::CollectCompletedTraining);
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::OnDestroy() {
  using Self = CharacterZizerizResourceTrainingHUD<Manager>;
  // Must mirror Awake line by line: an event left out here would go on calling a destroyed HUD.
  Manager::OnStartTraining.Remove(this, &Self::StartTraining);
  Manager::OnResumeTraining.Remove(this, &Self::ResumeTrainingInProgress);
  Manager::OnStopTraining.Remove(this, &Self::StopTrainingDweller);
  Manager::OnCompleteTraining.Remove(this, &Self::TrainingWasCompleted);
  Manager::OnResumeTrainingCompleted.Remove(this, &Self::TrainingWasCompleted);
  Manager::OnSpeedUpTraining.Remove(this, &Self::SpeedUpTraining);
  Manager::OnCompleteTrainingWasCollected.Remove(this, &Self::CollectCompletedTraining);
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::Update() {
  const HUDTrack& t = TrackOf<Manager>();
  // A shared_ptr has no `->*` operator, so the member pointer is applied to the raw pointer from
  // get().
  if (!_dwellerData || !(RecollectShown() || _dwellerData.get()->*t.training) || !ShelterShown()) return;
  // Each track has a room type of its own: a dweller with finished food training who is moved out
  // of the kitchen loses the button.
  if (RecollectShown() && DwellersManager::RoomTypeOf(*_dwellerData) != t.roomType) ShowRecollect(false);
  if (_dwellerData.get()->*t.training) UpdateTrainingProgressBar();
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::UpdateTrainingProgressBar() {
  if (!_dwellerData) return;
  const HUDTrack& t = TrackOf<Manager>();
  const UnitInfoData& d = *_dwellerData;
  ShowBar(d.*t.remaining, d.*t.duration);
  // Both are needed: the time can reach 0 before the completed flag is set. Until then the button
  // stays hidden, so nothing is offered that can't be collected yet.
  if (d.*t.remaining <= 0 && d.*t.completed) {
    ShowCompleted();
  } else if (RecollectShown()) {
    ShowRecollect(false);
  }
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::StartTraining(UnitInfoData& dweller) {
  // The start event goes to every HUD of this track, one for each dweller, and only the matching
  // one reacts.
  if (!IsThisDweller(dweller.UID)) return;
  ShowRecollect(false);
  ShowProgress(true);
  ShowCanvas(true);
  UpdateTrainingProgressBar();
}

// Like StartTraining, but the canvas isn't touched: it shows if InitOnce has already switched it
// on. The seconds go unused, as the bar reads the dweller's data.
template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::ResumeTrainingInProgress(UnitInfoData& dweller, int /*seconds*/) {
  if (!IsThisDweller(dweller.UID)) return;
  ShowRecollect(false);
  ShowProgress(true);
  UpdateTrainingProgressBar();
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::StopTrainingDweller(UnitInfoData& dweller) {
  if (IsThisDweller(dweller.UID)) ShowProgress(false);
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::TrainingWasCompleted(UnitInfoData& dweller) {
  if (IsThisDweller(dweller.UID)) ShowCompleted();
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::SpeedUpTraining(UnitInfoData& dweller) {
  if (!IsThisDweller(dweller.UID)) return;
  engine::Log::Info("<color=blue>Speed up Training from " + dweller.UID + "</color>");
  ShowRecollect(false);
  ShowProgress(false);
}

// Answers a collection that has already happened, so it has neither the lock nor the completed
// check of the fighter HUD and hides the button straight away.
template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::CollectCompletedTraining(UnitInfoData& dweller) {
  if (!IsThisDweller(dweller.UID)) return;
  const HUDTrack& t = TrackOf<Manager>();
  engine::Log::Info(std::string("<b>") + t.hudName + "</b> :: <color=blue>Collect " + t.name +
                    " Training completed from " + dweller.UID + "</color>");
  PlaySceneSfx(Sfx::PICK_UP_TRAINING);
  ShowRecollect(false);
}

template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::ShowTrainingRecollection() {
  ShowCompleted();
}
template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::ResumeTrainingCompleted() {
  ShowCompleted();
}
template <class Manager>
void CharacterZizerizResourceTrainingHUD<Manager>::RecollectionCompleted() {
  ShowRecollect(false);
}

// The template bodies live in this .cpp, so other code can link only against the managers listed
// here. A further track needs a line here and a TrackOf specialization above.
template class CharacterZizerizResourceTrainingHUD<DwellersTrainingAccountManager>;
template class CharacterZizerizResourceTrainingHUD<DwellersTrainingFoodManager>;
template class CharacterZizerizResourceTrainingHUD<DwellersTrainingGunpowderManager>;

// ---- the selection HUD

void CharacterZizerizSelectionHUD::Awake() {
  SetShown(_canvas, false);
  SetShown(_newUnitCanvas, false);
  CharacterBase::OnSelected.Add(this, &CharacterZizerizSelectionHUD::CharacterWasSelected);
  // Lambdas can't be named again for Remove, so OnDestroy takes these off with RemoveAll(this);
  // the member functions are removed one by one.
  GameEvents::StartGame.Add(this, [this](PlayerData& player) { _playerData = &player; });
  // From here on come the events that draw the player's attention elsewhere, such as a room, the
  // market or building. Each closes the name menu, whichever dweller it belongs to.
  GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData&) { Hide(); });
  GameEvents::OnGlobalView.Add(this, &CharacterZizerizSelectionHUD::Hide);
  GameEvents::OnOpenMarket.Add(this, [this](auto) { Hide(); });
  GameEvents::OnStartBuildingMode.Add(this, [this](auto&) { Hide(); });
  GameEvents::OnStartZizerizRotation.Add(this, &CharacterZizerizSelectionHUD::Hide);
  InventoryEvents::OnOpen.Add(this, &CharacterZizerizSelectionHUD::Hide);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &CharacterZizerizSelectionHUD::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &CharacterZizerizSelectionHUD::FTUEResetState);
}

void CharacterZizerizSelectionHUD::OnDestroy() {
  CharacterBase::OnSelected.Remove(this, &CharacterZizerizSelectionHUD::CharacterWasSelected);
  GameEvents::StartGame.RemoveAll(this);
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
  GameEvents::OnGlobalView.Remove(this, &CharacterZizerizSelectionHUD::Hide);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnStartBuildingMode.RemoveAll(this);
  GameEvents::OnStartZizerizRotation.Remove(this, &CharacterZizerizSelectionHUD::Hide);
  InventoryEvents::OnOpen.Remove(this, &CharacterZizerizSelectionHUD::Hide);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &CharacterZizerizSelectionHUD::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &CharacterZizerizSelectionHUD::FTUEResetState);
}

// Has no guard like InitOnce: it subscribes nothing, so it can run again with new data. The player
// given here replaces the one taken from StartGame, even when it is null.
void CharacterZizerizSelectionHUD::Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera,
                                        bool newUnit, PlayerData* player) {
  _data = dweller;
  _camera = camera;
  FaceCamera(_canvas, camera);
  FaceCamera(_newUnitCanvas, camera);
  SetShown(_newUnitCanvas, newUnit);
  _playerData = player;
}

bool CharacterZizerizSelectionHUD::NameShown() const { return Shown(_canvas); }
bool CharacterZizerizSelectionHUD::BadgeShown() const { return Shown(_newUnitCanvas); }
void CharacterZizerizSelectionHUD::Hide() { SetShown(_canvas, false); }

// Runs on the HUDs of all dwellers for each selection: the chosen one drops its "new" badge, the
// others close their menu, so only one stays open. Opening it is the work of CharacterSelected.
void CharacterZizerizSelectionHUD::CharacterWasSelected(CharacterBase& character) {
  if (!_data || !character._unitInfoData) return;
  if (IsThisDweller(character._unitInfoData->UID)) {
    SetShown(_newUnitCanvas, false);
  } else {
    Hide();
  }
}

void CharacterZizerizSelectionHUD::CharacterSelected(CharacterBase& character) {
  if (!_data || !character._unitInfoData || !IsThisDweller(character._unitInfoData->UID)) {
    Hide();
    return;
  }
  // The name is filled in only when the menu is about to open, so this has to be asked before the
  // next line flips it.
  if (!NameShown() && _txtName) _txtName->text = _data->BaseData.Name;
  // A toggle: selecting the same dweller again closes the menu.
  SetShown(_canvas, !NameShown());
  SetShown(_newUnitCanvas, false);
}

void CharacterZizerizSelectionHUD::Move() {
  if (!_data) return;
  const UnitInfoData& d = *_data;
  // Announced first with dweller and room, so listeners know who is moving before the room's own
  // event follows.
  GameEvents::OnSelectedCharacterForMovement.Invoke(d.UID, d.ModuleUID);
  Hide();
  // A dweller in a training room or account office raises a further event, as the move touches a
  // training there. For other room types the movement event above is all.
  switch (DwellersManager::RoomTypeOf(d)) {
    case Types::TRAINING:
      GameEvents::OnTryingMoveTrainingDweller.Invoke(*_data);
      break;
    case Types::ACCOUNT_OFFICE:
      GameEvents::OnTryingMoveAccountTrainingDweller.Invoke(*_data);
      break;
    default:
      break;
  }
  if (_canDebug) engine::Log::Info("Try to move character: " + d.UID + " from module '" + d.ModuleUID + "'");
  ReportToTutorial();
}

void CharacterZizerizSelectionHUD::Inventory() {
  if (!_data) return;
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke(_data->UID);
  Hide();
  ReportToTutorial();
}

void CharacterZizerizSelectionHUD::ReportToTutorial() {
  // Set only by a tutorial step that named this dweller, so ordinary use of the buttons reports
  // nothing.
  if (!_ftueState) return;
  if (FTUEElementListener* listener = _ftueListener.get()) listener->ActionApplied();
}

// Sets up a tutorial step: a button works only if the step allows it and this dweller is named.
// With (false, true, {"dweller_0"}), dweller_0 can be moved but not opened for its inventory,
// while dweller_1 has both buttons off and reports nothing.
void CharacterZizerizSelectionHUD::Prepare(bool inventory, bool movement, std::initializer_list<const char*> dwellers) {
  bool named = false;
  for (const char* uid : dwellers) named = named || IsThisDweller(uid);
  if (_btnInventory) _btnInventory->interactable = inventory && named;
  if (_btnMovement) _btnMovement->interactable = movement && named;
  _ftueState = named;
}

// Runs after each completed step and at the tutorial's end, so a restriction never outlasts its
// step.
void CharacterZizerizSelectionHUD::FTUEResetState() {
  if (_btnInventory) _btnInventory->interactable = true;
  if (_btnMovement) _btnMovement->interactable = true;
  _ftueState = false;
}
void CharacterZizerizSelectionHUD::FTUEFirstTimeDwellerMovementSelection() { Prepare(false, true, {"dweller_0"}); }
void CharacterZizerizSelectionHUD::FTUEFirstTimeDwellerInventorySelection() {
  Prepare(true, false, {"dweller_0", "dweller_1"});
}
void CharacterZizerizSelectionHUD::FTUESecondTimeDwellerMovementSelection() { Prepare(false, true, {"dweller_2"}); }
// Only the buttons go off; `_ftueState` keeps its value until the next Prepare or reset.
void CharacterZizerizSelectionHUD::FTUEDisabled() {
  if (_btnInventory) _btnInventory->interactable = false;
  if (_btnMovement) _btnMovement->interactable = false;
}
void CharacterZizerizSelectionHUD::FTUEUnitInventorySelectionForRecollection() {
  Prepare(true, false, {"dweller_0", "dweller_1"});
}

// ---- the mood HUD

void CharacterZizerizMoodHUD::Awake() {
  SetShown(_canvas, false);
  GameEvents::OnShowDwellerMood.Add(this, &CharacterZizerizMoodHUD::Show);
  GameEvents::OnCollectDwellerMood.Add(this, &CharacterZizerizMoodHUD::Collect);
}

void CharacterZizerizMoodHUD::OnDestroy() {
  GameEvents::OnShowDwellerMood.Remove(this, &CharacterZizerizMoodHUD::Show);
  GameEvents::OnCollectDwellerMood.Remove(this, &CharacterZizerizMoodHUD::Collect);
}

void CharacterZizerizMoodHUD::Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) {
  _dwellerData = dweller;
  _camera = camera;
  FaceCamera(_canvas, camera);
}

// The member function hides the free functions of the same name, so the call has to be qualified;
// without it this would not compile.
bool CharacterZizerizMoodHUD::Shown() const { return burrow::Shown(_canvas); }

void CharacterZizerizMoodHUD::Show(DwellerMoodData& mood) {
  // Compared by uid and not by address, so the mood may carry another copy of the dweller's data.
  if (!_dwellerData || !mood.DwellerData || mood.DwellerData->UID != _dwellerData->UID) return;
  const MoodDwellersManager* moods = MoodDwellersManager::Instance();
  // With no mood manager the image is left without a sprite, but the canvas still opens.
  if (_imgEmoji) _imgEmoji->sprite = moods ? moods->GetEmojiByIndex(mood.CurrentIndexEmoji) : nullptr;
  SetShown(_canvas, true);
}

void CharacterZizerizMoodHUD::Collect(std::string uid) {
  if (!_dwellerData || _dwellerData->UID != uid) return;
  SetShown(_canvas, false);
  // Cleared so that the collected emoji doesn't linger on the image until the next mood is shown.
  if (_imgEmoji) _imgEmoji->sprite = nullptr;
}

}  // namespace burrow
