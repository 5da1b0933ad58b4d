// The player's stored keys, the local reset with the server reset, and the recovery of
// timed state when the game comes back from the background.

#include <exception>
#include <string>

#include "backend/records/TravelRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using player_detail::Report;
using player_detail::MessageOf;

void DeleteIfPresent(const std::string& key) {
  if (engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::DeleteKey(key);
}

constexpr const char* kResetFailedMessage = "Your profile could not be reset. Restart to try again.";

// With no MyProfile instance the answer is false, so CleanData goes on with the local wipe and
// ResetPlayerFromDevice deals with the absent profile.
bool TestAccountSignedIn() {
  const MyProfile* profile = MyProfile::Instance();
  return profile && profile->IsHarcodedUser();
}
}  // namespace

// Thirteen keys, built on the first call and shared by the full list below and the two wipes that
// name their keys themselves. A loot key added here is deleted by CleanAllPlayerPrefs,
// CleanPlayerPrefsByCheat and CleanData without touching them.
const std::vector<std::string>& PlayerData::BattleLootKeys() {
  static const std::vector<std::string> keys = {
      LootItemsKey,     LocalPointBattleKey, LootDurabilityItemsKey, LootFoodKey,
      LootSCKey,        LootHCKey,           LootSurvivorsKey,       LootItemsTakenKey,
      LootFoodTakenKey, LootSCTakenKey,      LootHCTakenKey,         LootDurabilityTakenItemsKey,
      BattleFinishedKey,
  };
  return keys;
}

// Joins 5 progress keys, the 13 loot keys and 12 more into 30, a total that the test of the key
// wipe checks. The owner key _playerUserIdKey is not among them, so a wipe by this list alone
// leaves it stored.
const std::vector<std::string>& PlayerData::PlayerKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all = {FTUEWasDisabled, CurrentGlobalLocationUIDKey, FtueStepKey,
                                    FirstTimeShowingEventKey, FirstTimeCheckingAirDropKey};
    all.insert(all.end(), BattleLootKeys().begin(), BattleLootKeys().end());
    for (const char* key :
         {SettingsMusicKey, SettingsSfxKey, SettingsHdKey, SettingsNotificationsKey, BattleIdKey,
          ExplorersPowerAfterBattleKey, MoodCollectedKey, FirstTimeMissionsOpenKey, FirstMissionRewardWithItemsKey,
          FirstTimeCollectingTrainingKey, FirstAssaultEquipmentKey, _battleRewardItemsKey}) {
      all.emplace_back(key);
    }
    return all;
  }();
  return keys;
}

// The save comes before the event, so handlers that read the preferences find the keys already
// gone.
void PlayerData::CleanAllPlayerPrefs() {
  for (const std::string& key : PlayerKeys()) DeleteIfPresent(key);
  engine::PlayerPrefs::Save();
  GameEvents::OnPlayerProfileWasCleaned.Invoke();
}

// Unlike CleanAllPlayerPrefs this also removes the owner key, raises no event and leaves eight
// keys of the full list stored, among them the first-time flags for missions and training.
void PlayerData::CleanPlayerPrefsByCheat() {
  for (const char* key : {_playerUserIdKey, FTUEWasDisabled, CurrentGlobalLocationUIDKey}) DeleteIfPresent(key);
  for (const std::string& key : BattleLootKeys()) DeleteIfPresent(key);
  for (const char* key : {SettingsMusicKey, SettingsSfxKey, SettingsHdKey, SettingsNotificationsKey, BattleIdKey,
                          ExplorersPowerAfterBattleKey, FtueStepKey}) {
    DeleteIfPresent(key);
  }
  engine::PlayerPrefs::Save();
}

// Wipes the device at once and leaves the server's part to a coroutine. An exception in the local
// wipe is logged and does not stop the coroutine, which has to run because it ends the wait on
// failure.
void PlayerData::CleanData() {
  if (TestAccountSignedIn()) return;
  // One wait for the whole reset: only its end (a restart, or the reported failure) takes
  // the waiting indicator away, and that end must leave no wait of the reset open.
  GameEvents::OnStartWaiting.Invoke();
  try {
    // The owner key has to be named here, since CleanAllPlayerPrefs does not delete it.
    for (const char* key : {FTUEWasDisabled, _playerUserIdKey, CurrentGlobalLocationUIDKey}) DeleteIfPresent(key);
    for (const std::string& key : BattleLootKeys()) DeleteIfPresent(key);
    CleanAllPlayerPrefs();
  } catch (...) {
    engine::Log::Warning("CleanData. Error: " + MessageOf(std::current_exception()));
  }
  StartCoroutine(ResetPlayerFromDevice());
  engine::Log::Info("<b>CleanData</b>");
}

