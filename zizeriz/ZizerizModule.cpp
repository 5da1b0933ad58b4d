/*
 * Runs one room of the shelter: who is in it, what it produces and gives out, and how it looks
 * while it is built and upgraded. Awake subscribes to global and UI events, and Init then brings
 * the scene in line with _data, loading the model first because the waypoints, effects and level
 * model are looked up inside it. Production is a coroutine that adds to the stock in _data until
 * the cap is met; collecting, upgrading or reloading the stock can start it again. Membership is
 * kept twice, as UIDs in _data->DwellersInside and as records in _dwellersData, from which the
 * rates are summed, so code that moves dwellers has to keep both in step. _currentModuleLevel is a
 * cached copy of the level's values and must be refreshed after a level change, before production
 * is resumed.
 */
#include "zizeriz/ZizerizModule.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "market/ResourceAnimationsManager.h"
#include "player/PlayerData.h"
#include "player/RecollectionSource.h"
#include "ui/services/SoundFxManager.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModuleModelBasedOnLevel.h"
#include "zizeriz/ZizerizModuleUI.h"
#include "zizeriz/ZizerizModuleUpgradeVFX.h"

namespace burrow {

namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Used for log text only. Resources without a case of their own read as NONE.
std::string ResourceName(Resources resource) {
  switch (resource) {
    case Resources::FOOD:
      return "FOOD";
    case Resources::MONEY:
      return "MONEY";
    case Resources::TRAINING:
      return "TRAINING";
    case Resources::GUNPOWDER:
      return "GUNPOWDER";
    default:
      return "NONE";
  }
}

std::string Number(float value) { return engine::json::FloatText(value); }

// Scene references are optional throughout this class: an unassigned one is skipped here, so
// callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

ZizerizModuleUI* ZizerizModule::UI() const { return _ui.get(); }
ZizerizModuleWaypointsManager* ZizerizModule::GetWaypointsManager() const { return _waypointsManager.get(); }
bool ZizerizModule::IsBarracks() const { return _data && _data->Type() == Types::BARRACKS; }
// The handle alone is not enough, since a routine that ended without reaching the last line of
// Production would leave it set. Asking the engine as well keeps such a room able to start again.
bool ZizerizModule::Producing() const { return _production && engine().IsRoutineRunning(_production.id); }

// Global events reach the handlers of other rooms too, which is why the handlers meant for one
// room compare UIDs through IsThisSlot before acting. An Add here needs its matching Remove in
// OnDestroy, or the event would go on calling a destroyed object.
void ZizerizModule::Awake() {
  GameEvents::CleanAllData.Add(this, &ZizerizModule::CleanData);
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &ZizerizModule::CheckForRemovingDweller);
  GameEvents::OnCharacterAnimationExitModule.Add(this, &ZizerizModule::CharacterLeftItsRoom);
  GameEvents::OnZizerizModuleRegularUpgrade.Add(this, &ZizerizModule::UpgradeStarted);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, &ZizerizModule::UpgradeCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, &ZizerizModule::InstantUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, &ZizerizModule::SpeedUpUpgrade);
  GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Add(this, &ZizerizModule::ResumeBuildingAfterLoading);
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Add(this, &ZizerizModule::CompleteBuildingAfterLoading);
  GameEvents::OnShowZizerizModuleUpgradeVFX.Add(this, &ZizerizModule::ShowUpgradeVFXs);
  GameEvents::OnMoveDeadDwellerBetweenModulesAfterBattle.Add(this, &ZizerizModule::MoveDeadDwellerOnBattle);
  GameEvents::GenerateGold.Add(this, &ZizerizModule::GenerateGold);
  GameEvents::ExploringTeamWasDefeated.Add(this, &ZizerizModule::NoRoomEffect);
  GameEvents::OnHideTeamScoutingWarningAtBarracks.Add(this, &ZizerizModule::NoRoomEffect);

  // Without a UI the room still hears the global events subscribed above, but dweller moves and
  // building starts, which arrive through the UI's own events, do not reach it.
  if (!_ui) {
    engine::Log::Error("There isn't any UI assigned");
    return;
  }
  _ui->OnMoveDweller.Add(this, &ZizerizModule::MoveDweller);
  _ui->OnStartBuilding.Add(this, &ZizerizModule::StartBuilding);
  _ui->OnBuildingCompleted.Add(this, &ZizerizModule::BuildingCompleted);
}

void ZizerizModule::OnDestroy() {
  GameEvents::CleanAllData.Remove(this, &ZizerizModule::CleanData);
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this, &ZizerizModule::CheckForRemovingDweller);
  GameEvents::OnCharacterAnimationExitModule.Remove(this, &ZizerizModule::CharacterLeftItsRoom);
  GameEvents::OnZizerizModuleRegularUpgrade.Remove(this, &ZizerizModule::UpgradeStarted);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Remove(this, &ZizerizModule::UpgradeCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Remove(this, &ZizerizModule::InstantUpgrade);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Remove(this, &ZizerizModule::SpeedUpUpgrade);
  GameEvents::OnResumeZizerizModuleBuildingAfterLoading.Remove(this, &ZizerizModule::ResumeBuildingAfterLoading);
  GameEvents::OnCompleteZizerizModuleBuildingAfterLoading.Remove(this, &ZizerizModule::CompleteBuildingAfterLoading);
  GameEvents::OnShowZizerizModuleUpgradeVFX.Remove(this, &ZizerizModule::ShowUpgradeVFXs);
  GameEvents::OnMoveDeadDwellerBetweenModulesAfterBattle.Remove(this, &ZizerizModule::MoveDeadDwellerOnBattle);
  GameEvents::GenerateGold.Remove(this, &ZizerizModule::GenerateGold);
  GameEvents::ExploringTeamWasDefeated.Remove(this, &ZizerizModule::NoRoomEffect);
  GameEvents::OnHideTeamScoutingWarningAtBarracks.Remove(this, &ZizerizModule::NoRoomEffect);
  if (ZizerizModuleUI* ui = _ui.get()) {
    ui->OnMoveDweller.Remove(this, &ZizerizModule::MoveDweller);
    ui->OnStartBuilding.Remove(this, &ZizerizModule::StartBuilding);
    ui->OnBuildingCompleted.Remove(this, &ZizerizModule::BuildingCompleted);
  }
}

