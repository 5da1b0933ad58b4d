#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/records/CatalogRecords.h"
#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/Routine.h"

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
  using Stats = catalog::Stats;
  using Skill = catalog::Skill;
  using ItemData = catalog::ItemData;
  using WeaponData = catalog::WeaponData;
  using ClothData = catalog::ClothData;
  using CurrencyPack = catalog::CurrencyPack;
  using SmartPackItem = catalog::SmartPackItem;
  using SmartPackCustomData = catalog::SmartPackCustomData;
  using SmartPack = catalog::SmartPack;
  using LootboxRarityDisplay = catalog::LootboxRarityDisplay;
  using RarityMap = catalog::RarityMap;
  using LootboxData = catalog::LootboxData;

  // Set once every catalog has been read and handed to the store.
  static inline bool loaded = false;
  // Hands the real-money product ids read so far to the store (Purchaser), which the app
  // connects; unconnected, they go nowhere.
  static inline std::function<void(std::vector<std::string> productIds)> registerProducts;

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
