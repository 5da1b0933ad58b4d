#include "core/AssetCollections.h"

#include <stdexcept>

#include "core/AssetKeys.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using engine::Log;

void WarnMissing(const std::string& key) { Log::Warning("Asset id [" + key + "] not found!"); }

// A repeated key keeps its first entry: the data must not have one, and a lookup never fails.
template <class Map, class Key, class Value>
void AddOnce(Map& map, const Key& key, Value value, const std::string& keyText) {
  if (!map.emplace(key, std::move(value)).second) {
    Log::Error("Asset id [" + keyText + "] is repeated; the first is kept.");
  }
}

}  // namespace

void SpriteAssetCollection::InitDictionary() {
  std::unordered_map<std::string, engine::ui::SpriteRef> table;
  for (const SpriteAsset& asset : sprites) AddOnce(table, asset.id, asset.sprite, asset.id);
  assetDictionary = std::move(table);
}

engine::ui::SpriteRef SpriteAssetCollection::GetSprite(const std::string& id) {
  if (!assetDictionary) InitDictionary();
  const auto it = assetDictionary->find(id);
  if (it == assetDictionary->end()) {
    WarnMissing(id);
    return nullptr;
  }
  return it->second;
}

void ColorAssetCollection::InitDictionary() {
  std::unordered_map<ItemData::ItemRarity, std::array<engine::Color, 3>> table;
  for (const ColorAsset& asset : colorAssets) {
    AddOnce(table, asset.rarity, std::array{asset.colorMain, asset.colorBorder, asset.colorQuestion},
            assetkeys::MemberName(asset.rarity));
  }
  assetDictionary = std::move(table);
}

engine::Color ColorAssetCollection::Lookup(ItemData::ItemRarity rarity, size_t which) {
  if (!assetDictionary) InitDictionary();
  const auto it = assetDictionary->find(rarity);
  if (it == assetDictionary->end()) {
    WarnMissing(assetkeys::MemberName(rarity));
    return engine::Color::clear();
  }
  return it->second[which];
}

engine::Color ColorAssetCollection::GetRarityColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 0); }
engine::Color ColorAssetCollection::GetRarityBorderColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 1); }
engine::Color ColorAssetCollection::GetRarityQuestionColor(ItemData::ItemRarity rarity) { return Lookup(rarity, 2); }

void TemplateAssetCollection::InitDictionary() {
  std::unordered_map<std::string, std::string> table;
  for (const TemplateAsset& asset : templates) AddOnce(table, asset.id, asset.objectTemplate, asset.id);
  assetDictionary = std::move(table);
}

std::optional<std::string> TemplateAssetCollection::GetTemplate(const std::string& id) {
  if (!assetDictionary) InitDictionary();
  const auto it = assetDictionary->find(id);
  if (it == assetDictionary->end()) {
    WarnMissing(id);
    return std::nullopt;
  }
  return it->second;
}

std::shared_ptr<const EnemyData> EnemyDataAssetCollection::GetEnemyData(const std::string& id) const {
  for (const auto& enemy : enemyDatas) {
    if (enemy && enemy->UID == id) return enemy;
  }
  Log::Error("ID [" + id + "] not found in Enemy Data Asset Collection");
  return nullptr;
}

std::shared_ptr<const EnemyData> EnemyDataAssetCollection::GetEnemyData(BaseEnemy::EnemyType type,
                                                                        BaseEnemy::EnemyFaction faction) const {
  for (const auto& enemy : enemyDatas) {
    if (enemy && enemy->Type == type && enemy->Faction == faction) return enemy;
  }
  Log::Error("Undefined Enemy of type [" + engine::json::EnumToString(type) + "] and faction [" +
             engine::json::EnumToString(faction) + "].");
  return nullptr;
}

void EnemyDataAssetCollection::InitDictionary() {
  throw std::logic_error("EnemyDataAssetCollection::InitDictionary is not implemented");
}

engine::Color TextColorsData::GetColor(CConstants::DamageTypes type) const {
  switch (type) {
    case CConstants::DamageTypes::CRITICAL: return _criticalDamageColor;
    case CConstants::DamageTypes::CHEMICAL: return _chemicalDamageColor;
    case CConstants::DamageTypes::CHEMICAL_CRITICAL: return _chemicalCriticalDamageColor;
    default: return _normalDamageColor;
  }
}

}  // namespace burrow