// ---- set-up

void ZizerizModule::Init() {
  // Has to come before the early return, because a slot without data shows the cover as well.
  Show(_noBuildingCover, !_data || _data->Type() == Types::NONE);
  if (!_data) return;

  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (auto kind = shelter ? shelter->GetZizerizModuleSettingsDataByUID(_data->SettingsDataUID) : nullptr) {
    LoadModel(kind);
  }
  // Runs after LoadModel, so the room's model and the references into it are already in place when
  // the UI initialises against this room.
  if (ZizerizModuleUI* ui = _ui.get()) ui->Init(this, _data);

  // The records are rebuilt from the UIDs instead of being added to, so entries from an earlier
  // call can't linger in the production rate.
  _dwellersData.clear();
  _dwellersData.reserve(_data->DwellersInside.size());
  const DwellersManager* roster = DwellersManager::Instance();
  // The index in DwellersInside doubles as the spawn point number. With three UIDs where the
  // second has no character, the third dweller still stands on point 2; the missing one keeps its
  // UID in the list but gets no record, and so adds nothing to production.
  for (size_t i = 0; i < _data->DwellersInside.size(); ++i) {
    const std::string& uid = _data->DwellersInside[i];
    CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(uid) : nullptr;
    if (!character) {
      engine::Log::Error("<color=red>Character '" + uid + "' couldn't be found at Zizeriz module initialization</color>");
      continue;
    }
    SpawnDwellerInside(*character, i);
    if (ZizerizModuleWaypointsManager* waypoints = _waypointsManager.get()) waypoints->AddCharacter(*character, false);
  }

  if (IsBarracks() && _ui) _ui->AddSquadHUD();
  // The level model was chosen above, before a level past the table comes down to it.
  if (_data->ExceedMaxLevel()) _data->CurrentLevel = _data->GetMaxLevel();
  // Read after the level has been limited, so that the cached cap and rates belong to the level
  // the room really has.
  _currentModuleLevel = _data->GetCurrentLevelData();

  if (_data->Type() == Types::PRODUCTION) {
    _canProduce = true;
    StartProduction();
  } else if (_data->Type() == Types::TRAINING) {
    // Training rooms hold dwellers but build up no stock, so the production loop is kept off for
    // them.
    _canProduce = false;
  }
  // Comes last because it hands over the dwellers' container, which the loop above has filled by
  // now.
  InitWaypoints();
  SetFire(IsBarracks() && _data->CurrentLevel == 1);
}

void ZizerizModule::LoadModel(const std::shared_ptr<ZizerizModuleSettingData>& kind) {
  // A kind may come without a model. The references are then left as they were, but the walls
  // below are still hidden.
  if (!kind->Model.empty()) {
    if (engine::GameObject* model = engine().Instantiate(kind->Model)) {
      model->SetParent(_modelContainer ? _modelContainer.get() : &gameObject());
      model->transform().localPosition = {};
      _model = model->ref();
      auto* waypoints = model->GetComponentInChildren<ZizerizModuleWaypointsManager>();
      // Stays null when the model has no such component. That is a valid state with a meaning:
      // such a room doesn't drive its characters, and CharacterLeftItsRoom places arrivals itself.
      _waypointsManager = waypoints ? waypoints->refAs<ZizerizModuleWaypointsManager>() : nullptr;
      auto* vfx = model->GetComponentInChildren<ZizerizModuleUpgradeVFX>();
      _upgradeVFX = vfx ? vfx->refAs<ZizerizModuleUpgradeVFX>() : nullptr;
      auto* byLevel = model->GetComponentInChildren<ZizerizModuleModelBasedOnLevel>();
      _modelBasedOnLevel = byLevel ? byLevel->refAs<ZizerizModuleModelBasedOnLevel>() : nullptr;
      LoadModelBasedOnLevel(*kind);
    }
  }
  // The bare walls belong to an empty slot. RestoreState shows them again when the slot goes back
  // to having no type.
  for (const auto& wall : _walls) Show(wall, false);
}

// Needs _data to be set, since the level and the log text come from it. When the kind names no
// model for the level, the one on show stays.
void ZizerizModule::LoadModelBasedOnLevel(const ZizerizModuleSettingData& kind) {
  ZizerizModuleModelBasedOnLevel* byLevel = _modelBasedOnLevel.get();
  if (!byLevel) return;
  const std::string model = kind.GetModelByLevel(_data->CurrentLevel);
  if (model.empty()) {
    engine::Log::Error("Can't get a room model from room: <b>" + _data->UID + " - " + kind.UID +
                       "</b>, level: " + std::to_string(_data->CurrentLevel));
    return;
  }
  byLevel->SetNewRoomModel(model);
}

