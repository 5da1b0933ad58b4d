#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "backend/records/Powerup.h"
#include "core/AssetCollections.h"

namespace burrow {

// The picture and the two colours of each power-up kind.
class PowerupAssetCollection : public AssetCollectionSO {
 public:
  struct PowerupAsset {
    Powerup::PowerupType type = Powerup::PowerupType::NONE;
    engine::ui::SpriteRef sprite;
    engine::Color spriteColor;
    engine::Color backgroundColor;
  };
  std::vector<PowerupAsset> powerups;

  // A kind without an entry gives no picture and (0, 0, 0, 0) for both colours, with the
  // warning "Asset id [<kind>] not found!".
  void GetPowerupAsset(Powerup::PowerupType type, engine::ui::SpriteRef& sprite, engine::Color& spriteColor,
                       engine::Color& backgroundColor) {
    if (!assetDictionary) InitDictionary();
    const PowerupAsset* asset = assetDictionary->Find(type);
    sprite = asset ? asset->sprite : nullptr;
    spriteColor = asset ? asset->spriteColor : engine::Color::clear();
    backgroundColor = asset ? asset->backgroundColor : engine::Color::clear();
  }

  // A repeated kind keeps its first entry.
  void InitDictionary() override {
    detail::AssetTable<Powerup::PowerupType, PowerupAsset> table;
    for (const PowerupAsset& asset : powerups) table.Add(asset.type, asset);
    assetDictionary = std::move(table);
  }

 private:
  std::optional<detail::AssetTable<Powerup::PowerupType, PowerupAsset>> assetDictionary;
};

}  // namespace burrow
