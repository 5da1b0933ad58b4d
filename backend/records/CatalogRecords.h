#pragma once

// The catalogs' records: item templates with their stats and skills, hard-currency packs,
// real-money offers and lootbox containers. The catalog reader (Catalog) fills them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/CatalogSkill.h"
#include "backend/records/EquipType.h"
#include "backend/records/ItemData.h"
#include "engine/Json.h"

namespace burrow::catalog {

// What every item template has. Readers test `type` and then look at the weapon or outfit.
struct ItemData {
  virtual ~ItemData() = default;

  EquipType type = EquipType::None;
  int training_level_required = 0;
  int power = 0;
  std::vector<Stats> stats;
  std::vector<Skill> skills;
  int rarity = 0;  // an ItemData::ItemRarity value
  int use = 0;
  std::string name;
  std::string description;
  bool is_at_backpack = false;
  bool is_at_dead_backpack = false;
  std::string character_equipped;
  bool undestroyable = false;
};

struct WeaponData : ItemData {
  int damage = 0;
  int chemicalDamage = 0;
  int chemicalKnowledge = 0;
  float chemicalKnowledgeFactor = 0;
  int fire_rate = 0;
  float radius_attack_detection = 0;
  int weapon_type = 0;     // an ItemData::WeaponType value, not checked here
  std::string damageType;  // "physical" or "chemical", not checked here

  // From the catalog item's display name, custom data and description. Throws
  // engine::json::JsonError when the custom data is missing, empty or not an object.
  static WeaponData FromCatalog(const std::string& name, const std::string& customData,
                                const std::string& description);
};

struct ClothData : ItemData {
  int defense = 0;
  int chemicalKnowledge = 0;
  int cloth_type = 0;  // an ItemData::ClothType value (a number outside it is kept)
  // The body parts worn (mesh names of the reference rig; empty: left bare) and two pictures.
  std::string armorHelmetId;
  std::string armorTorsoId;
  std::string armorLegsId;
  std::string armorBackpackId;
  std::string armorHelmetIcon;
  std::string armorTorsoIcon;

  // As for weapons. A `cloth_type` that is neither a number nor a member name is logged and
  // read as NONE.
  static ClothData FromCatalog(const std::string& name, const std::string& customData,
                               const std::string& description);
};

// A hard-currency pack sold for real money.
struct CurrencyPack {
  std::string id;
  int amount = 0;
  int price = 0;  // hundredths of the currency unit

  CurrencyPack() = default;
  CurrencyPack(std::string id, int amount, int price) : id(std::move(id)), amount(amount), price(price) {}
};

struct SmartPackItem {
  std::string id;
  std::string itemClass;  // "weapon" or "cloth"
  int amount = 0;
  BURROW_JSON_RECORD(SmartPackItem, id, itemClass, amount)
};

// What an offer's custom data adds.
struct SmartPackCustomData {
  float extra = 0;               // bonus percentage
  float discountPercentage = 0;  // for the struck-through former price
  std::string labelText;
  std::string imgURL;   // background image
  std::string img2URL;  // store image
  std::string iconURL;  // button icon
  int foodAmount = 0;
  int scAmount = 0;
  int64_t assistantTime = 0;  // ms
  std::vector<SmartPackItem> items;
  std::vector<std::string> units;  // unit ids
  BURROW_JSON_RECORD(SmartPackCustomData, extra, discountPercentage, labelText, imgURL, img2URL, iconURL, foodAmount,
                     scAmount, assistantTime, items, units)
};

// A real-money offer (item class "smartpack").
struct SmartPack {
  std::string id;
  int price = 0;  // hundredths
  std::string name;
  std::string description;
  int hcAmount = 0;
  SmartPackCustomData CustomData;
};

// The text shown for each rarity in a lootbox's contents; an empty text leaves it out.
struct LootboxRarityDisplay {
  std::string common;
  std::string uncommon;
  std::string rare;
  std::string epic;
  std::string legendary;
  std::string relic;
  BURROW_JSON_RECORD(LootboxRarityDisplay, common, uncommon, rare, epic, legendary, relic)

  bool IsNullOrEmpty() const;
};

using RarityMap = std::map<::burrow::ItemData::ItemRarity, std::string>;

// A lootbox container of the catalog.
struct LootboxData {
  std::string id;
  int itemCount = 0;  // drop tables it rolls: the items a lootbox yields
  LootboxRarityDisplay itemRarityDisplay{};
  std::optional<RarityMap> rarityDic{};  // built by RarityDic()

  // The rarities with a text, in ascending rarity; built on first use and kept.
  const RarityMap& RarityDic();
};

}  // namespace burrow::catalog