void ZizerizModule::UpdateRoomModelAfterUpgrade() {
  const auto& kind = _data->SettingsData();
  if (!_modelBasedOnLevel || !kind) return;
  // Level 1 needs no swap, as its model was chosen when the room was loaded. A level that shares
  // its predecessor's model is skipped too, so the same model isn't loaded twice.
  if (_data->CurrentLevel > 1 && !kind->EqualsPreviousModel(_data->CurrentLevel)) LoadModelBasedOnLevel(*kind);
}

// Takes over a character completely: parent, position, rotation, the UID of its room and its
// production record. It doesn't touch DwellersInside, which is the caller's job.
void ZizerizModule::SpawnDwellerInside(CharacterBase& character, size_t spawnpoint) {
  engine::Transform& place = character.transform();
  character.gameObject().SetParent(_dwellersContainer ? _dwellersContainer.get() : &gameObject());
  // With no spawn point for this index the character keeps its present position, yet it still
  // becomes a member of the room below. Only the placing is lost, not its production.
  if (spawnpoint < _dwellerSpawnpoints.size() && _dwellerSpawnpoints[spawnpoint]) {
    place.set_position(_dwellerSpawnpoints[spawnpoint]->transform().position());
  } else {
    engine::Log::Warning("Room '" + _data->UID + "' has no spawn point " + std::to_string(spawnpoint));
  }
  place.localRotation = engine::Quaternion::Euler(0, 180, 0);
  // A character without unit data can be shown but not counted, as the record is what the rate is
  // summed from.
  if (!character._unitInfoData) return;
  character._unitInfoData->ModuleUID = _data->UID;
  AddDwellerRecord(character._unitInfoData);
}

// A dweller counts once in the room's production, however often it is put in.
void ZizerizModule::AddDwellerRecord(const std::shared_ptr<UnitInfoData>& dweller) {
  if (std::find(_dwellersData.begin(), _dwellersData.end(), dweller) == _dwellersData.end()) {
    _dwellersData.push_back(dweller);
  }
}

// ---- the assistant

void ZizerizModule::SpawnAssistantInside(CAssistantController& tAssistant, bool tFirstSpawn) {
  tAssistant.gameObject().SetParent(_assistantsContainer ? _assistantsContainer.get() : &gameObject());
  ZizerizModuleWaypointsManager* waypoints = _waypointsManager.get();
  // May pass null, when the room's model has no waypoints manager.
  tAssistant.SetWaypoints(waypoints);
  // On its first spawn the assistant appears at its own waypoint; later it comes in at the exit
  // waypoint, as if through the door. Without either it stays where it is and a warning is logged.
  const ZizerizModuleWaypoint* place =
      waypoints ? (tFirstSpawn ? waypoints->GetAssistantWaypoint() : waypoints->GetExitWaypoint()) : nullptr;
  if (place) {
    tAssistant.transform().set_position(place->transform().position());
  } else {
    engine::Log::Warning("Room '" + (_data ? _data->UID : std::string()) + "' has no place for the assistant");
  }
  tAssistant.transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
}

void ZizerizModule::AssistantRecollect() {
  ZizerizModuleUI* ui = _ui.get();
  if (!ui) return;
  // The flag is global and is raised just for the length of this call, so code running inside it
  // can tell the assistant's collection from others. Work that is put off until after the call
  // would read false.
  RecollectionSource::assistant = true;
  ui->Recollect(false);
  RecollectionSource::assistant = false;
}

void ZizerizModule::AssistantTrainingClaim() {
  if (!_data || !_dwellersContainer) return;
  const Types type = _data->Type();
  // Copied: a collection may move characters about.
  const std::vector<engine::GameObject*> children = _dwellersContainer->children();
  // Looks at direct children only, and passes over those that are not characters.
  for (engine::GameObject* child : children) {
    CharacterBase* character = child ? child->GetComponent<CharacterBase>() : nullptr;
    if (!character) continue;
    // Holds its own shared pointer, so the dweller's data outlives the collection call even if the
    // character lets go of it.
    const std::shared_ptr<UnitInfoData> dweller = character->_unitInfoData;
    switch (type) {
      case Types::TRAINING:
        character->RecollectTrainingCompleted();  // acts on a completed training only
        break;
      case Types::ACCOUNT_OFFICE:
        if (dweller && dweller->AccountTrainingWasCompleted) {
          // The collection runs on its own: the loop goes straight to the next dweller without
          // waiting for its result. The two cases below work the same way.
          if (auto* manager = DwellersTrainingAccountManager::Instance()) manager->CollectAccountTrainingCompleted(dweller).Forget();
        }
        break;
      case Types::KITCHEN:
        if (dweller && dweller->FoodTrainingWasCompleted) {
          if (auto* manager = DwellersTrainingFoodManager::Instance()) manager->CollectFoodTrainingCompleted(dweller).Forget();
        }
        break;
      case Types::ARMOURER_ACADEMY:
        if (dweller && dweller->GunpowderTrainingWasCompleted) {
          if (auto* manager = DwellersTrainingGunpowderManager::Instance()) {
            manager->CollectGunpowderTrainingCompleted(dweller).Forget();
          }
        }
        break;
      default:
        break;
    }
  }
}

