/*
 * Runs fighter trainings by changing the dwellers' shared UnitInfoData records and telling the
 * rest of the game through events. Each frame, once Init has run, it counts the listed trainings
 * down, drops the finished or no longer trainable ones, then counts the pauses of the roster's
 * characters, in that order. The list is keyed by UID and holds shared records, so a handler may
 * drop a dweller while it is being told about it. A speed-up changes level and currency at once,
 * then takes over the server's values or puts its own changes back.
 */
#include "dwellers/DwellersTrainingManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "backend/records/DwellerRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

const ZizerizModuleData* RoomOf(const UnitInfoData& dweller) { return DwellersManager::RoomOf(dweller); }

// The comparison is strict: with a cap of 3, level 2 still trains and level 3 does not. A null
// room counts as no room to train.
bool BelowRoomsCap(const UnitInfoData& dweller, const ZizerizModuleData* room) {
  return room && dweller.TrainingLevel < room->GetCurrentLevelData().maxTrainingLevel;
}

// In a gym whose level still trains the dweller further: one room look-up, as this runs for
// every dweller each frame.
bool CanTrainAtGym(const UnitInfoData& dweller) {
  const ZizerizModuleData* room = RoomOf(dweller);
  return room && room->Type() == Types::TRAINING && BelowRoomsCap(dweller, room);
}

// The roster's own record, so that a listed dweller outlives a scene's records; one outside
// the roster (a test's) is only borrowed.
std::shared_ptr<UnitInfoData> Shared(UnitInfoData& dweller) {
  // Matched by address, not by UID: a copy of a roster record is treated as a stranger and only
  // borrowed.
  if (const DwellersManager* roster = DwellersManager::Instance()) {
    for (const auto& record : roster->Dwellers) {
      if (record.get() == &dweller) return record;
    }
  }
  // The empty deleter means the list does not own this record, so the caller has to keep it alive
  // for as long as it is listed.
  return std::shared_ptr<UnitInfoData>(&dweller, [](UnitInfoData*) {});
}

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string Replaced(std::string text, const std::string& key, const std::string& value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}
}  // namespace

void DwellersTrainingManager::Init() {
  const PlayerData* player = PlayerData::Instance();
  const titledata::GameData& game = player ? player->GameData : TitleData::gameData;
  _freeRemainingTime = game.speedUpFreeTime;
  _unitTime = game.speedUpUnitTime;
  _costPerUnitTime = game.speedUpCostPerUnitTime;
  _currentDwellersTraining.clear();
  // Forgetting the marks means a dweller still idle at a pause of 0 is told again after a new
  // Init.
  _restartRaised.clear();
  _wasInitialized = true;
  GameSceneManagers::Announce("DwellersTrainingManager");
}

void DwellersTrainingManager::Append(UnitInfoData& dweller) {
  // Keeps one entry per UID. Unlike StartTraining, joining this way raises no start event.
  if (!Exist(dweller.UID)) _currentDwellersTraining.push_back(Shared(dweller));
}

void DwellersTrainingManager::StartTraining(UnitInfoData& dweller) {
  // Set before the list check, so a dweller already listed with 30 of 60 seconds left goes back to
  // 60 without a second start event. IsTraining is not touched here, and CountDown skips the
  // dweller until it is set.
  dweller.TrainingRemainingTime = static_cast<float>(dweller.TrainingDuration);
  if (Exist(dweller.UID)) return;
  _currentDwellersTraining.push_back(Shared(dweller));
  OnStartTrainingDweller.Invoke(dweller);
}

// Fills in the record but does not list the dweller. StartTraining reads TrainingDuration, so this
// has to come first.
DwellerTrainingSettingsData::TrainingSetting DwellersTrainingManager::PrepareDwellerTraining(UnitInfoData& dweller) {
  dweller.IsTraining = true;
  const PlayerData* player = PlayerData::Instance();
  const auto row = player ? player->GetTrainingSettingsData(dweller) : DwellerTrainingSettingsData::TrainingSetting{};
  dweller.TrainingDuration = row.duration;
  dweller.TrainingRemainingTime = static_cast<float>(row.duration);
  return row;
}

