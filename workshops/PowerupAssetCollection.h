#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/AssetCollections.h"
#include "core/AssetKeys.h"
#include "engine/Log.h"
#include "workshops/Powerup.h"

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
    const auto it = assetDictionary->find(type);
    if (it == assetDictionary->end()) {
      engine::Log::Warning("Asset id [" + assetkeys::MemberName(type) + "] not found!");
      sprite = nullptr;
      spriteColor = engine::Color::clear();
      backgroundColor = engine::Color::clear();
      return;
    }
    sprite = it->second.sprite;
    spriteColor = it->second.spriteColor;
    backgroundColor = it->second.backgroundColor;
  }

  // A repeated kind keeps its first entry.
  void InitDictionary() override {
    std::unordered_map<Powerup::PowerupType, PowerupAsset> table;
    for (const PowerupAsset& asset : powerups) {
      if (!table.emplace(asset.type, asset).second) {
        engine::Log::Error("Asset id [" + assetkeys::MemberName(asset.type) + "] is repeated; the first is kept.");
      }
    }
    assetDictionary = std::move(table);
  }

 private:
  std::optional<std::unordered_map<Powerup::PowerupType, PowerupAsset>> assetDictionary;
};

}  // namespace burrow