// Uses _data without a check, so callers have to make sure it is set; Init and StartBuilding both
// do. A new model brings a new manager, which is why StartBuilding calls this again.
void ZizerizModule::InitWaypoints() {
  if (ZizerizModuleWaypointsManager* waypoints = _waypointsManager.get()) {
    waypoints->Init(*_data, PlayerData::Instance(), _dwellersContainer.get(), gameObject());
  }
}

// ---- production

float ZizerizModule::DwellersProductionPerHour() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player || !_data) return 0;
  float rate = 0;
  // Sums over the records, not over DwellersInside. A dweller recorded twice would be paid twice,
  // and one without a record earns nothing.
  for (const auto& dweller : _dwellersData) {
    if (dweller) rate += static_cast<float>(player->GetDwellerProductionPerHourByResource(*dweller, _data->Resource()));
  }
  return rate;
}

void ZizerizModule::StartProduction() {
  // Two routines at once would both add their gain and double the room's output, so a running one
  // is left alone.
  if (Producing()) return;
  // Without a refresh interval a routine would gain nothing, once a frame.
  if (!_data || _data->RefreshTime() <= 0) return;
  _production = StartCoroutine(Production());
}

// Meant to be called after anything that lowers the stock or raises the cap. It does nothing for
// other room types, for a routine still running or for a full room, so callers need no conditions
// of their own.
void ZizerizModule::ResumeProductionBelowCap() {
  if (!_data || _data->Type() != Types::PRODUCTION || Producing()) return;
  if (_data->CurrentProductionAmount >= static_cast<float>(_currentModuleLevel.maxProductionAmount)) return;
  // Has to be set before the routine starts: the loop ends after its first tick if this is still
  // false.
  _canProduce = true;
  StartProduction();
}

engine::Routine ZizerizModule::Production() {
  // The interval is read once, so a change to it takes effect only when the next routine starts.
  const float refreshTime = static_cast<float>(_data ? _data->RefreshTime() : 0);
  do {
    // Waiting comes before the tick, so a new routine earns nothing until one full interval has
    // passed.
    co_await engine::WaitForSeconds{refreshTime};
    ProductionTick(refreshTime);
  } while (_canProduce);
  // Clears the handle so that StartProduction can start a new routine later.
  _production = {};
}

void ZizerizModule::ProductionTick(float refreshTime) {
  // A room under construction earns nothing, but _canProduce is left alone, so the loop keeps
  // waiting and production goes on by itself once building ends.
  if (!_data || _data->IsBuilding) return;
  const float cap = static_cast<float>(_currentModuleLevel.maxProductionAmount);
  const float stock = _data->CurrentProductionAmount;
  const std::string resource = ResourceName(_data->Resource());
  // Stopping takes a tick of its own. With a cap of 100, a stock of 99.5 and a gain of 1, one tick
  // sets the stock to 100 and the next one finds it full, ends the loop and sends the dwellers off
  // work. A collection between the two keeps the routine going.
  if (stock >= cap) {
    _canProduce = false;
  } else {
    // Turns an hourly rate into the share of one interval. Dwellers making 120 and a room making
    // 240 per hour give 360 / 3600 * 10 = 1 unit for a 10 second interval.
    const float gain =
        (DwellersProductionPerHour() + static_cast<float>(_currentModuleLevel.productionPerHour)) / 3600.0f * refreshTime;
    const float next = stock + gain;
    _data->CurrentProductionAmount = next >= cap ? cap : next;
    if (_canDebug && next >= cap) {
      engine::Log::Info("<b>REACHED MAX</b> - Module: '" + _data->UID + "', resource: " + resource +
                        ", current production amount: " + Number(_data->CurrentProductionAmount));
    } else if (_canDebug) {
      engine::Log::Info("Module: '" + _data->UID + "', resource: " + resource +
                        ", current production amount: " + Number(_data->CurrentProductionAmount) +
                        ", generated: " + Number(gain) + ", max production amount for level '" +
                        std::to_string(_data->CurrentLevel) + "' is: " + Number(cap));
    }
  }
  // Brings the dwellers in line with the state just decided. The events fire only when IsWorking
  // changes, so a dweller who joins a running room starts at its next tick and nobody is announced
  // twice.
  for (const auto& dweller : _dwellersData) {
    if (!dweller) continue;
    if (_canProduce && !dweller->IsWorking) {
      dweller->IsWorking = true;
      dweller->WorkingResource = _data->Resource();
      GameEvents::OnCharacterStartWorking.Invoke(*dweller, _data->Resource());
    } else if (!_canProduce && dweller->IsWorking) {
      dweller->IsWorking = false;
      dweller->WorkingResource = Resources::NONE;
      GameEvents::OnCharacterStopWorking.Invoke(*dweller);
    }
  }
}

