#pragma once

// Id-keyed collections of the game's assets. Each builds its lookup table on the first
// lookup and keeps it; a missing key gives none (or transparent black) with a warning.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/EnemyData.h"
#include "core/CConstants.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "items/ItemData.h"

namespace burrow {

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
  std::optional<std::unordered_map<std::string, engine::ui::SpriteRef>> assetDictionary;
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
  std::optional<std::unordered_map<ItemData::ItemRarity, std::array<engine::Color, 3>>> assetDictionary;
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
  std::optional<std::unordered_map<std::string, std::string>> assetDictionary;
};

// Short lists, searched in order; there is no table.
class EnemyDataAssetCollection : public AssetCollectionSO {
 public:
  std::vector<std::shared_ptr<const EnemyData>> enemyDatas;

  // The first definition with exactly this id; null with an error log.
  std::shared_ptr<const EnemyData> GetEnemyData(const std::string& id) const;
  // The first definition of this kind and faction; null with an error log.
  std::shared_ptr<const EnemyData> GetEnemyData(BaseEnemy::EnemyType type, BaseEnemy::EnemyFaction faction) const;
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