void DwellersTrainingManager::ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) {
  // Not limited here, but the next CountDown clamps it to TrainingDuration: 100 seconds on a
  // training of 60 become 60, and with a duration of 0 the training completes on that frame.
  dweller.TrainingRemainingTime = secondsLeft;
  dweller.IsTraining = true;
  Append(dweller);
  GameEvents::OnResumeDwellerTraining.Invoke(dweller, static_cast<int>(std::ceil(secondsLeft)));
}

void DwellersTrainingManager::MarkTrainingAsCompleted(UnitInfoData& dweller) {
  // A room that cannot be found counts as capped too, so such a dweller is left as it was.
  if (IsAtMaxGymTrainingLevel(dweller)) return;
  dweller.TrainingWasCompleted = true;
  dweller.TrainingRemainingTime = 0;
  dweller.IsTraining = false;
  // Listed although it is over: CountDown skips it, so no completion event follows, and the next
  // CheckForRemovingUnits takes it off and raises the stop event.
  Append(dweller);
  GameEvents::OnResumeDwellerTrainingCompleted.Invoke(dweller);
}

// Until this flag is cleared, CheckRestartTraining leaves the dweller's pause standing.
void DwellersTrainingManager::CollectTrainingCompleted(UnitInfoData& dweller) { dweller.TrainingWasCompleted = false; }

void DwellersTrainingManager::IncreaseTrainingLevel(UnitInfoData& dweller) {
  // Levels 0 and 1 both give 2; from 2 on it is one more. The gym's cap is not checked here.
  dweller.TrainingLevel = std::max(2, dweller.TrainingLevel + 1);
}

bool DwellersTrainingManager::IsAtMaxGymTrainingLevel(const UnitInfoData& dweller) {
  return !BelowRoomsCap(dweller, RoomOf(dweller));
}

int DwellersTrainingManager::GetTrainingCost(const UnitInfoData& dweller) const {
  const float seconds = dweller.TrainingRemainingTime;
  // Uses the rates copied at Init, so later changes to the game data count only after another
  // Init.
  return SpeedUpPrice(seconds, _freeRemainingTime, _unitTime, _costPerUnitTime);
}

bool DwellersTrainingManager::Exist(const std::string& uid) const {
  return std::any_of(_currentDwellersTraining.begin(), _currentDwellersTraining.end(),
                     [&](const auto& d) { return d && d->UID == uid; });
}

void DwellersTrainingManager::RemoveFromList(const UnitInfoData& dweller) {
  const auto it = std::find_if(_currentDwellersTraining.begin(), _currentDwellersTraining.end(),
                               [&](const auto& d) { return d && d->UID == dweller.UID; });
  // Silent removal: the stop event comes only from CheckForRemovingUnits.
  if (it != _currentDwellersTraining.end()) _currentDwellersTraining.erase(it);
}

void DwellersTrainingManager::Update() {
  if (!_wasInitialized) return;
  const float seconds = engine().deltaTime();
  // Counting before removing lets a training complete and leave the list in the same frame, with
  // the completion event ahead of the stop event.
  CountDown(seconds);
  CheckForRemovingUnits();
  CheckRestartTraining(seconds);
}

