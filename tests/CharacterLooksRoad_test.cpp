// The late-game player's characters over the in-process backend: each wears on its model the
// parts of the outfit the server says it wears (the empty armour without one), bound to its
// own skeleton, and holds its weapon.

#include <gtest/gtest.h>

#include <string>

#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/DwellersManager.h"
#include "engine/Renderer.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

// The test walks the whole roster once and compares three accounts of each character: the unit's
// stored state, the item resolved from it and the objects on its model. The helpers turn names and
// null parts into comparable strings and test whether a bone belongs to a given model.
class CharacterLooksRoadTest : public RoadTest {
 protected:
  static std::string Worn(const engine::GameObject* part) { return part ? part->name() : ""; }
  // A worn part is named after its mesh, so "US_armor_empty_1_Torso" is expected as
  // "US_armor_empty_1_Torso(Clone)". An empty mesh name stays empty, to equal what Worn gives for
  // a null part.
  static std::string Clone(const std::string& mesh) { return mesh.empty() ? "" : mesh + "(Clone)"; }
  // Climbs the parents by identity, not by name, since models can have bones of the same name. The
  // root itself counts as under it, and a null transform gives false.
  static bool Under(const engine::Transform* t, const engine::GameObject& root) {
    for (; t; t = t->parent()) {
      if (&t->gameObject() == &root) return true;
    }
    return false;
  }
};

TEST_F(CharacterLooksRoadTest, TheLateGamesCharactersWearWhatTheServerSaysOnTheirOwnSkeletons) {
  LaunchLateGame();
  const DwellersManager* roster = DwellersManager::Instance();
  ASSERT_NE(roster, nullptr);
  ASSERT_EQ(roster->Characters.size(), 60u);
  int dressed = 0;
  int bare = 0;
  for (const CharacterBase* character : roster->Characters) {
    const UnitInfoData& state = *character->_unitInfoData;
    SCOPED_TRACE(state.UID);
    const engine::GameObject* model = character->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), &character->ModelContainer()->gameObject());
    const CharacterVisualConfiguration* look = character->VisualConfiguration();
    ASSERT_NE(look, nullptr);
    // The unit's cloth UID decides which look is expected: empty means the bare torso and legs
    // with no helmet or backpack.
    if (state.ClothEquippedUID.empty()) {
      ++bare;
      EXPECT_FALSE(character->Cloth().has_value());
      EXPECT_EQ(Worn(look->CurrentHelmet()), "");
      EXPECT_EQ(Worn(look->CurrentTorso()), "US_armor_empty_1_Torso(Clone)");
      EXPECT_EQ(Worn(look->CurrentLegs()), "US_armor_empty_1_Legs(Clone)");
      EXPECT_EQ(Worn(look->CurrentBackpack()), "");
    } else {
      ++dressed;
      ASSERT_TRUE(character->Cloth().has_value());
      const ItemData& cloth = *character->Cloth();
      // With an empty torso id the comparison below would accept a character wearing no torso.
      ASSERT_FALSE(cloth.ArmorTorsoID.empty()) << cloth.ID;
      EXPECT_EQ(Worn(look->CurrentHelmet()), Clone(cloth.ArmorHelmetID));
      EXPECT_EQ(Worn(look->CurrentTorso()), Clone(cloth.ArmorTorsoID));
      EXPECT_EQ(Worn(look->CurrentLegs()), Clone(cloth.ArmorLegsID));
      EXPECT_EQ(Worn(look->CurrentBackpack()), Clone(cloth.ArmorBackpackID));
    }
    for (const engine::GameObject* part :
         {look->CurrentHelmet(), look->CurrentTorso(), look->CurrentLegs(), look->CurrentBackpack()}) {
      if (!part) continue;
      const auto* skin = part->GetComponent<engine::SkinnedMeshRenderer>();
      ASSERT_NE(skin, nullptr);
      // A skin bound to bones outside this model would follow another skeleton's movement instead
      // of its own.
      EXPECT_TRUE(Under(skin->rootBone.get(), *model)) << part->name();
      // An empty bone list would let the loop below pass without checking a bone.
      ASSERT_FALSE(skin->bones.empty());
      for (const auto& bone : skin->bones) EXPECT_TRUE(Under(bone.get(), *model)) << part->name();
    }
    const CharacterModelBase* rig = character->ModelBase();
    ASSERT_NE(rig, nullptr);
    // Checks both directions: an equipped weapon is shown, and none is shown without one.
    EXPECT_EQ(rig->ShownWeapon().has_value(), !state.WeaponEquippedUID.empty());
    if (character->Weapon() && rig->ShownWeapon()) {
      EXPECT_EQ(rig->ShownWeapon()->ID, character->Weapon()->ID);
    }
  }
  // Both kinds must occur, or one branch above would have gone untested.
  EXPECT_GT(dressed, 0);
  EXPECT_GT(bare, 0);
}

}  // namespace
}  // namespace burrow::tests