// Works the stock out again from a baseline and the time that has passed, instead of adding up
// ticks. Dwellers have to be recorded before the call, or their share is missing from the rate.
void ZizerizModule::LoadProductionSinceLastTime(float timeSinceLastProduction, bool fromBackground) {
  if (!_data) return;
  // Refreshed first, because the rate, the cap and the check in ResumeProductionBelowCap are all
  // taken from it.
  _currentModuleLevel = _data->GetCurrentLevelData();
  const float perHour = DwellersProductionPerHour() + static_cast<float>(_currentModuleLevel.productionPerHour);
  // A server clock behind the last collection counts as no time away, never as a loss.
  const float gain = perHour / 3600.0f * std::max(0.0f, timeSinceLastProduction);
  // On a return from the background the old baseline is kept, since ticks have raised the stock in
  // the meantime and their gain is already covered by the elapsed time. With a baseline of 10, 360
  // per hour and 600 seconds the stock becomes 10 + 60 = 70, whatever the ticks had added.
  if (!fromBackground) _stockAtLastProduction = _data->CurrentProductionAmount;
  const float stock = _stockAtLastProduction + gain;
  const float cap = static_cast<float>(_currentModuleLevel.maxProductionAmount);
  _data->CurrentProductionAmount = stock >= cap ? cap : stock;
  if (_canDebug) {
    const std::string resource = ResourceName(_data->Resource());
    if (stock >= cap) {
      engine::Log::Info("<b>REACHED MAX</b> - Module: '" + _data->UID + "', resource: " + resource +
                        ", current production amount: " + Number(_data->CurrentProductionAmount));
    } else {
      engine::Log::Info("Module: '" + _data->UID + "', resource: " + resource +
                        ", current production amount: " + Number(_data->CurrentProductionAmount) +
                        ", generated: " + Number(gain) + ", max production amount for level '" +
                        std::to_string(_data->CurrentLevel) + "' is: " + Number(cap));
    }
  }
  // A routine that stopped at the cap must not leave a recomputed stock below it idle.
  ResumeProductionBelowCap();
}

// ---- collection

float ZizerizModule::GetAllowedAmountToRecollect() const {
  if (!_data) return 0;
  const float stock = _data->CurrentProductionAmount;
  const PlayerData* player = PlayerData::Instance();
  float capacity = 0;
  // The starting value is the whole stock. It stands when there is no player data or the resource
  // has no capacity limit here.
  float allowed = stock;
  if (player) {
    switch (_data->Resource()) {
      case Resources::MONEY:
        capacity = player->MaxMoneyCapacity;
        allowed = capacity >= stock + static_cast<float>(player->Money) ? stock
                                                                         : capacity - static_cast<float>(player->Money);
        break;
      case Resources::FOOD:
        capacity = player->MaxFoodCapacity;
        // With a capacity of 500, 480 in store and a stock of 50, the sum of 530 doesn't fit and
        // 20 is allowed. A store already above its capacity gives a negative result, which
        // Recollect turns down. Money and gunpowder follow the same rule.
        allowed = capacity >= player->Food + stock ? stock : capacity - player->Food;
        break;
      case Resources::GUNPOWDER:
        capacity = player->MaxGunpowderCapacity;
        allowed = capacity >= player->Gunpowder + stock ? stock : capacity - player->Gunpowder;
        break;
      default:
        break;
    }
  }
  engine::Log::Info("<b>Recollect</b> " + Number(allowed) + " from current production " + Number(stock) +
                    " of resource <color=green>" + ResourceName(_data->Resource()) +
                    "</color>, current max capacity: <color=blue>" + Number(capacity) + "</color>");
  return allowed;
}

void ZizerizModule::Recollect() {
  if (!_data) return;
  const float allowed = GetAllowedAmountToRecollect();
  // Only whole units are handed out, so less than one means there is nothing to give. The event
  // sent then depends on the support room for this resource: none exists, it is at its highest
  // level, or it can still be upgraded.
  if (allowed < 1) {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    const ZizerizModuleData* support = shelter ? shelter->GetSupportModuleBasedOnResource(_data->Resource()) : nullptr;
    if (!support) {
      GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Invoke(*_data);
    } else if (support->AtMaxLevel()) {
      GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.Invoke(*_data);
    } else {
      GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Invoke(*_data);
    }
    return;
  }
  const PlayerData* player = PlayerData::Instance();
  // The animation belongs to the shelter screen; a collection made while another screen is open
  // goes through without it.
  if (player && player->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) AnimateResourceRecollection();
  // Rounded down, so the room never gives more than is allowed. From a stock of 20.7 that fits
  // entirely, 20 units leave and 0.7 stays behind.
  const int whole = static_cast<int>(std::floor(allowed));
  GetCurrentProduction(whole);
  // Listeners get the unrounded amount, while the stock below loses only the whole units. This is
  // sent before the stock is reduced, so a listener reading _data still sees the old value.
  GameEvents::ZizerizModuleRecollection.Invoke(_data->UID, _data->Resource(), allowed);
  // The server credits the whole units and keeps the fraction in the room: so do we.
  _data->CurrentProductionAmount = std::max(0.0f, _data->CurrentProductionAmount - static_cast<float>(whole));
  // Sets the baseline for LoadProductionSinceLastTime. Without it, a later return from the
  // background would bring back the units just collected.
  _stockAtLastProduction = _data->CurrentProductionAmount;  // the reply stamps this moment
  // A remainder below one unit can't be collected, so the offer is taken away.
  if (_data->CurrentProductionAmount < 1 && _ui) _ui->HideResourcesToRecollect();
  // If the room had stood full, its routine has ended and must be started again now that there is
  // space.
  ResumeProductionBelowCap();
}

