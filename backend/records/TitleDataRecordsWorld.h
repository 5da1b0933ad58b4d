#pragma once

// Title-data records of the world, the enemies, the invasions, the missions and the older
// location events ("globalLocations", "enemies", "invasionEventData", "missions_system",
// "events_locations_system"), and the two battle records built from them. Field names are the
// JSON keys. Reach them as TitleData::<Record>.

#include <string>
#include <vector>

#include "backend/records/CatalogRecords.h"
#include "backend/records/EnemyTypes.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "engine/Json.h"

namespace burrow::titledata {

// A named stat of a battle enemy.
struct EnemyStat {
  std::string type;  // "armor", "criticalChance", "damage", "evasion", "chemicalArmor", ...
  float value = 0;
  BURROW_JSON_RECORD(EnemyStat, type, value)
  friend bool operator==(const EnemyStat&, const EnemyStat&) = default;
};

// One enemy as placed in a battle; built by code, never decoded from a key.
struct LocalPointEnemy {
  std::string uid;
  std::string faction;
  std::string type;
  float scale = 0;
  int hp = 0;
  float dps = 0;
  float skillPower = 0;
  int head = 0;
  int torso = 0;
  int legs = 0;
  std::string weapon;
  std::vector<EnemyStat> stats;
  std::vector<catalog::Skill> skills;
  float moveSpeed = 0;
  float radiusAttack = 0;
  float radiusDetection = 0;
  float unarmedFireRate = 0;
  int power = 0;
  // The name players read (the title data's), not sent anywhere; empty for a raid's soldier.
  std::string name;

  LocalPointEnemy() = default;
  LocalPointEnemy(std::string uid, std::string faction, std::string type, float scale, int hp, float dps,
                  float skillPower, int head, int torso, int legs, std::string weapon, std::vector<EnemyStat> stats,
                  std::vector<catalog::Skill> skills, float moveSpeed, float radiusAttack, float radiusDetection,
                  float unarmedFireRate, int power);

  BURROW_JSON_RECORD(LocalPointEnemy, uid, faction, type, scale, hp, dps, skillPower, head, torso, legs, weapon, stats,
                     skills, moveSpeed, radiusAttack, radiusDetection, unarmedFireRate, power)
};

// One enemy definition.
struct EnemyConfig {
  std::string enemy_id;
  std::string type;  // a enemy::EnemyType member name, any case
  std::string name;
  std::string faction;  // a enemy::EnemyFaction member name, any case
  std::string weapon_Id;
  int hp = 0;
  int dps = 0;
  int unarmed_firerate = 0;
  int abilityValue = 0;
  int armor = 0;
  int critical = 0;
  int dodge = 0;
  int damageBonus = 0;
  float chemicalArmor = 0;
  int chemicalDamageBonus = 0;
  float chemicalKnowledge = 0;
  std::vector<catalog::Skill> skills;
  int power = 0;
  float moveSpeed = 0;
  float radiusDetection = 0;
  float radiusAttack = 0;
  int head = 0;
  int torso = 0;
  int legs = 0;

  EnemyConfig() = default;
  EnemyConfig(std::string enemy_id, std::string type, std::string name, std::string faction, std::string weapon_Id,
              int hp, int dps, int unarmed_firerate, int abilityValue, int armor, int critical, int dodge,
              int damageBonus, float chemicalArmor, int chemicalDamageBonus, float chemicalKnowledge,
              std::vector<catalog::Skill> skills, int power, float moveSpeed, float radiusDetection,
              float radiusAttack, int head, int torso, int legs);

  // A copy whose strength values are floor(value x factor), in single precision.
  EnemyConfig GetFactoredEnemy(float factor) const;
  // Parse `faction` / `type` by member name, ignoring case; throw std::invalid_argument.
  enemy::EnemyFaction GetEnemyFaction() const;
  enemy::EnemyType GetEnemyType() const;

  BURROW_JSON_RECORD(EnemyConfig, enemy_id, type, name, faction, weapon_Id, hp, dps, unarmed_firerate, abilityValue,
                     armor, critical, dodge, damageBonus, chemicalArmor, chemicalDamageBonus, chemicalKnowledge, skills,
                     power, moveSpeed, radiusDetection, radiusAttack, head, torso, legs)
};

// "enemies".
struct EnemyData {
  std::vector<EnemyConfig> enemies;
  BURROW_JSON_RECORD(EnemyData, enemies)
};

// An enemy of a line-up: a definition scaled by a factor.
struct FactoredEnemy {
  std::string enemy_id;
  float factor = 0;

  // The definition scaled by `factor`; the zero record (with an error log) for an unknown id.
  EnemyConfig GetFactoredEnemyConfig() const;
  // The same as placed in a battle.
  LocalPointEnemy GetFactoredLocalPointEnemy() const;