void DwellersTrainingManager::CountDown(float seconds) {
  // The count is fixed up front, so dwellers added by handlers wait for the next frame; the second
  // bound covers handlers that shorten the list.
  const size_t count = _currentDwellersTraining.size();
  for (size_t i = 0; i < count && i < _currentDwellersTraining.size(); ++i) {
    if (!_currentDwellersTraining[i]) continue;
    UnitInfoData& d = *_currentDwellersTraining[i];
    if (d.TrainingWasCompleted || !d.IsTraining || IsAtMaxGymTrainingLevel(d)) continue;
    // A training listed with no time left is over at once rather than never.
    if (d.TrainingRemainingTime > 0) {
      const float top = static_cast<float>(std::max(0, d.TrainingDuration));
      d.TrainingRemainingTime = std::clamp(d.TrainingRemainingTime - seconds, 0.0f, top);
      if (d.TrainingRemainingTime > 0) continue;
    }
    // The whole record is settled before the event, so handlers see a finished training and the
    // next pass skips it.
    d.TrainingRemainingTime = 0;
    d.TrainingWasCompleted = true;
    d.CanTrainAgain = false;
    d.IsTraining = false;
    d.TrainingDuration = 0;
    // Held while the handlers run, which may take it off the list.
    const std::shared_ptr<UnitInfoData> entry = _currentDwellersTraining[i];
    GameEvents::OnCompleteDwellerTraining.Invoke(*entry);
  }
}

