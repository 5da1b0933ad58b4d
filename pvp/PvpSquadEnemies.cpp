// The opponent's squad as the raid battle's enemies: their definitions and entries, the
// squad's power and the raid's cost.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AssetManager.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "pvp/PVPManager.h"

namespace burrow {

// Clearing first means a missing definition leaves no places at all. GetPvpEnemy reports that
// state as invalid data, and GetSquadAsEnemies takes it as the cue to try the set-up again on its
// next call.
void PVPManager::SetupPvpEnemies() {
  _pvpEnemies.clear();
  AssetManager* assets = AssetManager::Instance();
  const std::shared_ptr<const EnemyData> pvpEnemy = assets ? assets->GetEnemyData(kPvpEnemyId) : nullptr;
  if (!pvpEnemy) {
    engine::Log::Error(std::string("PVPManager: no enemy definition [") + kPvpEnemyId + "] for the raids");
    return;
  }
  for (int i = 0; i < kPvpEnemiesCount; ++i) {
    // Each place needs an object of its own, because SetPvpInfo later writes a member's items into
    // it. A shared one would mark the whole squad alike and alter the definition the asset manager
    // hands out.
    auto copy = std::make_shared<EnemyData>();
    copy->Clone(*pvpEnemy);
    _pvpEnemies.push_back(std::move(copy));
  }
}

namespace {

using titledata::TrainingDataByLevel;

// Gives null for an empty slot or when there is no items manager. Callers test the pointer and let
// a missing item add nothing, so an unknown id does not stop a calculation.
const ItemData* CatalogItem(const std::string& id) {
  if (id.empty()) return nullptr;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  return items ? items->GetItemDataFromCatalog(id) : nullptr;
}

// The training row a value reads. Levels outside the table would read past it: the row is
// held to the table's ends, with a warning; none when the table is empty.
const TrainingDataByLevel* TrainingRow(const PVPManager::PvpSquadMember& member, int row) {
  const std::vector<TrainingDataByLevel>& rows = TitleData::dwellers.trainingData;
  if (rows.empty()) {
    engine::Log::Warning(std::string(PVPManager::ClassName) + " No training rows for member " + member.dwellerId +
                         " at level " + std::to_string(member.training));
    return nullptr;
  }
  // The last index is kept signed so that a negative row compares as below zero. With five rows,
  // row -1 is held to 0 and row 8 to 4.
  const int last = static_cast<int>(rows.size()) - 1;
  if (row < 0 || row > last) {
    const int held = row < 0 ? 0 : last;
    engine::Log::Warning(std::string(PVPManager::ClassName) + " Member " + member.dwellerId + " at training level " +
                         std::to_string(member.training) + " has no training row " + std::to_string(row) +
                         "; row " + std::to_string(held) + " used");
    row = held;
  }
  return &rows[static_cast<size_t>(row)];
}

// Adds onto the caller's totals, so calls for the weapon and then the outfit accumulate. Stats of
// other types are passed over.
void AddDamageStats(const ItemData& item, int64_t& damage, int64_t& chemicalDamage) {
  for (const ItemData::Stat& stat : item.Stats) {
    if (stat.type == "damage") damage += stat.value;
    if (stat.type == "chemicalDamage") chemicalDamage += stat.value;
  }
}

}  // namespace

// The two results have three states: none for an empty squad, engaged but possibly empty
// definitions when the enemy definition is missing, and filled lists otherwise. Resetting first
// keeps an earlier squad's data from surviving the early return.
void PVPManager::GetSquadAsEnemies(const std::vector<PvpSquadMember>& squad,
                                   std::optional<std::vector<EnemyData>>& enemyDataList,
                                   std::optional<std::vector<titledata::LocalPointEnemy>>& localPointEnemyList) {
  enemyDataList.reset();
  localPointEnemyList.reset();
  if (squad.empty()) {
    engine::Log::Error(std::string(ClassName) + " Squad is null or empty!");
    return;
  }
  // The places are built once and then reused. Each squad is written over them from index 0, so a
  // place beyond a smaller squad may still carry an earlier member's marks; the lists below take
  // only the first `count`.
  if (_pvpEnemies.empty()) SetupPvpEnemies();
  // No bot has more than six; the rest would have no place to stand.
  if (squad.size() > static_cast<size_t>(kPvpEnemiesCount)) {
    engine::Log::Warning("PVPManager: opponent squad of " + std::to_string(squad.size()) + " members, only " +
                         std::to_string(kPvpEnemiesCount) + " places");
  }
  enemyDataList.emplace();
  localPointEnemyList.emplace();
  const size_t count = std::min(squad.size(), static_cast<size_t>(kPvpEnemiesCount));
  for (size_t i = 0; i < count; ++i) {
    // Without places the definition is missing (logged); the battle pairs what it has.
    if (const std::shared_ptr<EnemyData> enemy = GetPvpEnemy(squad[i], static_cast<int>(i))) {
      // Stored by value, so marking the same place for a later squad does not change a list
      // already handed out.
      enemyDataList->push_back(*enemy);
    }
    // Made even when no definition was found, so the entries can outnumber the definitions.
    localPointEnemyList->push_back(GetLocalPointEnemy(squad[i]));
  }
}

// Returns the shared place itself, not a copy: the next call with the same index overwrites what
// this caller holds. Null comes back for an index outside the places or when there are none.
std::shared_ptr<EnemyData> PVPManager::GetPvpEnemy(const PvpSquadMember& member, int i) {
  if (_pvpEnemies.empty()) {
    engine::Log::Error(std::string(ClassName) + " PVP Enemy data invalid!");
    return nullptr;
  }
  if (i < 0 || static_cast<size_t>(i) >= _pvpEnemies.size()) {
    engine::Log::Error(std::string(ClassName) + " No PVP enemy place " + std::to_string(i));
    return nullptr;
  }
  const std::shared_ptr<EnemyData>& enemy = _pvpEnemies[static_cast<size_t>(i)];
  // The catalog lookup is handed in as a callable. The weapon it finds decides the copy's type: in
  // the tests a long-range weapon gives ASSAULT, a melee or unknown one MELEE.
  enemy->SetPvpInfo(member.weaponId, member.armorId, [](const std::string& id) { return CatalogItem(id); });
  return enemy;
}

// Arguments go by position, so their order must match the constructor's. Damage per second and
// skill power are already whole numbers when they become floats, and a member without item stats
// gets an empty list instead of none.
titledata::LocalPointEnemy PVPManager::GetLocalPointEnemy(const PvpSquadMember& member) {
  return titledata::LocalPointEnemy(member.dwellerId, "NONE", "INFANTRY", 1, CalculateMaxHealth(member),
                                    static_cast<float>(CalculateDPS(member)),
                                    static_cast<float>(CalulateSkillPower(member)), 0, 0, 0, member.weaponId,
                                    GetStatsFromItems(member).value_or(std::vector<titledata::EnemyStat>{}),
                                    GetSkillsFromItems(member), 1, 0.5f, 10, 1000, GetSquadMemberPower(member));
}

int PVPManager::GetSquadPower(const std::vector<PvpSquadMember>& squad) {
  if (squad.empty()) {
    engine::Log::Warning(std::string(ClassName) + " No squad assigned!");
    return 0;
  }
  int power = 0;
  // Counts every member passed in, without the limit on places that GetSquadAsEnemies applies.
  for (const PvpSquadMember& member : squad) power += GetSquadMemberPower(member);
  return power;
}

// Sums the training row's power and both items' power. With a table of five rows, level 5 reads
// row 4 here without a warning, while the other values ask for row 5 and are held to 4.
int PVPManager::GetSquadMemberPower(const PvpSquadMember& member) {
  // Power reads the row below the others' (training − 1).
  const TrainingDataByLevel* row = TrainingRow(member, member.training - 1);
  int power = row ? row->power : 0;
  if (const ItemData* outfit = CatalogItem(member.armorId)) power += outfit->Power;
  if (const ItemData* weapon = CatalogItem(member.weaponId)) power += weapon->Power;
  return power;
}

int PVPManager::CalculateMaxHealth(const PvpSquadMember& member) {
  const TrainingDataByLevel* row = TrainingRow(member, member.training);
  int health = row ? row->newInitialMaxHealth : 0;
  if (const ItemData* outfit = CatalogItem(member.armorId)) health += static_cast<int>(std::floor(outfit->Defense));
  return health;
}

int PVPManager::CalulateSkillPower(const PvpSquadMember& member) {
  const TrainingDataByLevel* row = TrainingRow(member, member.training);
  return row ? static_cast<int>(std::floor(row->skillPower)) : 0;
}

// The fire rate divides, so it acts as milliseconds between shots and a larger one means less
// damage per second. Unarmed members use the training row's damage and the first dweller
// definition's fire rate.
int PVPManager::CalculateDPS(const PvpSquadMember& member) {
  const std::vector<titledata::Dweller>& definitions = TitleData::dwellers.dwellers;
  int64_t fireRate = definitions.empty() ? 0 : definitions[0].initialFireRate;
  const TrainingDataByLevel* row = TrainingRow(member, member.training);
  int64_t damage = row ? row->newInitialDPS : 0;
  int64_t chemicalDamage = 0;
  ItemData::DamageType type = ItemData::DamageType::NONE;
  if (const ItemData* weapon = CatalogItem(member.weaponId)) {
    // A weapon replaces the training damage and the default fire rate instead of adding to them;
    // its stats then come on top.
    fireRate = weapon->FireRate;
    type = weapon->TypeDamage;
    damage = weapon->Damage;
    chemicalDamage = weapon->ChemicalDamage;
    AddDamageStats(*weapon, damage, chemicalDamage);
  }
  // Applies to unarmed members too: training damage 22 and an outfit's 7 at fire rate 800 give
  // 29000 / 800, which is 36.
  if (const ItemData* outfit = CatalogItem(member.armorId)) AddDamageStats(*outfit, damage, chemicalDamage);
  int64_t value = 0;
  // Both totals have been gathered by now, but only the one matching the weapon's type counts.
  // Without a weapon the type stays NONE and plain damage is used.
  switch (type) {
    case ItemData::DamageType::NONE:
    case ItemData::DamageType::PHYSICAL:
      value = damage;
      break;
    case ItemData::DamageType::CHEMICAL:
      value = chemicalDamage;
      break;
    default:
      return 0;
  }
  // Guards the division below against a weapon with fire rate 0 and against missing dweller
  // definitions.
  if (fireRate == 0) return 0;
  // Multiplying before dividing keeps the precision: 22 / 800 would already be 0, while 22000 /
  // 800 gives 27.
  return static_cast<int>(1000 * value / fireRate);
}

// Merges the stats of both items by type. None, rather than an empty list, means that neither item
// brought a stat.
std::optional<std::vector<titledata::EnemyStat>> PVPManager::GetStatsFromItems(const PvpSquadMember& member) {
  std::vector<titledata::EnemyStat> stats;  // in the order each type first appears
  auto add = [&stats](const ItemData* item) {
    if (!item) return;
    for (const ItemData::Stat& stat : item->Stats) {
      auto it = std::find_if(stats.begin(), stats.end(),
                             [&stat](const titledata::EnemyStat& s) { return s.type == stat.type; });
      if (it == stats.end()) {
        stats.push_back({stat.type, static_cast<float>(stat.value)});
      } else {
        // Also merges repeats within a single item: damage 5 and damage 1 on one weapon become 6.
        it->value += static_cast<float>(stat.value);
      }
    }
  };
  add(CatalogItem(member.weaponId));
  add(CatalogItem(member.armorId));
  if (stats.empty()) return std::nullopt;
  return stats;
}

// Joins the lists, the weapon's skills before the outfit's. Unlike stats, repeated skills are
// kept.
std::vector<catalog::Skill> PVPManager::GetSkillsFromItems(const PvpSquadMember& member) {
  std::vector<catalog::Skill> skills;
  for (const ItemData* item : {CatalogItem(member.weaponId), CatalogItem(member.armorId)}) {
    if (item) skills.insert(skills.end(), item->Skills.begin(), item->Skills.end());
  }
  return skills;
}

// The level is a direct index into the cost table. A level outside it, negative ones included,
// gets the last entry, which is the highest cost only while the table rises with the level.
int PVPManager::GetCostOfBattlePerTargetLevel(int targetLevel) {
  const std::vector<int>& costs = TitleData::pvpOpponentsData.costOfBattlePerTargetLevel;
  if (costs.empty()) {
    engine::Log::Error(std::string(ClassName) + " Pvp Battle Costs undefined!");
    return 0;
  }
  if (targetLevel >= 0 && static_cast<size_t>(targetLevel) < costs.size()) {
    return costs[static_cast<size_t>(targetLevel)];
  }
  std::string text = " Index out of Range for Cost of PvP Battle ({0}). Returning highest cost.";
  text.replace(text.find("{0}"), 3, std::to_string(targetLevel));
  engine::Log::Warning(std::string(ClassName) + text);
  return costs.back();
}

}  // namespace burrow