  BURROW_JSON_RECORD(FactoredEnemy, enemy_id, factor)
};

struct RandomItem {
  int type = 0;
  int rarity = 0;  // an ItemData::ItemRarity value
  BURROW_JSON_RECORD(RandomItem, type, rarity)
};

// One loot object of a battle point.
struct Loot {
  std::string uid;
  std::string name;
  std::vector<std::string> items;  // catalog item ids
  std::vector<RandomItem> itemsRandom;
  BURROW_JSON_RECORD(Loot, uid, name, items, itemsRandom)
};

// One battle point.
struct LocalPoint {
  std::string uid;
  std::string name;
  int cost = 0;  // food
  std::vector<FactoredEnemy> enemies;
  int rewardSC = 0;
  int rewardHC = 0;
  int rewardFood = 0;
  int rewardGunpowder = 0;
  int rewardCommonBlueprints = 0;
  int rewardUncommonBlueprints = 0;
  int rewardRareBlueprints = 0;
  int rewardEpicBlueprints = 0;
  int rewardLegendaryBlueprints = 0;
  std::vector<std::string> rewardCharacters;  // dweller ids
  std::vector<Loot> loots;
  int battleTimeDuration = 0;  // s
  std::string globalLocationUnlock;
  int lootType = 0;  // a PointLocationData::BattleLootType value
  int iconType = 0;  // a PointLocationData::IconLocalPointType value
  int fragments = 0;
  BURROW_JSON_RECORD(LocalPoint, uid, name, cost, enemies, rewardSC, rewardHC, rewardFood, rewardGunpowder,
                     rewardCommonBlueprints, rewardUncommonBlueprints, rewardRareBlueprints, rewardEpicBlueprints,
                     rewardLegendaryBlueprints, rewardCharacters, loots, battleTimeDuration, globalLocationUnlock,
                     lootType, iconType, fragments)
};

// One world location; its points are in path order.
struct GlobalLocation {
  std::string uid;
  std::string name;
  std::string global_location_required;
  std::vector<LocalPoint> localPoints;
  BURROW_JSON_RECORD(GlobalLocation, uid, name, global_location_required, localPoints)
};

// A location of the raids on other players.
struct PvpLocation {
  std::string uid;
  std::string globalLocationWhenUnlock;
  std::string localPointWhenUnlock;
  int dailyOpponentsCount = 0;
  BURROW_JSON_RECORD(PvpLocation, uid, globalLocationWhenUnlock, localPointWhenUnlock, dailyOpponentsCount)
};

// "globalLocations".
struct GlobalLocations {
  std::vector<PvpLocation> pvpLocations;
  std::vector<GlobalLocation> globalLocations;
  BURROW_JSON_RECORD(GlobalLocations, pvpLocations, globalLocations)
};

// One invasion.
struct InvasionEventConfig {
  std::string id;
  std::string name;
  int level = 0;
  int duration = 0;  // s
  std::string map_location;
  std::vector<std::string> battles;  // battle ids; battle i becomes point i of the location
  std::string dialog_id;
  BURROW_JSON_RECORD(InvasionEventConfig, id, name, level, duration, map_location, battles, dialog_id)
};

// One invasion battle.
struct InvasionBattleConfig {
  std::string battle_id;
  std::string battle_location;
  int food_cost = 0;
  std::string rewardId;  // a reward of TitleData::lootboxData
  std::vector<FactoredEnemy> enemies;

  // TitleData::lootboxData.GetReward(rewardId).
  LootboxReward GetReward() const;

  BURROW_JSON_RECORD(InvasionBattleConfig, battle_id, battle_location, food_cost, rewardId, enemies)
};

// "invasionEventData".
struct InvasionEventData {
  std::string chapterNeededToEnableEvents;
  int delayToInvokeFirstEvent = 0;  // s
  int eventInvokeCooldown = 0;      // s
  int maxAmountOldEvents = 0;
  int maxAmountCurrentEventsSimultaneously = 0;
  std::string firstEventId;
  std::vector<InvasionEventConfig> eventConfigs;
  std::vector<InvasionBattleConfig> battleConfigs;

  // The first entry with this id; the zero record with an error log when none has it.
  InvasionEventConfig GetInvasionEventConfig(const std::string& id) const;
  InvasionBattleConfig GetInvasionBattleConfig(const std::string& id) const;

