#pragma once

#include <map>
#include <string>
#include <vector>

#include "backend/gateway/BackendSession.h"
#include "backend/records/PvpPlayerRecords.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "core/Const.h"
#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// The game's configuration, decoded from the title data of the sign-in reply. Every known
// key fills one record kept in a static, so the records outlive the component and a soft
// restart; other suffixed keys are kept as A/B-test variants, which the player's segments
// apply once the profile snapshot has arrived. Records are values: readers take copies and
// nothing but the loading writes them. Main thread only.
class TitleData : public EssentialSingleton<TitleData> {
 public:
  // Game data.
  using GameData = titledata::GameData;
  using ZizerizModuleSettings = titledata::ZizerizModuleSettings;
  using ZizerizModuleLevel = titledata::ZizerizModuleLevel;
  using ZizerizModuleLevelRequirement = titledata::ZizerizModuleLevelRequirement;
  using ZizerizModuleLevelUpReward = titledata::ZizerizModuleLevelUpReward;
  using ZizerizModuleLevelUpUnlock = titledata::ZizerizModuleLevelUpUnlock;
  using ZizerizModuleInitialData = titledata::ZizerizModuleInitialData;
  using GlobalViewPathDistance = titledata::GlobalViewPathDistance;
  using CrateConfiguration = titledata::CrateConfiguration;
  using RepairWorkshop_Configuration = titledata::RepairWorkshop_Configuration;
  using RepairWorkshop_Cost = titledata::RepairWorkshop_Cost;
  using RepairWorkshop_SlotSetting = titledata::RepairWorkshop_SlotSetting;
  using Dwellers = titledata::Dwellers;
  using Dweller = titledata::Dweller;
  using TrainingDataByLevel = titledata::TrainingDataByLevel;
  using AccountTrainingDataByLevel = titledata::AccountTrainingDataByLevel;
  using FoodTrainingDataByLevel = titledata::FoodTrainingDataByLevel;
  using GunpowderTrainingDataByLevel = titledata::GunpowderTrainingDataByLevel;
  using PlayerTitleData = titledata::PlayerTitleData;
  using TeamRequirements = titledata::TeamRequirements;
  using ItemRarities = titledata::ItemRarities;
  using ItemRarity = titledata::ItemRarity;
  using ItemTypes = titledata::ItemTypes;
  using ItemType = titledata::ItemType;
  using ItemUses = titledata::ItemUses;
  using ItemUse = titledata::ItemUse;
  using ModuleByLevel = titledata::ModuleByLevel;
  using MarketConfiguration = titledata::MarketConfiguration;
  // World, enemies, events and missions.
  using GlobalLocations = titledata::GlobalLocations;
  using PvpLocation = titledata::PvpLocation;
  using GlobalLocation = titledata::GlobalLocation;
  using LocalPoint = titledata::LocalPoint;
  using FactoredEnemy = titledata::FactoredEnemy;
  using Loot = titledata::Loot;
  using RandomItem = titledata::RandomItem;
  using EnemyData = titledata::EnemyData;
  using EnemyConfig = titledata::EnemyConfig;
  using LocalPointEnemy = titledata::LocalPointEnemy;
  using EnemyStat = titledata::EnemyStat;
  using InvasionEventData = titledata::InvasionEventData;
  using InvasionEventConfig = titledata::InvasionEventConfig;
  using InvasionBattleConfig = titledata::InvasionBattleConfig;
  using MissionsSystemConfiguration = titledata::MissionsSystemConfiguration;
  using MissionChapterConfiguration = titledata::MissionChapterConfiguration;
  using MissionConfiguration = titledata::MissionConfiguration;
  using MissionObjectiveConfiguration = titledata::MissionObjectiveConfiguration;
  using MissionRewardConfiguration = titledata::MissionRewardConfiguration;
  using MissionRewardItemConfiguration = titledata::MissionRewardItemConfiguration;
  using MissionRewardResourceConfiguration = titledata::MissionRewardResourceConfiguration;
  using EventsLocationsSystem = titledata::EventsLocationsSystem;
  using EventConfiguration = titledata::EventConfiguration;
  using LocalPointConfiguration = titledata::LocalPointConfiguration;
  using EnemyEventConfiguration = titledata::EnemyEventConfiguration;
  using EnemyWeaponsConfiguration = titledata::EnemyWeaponsConfiguration;
  using ItemsRewardConfiguration = titledata::ItemsRewardConfiguration;
  // Store, rewards, power-ups and crafting.
  using StoreData = titledata::StoreData;
  using AssistantStoreData = titledata::AssistantStoreData;
  using StorePacksData = titledata::StorePacksData;
  using CurrencyExchangeItem = titledata::CurrencyExchangeItem;
  using StoreLootboxData = titledata::StoreLootboxData;
  using LootboxData = titledata::LootboxData;
  using CrateLootData = titledata::CrateLootData;
  using MultiCurrencyCost = titledata::MultiCurrencyCost;
  using RewardPerLevel = titledata::RewardPerLevel;
  using LootboxReward = titledata::LootboxReward;
  using SmartPacksConfiguration = titledata::SmartPacksConfiguration;
  using BattlePackListItem = titledata::BattlePackListItem;
  using ModuleUpgradeListItem = titledata::ModuleUpgradeListItem;
  using MissionReachedListITem = titledata::MissionReachedListITem;
  using PowerupData = titledata::PowerupData;
  using PowerupUnlocks = titledata::PowerupUnlocks;
  using AmbushPowerupDweller = titledata::AmbushPowerupDweller;
  using CraftingData = titledata::CraftingData;
  using CraftingConfig = titledata::CraftingConfig;
  // A/B tests.
  using AbTestData = titledata::AbTestData;
  using ABTestSegment = titledata::ABTestSegment;