// Splits a collection between dwellers and room for display, in proportion to their hourly rates.
// Dwellers at 30.6 count as 30; with a room rate of 60 and 20 units collected they get 30 / 90 *
// 20 = 6.67, rounded down to 6.
void ZizerizModule::GetCurrentProduction(int productionToRecollect) {
  const float dwellers = std::floor(DwellersProductionPerHour());
  const float total = dwellers + static_cast<float>(_currentModuleLevel.productionPerHour);
  // A room without any rate gives the whole collection to itself.
  const int unitsPart =
      total > 0 ? static_cast<int>(std::floor(dwellers / total * static_cast<float>(productionToRecollect))) : 0;
  if (ZizerizModuleUI* ui = _ui.get()) {
    ui->SetUnitsProduction(unitsPart);
    // The room gets the remainder instead of a rounded share of its own, so the two figures add up
    // to the amount collected.
    ui->SetModuleProduction(productionToRecollect - unitsPart);
  }
}

void ZizerizModule::AnimateResourceRecollection() {
  using Destination = ResourceAnimationsManager::TypePivotAnimationDestination;
  // Relies on _data being set, which Recollect has checked. Without a UI or a pivot there is no
  // starting point, and the animation is left out.
  ZizerizModuleUI* ui = _ui.get();
  engine::ui::RectTransform* pivot = ui ? ui->ResourceIconPivot() : nullptr;
  if (!pivot) return;
  Destination destination = Destination::NONE;
  CConstants::IconsType icon = CConstants::IconsType::NONE;
  switch (_data->Resource()) {
    case Resources::FOOD:
      destination = Destination::GAME_HUD_FOOD;
      icon = CConstants::IconsType::FOOD_REWARD;
      break;
    case Resources::MONEY:
      destination = Destination::GAME_HUD_SC;
      icon = CConstants::IconsType::MONEY_REWARD;
      break;
    case Resources::GUNPOWDER:
      destination = Destination::GAME_HUD_GUNPOWDER;
      icon = CConstants::IconsType::GUNPOWDER_REWARD;
      break;
    default:
      return;
  }
  // The sprite is null when no icon data is assigned; the animation event is still sent with it.
  const engine::ui::SpriteRef sprite = _iconsManagerData ? _iconsManagerData->GetIconByType(icon) : nullptr;
  GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(*pivot, destination, sprite, _animationToHUDDuration,
                                                                  engine::Ease::InFlash, GameEvents::Callback{}, true,
                                                                  engine::Vector2{0, 0});
}

void ZizerizModule::Select() {
  if (ZizerizModuleUI* ui = _ui.get()) ui->Select();
}

// ---- dwellers

void ZizerizModule::MoveDweller(std::string dwellerUID, std::string originModuleUID) {
  if (!_data || dwellerUID.empty()) return;
  const DwellersManager* roster = DwellersManager::Instance();
  CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(dwellerUID) : nullptr;
  if (!character || !character->_unitInfoData) return;
  // The newcomer is listed before the move is announced, so listeners find it in this room
  // already. The search keeps a repeated move from listing it twice.
  auto& inside = _data->DwellersInside;
  if (std::find(inside.begin(), inside.end(), dwellerUID) == inside.end()) inside.push_back(dwellerUID);
  AddDwellerRecord(character->_unitInfoData);
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const ZizerizModuleData* origin = shelter ? shelter->GetZizerizModuleDataByUID(originModuleUID) : nullptr;
  // Between two gyms the server keeps the training, and so does the client.
  if (origin && origin->Type() == Types::TRAINING && _data->Type() != Types::TRAINING) character->CancelTraining();
  character->_unitInfoData->ModuleUID = _data->UID;
  if (_canDebug) {
    engine::Log::Info("Confirm movement of character: " + dwellerUID + " from module '" + originModuleUID + "' to '" +
                      _data->UID + "'");
  }
  // The old room's character runs out by its door only when that room drives it.
  const ZizerizModule* originRoom = shelter ? shelter->GetZizerizModuleByUID(originModuleUID) : nullptr;
  const ZizerizModuleWaypointsManager* originWaypoints = originRoom ? originRoom->GetWaypointsManager() : nullptr;
  // Asked before the event below goes out, since its handlers are free to change the old room.
  const bool walksOut = originWaypoints && originWaypoints->GetControllerBasedOnCharacterUID(dwellerUID);
  // The old room hears this in CheckForRemovingDweller and drops the dweller there; this room
  // doesn't reach into the other one's lists.
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke(dwellerUID, originModuleUID, _data->UID);
  if (!walksOut) {
    // Nobody walks it out: it arrives here at once, which ends its move (it takes taps again).
    SpawnDwellerAtItsPlace(*character);
    // Also comes back to this room's CharacterLeftItsRoom. Without a waypoints manager the
    // character is placed a second time on the same spot, and AddDwellerRecord keeps the record
    // single.
    GameEvents::OnCharacterAnimationExitModule.Invoke(*character->_unitInfoData, originModuleUID, _data->UID);
  }
  if (IsBarracks()) GameEvents::OnBarracksDwellersHasChanged.Invoke();
}

// The place follows from the dweller's position in DwellersInside, so it has to be listed there
// first, and its unit data must be set. A UID that isn't listed gives the index just past the last
// one.
void ZizerizModule::SpawnDwellerAtItsPlace(CharacterBase& character) {
  const auto& inside = _data->DwellersInside;
  const auto at = std::find(inside.begin(), inside.end(), character._unitInfoData->UID);
  SpawnDwellerInside(character, static_cast<size_t>(at - inside.begin()));
}