  BURROW_JSON_RECORD(InvasionEventData, chapterNeededToEnableEvents, delayToInvokeFirstEvent, eventInvokeCooldown,
                     maxAmountOldEvents, maxAmountCurrentEventsSimultaneously, firstEventId, eventConfigs,
                     battleConfigs)
};

struct MissionObjectiveConfiguration {
  int required_count = 0;
  std::string global_location_uid;
  std::string local_point_uid;
  std::string zizeriz_module_uid;
  int zizeriz_module_level = 0;
  int fighter_level = 0;
  int account_level = 0;
  int cook_level = 0;
  BURROW_JSON_RECORD(MissionObjectiveConfiguration, required_count, global_location_uid, local_point_uid,
                     zizeriz_module_uid, zizeriz_module_level, fighter_level, account_level, cook_level)
};

struct MissionRewardItemConfiguration {
  int rarity = 0;          // an ItemData::ItemRarity value
  std::string item_class;  // "cloth" an outfit, anything else a weapon
  int amount = 0;
  BURROW_JSON_RECORD(MissionRewardItemConfiguration, rarity, item_class, amount)
};

struct MissionRewardResourceConfiguration {
  std::string resource_id;
  int amount = 0;
  BURROW_JSON_RECORD(MissionRewardResourceConfiguration, resource_id, amount)
};

struct MissionRewardConfiguration {
  std::vector<MissionRewardItemConfiguration> items;
  std::vector<MissionRewardResourceConfiguration> resources;
  BURROW_JSON_RECORD(MissionRewardConfiguration, items, resources)
};

// One mission.
struct MissionConfiguration {
  std::string uid;
  std::string type;  // "BATTLE", "UPGRADE_ROOM", "BUILD_ROOM", "GYM", "OPEN_CRATE", ...
  std::string display_name;
  std::string description;
  int chapter_progress_percentage = 0;
  std::vector<MissionObjectiveConfiguration> objectives;
  MissionRewardConfiguration reward;
  BURROW_JSON_RECORD(MissionConfiguration, uid, type, display_name, description, chapter_progress_percentage,
                     objectives, reward)
};

struct MissionChapterConfiguration {
  std::string uid;
  std::string display_name;
  std::vector<MissionConfiguration> missions;
  MissionRewardConfiguration rewards;  // for completing the chapter
  BURROW_JSON_RECORD(MissionChapterConfiguration, uid, display_name, missions, rewards)
};

// "missions_system".
struct MissionsSystemConfiguration {
  bool feature_available = false;
  std::vector<MissionChapterConfiguration> mission_chapters;  // in play order
  BURROW_JSON_RECORD(MissionsSystemConfiguration, feature_available, mission_chapters)
};

// The older location-event system ("events_locations_system"): decoded and kept only.
struct EnemyEventConfiguration {
  std::string type;
  std::string faction;
  float scale = 0;
  int skinColor = 0;
  int headStyle = 0;
  int hairStyle = 0;
  int healthMin = 0;
  int healthMax = 0;
  int damageMin = 0;
  int damageMax = 0;
  std::string weaponType;
  std::vector<int> headsPossible;
  std::vector<int> torsosPossible;
  std::vector<int> legsPossible;
  BURROW_JSON_RECORD(EnemyEventConfiguration, type, faction, scale, skinColor, headStyle, hairStyle, healthMin,
                     healthMax, damageMin, damageMax, weaponType, headsPossible, torsosPossible, legsPossible)
};

struct LocalPointConfiguration {
  std::string uid;
  int foodCostMin = 0;
  int foodCostMax = 0;
  int rewardSCMin = 0;
  int rewardSCMax = 0;
  int rewardHCMin = 0;
  int rewardHCMax = 0;
  int rewardFoodMin = 0;
  int rewardFoodMax = 0;
  int rewardItemsAmountMin = 0;
  int rewardItemsAmountMax = 0;
  std::string rewardItemsPossible;
  int enemiesAmountMin = 0;
  int enemiesAmountMax = 0;
  std::vector<EnemyEventConfiguration> enemiesPossible;
  bool hasBoss = false;
  EnemyEventConfiguration bossConfig;
  BURROW_JSON_RECORD(LocalPointConfiguration, uid, foodCostMin, foodCostMax, rewardSCMin, rewardSCMax, rewardHCMin,
                     rewardHCMax, rewardFoodMin, rewardFoodMax, rewardItemsAmountMin, rewardItemsAmountMax,
                     rewardItemsPossible, enemiesAmountMin, enemiesAmountMax, enemiesPossible, hasBoss, bossConfig)
};

struct EventConfiguration {
  std::string uid;
  int duration = 0;
  std::vector<LocalPointConfiguration> localPoints;
  BURROW_JSON_RECORD(EventConfiguration, uid, duration, localPoints)
};

struct EnemyWeaponsConfiguration {
  std::string uid;
  std::vector<std::string> items;
  BURROW_JSON_RECORD(EnemyWeaponsConfiguration, uid, items)
};

struct ItemsRewardConfiguration {
  std::string uid;
  std::vector<std::string> items;
  BURROW_JSON_RECORD(ItemsRewardConfiguration, uid, items)
};

struct EventsLocationsSystem {
  int delayToInvokeFirstEvent = 0;
  int delayToInvokeNextEventMin = 0;
  int delayToInvokeNextEventMax = 0;
  int maxAmountOldEvents = 0;
  int maxAmountCurrentEventsSimultaneously = 0;
  std::vector<EventConfiguration> eventsConfiguration;
  std::vector<EnemyWeaponsConfiguration> enemyWeaponsConfiguration;
  std::vector<ItemsRewardConfiguration> itemsRewardConfiguration;
  BURROW_JSON_RECORD(EventsLocationsSystem, delayToInvokeFirstEvent, delayToInvokeNextEventMin,
                     delayToInvokeNextEventMax, maxAmountOldEvents, maxAmountCurrentEventsSimultaneously,
                     eventsConfiguration, enemyWeaponsConfiguration, itemsRewardConfiguration)
};

}  // namespace burrow::titledata
