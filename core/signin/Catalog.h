#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/Routine.h"
#include "items/EquipType.h"
#include "items/ItemData.h"

namespace platform {
struct CatalogItem;
}

namespace burrow {

// The backend's three item catalogs, read once after the sign-in and the profile snapshot:
// item templates, hard-currency packs, real-money offers and lootbox containers. After each
// catalog the product ids read so far go to the store; after the third `loaded` is set.
// A failed read stops there, leaves `loaded` false and is shown to the player, whose way on
// is the watchdog's restart.
class Catalog : public EssentialSingleton<Catalog> {
 public:
  // One stat bonus of an item.
  struct Stats {
    std::string type;  // a stat id: "baseDamage", "criticalChance", "armor", ...
    int value = 0;
    BURROW_JSON_RECORD(Stats, type, value)
    friend bool operator==(const Stats&, const Stats&) = default;
  };

  // One skill of an item template; the title data's enemy definitions carry the same record.
  struct Skill {
    std::string type;         // "stun", "splashDamage", "heal" or "revive"
    std::string triggerType;  // "doHit", "receiveHit" or "cooldown"
    float cooldown = 0;
    float chance = 0;
    float effectPercentage = 0;
    float duration = 0;
    int health = 0;
    float skillKnowledgeFactor = 0;
    BURROW_JSON_RECORD(Skill, type, triggerType, cooldown, chance, effectPercentage, duration, health,
                       skillKnowledgeFactor)
    friend bool operator==(const Skill&, const Skill&) = default;
  };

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

  // Set once every catalog has been read and handed to the store.
  static inline bool loaded = false;

  // Item templates by item id; a later catalog's template replaces an earlier one.
  std::unordered_map<std::string, std::shared_ptr<const ItemData>> items;
  // Offers in the order read.
  std::vector<std::shared_ptr<SmartPack>> smartPacks;
  // In ascending order of price; equal prices in the order read.
  std::vector<CurrencyPack> hcPacks;
  // Lootbox containers in the order read.
  std::vector<LootboxData> lootboxData;
  // Read in this order, each as "<name>_16".
  std::vector<std::string> catalogs{"Inapp", "Items", "Characters"};

  Catalog();

  // The first offer with exactly this id, or null.
  std::shared_ptr<SmartPack> GetSmartPack(const std::string& id) const;
  // The item count of the first container with this id; 0 with an error log when none has it.
  int GetLootboxMaxItem(const std::string& playfab_container_id) const;
  // A new rarity map of the first container with this id. None for an empty id (no log) and,
  // with an error log, when no container has it.
  std::optional<RarityMap> GetItemRarityDictionary(const std::string& playfab_container_id) const;

 protected:
  void Start() override;
  void DestroyBehaviour() override;

 private:
  engine::Routine Load();
  // What one entry adds: a template, a pack (and its product id), an offer (and its id) or a
  // container; other classes are skipped. Throws when a pack, offer or container lacks what
  // it needs, or when its custom data can't be decoded.
  void ReadEntry(const platform::CatalogItem& entry, std::vector<std::string>& productIds);
};

}  // namespace burrow