  // Raised after every completed load.
  static inline engine::Event<> OnSetDataCompleted;
  // Set once a load has run to its end; cleared by a restart and when a TitleData is destroyed.
  static inline bool loaded = false;
  // The key suffix, "_16". Set again when the component wakes.
  static inline std::string version = Const::backendVersionSuffix();
  // Seconds between two server-clock pulls.
  static inline float pullFrequency = 50;
  // Revision of the server scripts that cloud-function calls name: -1 the live one. The
  // gateway's, which names it in every call.
  static inline int& cloudscriptVersion = BackendSession::cloudscriptVersion;

  static inline ItemRarities itemRarities;                              // "item_rarities"
  static inline ItemTypes itemTypes;                                    // "item_types"
  static inline ItemUses itemUses;                                      // "item_uses"
  static inline EnemyData enemyData;                                    // "enemies"
  static inline PlayerTitleData playerTitleData;                        // "playerTitleData"
  static inline StoreData storeData;                                    // "storeData"
  static inline GameData gameData;                                      // "gameData"
  static inline GlobalLocations globalLocations;                        // "globalLocations"
  static inline Dwellers dwellers;                                      // "dwellers"
  static inline EventsLocationsSystem eventsLocationsSystem;            // "events_locations_system"
  static inline InvasionEventData invasionEventData;                    // "invasionEventData"
  static inline MissionsSystemConfiguration missionsSystemConfiguration;  // "missions_system"
  static inline SmartPacksConfiguration smartPacksConfiguration;        // "smartPacksConfiguration"
  static inline ABTestSegment actualABTestSegment;                      // "actualABTestSegment"
  static inline StoreLootboxData lootboxData;                           // "lootboxData"
  static inline pvp::PvpOpponentsData pvpOpponentsData;          // "pvpOpponentsData"
  static inline PowerupData powerupData;                                // "powerupData"
  static inline CraftingData craftingData;                              // "craftingData"
  static inline TeamRequirements teamRequirements;                      // "teamRequirements"
  // The A/B tests by backend segment name ("ABTest").
  static inline std::map<std::string, AbTestData> segmentsTitleDataKeys;
  // Texts of suffixed keys that are no known base name, by name without the suffix.
  static inline std::map<std::string, std::string> ABTestData;

  // Loads the title data of a sign-in reply. A newer forced version ("forceUpdate") stops the
  // load on the new-version screen, leaving it not loaded. A text that can't be decoded is
  // logged and ends the load with an engine::json::JsonError naming the key: that key's
  // record keeps its previous value, the keys after it are not read and `loaded` is not set.
  static void SetTitleData(const std::map<std::string, std::string>& titleData);

  // Applies the variants of the tests of these segments (later ones win) when the account
  // was created at or after a test's time. A variant that can't be decoded is logged and
  // skipped.
  static void SetABTest(const std::vector<std::string>& segments);

  // The enemy definition with this id; the zero record with an error log when none has it.
  static EnemyConfig GetEnemyConfig(const std::string& id);

  // Development overrides set in the editor; never handed to the loading.
  std::string gameData_testing;
  std::string globalLocations_testing;
  std::string dwellers_testing;
  std::string enemies_testing;
  std::string storeData_testing;
  std::string invasionEventData_testing;
  std::string lootboxData_testing;
  std::string pvpOpponentsData_testing;
  std::string powerupData_testing;
  std::string craftingData_testing;

 protected:
  void Awake() override;
  // Also runs for a duplicate destroyed on wake, so the start scene waits for a fresh load.
  void DestroyBehaviour() override;

 private:
  // One key: a known base name replaces its record, any other name is kept as a variant.
  // A variant's key is its stored name, whose last character is dropped.
  static void ProcessData(const std::string& key, const std::string& text, bool fromAb);
};

}  // namespace burrow
