// The opponent's squad as the raid battle's enemies: their definitions and entries, the
// squad's power and the raid's cost.

#include <string>

#include "core/AssetManager.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "pvp/PVPManager.h"

namespace burrow {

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

void PVPManager::GetSquadAsEnemies(const std::vector<PvpSquadMember>&, std::optional<std::vector<EnemyData>>& enemyDataList,
                                   std::optional<std::vector<titledata::LocalPointEnemy>>& localPointEnemyList) {
  enemyDataList.reset();
  localPointEnemyList.reset();
}
std::shared_ptr<EnemyData> PVPManager::GetPvpEnemy(const PvpSquadMember&, int) { return nullptr; }
titledata::LocalPointEnemy PVPManager::GetLocalPointEnemy(const PvpSquadMember&) { return {}; }
int PVPManager::GetSquadPower(const std::vector<PvpSquadMember>&) { return 0; }
int PVPManager::GetSquadMemberPower(const PvpSquadMember&) { return 0; }
int PVPManager::CalculateMaxHealth(const PvpSquadMember&) { return 0; }
int PVPManager::CalculateDPS(const PvpSquadMember&) { return 0; }
int PVPManager::CalulateSkillPower(const PvpSquadMember&) { return 0; }
std::optional<std::vector<titledata::EnemyStat>> PVPManager::GetStatsFromItems(const PvpSquadMember&) { return {}; }
std::vector<catalog::Skill> PVPManager::GetSkillsFromItems(const PvpSquadMember&) { return {}; }
int PVPManager::GetCostOfBattlePerTargetLevel(int) { return 0; }

}  // namespace burrow
