// The sample data's looks: every outfit of the catalog names parts the reference rig has and
// pictures the asset registry has; the empty armour exists; no mesh name is there twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AssetManager.h"
#include "dwellers/CharacterLooksData.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

using nlohmann::json;

// The tests read the sample files under BURROW_DATA_DIR and hold them against each other: the
// catalog's cloth items against the mesh names in looks.json and the icons in assets.json, and the
// looks against the manager that indexes them. The fixture loads the looks and gathers the mesh
// names before each test body runs. A file that cannot be opened is recorded by name here, and
// parsing its empty text then throws, which ends the test.
json ReadJson(const std::string& relative) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/" + relative);
  EXPECT_TRUE(in) << relative;
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

class SampleLooksTest : public ::testing::Test {
 protected:
  CharacterLooksData looks = CharacterLooksData::LoadFile(std::string(BURROW_DATA_DIR) + "/characters/looks.json");
  std::set<std::string> meshes;
  // looks is initialised before this body runs. The set folds repeated names together, so the test
  // for duplicates counts from looks.parts instead.
  SampleLooksTest() {
    for (const auto& part : looks.parts) meshes.insert(part.name);
  }
};

TEST_F(SampleLooksTest, EveryOutfitNamesItsFourPartsFromTheRigAndItsTwoPicturesFromTheAssets) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& assets = engine.CreateObject("AssetManager").AddComponent<AssetManager>();
  std::string error;
  ASSERT_TRUE(assets.LoadAssetsFile(std::string(BURROW_DATA_DIR) + "/assets.json", error)) << error;
  const json catalog = ReadJson("catalogs/Items.json");
  int outfits = 0;
  for (const json& item : catalog) {
    if (item.at("itemClass") != "cloth") continue;
    ++outfits;
    const std::string id = item.at("itemId");
    SCOPED_TRACE(id);
    // customData is a string that itself holds JSON, hence the second parse.
    const json custom = json::parse(item.at("customData").get<std::string>());
    for (const char* key : {"armorHelmetId", "armorTorsoId", "armorLegsId", "armorBackpackId"}) {
      ASSERT_TRUE(custom.contains(key)) << key;
      const std::string mesh = custom.at(key);
      // The key must be present, but an empty value is allowed and means the outfit has no such
      // part.
      if (!mesh.empty()) {
        EXPECT_TRUE(meshes.count(mesh)) << key << " names no mesh: " << mesh;
      }
    }
    // Nobody goes out bare-chested.
    EXPECT_FALSE(custom.at("armorTorsoId").get<std::string>().empty());
    EXPECT_FALSE(custom.at("armorLegsId").get<std::string>().empty());
    for (const char* key : {"armorHelmetIcon", "armorTorsoIcon"}) {
      // The default turns a missing key into an empty string, so a missing and an empty icon fail
      // the same check without an exception.
      const std::string icon = custom.value(key, std::string());
      EXPECT_FALSE(icon.empty()) << key;
      EXPECT_NE(assets.GetArmorIcon(icon), nullptr) << key << " names no picture: '" << icon << "'";
    }
  }
  // Without any cloth item the loop would check nothing and still pass.
  EXPECT_GT(outfits, 0);
}

TEST_F(SampleLooksTest, TheEmptyArmourExistsAndWearsRigParts) {
  const auto outfits = looks.OutfitItems();
  // Searching by the manager's own constant ties the data to the id the code uses.
  const auto empty = std::find_if(outfits.begin(), outfits.end(), [](const ItemData& item) {
    return item.ID == CharactersVisualConfigurationManager::kDefaultEmptyArmorID;
  });
  ASSERT_NE(empty, outfits.end());
  for (const std::string& mesh : {empty->ArmorHelmetID, empty->ArmorTorsoID, empty->ArmorLegsID, empty->ArmorBackpackID}) {
    if (!mesh.empty()) {
      EXPECT_TRUE(meshes.count(mesh)) << mesh;
    }
  }
  EXPECT_FALSE(empty->ArmorTorsoID.empty());
}

TEST_F(SampleLooksTest, TheReferenceRigIndexesEveryMeshOnce) {
  std::map<std::string, int> seen;
  for (const auto& part : looks.parts) ++seen[part.name];
  for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name;
  // Within the two levels the look manager reads.
  for (const auto& part : looks.parts) EXPECT_NE(part.group, part.name);
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& manager = engine.CreateObject("Looks").AddComponent<CharactersVisualConfigurationManager>();
  // The rig has to be set before Init, which builds the index counted below.
  manager._originalRig = looks.BuildReferenceRig(engine, "Reference Rig").ref();
  ASSERT_NO_THROW(manager.Init());
  // Equal counts show that no part was lost on the way from the data through the rig to the index.
  EXPECT_EQ(manager.IndexedPartCount(), looks.parts.size());
  // The first bone in the data has to be the one the manager names as root.
  EXPECT_EQ(looks.bones.front().name, manager._rootBoneName);
}

}  // namespace
}  // namespace burrow
