// The asset registry's data file data/assets.json against the sample configuration: every
// key the game forms from the title data and the catalogs finds its asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/records/CraftingTypes.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "core/AssetKeys.h"
#include "core/AssetManager.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;
using engine::json::Value;

// The path is taken relative to BURROW_DATA_DIR. A file that can't be opened throws with its full
// path, which ends the calling test with a message instead of handing it an empty document.
Value ReadJson(const fs::path& relative) {
  const fs::path path = fs::path(BURROW_DATA_DIR) / relative;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return Value::parse(in);
}

// Calls `visit` on every object in the document.
void EachObject(const Value& v, const std::function<void(const Value&)>& visit) {
  // Depth first, an object before its children. Objects nested in a visited one are visited too,
  // and plain values outside objects are passed over.
  if (v.is_object()) {
    visit(v);
    for (const auto& [key, child] : v.items()) EachObject(child, visit);
  } else if (v.is_array()) {
    for (const auto& child : v) EachObject(child, visit);
  }
}

std::vector<Value> TitleDataFiles() {
  std::vector<Value> files;
  // Looks at the folder itself and not at its subfolders. The order of directory entries is
  // unspecified, so callers must not rely on which file comes first.
  for (const auto& entry : fs::directory_iterator(fs::path(BURROW_DATA_DIR) / "title-data")) {
    if (entry.path().extension() != ".json") continue;
    files.push_back(ReadJson(fs::path("title-data") / entry.path().filename()));
  }
  return files;
}

// The custom data of every weapon and outfit of the three catalogs.
std::vector<Value> ItemCustomData() {
  std::vector<Value> out;
  for (const char* name : {"Inapp", "Items", "Characters"}) {
    for (const Value& entry : ReadJson(fs::path("catalogs") / (std::string(name) + ".json"))) {
      const std::string cls = entry.value("itemClass", "");
      // customData is a string that itself holds JSON, hence the second parse. An item without it
      // yields an empty object, and the callers' defaults then apply.
      if (cls == "weapon" || cls == "cloth") out.push_back(Value::parse(entry.value("customData", "{}")));
    }
  }
  return out;
}

engine::Color HexColor(const std::string& hex) {
  // Reads two hex digits at the given position, after a leading '#': "#FF8000" gives 255/255 = 1,
  // 128/255 = about 0.502 and 0. Alpha is fixed at 1.
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5), 1};
}

class SampleAssetsTest : public ::testing::Test {
 protected:
  // A constructor can't use ASSERT, which returns from the function, so the outcome is kept in
  // loaded_ and the tests assert it before their first lookup. The log is cleared last, so that
  // what TearDown finds was written after loading.
  SampleAssetsTest() {
    assets_ = &engine_.CreateObject("AssetManager").AddComponent<AssetManager>();
    std::string error;
    loaded_ = assets_->LoadAssetsFile(fs::path(BURROW_DATA_DIR) / "assets.json", error);
    EXPECT_TRUE(loaded_) << error;
    log_.Clear();
  }
  // A lookup that writes to the log fails the test even when its result passed the checks.
  void TearDown() override {
    for (const auto& e : log_.entries()) ADD_FAILURE() << "logged: " << e.text;
  }

  // Declared first, so it is destroyed last: the component that assets_ points to belongs to an
  // object created by this engine.
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log_;
  AssetManager* assets_ = nullptr;
  bool loaded_ = false;
};

TEST_F(SampleAssetsTest, EveryEnemyOfTheTitleDataHasADefinitionAndItsPortrait) {
  ASSERT_TRUE(loaded_);
  const auto enemies = engine::json::FromValue<titledata::EnemyData>(ReadJson("title-data/enemies.json"));
  ASSERT_FALSE(enemies.enemies.empty());
  for (const titledata::EnemyConfig& enemy : enemies.enemies) {
    EXPECT_NE(assets_->GetEnemyData(enemy), nullptr) << enemy.enemy_id;
    // The pre-battle screen shows the soldiers of these two kinds.
    if (enemy.type == "MELEE" || enemy.type == "ASSAULT") {
      // The icon is looked up by head, torso and faction together, so a new combination in
      // enemies.json needs its own picture.
      const auto faction = IconsManagerData::GetFactionFromString(enemy.faction);
      EXPECT_NE(assets_->_iconsManagerData->GetSoldierIcon(enemy.head, enemy.torso, faction), nullptr)
          << enemy.enemy_id;
    }
  }
  // Enemies described by kind and faction elsewhere (event battles, bosses).
  int described = 0;
  for (const Value& file : TitleDataFiles()) {
    EachObject(file, [&](const Value& o) {
      // Other title data uses "type" for numbers, as powerupData.json does, so both fields must be
      // strings before the object counts as an enemy. The contains checks come first because a
      // const object can't gain a missing key by indexing.
      if (!o.contains("type") || !o.contains("faction") || !o["type"].is_string() || !o["faction"].is_string()) return;
      // Just kind and faction are filled in, so the definition has to be found without an enemy
      // id, head or torso.
      titledata::EnemyConfig config;
      config.type = o["type"].get<std::string>();
      config.faction = o["faction"].get<std::string>();
      ++described;
      EXPECT_NE(assets_->GetEnemyData(config), nullptr) << config.type << " " << config.faction;
    });
  }
  // enemies.json lies in the same folder and its entries are counted too. With 40 enemies there,
  // 41 are needed to show that descriptions elsewhere were reached.
  EXPECT_GT(described, static_cast<int>(enemies.enemies.size()));
  EXPECT_NE(assets_->GetEnemyData("enemy_pvp"), nullptr);  // the units of PvP opponents
}

