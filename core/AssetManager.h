#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/CraftingTypes.h"
#include "backend/records/Powerup.h"
#include "core/AssetCollections.h"
#include "core/IconsManagerData.h"
#include "core/PowerupAssetCollection.h"
#include "core/Singleton.h"

namespace burrow {

namespace titledata {
struct EnemyConfig;
}

// The scene's registry of the game's assets: pictures, colours, object templates and enemy
// definitions by id, rarity, icon type, faction or enemy kind. It forwards every lookup to
// one of its collections; a missing key gives none (or transparent black) with a log,
// never a failure. The collections come from the data file "assets.json".
class AssetManager : public Singleton<AssetManager> {
 public:
  std::shared_ptr<SpriteAssetCollection> lootboxAssets;
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  std::shared_ptr<ColorAssetCollection> rarityColorAssets;
  std::shared_ptr<TemplateAssetCollection> environmentTemplates;
  std::shared_ptr<SpriteAssetCollection> statSprites;
  std::shared_ptr<EnemyDataAssetCollection> enemyData;
  std::shared_ptr<PowerupAssetCollection> powerupCollection;
  std::shared_ptr<SpriteAssetCollection> craftingIcons;
  std::shared_ptr<TextColorsData> textColorsData;
  // Outfits' helmet and torso pictures, by the names the items give.
  std::shared_ptr<SpriteAssetCollection> armorIcons;

  engine::ui::SpriteRef GetLootboxSprite(const std::string& id);
  engine::ui::SpriteRef GetIconByType(CConstants::IconsType iconType);
  engine::Color GetRarityColor(ItemData::ItemRarity rarity);
  engine::Color GetRarityBorderColor(ItemData::ItemRarity rarity);
  engine::Color GetRarityQuestionColor(ItemData::ItemRarity rarity);
  // The engine template path of a battle environment.
  std::optional<std::string> GetEnvironment(const std::string& id);
  std::optional<std::string> GetRandomEnvironment();
  engine::ui::SpriteRef GetStatSprite(const std::string& id);
  std::shared_ptr<const EnemyData> GetEnemyData(const std::string& enemyId);
  // The first definition of this kind and faction (the battle builds a point's enemies
  // with it); null with the error "Undefined Enemy of type [..] and faction [..]."
  std::shared_ptr<const EnemyData> GetEnemyData(enemy::EnemyType type, enemy::EnemyFaction faction);
  // By the configuration's kind and faction; throws std::invalid_argument (before any
  // search) when either text names no member.
  std::shared_ptr<const EnemyData> GetEnemyData(const titledata::EnemyConfig& enemyConfig);
  void GetPowerupAsset(Powerup::PowerupType type, engine::ui::SpriteRef& sprite, engine::Color& spriteColor,
                       engine::Color& backgroundColor);
  // "W_" and the tab's member name.
  engine::ui::SpriteRef GetCraftingSprite(crafting::WeaponCraftingType weaponCraftingType);
  // "O_" and the tab's member name.
  engine::ui::SpriteRef GetCraftingSprite(ItemData::ClothType armorCraftingType);
  // The rarity's member name.
  engine::ui::SpriteRef GetBlueprintSprite(ItemData::ItemRarity rarity);
  engine::ui::SpriteRef GetArmorIcon(const std::string& id);
  engine::Color GetDamageTextColor(CConstants::DamageTypes tDamagetype);

  // Fills all nine collections from the text of an assets file. Throws std::runtime_error
  // naming the place of the first fault; then nothing is changed.
  void LoadAssets(std::string_view text);
  // The same from a file; false with the reason in `error`, nothing changed.
  bool LoadAssetsFile(const std::filesystem::path& path, std::string& error);

 protected:
  // Survives scene loads; a second registry removes itself at once, so the first stays.
  void Awake() override;
};

}  // namespace burrow