// A room whose model drives no characters takes the one that reached its old room's door.
void ZizerizModule::CharacterLeftItsRoom(UnitInfoData& dweller, std::string, std::string newModuleUID) {
  // A room with a waypoints manager leaves the arrival to it; placing the character here as well
  // would interfere with that.
  if (!IsThisSlot(newModuleUID) || _waypointsManager) return;
  const DwellersManager* roster = DwellersManager::Instance();
  if (CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(dweller.UID) : nullptr) {
    if (character->_unitInfoData) SpawnDwellerAtItsPlace(*character);
  }
}

// The leaving half of a move: the old room removes both the UID and the record, so the dweller
// stops counting towards its rate at once.
void ZizerizModule::CheckForRemovingDweller(std::string dwellerUID, std::string originModuleUID, std::string) {
  if (!IsThisSlot(originModuleUID)) return;
  std::erase(_data->DwellersInside, dwellerUID);
  const auto found = std::find_if(_dwellersData.begin(), _dwellersData.end(),
                                  [&](const auto& dweller) { return dweller && dweller->UID == dwellerUID; });
  if (found != _dwellersData.end()) _dwellersData.erase(found);
  if (IsBarracks()) GameEvents::OnBarracksDwellersHasChanged.Invoke();
}

// Puts a dweller in directly, without an old room: no training is cancelled and no move or
// barracks event is sent, unlike in MoveDweller.
void ZizerizModule::InstantMoveDweller(const std::string& dwellerUID, CharacterBase* character) {
  if (!_data || !character) return;
  auto& inside = _data->DwellersInside;
  // Taken before the UID is added, so it equals the index the newcomer will get. With two dwellers
  // inside, the third goes to spawn point 2.
  const size_t spawnpoint = inside.size();
  if (std::find(inside.begin(), inside.end(), dwellerUID) == inside.end()) inside.push_back(dwellerUID);
  SpawnDwellerInside(*character, spawnpoint);
  if (_canDebug) {
    engine::Log::Info("Confirm movement of character: '" + dwellerUID + "' from <b>Battle Reward</b>, to module: '" +
                      _data->UID + "'");
  }
}

void ZizerizModule::InstantRemoveDweller(const std::string& dwellerUID, CharacterBase* character) {
  if (!_data) return;
  auto& inside = _data->DwellersInside;
  const auto found = std::find(inside.begin(), inside.end(), dwellerUID);
  if (found == inside.end()) return;
  inside.erase(found);
  // Prefers the UID from the character's own data. The reference stays valid during the erase
  // below because the character holds that data too.
  const std::string& uid = character && character->_unitInfoData ? character->_unitInfoData->UID : dwellerUID;
  std::erase_if(_dwellersData, [&](const auto& dweller) { return dweller && dweller->UID == uid; });
}

// Moves only the production record; the UID lists are not changed here. Taking out and putting in
// are separate checks, as one room may be the old one and another the new one.
void ZizerizModule::MoveDeadDwellerOnBattle(std::string dwellerUID, std::string oldModuleUID,
                                            std::string newModuleUID) {
  if (IsThisSlot(oldModuleUID)) {
    std::erase_if(_dwellersData, [&](const auto& dweller) { return dweller && dweller->UID == dwellerUID; });
  }
  if (IsThisSlot(newModuleUID)) {
    const DwellersManager* roster = DwellersManager::Instance();
    if (auto dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr) AddDwellerRecord(dweller);
  }
  // Outside the slot checks, so a barracks announces a change whichever rooms the dead dweller
  // moved between.
  if (IsBarracks()) GameEvents::OnBarracksDwellersHasChanged.Invoke();
}

// ---- building and upgrades

void ZizerizModule::StartBuilding() {
  if (!_data) return;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  auto kind = shelter ? shelter->GetZizerizModuleSettingsDataByUID(_data->SettingsDataUID) : nullptr;
  // The settings go into _data first, because loading the model and the steps after it read the
  // room through _data.
  _data->LoadSettings(kind);
  if (kind) LoadModel(kind);
  ShowUnderConstruction(true);
  _data->RemainingBuildingTime = static_cast<float>(_data->TimeBuildingDuration);
  Show(_noBuildingCover, false);
  GameEvents::OnZizerizModuleStartBuilding.Invoke(*_data);
  // Has to follow LoadModel, which is what sets the waypoints manager for the new room.
  InitWaypoints();
}

void ZizerizModule::RestoreState() {
  if (!_data) return;
  // A slot without a type goes back to its empty look, undoing what StartBuilding showed: the
  // model goes, while walls and cover return.
  if (_data->Type() == Types::NONE) {
    if (engine::GameObject* model = _model.get()) engine().Destroy(*model);
    // These references point into the model that has just been destroyed, so they are cleared
    // together with it.
    _model = nullptr;
    _waypointsManager = nullptr;
    _upgradeVFX = nullptr;
    _modelBasedOnLevel = nullptr;
    for (const auto& wall : _walls) Show(wall, true);
    ShowUnderConstruction(false);
    Show(_noBuildingCover, true);
    if (ZizerizModuleUI* ui = _ui.get()) ui->HideBuldingProgressBar();
    return;
  }
  // For a room that still exists, the level values, the level's model and the construction sign
  // are all set again from _data.
  _currentModuleLevel = _data->GetCurrentLevelData();
  if (const auto& kind = _data->SettingsData()) LoadModelBasedOnLevel(*kind);
  ShowUnderConstruction(_data->IsBuilding);
}