TEST_F(SampleAssetsTest, EveryRarityHasItsColoursAndEveryBlueprintItsIcon) {
  ASSERT_TRUE(loaded_);
  // Starts with the rarities the items use and loses those that item_rarities.json lists; what is
  // left at the end has no entry. Items using 0, 1 and 4 against entries for 0 to 3 would leave 4.
  // An item without the field counts as 0.
  std::set<int> used;
  for (const Value& data : ItemCustomData()) used.insert(data.value("rarity", 0));
  const Value rarities = ReadJson("title-data/item_rarities.json").at("rarities");
  for (const Value& r : rarities) {
    const std::string name = r["name"].get<std::string>();
    const auto rarity = assetkeys::MemberFromName<ItemData::ItemRarity>(name);
    ASSERT_TRUE(rarity) << name;
    // Erasing a value that isn't in the set does nothing, so a rarity no item uses is accepted,
    // though its colours are still checked.
    used.erase(static_cast<int>(*rarity));
    EXPECT_EQ(assets_->GetRarityColor(*rarity), HexColor(r["color"].get<std::string>())) << name;
    EXPECT_NE(assets_->GetRarityBorderColor(*rarity), engine::Color::clear()) << name;
    EXPECT_NE(assets_->GetRarityQuestionColor(*rarity), engine::Color::clear()) << name;
  }
  EXPECT_TRUE(used.empty()) << "an item rarity without an entry in item_rarities.json";
  for (ItemData::ItemRarity rarity : crafting::blueprintRarities) {
    EXPECT_NE(assets_->GetBlueprintSprite(rarity), nullptr) << assetkeys::MemberName(rarity);
  }
  for (auto tab : {crafting::WeaponCraftingType::MELEE, crafting::WeaponCraftingType::RANGED,
                   crafting::WeaponCraftingType::CHEMICAL}) {
    EXPECT_NE(assets_->GetCraftingSprite(tab), nullptr);
  }
  for (auto tab : {ItemData::ClothType::MELEE, ItemData::ClothType::RANGED, ItemData::ClothType::CHEMICAL}) {
    EXPECT_NE(assets_->GetCraftingSprite(tab), nullptr);
  }
}

TEST_F(SampleAssetsTest, EveryIconKindStatLootboxEnvironmentAndPowerUpIsThere) {
  ASSERT_TRUE(loaded_);
  for (const auto& [type, name] : assetkeys::kIconsType) {
    if (type == CConstants::IconsType::NONE) continue;
    EXPECT_NE(assets_->GetIconByType(type), nullptr) << name;
  }

  // The two base damage stats are put in by hand, so their icons are required even if no item
  // lists them; the set drops repeats.
  std::set<std::string> stats = {CConstants::STAT_BASE_DAMAGE, CConstants::STAT_BASE_CHEMICAL_DAMAGE};
  for (const Value& data : ItemCustomData()) {
    for (const Value& stat : data.value("stats", Value::array())) stats.insert(stat.value("type", ""));
  }
  for (const std::string& stat : stats) EXPECT_NE(assets_->GetStatSprite(stat), nullptr) << stat;

  std::set<std::string> pictures, environments;
  for (const Value& file : TitleDataFiles()) {
    EachObject(file, [&](const Value& o) {
      if (o.contains("battle_location") && o["battle_location"].is_string()) {
        environments.insert(o["battle_location"].get<std::string>());
      }
    });
  }
  const Value boxes = ReadJson("title-data/lootboxData.json");
  for (const char* list : {"lootboxes", "crates"}) {
    for (const Value& box : boxes.at(list)) pictures.insert(box["image"].get<std::string>());
  }
  // Without these two checks the loops below would pass on empty sets, for instance after a key
  // was renamed in the data.
  EXPECT_FALSE(pictures.empty());
  EXPECT_FALSE(environments.empty());
  for (const std::string& picture : pictures) EXPECT_NE(assets_->GetLootboxSprite(picture), nullptr) << picture;
  for (const std::string& env : environments) EXPECT_TRUE(assets_->GetEnvironment(env)) << env;

  // Joins the kinds named in the code's table with the numbers in powerupData.json. A number in
  // the data that the table lacks raises the count above 9, so adding a power-up means updating
  // the count below.
  std::set<int> kinds;
  for (const auto& [type, name] : assetkeys::kPowerupType) {
    if (type != Powerup::PowerupType::NONE) kinds.insert(static_cast<int>(type));
  }
  const Value powerups = ReadJson("title-data/powerupData.json");
  for (const Value& p : powerups.at("powerups")) kinds.insert(p.at("type").get<int>());
  EXPECT_EQ(kinds.size(), 9u);
  for (int kind : kinds) {
    // Declared inside the loop, so a sprite or colour filled in for the previous kind can't
    // satisfy the checks for this one.
    engine::ui::SpriteRef sprite;
    engine::Color color, background;
    assets_->GetPowerupAsset(static_cast<Powerup::PowerupType>(kind), sprite, color, background);
    EXPECT_NE(sprite, nullptr) << kind;
    EXPECT_NE(background, engine::Color::clear()) << kind;
  }
}

}  // namespace
}  // namespace burrow
