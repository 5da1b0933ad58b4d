#pragma once

// Id-keyed collections of the game's assets. Each builds its lookup table on the first
// lookup and keeps it; a missing key gives none (or transparent black) with a warning.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/records/EnemyData.h"
#include "backend/records/ItemData.h"
#include "core/AssetKeys.h"
#include "core/CConstants.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace burrow {

namespace detail {

void LogAssetMissing(const std::string& key);
void LogAssetRepeated(const std::string& key);

// The key as the logs name it: the id itself, or the member name of an enumeration.
inline const std::string& AssetKeyText(const std::string& id) { return id; }
template <class E>
  requires std::is_enum_v<E>
std::string AssetKeyText(E key) {
  return assetkeys::MemberName(key);
}

// The lookup table of an id-keyed collection. A repeated key keeps its first entry (the
// data must not have one, and a lookup never fails); a missing key gives none with the
// warning "Asset id [<key>] not found!".
template <class Key, class Value>
class AssetTable {
 public:
  void Add(const Key& key, Value value) {
    if (!table_.emplace(key, std::move(value)).second) LogAssetRepeated(AssetKeyText(key));
  }
  const Value* Find(const Key& key) const {
    const auto it = table_.find(key);
    if (it != table_.end()) return &it->second;
    LogAssetMissing(AssetKeyText(key));
    return nullptr;
  }

 private:
  std::unordered_map<Key, Value> table_;
};

}  // namespace detail

class AssetCollectionSO {
 public:
  virtual ~AssetCollectionSO() = default;
  // Builds the lookup table from the entries.
  virtual void InitDictionary() = 0;
};

class SpriteAssetCollection : public AssetCollectionSO {
 public:
  struct SpriteAsset {
    std::string id;
    engine::ui::SpriteRef sprite;
  };
  std::vector<SpriteAsset> sprites;

  // Null, with the warning "Asset id [<id>] not found!", when no entry has the id.
  engine::ui::SpriteRef GetSprite(const std::string& id);
  void InitDictionary() override;

 private:
  std::optional<detail::AssetTable<std::string, engine::ui::SpriteRef>> assetDictionary;
};

class ColorAssetCollection : public AssetCollectionSO {
 public:
  struct ColorAsset {
    ItemData::ItemRarity rarity = ItemData::ItemRarity::NONE;
    engine::Color colorMain;
    engine::Color colorBorder;
    engine::Color colorQuestion;
  };
  std::vector<ColorAsset> colorAssets;

  // (0, 0, 0, 0), with a warning naming the rarity, when it has no entry.
  engine::Color GetRarityColor(ItemData::ItemRarity rarity);
  engine::Color GetRarityBorderColor(ItemData::ItemRarity rarity);
  engine::Color GetRarityQuestionColor(ItemData::ItemRarity rarity);
  void InitDictionary() override;

 private:
  engine::Color Lookup(ItemData::ItemRarity rarity, size_t which);
  // main, border, question
  std::optional<detail::AssetTable<ItemData::ItemRarity, std::array<engine::Color, 3>>> assetDictionary;
};

// Object templates are the paths of engine templates (engine::Engine::Instantiate).
class TemplateAssetCollection : public AssetCollectionSO {
 public:
  struct TemplateAsset {
    std::string id;
    std::string objectTemplate;  // `template` in the data file
  };
  std::vector<TemplateAsset> templates;

  // None, with the warning "Asset id [<id>] not found!", when no entry has the id.
  std::optional<std::string> GetTemplate(const std::string& id);
  void InitDictionary() override;

 private:
  std::optional<detail::AssetTable<std::string, std::string>> assetDictionary;
};

// Short lists, searched in order; there is no table.
class EnemyDataAssetCollection : public AssetCollectionSO {
 public:
  std::vector<std::shared_ptr<const EnemyData>> enemyDatas;

  // The first definition with exactly this id; null with an error log.
  std::shared_ptr<const EnemyData> GetEnemyData(const std::string& id) const;
  // The first definition of this kind and faction; null with an error log.
  std::shared_ptr<const EnemyData> GetEnemyData(enemy::EnemyType type, enemy::EnemyFaction faction) const;
  // Throws std::logic_error: nothing to build.
  void InitDictionary() override;
};

// The concrete asset kinds add nothing to their bases.
class RarityColorsData : public ColorAssetCollection {};
class StatsData : public SpriteAssetCollection {};
class EnemyDatasData : public EnemyDataAssetCollection {};
class EnvironmentTemplatesData : public TemplateAssetCollection {};

// The colours of floating damage numbers.
struct TextColorsData {
  engine::Color _normalDamageColor;
  engine::Color _criticalDamageColor;
  engine::Color _chemicalDamageColor;
  engine::Color _chemicalCriticalDamageColor;

  engine::Color GetColor(CConstants::DamageTypes type) const;
};

}  // namespace burrow
