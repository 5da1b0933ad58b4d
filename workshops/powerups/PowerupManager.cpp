#include "workshops/powerups/PowerupManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/IBackendService.h"
#include "battle/BattleManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

const PowerupController& PowerupManager::Catalogue() const {
  if (!catalogue_) {
    PlayerData* player = PlayerData::Instance();
    catalogue_.emplace(player ? player->BackendService() : nullptr, TitleData::powerupData.powerups,
                       PlayerProfile::playerPowerupsData.powerupUnlocks, TitleData::powerupData.unlockTypesPerLevel);
  }
  return *catalogue_;
}

Powerup PowerupManager::GetPowerup(const std::string& id) const {
  if (const PowerupDefinition* found = Catalogue().GetPowerup(id)) return *found;
  Powerup unknown;
  unknown.id = id;
  return unknown;
}

int PowerupStorage::MaxEquipCapacity() const { return PlayerProfile::playerPowerupsData.unlockedEquipSlots; }

std::vector<PlayerPowerupData> PowerupStorage::GetEquippedPowerupsData() const {
  return PlayerProfile::playerPowerupsData.powerupEquipped;
}

std::vector<PlayerPowerupData> PowerupStorage::GetStoredPowerupsData() const {
  return PlayerProfile::playerPowerupsData.powerupStorage;
}

int PowerupStorage::LevelOf(Powerup::PowerupType type) const {
  for (const PlayerPowerupUnlockData& unlock : PlayerProfile::playerPowerupsData.powerupUnlocks) {
    if (unlock.type == type) return unlock.level;
  }
  return 0;
}

void PowerupStorage::RemoveEquipped(const PlayerPowerupData& entry) {
  auto& equipped = PlayerProfile::playerPowerupsData.powerupEquipped;
  const auto it = std::find_if(equipped.begin(), equipped.end(), [&](const PlayerPowerupData& e) {
    return e.id == entry.id && e.readyTimestamp == entry.readyTimestamp;
  });
  if (it != equipped.end()) equipped.erase(it);
}

std::vector<Powerup> PowerupManager::GetEquippedPowerups() const {
  std::vector<Powerup> out;
  for (const PlayerPowerupData& entry : _storageController.GetEquippedPowerupsData()) {
    // A record no definition names is passed over rather than breaking the battle.
    const PowerupDefinition* kind = Catalogue().GetPowerup(entry.id);
    if (!kind) continue;
    const PowerupDefinition* current = Catalogue().GetPowerup(kind->type, _storageController.LevelOf(kind->type));
    out.push_back(current ? Powerup(*current) : Powerup{});
  }
  return out;
}

namespace {
// Free of the manager: the reply may come after the scene that asked has gone.
engine::Task<void> Spend(PlayerPowerupData entry, std::function<void()> onSpent) {
  PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  std::string failure;
  try {
    if (!service) throw std::runtime_error("no backend service");
    const PowerupSpentResponse reply = co_await service->PowerupSpent(entry);
    if (reply.success) {
      PowerupStorage().RemoveEquipped(entry);
      if (onSpent) onSpent();
      co_return;
    }
    failure = reply.errorCode;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  engine::Log::Error("SpendEquippedPowerup Error: " + failure);
  GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                       ErrorManager::GameExceptionType::POWERUP_SPENT, failure});
}
}  // namespace

bool PowerupManager::SpendPowerup(Powerup::PowerupType type, std::function<void()> onSpent) {
  for (const PlayerPowerupData& entry : _storageController.GetEquippedPowerupsData()) {
    const PowerupDefinition* kind = Catalogue().FindPowerup(entry.id);
    if (!kind || kind->type != type) continue;
    PlayerData* player = PlayerData::Instance();
    GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
    const GlobalLocationData* location = managers ? managers->SelectedGlobalLocation() : nullptr;
    const PointLocationData* point = managers ? managers->CurrentLocalPoint() : nullptr;
    const BattleManager* battle = BattleManager::Instance();
    int enemiesPower = 0;
    if (point) {
      for (const auto& enemy : point->Enemies) enemiesPower += enemy.power;
    }
    MyAnalytics::TrackCustomEventEngine(
        "powerup_used", {{"idPowerup", entry.id},
                         {"battleId", std::to_string(engine::PlayerPrefs::GetInt(PlayerData::BattleIdKey, 0))},
                         {"globalLocation", location ? location->UID : ""},
                         {"localPoint", point ? point->UID : ""},
                         {"explorers_power", std::to_string(battle ? battle->GetExplorersPower() : 0)},
                         {"enemies_power", std::to_string(enemiesPower)}});
    Spend(entry, std::move(onSpent)).Forget();
    return true;
  }
  return false;
}

}  // namespace burrow
