#include "player/PlayerData.h"

#include <exception>

#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace burrow {

namespace {
void LogFailure(const char* what, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(what) + e.what());
  } catch (...) {
    engine::Log::Error(std::string(what) + "unknown error");
  }
}
}  // namespace

const std::vector<std::string>& PlayerData::PlayerKeys() {
  static const std::vector<std::string> keys = {
      "VARNOCK_FTUE_DISABLED",
      "VARNOCK_PLAYER_USER_ID",
      "VARNOCK_CURRENT_GLOBAL_LOCATION_UID",
      "VARNOCK_FTUE_STEP",
      "VARNOCK_FIRST_TIME_SHOWING_EVENT",
      "VARNOCK_AIR_DROP_FIRST_TIME",
      // battle loot, kept to recover a won battle's rewards
      "VARNOCK_BATTLE_LOOT_ITEMS",
      "VARNOCK_LOCAL_POINT",
      "VARNOCK_BATTLE_LOOT_ITEMS_DURABILITY",
      "VARNOCK_BATTLE_LOOT_FOOD",
      "VARNOCK_BATTLE_LOOT_SC",
      "VARNOCK_BATTLE_LOOT_HC",
      "VARNOCK_BATTLE_LOOT_SURVIVORS",
      "VARNOCK_BATTLE_LOOT_TAKEN_ITEMS",
      "VARNOCK_BATTLE_LOOT_TAKEN_FOOD",
      "VARNOCK_BATTLE_LOOT_TAKEN_SC",
      "VARNOCK_BATTLE_LOOT_TAKEN_HC",
      "VARNOCK_BATTLE_LOOT_TAKEN_ITEMS_DURABILITY",
      "VARNOCK_BATTLE_FINISHED",
      "VARNOCK_BATTLE_ID",
      "VARNOCK_EXPLORERS_POWER_AFTER_BATTLE",
      "VARNOCK_MOOD_COLLECTED",
      "VARNOCK_FIRST_TIME_MISSIONS_OPEN",
      "VARNOCK_FIRST_TIME_MISSION_REWARD_WITH_ITEMS",
      "VARNOCK_FIRST_TIME_COLLECT_TRAINING",
      FirstAssaultEquipmentKey,
      "VARNOCK_BATTLE_REWARD_ITEMS",
  };
  return keys;
}

void PlayerData::CleanData() {
  try {
    GameEvents::OnStartWaiting.Invoke();
    for (const std::string& key : PlayerKeys()) engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::Save();
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  } catch (...) {
    LogFailure("CleanData. Error: ", std::current_exception());
  }
  // Started whatever happened above: the waiting indicator is up, and only the restart at
  // the end of the device reset takes it away.
  StartCoroutine(ResetPlayerFromDevice());
  try {
    GameEvents::OnStartWaiting.Invoke();
    engine::Log::Info("<b>CleanData</b>");
  } catch (...) {
    LogFailure("CleanData. Error: ", std::current_exception());
  }
}

engine::Routine PlayerData::ResetPlayerFromDevice() {
  try {
    GameEvents::OnStartWaiting.Invoke();
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
  } catch (...) {
    LogFailure("Reset player from device. Error: ", std::current_exception());
  }
  // Real time: game time may be stopped by a fatal error.
  co_await engine::WaitForSecondsRealtime{2.0f};
  // The server profile stays as it is (there is no server reset here yet); the restart
  // reloads the player from the server, so nothing is lost and the game goes on.
  try {
    GameEvents::OnRestartGame.Invoke();
  } catch (...) {
    LogFailure("Reset player from device. Error: ", std::current_exception());
  }
}

bool PlayerData::IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource,
                                        float newAmount) const {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  switch (resource) {
    case Resources::FOOD:
      return MaxFoodCapacity < Food + newAmount;
    case Resources::MONEY:
      return MaxMoneyCapacity < static_cast<float>(Money) + newAmount;
    case Resources::GUNPOWDER:
      return MaxGunpowderCapacity < Gunpowder + newAmount;
    default:
      return false;
  }
}

}  // namespace burrow
