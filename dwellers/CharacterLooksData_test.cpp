// The looks data file: its checks, the skeleton and the reference rig built from it.

#include "dwellers/CharacterLooksData.h"

#include <gtest/gtest.h>

#include <string>

#include "dwellers/CharactersVisualConfigurationManager.h"
#include "engine/Renderer.h"

namespace burrow {
namespace {

// A small valid file: Bip001 branches into Spine and Hip, with Head below Spine. One part has no
// group and one has, so both placements under the rig are exercised.
constexpr const char* kLooks = R"({
  "bones": [{"name": "Bip001", "parent": ""}, {"name": "Spine", "parent": "Bip001"},
            {"name": "Head", "parent": "Spine"}, {"name": "Hip", "parent": "Bip001"}],
  "parts": [{"name": "coat", "group": "", "bones": ["Spine", "Hip"]},
            {"name": "cap", "group": "Helmets", "bones": ["Head"]}],
  "outfits": [{"id": "bare", "helmet": "", "torso": "coat", "legs": "", "backpack": ""}]
})";

// Each text breaks one rule, and the message must name the offender. In the duplicate case the
// second A has the parent A, which is already listed; with an empty parent it would be reported as
// a second root instead. The last case looks for the prefix alone, because the rest of that
// message comes from the JSON parser.
TEST(CharacterLooksDataTest, BadFilesSayWhatIsWrong) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"bones": [{"name": "Spine", "parent": "Bip001"}, {"name": "Bip001", "parent": ""}]})",
       "the bone 'Spine' has the parent 'Bip001', which is not listed before it"},
      {R"({"bones": [{"name": "A", "parent": ""}, {"name": "B", "parent": ""}]})", "a second root bone 'B'"},
      {R"({"bones": [{"name": "A", "parent": ""}, {"name": "A", "parent": "A"}]})", "the bone 'A' is listed twice"},
      {R"({"bones": [{"name": "A", "parent": ""}], "parts": [{"name": "p", "bones": ["Z"]}]})",
       "the part 'p' names no bone 'Z'"},
      {R"({"bones": 3})", "character looks: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      CharacterLooksData::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // Searches for a substring because Parse puts its own prefix before the text of the check.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read throws the same type as one with bad content.
  EXPECT_THROW(CharacterLooksData::LoadFile("/nonexistent/looks.json"), std::runtime_error);
}

TEST(CharacterLooksDataTest, TheReferenceRigHoldsTheSkeletonAndBoundMeshesAtTheirLevels) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  const CharacterLooksData data = CharacterLooksData::Parse(kLooks);
  engine::GameObject& rig = data.BuildReferenceRig(engine, "Reference Rig");
  EXPECT_FALSE(rig.activeSelf());
  engine::Transform* root = rig.transform().Find("Bip001");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->FindInActiveChildren("Head"), nullptr);
  // The parent is compared, not just the presence of Head, so a skeleton flattened under the root
  // would fail.
  EXPECT_EQ(root->FindInActiveChildren("Head")->parent()->gameObject().name(), "Spine");

  engine::Transform* coat = rig.transform().Find("coat");
  ASSERT_NE(coat, nullptr);
  const auto* skin = coat->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->isVisible);
  EXPECT_EQ(skin->sharedMesh, "coat");
  ASSERT_EQ(skin->bones.size(), 2u);
  // The order of the skin's bones must follow the part's list, Spine and then Hip, as meshes
  // address bones by position.
  EXPECT_EQ(skin->bones[0].get(), root->FindInActiveChildren("Spine"));
  EXPECT_EQ(skin->bones[1].get(), root->FindInActiveChildren("Hip"));
  EXPECT_EQ(skin->rootBone.get(), root);
  ASSERT_NE(rig.transform().Find("Helmets"), nullptr);
  EXPECT_NE(rig.transform().Find("Helmets")->Find("cap"), nullptr);

  // As the look manager indexes it.
  auto& looks = engine.CreateObject("Looks").AddComponent<CharactersVisualConfigurationManager>();
  // The manager needs its rig before Init, which builds the index queried below.
  looks._originalRig = rig.ref();
  looks.Init();
  EXPECT_EQ(looks.GetOriginalPartByName("coat"), &coat->gameObject());
  EXPECT_NE(looks.GetOriginalPartByName("cap"), nullptr);
  // Two parts, coat and cap: the Helmets group and the four bones are not counted.
  EXPECT_EQ(looks.IndexedPartCount(), 2u);

  const auto outfits = data.OutfitItems();
  ASSERT_EQ(outfits.size(), 1u);
  EXPECT_EQ(outfits[0].ID, "bare");
  EXPECT_EQ(outfits[0].ArmorTorsoID, "coat");
  EXPECT_EQ(outfits[0].Type, ItemData::ItemType::EQUIPMENT);
}

}  // namespace
}  // namespace burrow