void DwellersTrainingManager::CheckForRemovingUnits() {
  // The index moves on only past a kept entry, since erasing shifts the next one into its place.
  for (size_t i = 0; i < _currentDwellersTraining.size();) {
    const UnitInfoData* listed = _currentDwellersTraining[i].get();
    if (!listed) {
      _currentDwellersTraining.erase(_currentDwellersTraining.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // An idle dweller that is in a gym below its cap stays listed, as one does after a speed-up.
    if (listed->TrainingWasCompleted || !CanTrainAtGym(*listed)) {
      // Keeps the record alive past the erase, which comes first so that handlers no longer find
      // the dweller listed.
      const std::shared_ptr<UnitInfoData> entry = _currentDwellersTraining[i];
      _currentDwellersTraining.erase(_currentDwellersTraining.begin() + static_cast<std::ptrdiff_t>(i));
      entry->IsTraining = false;
      OnStopTrainingDweller.Invoke(*entry);
      continue;
    }
    ++i;
  }
}

void DwellersTrainingManager::CheckRestartTraining(float seconds) {
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  // Handlers may load characters, growing the list: walk it by index.
  for (size_t i = 0; i < roster->Characters.size(); ++i) {
    CharacterBase* character = roster->Characters[i];
    if (!character || !character->_unitInfoData) continue;
    UnitInfoData& d = *character->_unitInfoData;
    const auto raised = std::find(_restartRaised.begin(), _restartRaised.end(), d.UID);
    // A negative pause means no restart is due. Dwellers that fail any of these conditions keep
    // their pause as it is.
    const bool waits = !d.IsTraining && !d.TrainingWasCompleted && d.TimeToRestartNextLevelTraining >= 0 &&
                       CanTrainAtGym(d);
    if (!waits || d.TimeToRestartNextLevelTraining > 0) {
      // Out of the pause's conditions, or a new pause: the next run-out is told again.
      if (raised != _restartRaised.end()) _restartRaised.erase(raised);
      if (!waits) continue;
    } else if (raised != _restartRaised.end()) {
      continue;
    }
    // A pause longer than TimeToRestartTraining is cut to it on the first counted frame. The inner
    // max keeps the upper bound from falling below 0, which std::clamp does not allow.
    d.TimeToRestartNextLevelTraining = std::clamp(d.TimeToRestartNextLevelTraining - seconds, 0.0f,
                                                  std::max(0.0f, TimeToRestartTraining));
    if (d.TimeToRestartNextLevelTraining > 0) continue;
    // Held while the handlers run, which may load the character anew.
    const std::shared_ptr<UnitInfoData> entry = character->_unitInfoData;
    // Marked before the event, so a dweller whose handlers start nothing is not told again next
    // frame while it stays at 0.
    _restartRaised.push_back(entry->UID);
    engine::Log::Info("dweller " + entry->UID + " on <b>restart training</b>");
    OnRestartTraining.Invoke(*entry);
  }
}

engine::Task<> DwellersTrainingManager::SpeedUpTraining(UnitInfoData& dwellerData) {
  // Both the manager and the record are held across the wait; the reference passed in may not last
  // that long.
  const engine::Ref<DwellersTrainingManager> self = refAs<DwellersTrainingManager>();
  const std::shared_ptr<UnitInfoData> dweller = Shared(dwellerData);
  PlayerData* player = PlayerData::Instance();
  const int price = GetTrainingCost(*dweller);
  // A balance equal to the price is enough. Nothing has been changed yet, so this exit needs no
  // undoing.
  if (!player || player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    co_return;
  }
  const std::string uid = dweller->UID;
  const int levelBefore = dweller->TrainingLevel;
  const float pause = TimeToRestartTraining;
  // Applied before the server answers: CountDown now skips the dweller, and the pause already runs
  // during the wait.
  dweller->TimeToRestartNextLevelTraining = pause;
  dweller->IsTraining = false;
  dweller->TrainingDuration = 0;
  dweller->TrainingWasCompleted = false;
  dweller->TimestampStartTraining = 0;
  IncreaseTrainingLevel(*dweller);
  player->HardCurrency -= price;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  GameEvents::OnSpeedUpDwellerTraining.Invoke(uid);

  std::string failure;
  bool refused = false;
  try {
    const std::shared_ptr<IBackendService> service = player->BackendService();
    // Thrown so that a missing service takes the same way back as a failed call.
    if (!service) throw std::runtime_error("no backend service");
    auto call = service->SpeedUpDwellerTrainingAsync(uid);
    const DwellerTrainingResponse reply = co_await call;
    PlayerData* owner = PlayerData::Instance();
    if (!self || !owner) co_return;
    if (reply.success) {
      // Set again, so that the pause counts in full from the reply.
      dweller->TimeToRestartNextLevelTraining = pause;
      dweller->TrainingLevel = reply.trainingLevel;
      dweller->CanTrainAgain = true;
      dweller->TrainingWasCompleted = false;
      engine::Log::Info(Replaced(Replaced("<color=magenta>Dweller {0} new Fighter level is <b>{1}</b>.</color>", "{0}", uid),
                                 "{1}", std::to_string(reply.trainingLevel)));
      MyAnalytics::TrackSpeedUpFighterTrainingUnit(uid, reply.trainingLevel, price);
      // Told a second time only if the server disagrees: 100 less a price of 6 is 94, so a reply
      // of 94 is silent and 77 is told.
      if (reply.hc != owner->HardCurrency) {
        owner->HardCurrency = reply.hc;
        GameEvents::OnHardCurrencyHasChanged.Invoke();
      }
      if (reply.updatePlayerMissions) {
        if (GameSceneManagers* managers = owner->SceneManagers()) managers->UpdatePlayerMissions(reply.playerMissionsData);
      }
      co_return;
    }
    // Separates a server's no from a failed call: both are undone, but only the failure is
    // reported.
    refused = true;
    engine::Log::Info("Speed up training of " + uid + " refused: " + reply.errorCode);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!self) co_return;
  // The server kept its level and charged nothing: both go back. The training stays cleared;
  // the restart asks the server for one, which keeps a training it still holds.
  dweller->TrainingLevel = levelBefore;
  if (PlayerData* owner = PlayerData::Instance()) {
    // Adds the price back instead of restoring an old balance, so other changes made during the
    // wait survive.
    owner->HardCurrency += price;
    GameEvents::OnHardCurrencyHasChanged.Invoke();
  }
  if (refused) co_return;
  engine::Log::Error("Speed up training. Error: " + failure);
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                  ErrorManager::GameExceptionType::SPEED_UP_TRAINING_DWELLER,
                                  "Error trying to Speed Up training dweller. Error: " + failure});
}

}  // namespace burrow