// An empty failure text means the reset is still going well. A filled one skips the remaining
// steps and leads to the common ending below, with one end of the wait, one report and one
// message.
engine::Routine PlayerData::ResetPlayerFromDevice() {
  std::string failure;
  try {
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  } catch (...) {
    failure = MessageOf(std::current_exception());
  }
  if (failure.empty()) {
    // Real time: game time may be stopped by a fatal error.
    co_await engine::WaitForSecondsRealtime{2.0f};
    MyProfile* profile = MyProfile::Instance();
    if (!profile) {
      failure = "no signed-in profile";
    } else {
      // On success the preferences are gone and the restart is under way.
      engine::Task<bool> removing = profile->RemoveProfile();
      const bool removed = co_await removing;
      if (!removed) failure = "the server kept the profile";
    }
  }
  if (failure.empty()) co_return;
  // Without this the player would sit under the indicator with the keys wiped and no
  // restart coming. The error screen may have been shown already (its reset panel starts
  // this), so the watchdog's failure message gives the way on: a restart, after which the
  // start-up finds no owner key and goes on from the server's profile.
  GameEvents::OnEndWaiting.Invoke();
  engine::Log::Error("Reset player from device. Error: " + failure);
  Report(Type::RESET_PLAYER, failure);
  ConnectionStatus::ShowFailureMessage(kResetFailedMessage);
}

// ---- the return from the background

void PlayerData::ResumeStateFromBackground(int64_t nowPlayfab) {
  // Once the error flag is set, no timed state is recomputed. Trainings are settled before the
  // modules are loaded, and an exception in the first step also skips the second, as both share
  // one try block.
  if (_gameError) return;
  try {
    LoadUnitsTrainingProgressFromBackground(nowPlayfab);
    if (managers_) managers_->LoadZizerizModulesFromBackground(nowPlayfab);
  } catch (...) {
    engine::Log::Warning("Resume state from background. Error: " + MessageOf(std::current_exception()));
  }
}

// Timestamps are in milliseconds, durations in seconds. Dwellers who are outside, have no known
// room or stay in a room of another kind keep their training state as it is.
void PlayerData::LoadUnitsTrainingProgressFromBackground(int64_t now) {
  if (!managers_) return;
  for (const auto& dweller : managers_->Dwellers()) {
    if (!dweller || dweller->IsOutsideZizeriz) continue;
    const ZizerizModuleData* room = managers_->GetZizerizModuleDataByUID(dweller->ModuleUID);
    if (!room || room->Type() != ZizerizModuleSettingData::ZizerizModuleTypes::TRAINING) continue;
    if (dweller->TrainingWasCompleted) {
      managers_->MarkTrainingAsCompleted(*dweller);
    } else if (dweller->IsTraining) {
      // Integer division drops the part of a second: 599900 ms count as 599 s, so a training of
      // 600 s has 1 s left, while 600000 ms complete it.
      const int64_t elapsed = (now - dweller->TimestampStartTraining) / 1000;
      if (elapsed >= dweller->TrainingDuration) {
        dweller->IsTraining = false;
        dweller->TrainingWasCompleted = true;
        dweller->CanTrainAgain = false;
        dweller->TimestampStartTraining = 0;
        managers_->MarkTrainingAsCompleted(*dweller);
      } else {
        managers_->ResumeDwellerTraining(*dweller, static_cast<float>(dweller->TrainingDuration - elapsed));
      }
    }
  }
}

// One try block spans the whole roster: an exception at one dweller leaves those after it as they
// were and brings a single report.
void PlayerData::LoadDwellersHealthRecoveryFromBackground(int64_t now) {
  if (!managers_) return;
  try {
    for (const auto& dweller : managers_->Dwellers()) {
      if (!dweller || dweller->Health >= dweller->MaxHealth || dweller->InBattle) continue;
      // With a recovery of 1 per second from a health of 10, a time 30500 ms after the start gives
      // 40. The value goes into the record first and then to the managers.
      dweller->Health = GetHealthBasedOnTimeSinceStartRecovering(*dweller, now);
      managers_->ResetCharacterHealth(*dweller, dweller->Health);
    }
  } catch (...) {
    const std::string message = MessageOf(std::current_exception());
    engine::Log::Error("Load dwellers hp recovering from background. Error: " + message);
    Report(Type::LOAD_DWELLERS_HEALTH_FROM_BACKGROUND, message);
  }
}

engine::Task<void> PlayerData::LoadEnergyForTravellingAdsFromBackground(int64_t now) {
  if (_remainingAdsForEnergy != 0) co_return;
  std::string failure;
  bool failed = false;
  try {
    const int64_t elapsed = (now - _playerProgress.timestampStartRefillAdsForEnergy) / 1000;
    if (elapsed < GameData.energyAdsRefillTime && elapsed != 0) {
      // With 3600 s to wait and 1000 s gone, 2600 s are left and the server is not asked.
      _remainingTimeToRefillAdsForEnergy = static_cast<float>(GameData.energyAdsRefillTime - elapsed);
      co_return;
    }
    // The object may be destroyed while the reply is awaited. The local shared pointer holds the
    // service for that time, and self tells afterwards whether the members may still be touched.
    const engine::Ref<PlayerData> self = refAs<PlayerData>();
    const std::shared_ptr<IBackendService> service = backendService_;
    const GetEnergyByAdResponse reply = co_await service->RefillEnergyAdsAmount();
    if (!self) co_return;
    _playerProgress.timestampStartRefillAdsForEnergy = 0;
    _remainingTimeToRefillAdsForEnergy = 0;
    _remainingAdsForEnergy = reply.remainingAds;
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  } catch (...) {
    failed = true;
    failure = "unknown error";
  }
  if (failed) {
    engine::Log::Error("Load energy for travelling from background. Error: " + failure);
    Report(Type::LOAD_ENERGY_FOR_TRAVELLING_FROM_BACKGROUND, failure);
  }
}

}  // namespace burrow
