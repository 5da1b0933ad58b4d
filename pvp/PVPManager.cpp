#include "pvp/PVPManager.h"

#include <string>

#include "core/AssetManager.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void PVPManager::Init() {
  elo = EloRatingSystem(TitleData::pvpOpponentsData.eloSmoothFactor, TitleData::pvpOpponentsData.eloScoreFactor);
  SetupPvpEnemies();
  GameSceneManagers::Announce("PVPManager");
}

void PVPManager::SetupPvpEnemies() {
  _pvpEnemies.clear();
  AssetManager* assets = AssetManager::Instance();
  const std::shared_ptr<const EnemyData> pvpEnemy = assets ? assets->GetEnemyData(kPvpEnemyId) : nullptr;
  if (!pvpEnemy) {
    engine::Log::Error(std::string("PVPManager: no enemy definition [") + kPvpEnemyId + "] for the raids");
    return;
  }
  for (int i = 0; i < kPvpEnemiesCount; ++i) {
    auto copy = std::make_shared<EnemyData>();
    copy->Clone(*pvpEnemy);
    _pvpEnemies.push_back(std::move(copy));
  }
}

void PVPManager::SetOpponentSquad(const std::vector<pvp::PvpSquadMember>& aSquad) {
  if (_pvpEnemies.empty()) SetupPvpEnemies();
  if (aSquad.size() > _pvpEnemies.size()) {
    engine::Log::Warning("PVPManager: opponent squad of " + std::to_string(aSquad.size()) + " members, only " +
                         std::to_string(_pvpEnemies.size()) + " places");
  }
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const EnemyData::CatalogLookup catalog = [items](const std::string& id) -> const ItemData* {
    return items ? items->GetItemDataFromCatalog(id) : nullptr;
  };
  for (size_t i = 0; i < aSquad.size() && i < _pvpEnemies.size(); ++i) {
    _pvpEnemies[i]->SetPvpInfo(aSquad[i].weaponId, aSquad[i].armorId, catalog);
  }
}

}  // namespace burrow