void ZizerizModule::BuildingCompleted() {
  if (!_data) return;
  // Refreshed before production starts, since the ticks take their cap and room rate from this
  // copy.
  _currentModuleLevel = _data->GetCurrentLevelData();
  if (_data->Type() == Types::PRODUCTION) {
    engine::Log::Info("Start Production: " + ResourceName(_data->Resource()));
    _canProduce = true;
    StartProduction();
  } else if (_data->Type() == Types::TRAINING) {
    engine::Log::Info("Start Training");
    _canProduce = false;
  }
  // Only the progress bar is taken down here. The construction sign stays until ShowUpgradeVFXs
  // hides it.
  if (ZizerizModuleUI* ui = _ui.get()) ui->HideBuldingProgressBar();
  SetFire(false);
  PlaySceneSfx(Sfx::ZIZERIZ_BUILDING);
  GameEvents::OnZizerizModuleBuildingCompleted.Invoke(*_data);
  if (IsBarracks()) GameEvents::OnBarracksDwellersHasChanged.Invoke();
}

void ZizerizModule::UpgradeStarted(ZizerizModuleData& data, int) {
  if (!IsThisSlot(data.UID)) return;
  ShowUnderConstruction(true);
  // Starts the countdown from the full duration, as StartBuilding does for a new room.
  _data->RemainingBuildingTime = static_cast<float>(_data->TimeBuildingDuration);
}

void ZizerizModule::UpgradeCompleted(ZizerizModuleData& data) {
  UpgradeReaction(data, Sfx::ZIZERIZ_MODULE_REGULAR_UPGRADE);
}
void ZizerizModule::InstantUpgrade(ZizerizModuleData& data, int) {
  UpgradeReaction(data, Sfx::ZIZERIZ_MODULE_INSTANT_UPGRADE);
}
void ZizerizModule::SpeedUpUpgrade(ZizerizModuleData& data, int) {
  UpgradeReaction(data, Sfx::ZIZERIZ_MODULE_SPEED_UP_UPGRADE);
}

// The part shared by the three ways an upgrade can finish, which differ only in their sound. The
// new look is not handled here; ShowUpgradeVFXs does that on its own event.
void ZizerizModule::UpgradeReaction(ZizerizModuleData& data, Sfx sfx) {
  if (IsThisSlot(data.UID)) {
    PlaySceneSfx(sfx);
    // Must come before the resume below. A room full at 100 whose new cap is 150 would otherwise
    // still be compared with 100 and stay idle.
    _currentModuleLevel = _data->GetCurrentLevelData();
    if (_data->Type() == Types::TRAINING) {
      _canProduce = false;
      engine::Log::Info("Upgrade GYM, new max Training level: " + std::to_string(_currentModuleLevel.maxTrainingLevel));
    }
    if (IsBarracks() && _data->CurrentLevel > 0) SetFire(false);
    // A room that had filled up has room again at its new level.
    ResumeProductionBelowCap();
  }
  // Outside the slot check, so a barracks sends this after an upgrade of any room, not just its
  // own.
  if (IsBarracks()) GameEvents::OnBarracksDwellersHasChanged.Invoke();
}

// Unlike UpgradeStarted, this leaves RemainingBuildingTime alone, so a countdown already partly
// run isn't set back to its full length.
void ZizerizModule::ResumeBuildingAfterLoading(ZizerizModuleData& data, int64_t) {
  if (!IsThisSlot(data.UID)) return;
  ShowUnderConstruction(true);
  if (ZizerizModuleUI* ui = _ui.get()) ui->ShowProgressBar();
}

// For a building that has finished by the time the game is loaded: the normal completion runs
// first, then the visual part, which BuildingCompleted leaves out.
void ZizerizModule::CompleteBuildingAfterLoading(ZizerizModuleData& data) {
  if (!IsThisSlot(data.UID)) return;
  BuildingCompleted();
  ShowUpgradeVFXs(_data->UID);
}

void ZizerizModule::ShowUpgradeVFXs(std::string moduleUID) {
  if (!IsThisSlot(moduleUID)) return;
  ShowUnderConstruction(false);
  if (ZizerizModuleUpgradeVFX* vfx = _upgradeVFX.get()) vfx->ShowVFX();
  // Comes after the effect has been started, so the model is swapped while the effect is being
  // shown.
  UpdateRoomModelAfterUpgrade();
}

// Resets the data only. The model, walls and cover stay as they are; RestoreState is the method
// that puts the scene back to an empty slot.
void ZizerizModule::CleanData() {
  if (!_data) return;
  _data->SettingsDataUID.clear();
  _data->CurrentLevel = 0;
  _data->DwellersInside.clear();
  _data->IsBuilding = false;
  _data->TimestampStartBuilding = 0;
  _data->TimestampLastProduction = 0;
  _data->CurrentProductionAmount = 0;
}

void ZizerizModule::SetFire(bool shown) { Show(_fireVFX, shown); }
void ZizerizModule::ShowUnderConstruction(bool shown) { Show(_underConstruction, shown); }
void ZizerizModule::GenerateGold(int) {}
void ZizerizModule::NoRoomEffect() {}

}  // namespace burrow
