/*
 * Resolves asset ids and enumeration values to sprites, colours, template paths and enemy
 * definitions. The sprite, colour and template getters share one path: build the table if there is
 * none yet, ask it for the key, and copy the value out or return the fallback. The entry vectors
 * are read only during that build, so entries changed after the first lookup stay unseen until
 * InitDictionary is called again. Enemy definitions are scanned directly on each call instead.
 */
#include "core/AssetCollections.h"

#include <stdexcept>

#include "engine/Json.h"
#include "engine/Log.h"

namespace burrow {

using engine::Log;

void detail::LogAssetMissing(const std::string& key) { Log::Warning("Asset id [" + key + "] not found!"); }

void detail::LogAssetRepeated(const std::string& key) {
  Log::Error("Asset id [" + key + "] is repeated; the first is kept.");
}

void SpriteAssetCollection::InitDictionary() {
  // Filled aside and moved in last, so an exception midway leaves the earlier table untouched.
  // With no entries the optional still becomes set, and later lookups do not rebuild.
  detail::AssetTable<std::string, engine::ui::SpriteRef> table;
  for (const SpriteAsset& asset : sprites) table.Add(asset.id, asset.sprite);
  assetDictionary = std::move(table);
}

engine::ui::SpriteRef SpriteAssetCollection::GetSprite(const std::string& id) {
  if (!assetDictionary) InitDictionary();
  const engine::ui::SpriteRef* sprite = assetDictionary->Find(id);
  // An entry whose own sprite is null also gives null, but without the warning.
  return sprite ? *sprite : nullptr;
}

void ColorAssetCollection::InitDictionary() {
  detail::AssetTable<ItemData::ItemRarity, std::array<engine::Color, 3>> table;
  for (const ColorAsset& asset : colorAssets) {
    // This order fixes the indices 0, 1 and 2 that the three rarity getters pass to Lookup; change
    // both together.
    table.Add(asset.rarity, {asset.colorMain, asset.colorBorder, asset.colorQuestion});
  }
  assetDictionary = std::move(table);
}

engine::Color ColorAssetCollection::Lookup(ItemData::ItemRarity rarity, size_t which) {
  if (!assetDictionary) InitDictionary();
  const std::array<engine::Color, 3>* colors = assetDictionary->Find(rarity);
  // The index is not checked, so it must stay within 0 to 2.
  return colors ? (*colors)[which] : engine::Color::clear();
}

engine::Color ColorAssetCollection::GetRarityColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 0); }
engine::Color ColorAssetCollection::GetRarityBorderColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 1); }
engine::Color ColorAssetCollection::GetRarityQuestionColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 2); }

void TemplateAssetCollection::InitDictionary() {
  detail::AssetTable<std::string, std::string> table;
  for (const TemplateAsset& asset : templates) table.Add(asset.id, asset.objectTemplate);
  assetDictionary = std::move(table);
}

std::optional<std::string> TemplateAssetCollection::GetTemplate(const std::string& id) {
  if (!assetDictionary) InitDictionary();
  const std::string* objectTemplate = assetDictionary->Find(id);
  // An empty optional means no such id, which keeps it apart from an entry whose path is an empty
  // string.
  if (!objectTemplate) return std::nullopt;
  return *objectTemplate;
}

std::shared_ptr<const EnemyData> EnemyDataAssetCollection::GetEnemyData(const std::string& id) const {
  for (const auto& enemy : enemyDatas) {
    // Null entries are skipped, and the caller shares ownership of the definition found.
    if (enemy && enemy->UID == id) return enemy;
  }
  Log::Error("ID [" + id + "] not found in Enemy Data Asset Collection");
  return nullptr;
}

std::shared_ptr<const EnemyData> EnemyDataAssetCollection::GetEnemyData(enemy::EnemyType type,
                                                                        enemy::EnemyFaction faction) const {
  for (const auto& enemy : enemyDatas) {
    if (enemy && enemy->Type == type && enemy->Faction == faction) return enemy;
  }
  Log::Error("Undefined Enemy of type [" + engine::json::EnumToString(type) + "] and faction [" +
             engine::json::EnumToString(faction) + "].");
  return nullptr;
}

// Neither GetEnemyData calls this, so code that builds tables through the base class must leave
// this collection out.
void EnemyDataAssetCollection::InitDictionary() {
  throw std::logic_error("EnemyDataAssetCollection::InitDictionary is not implemented");
}

engine::Color TextColorsData::GetColor(CConstants::DamageTypes type) const {
  switch (type) {
    case CConstants::DamageTypes::CRITICAL: return _criticalDamageColor;
    case CConstants::DamageTypes::CHEMICAL: return _chemicalDamageColor;
    case CConstants::DamageTypes::CHEMICAL_CRITICAL: return _chemicalCriticalDamageColor;
    // Also takes any damage type without a case above.
    default: return _normalDamageColor;
  }
}

}  // namespace burrow
