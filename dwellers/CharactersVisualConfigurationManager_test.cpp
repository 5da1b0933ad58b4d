// Dressing character rigs with the meshes of a reference rig.

#include "dwellers/CharactersVisualConfigurationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dwellers/CharacterVisualConfiguration.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace burrow {
namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;

// Each part argument names a mesh of the reference rig by its object name. An empty string stands
// for a slot the item leaves bare, which the manager is expected to treat as normal rather than as
// a missing part.
ItemData Outfit(std::string id, std::string helmet, std::string torso, std::string legs, std::string backpack) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.ID = std::move(id);
  item.ArmorHelmetID = std::move(helmet);
  item.ArmorTorsoID = std::move(torso);
  item.ArmorLegsID = std::move(legs);
  item.ArmorBackpackID = std::move(backpack);
  return item;
}

// The members build the scene in their declaration order: the clock and engine first, then the
// reference rig, then the character. Mesh() reads `reference` and `referenceRoot`, so it can be
// called from the constructor body on, not from a member declared above them.
class LooksTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;

  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  // Bip001 > Pelvis > Spine > Head under `rig`; the tail only in the reference.
  GameObject& Skeleton(GameObject& rig, bool withTail) {
    // The returned object is Bip001 and not the rig. A search that starts from it therefore can't
    // reach anything that sits beside the skeleton, such as the `Hidden` branch of the character.
    GameObject& root = Child(rig, "Bip001");
    GameObject& spine = Child(Child(root, "Pelvis"), "Spine");
    Child(spine, "Head");
    if (withTail) Child(spine, "Tail");
    return root;
  }
  // Bones are looked up in the reference rig whatever the parent is, and the result is
  // dereferenced at once, so each name must exist in the active reference skeleton.
  GameObject& Mesh(GameObject& parent, const std::string& name, std::vector<std::string> boneNames) {
    GameObject& o = Child(parent, name);
    auto& skin = o.AddComponent<SkinnedMeshRenderer>();
    // The mesh carries the object's name, so a clone can still be traced to its source after its
    // own name has gained "(Clone)".
    skin.sharedMesh = name;
    for (const std::string& bone : boneNames) skin.bones.push_back(reference.transform().FindInActiveChildren(bone)->ref());
    skin.rootBone = referenceRoot.transform().ref();
    return o;
  }

  // The reference rig: meshes at its first and second level, one deeper that is not indexed.
  GameObject& reference = engine.CreateObject("ReferenceRig");
  GameObject& referenceRoot = Skeleton(reference, true);
  GameObject& group = Child(reference, "Group");
  GameObject& notAMesh = Child(reference, "Extra");

  // The character's rig with its pivots; an inactive namesake of a bone comes first.
  GameObject& character = engine.CreateObject("CharacterRig");
  GameObject& hidden = Child(character, "Hidden");
  GameObject& hiddenHead = Child(hidden, "Head");
  GameObject& characterRoot = Skeleton(character, false);
  CharacterVisualConfiguration& rig = character.AddComponent<CharacterVisualConfiguration>();

  GameObject& managerObject = engine.CreateObject("CharactersVisualConfigurationManager");
  CharactersVisualConfigurationManager& manager = managerObject.AddComponent<CharactersVisualConfigurationManager>();
  std::shared_ptr<engine::Material> partMaterial = std::make_shared<engine::Material>(engine::Material{"Armour", {}});

  LooksTest() {
    // The branch is switched off as a whole, so its "Head" drops out of searches among active
    // children even though it was created before the real one.
    hidden.SetActive(false);
    // Tail sits between two bones that the character does have. A rebinding that dropped the
    // unmatched bone would shift Spine from index 2 to 1 and be noticed.
    Mesh(reference, "helmet_a", {"Head", "Tail", "Spine"});
    Mesh(reference, "torso_a", {"Spine"});
    Mesh(reference, "legs_a", {"Pelvis"});
    Mesh(reference, "backpack_a", {"Spine"});
    Mesh(reference, "torso_empty", {"Spine"});
    Mesh(group, "helmet_b", {"Head"});
    // This mesh is at the third level (Group, Sub, deep_mesh), one beyond what the index is
    // expected to cover.
    Mesh(Child(group, "Sub"), "deep_mesh", {"Head"});
    for (const char* pivot : {"HeadPivot", "TorsoPivot", "LegsPivot", "BackpackPivot"}) Child(character, pivot);
    // The pivots must exist before this point, as each Find result is dereferenced to take its
    // reference.
    rig._headPivot = character.transform().Find("HeadPivot")->ref();
    rig._torsoPivot = character.transform().Find("TorsoPivot")->ref();
    rig._legsPivot = character.transform().Find("LegsPivot")->ref();
    rig._backpackPivot = character.transform().Find("BackpackPivot")->ref();
    // The manager is configured here but not initialised. Every test calls Init itself, which lets
    // a test alter the reference rig beforehand.
    manager._originalRig = reference.ref();
    manager._materialForNewPart = partMaterial;
    // One outfit fills just the torso and the other just the helmet, so the occupied slot tells
    // which of them was put on.
    manager._itemsToBeEquipped = {Outfit("US_armor_empty_1_A", "", "torso_empty", "", ""),
                                  Outfit("custom_empty", "helmet_b", "", "", "")};
  }

  // Pass a skeleton root rather than a rig to be sure which branch is searched. The name has to
  // exist, since the result is dereferenced.
  Transform& Bone(GameObject& rigObject, const std::string& name) {
    return *rigObject.transform().FindInActiveChildren(name);
  }
  std::string Worn(GameObject* part) { return part ? part->name() : "-"; }
  // The order is helmet, torso, legs, backpack, and the expected lists in the tests rely on it.
  std::vector<std::string> WornNames() {
    return {Worn(rig.CurrentHelmet()), Worn(rig.CurrentTorso()), Worn(rig.CurrentLegs()), Worn(rig.CurrentBackpack())};
  }
};

TEST_F(LooksTest, InitIndexesTheMeshesOfTheFirstTwoLevels) {
  manager.Init();
  for (const char* name : {"helmet_a", "torso_a", "legs_a", "backpack_a", "torso_empty", "helmet_b"}) {
    SCOPED_TRACE(name);
    GameObject* part = manager.GetOriginalPartByName(name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name(), name);
    // Comparing addresses shows that the index hands out the reference's own object, not a copy of
    // it.
    EXPECT_EQ(part->transform().ref().get(), reference.transform().FindInActiveChildren(name));
  }
  // Deeper than two levels, or no mesh.
  for (const char* name : {"deep_mesh", "Group", "Extra", "Bip001", "Pelvis", "Sub", ""}) {
    EXPECT_EQ(manager.GetOriginalPartByName(name), nullptr) << name;
  }
  // Five meshes lie directly under the reference and helmet_b lies under Group, which makes six.
  // deep_mesh would be the seventh.
  EXPECT_EQ(manager.IndexedPartCount(), 6u);
}

TEST_F(LooksTest, AMeshNameFoundTwiceFailsInit) {
  // Once at each level, or twice at one.
  for (GameObject* parent : {&group, &reference}) {
    GameObject& twin = Mesh(*parent, "torso_a", {"Spine"});
    EXPECT_THROW(manager.Init(), std::runtime_error);
    // The twin has to be gone before the next line, so it is destroyed at once instead of at a
    // later engine step.
    engine.DestroyImmediate(twin);
    // Init must recover from the failure just before it. On the second pass it has also succeeded
    // earlier, so meshes it already indexed must not count as duplicates of themselves.
    EXPECT_NO_THROW(manager.Init());
  }
}

TEST_F(LooksTest, NoItemDressesTheEmptyArmour) {
  manager.Init();
  const struct {
    const char* emptyArmorID;
    std::vector<std::string> worn;
  } cases[] = {
      {"", {"-", "torso_empty(Clone)", "-", "-"}},
      {"US_armor_empty_1_A", {"-", "torso_empty(Clone)", "-", "-"}},
      {"custom_empty", {"helmet_b(Clone)", "-", "-", "-"}},
  };
  // The cases dress the same rig in turn without a reset. The last one therefore also shows that
  // the torso worn from the case before is taken off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emptyArmorID);
    manager.LoadPartsFromItemData(rig, std::nullopt, c.emptyArmorID);
    EXPECT_EQ(WornNames(), c.worn);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LooksTest, AMissingEmptyArmourItemLogsAndLeavesThePartsOn) {
  manager.Init();
  manager.LoadPartsFromItemData(rig, Outfit("full", "helmet_a", "torso_a", "legs_a", "backpack_a"), "");
  // The raw pointers are kept to compare identity later: a slot refilled with an equal new clone
  // would count as a change.
  const std::vector<GameObject*> before{rig.CurrentHelmet(), rig.CurrentTorso(), rig.CurrentLegs(),
                                        rig.CurrentBackpack()};
  const struct {
    std::vector<ItemData> items;
    const char* emptyArmorID;
    const char* logged;
  } cases[] = {
      {manager._itemsToBeEquipped, "missing", "Item missing not found!"},
      {{Outfit("custom_empty", "helmet_b", "", "", "")}, "", "Item US_armor_empty_1_A not found!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    log.Clear();
    // The second case swaps in a list without the default outfit, so the fallback for an empty id
    // is itself not found.
    manager._itemsToBeEquipped = c.items;
    manager.LoadPartsFromItemData(rig, std::nullopt, c.emptyArmorID);
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
    // Destruction may be deferred to a step, so time has to pass before the parts can be said to
    // have survived.
    engine.Step(0.1);
    const std::vector<GameObject*> after{rig.CurrentHelmet(), rig.CurrentTorso(), rig.CurrentLegs(),
                                         rig.CurrentBackpack()};
    EXPECT_EQ(after, before);
    for (GameObject* part : after) EXPECT_FALSE(part->destroyed());
  }
}

TEST_F(LooksTest, EachPartGoesUnderItsPivotWithThePartMaterial) {
  manager.Init();
  manager.LoadPartsFromItemData(rig, Outfit("full", "helmet_a", "torso_a", "legs_a", "backpack_a"), "");
  const struct {
    GameObject* worn;
    Transform* pivot;
    const char* mesh;
  } slots[] = {{rig.CurrentHelmet(), rig.HeadPivot(), "helmet_a"},
               {rig.CurrentTorso(), rig.TorsoPivot(), "torso_a"},
               {rig.CurrentLegs(), rig.LegsPivot(), "legs_a"},
               {rig.CurrentBackpack(), rig.BackpackPivot(), "backpack_a"}};
  for (const auto& s : slots) {
    SCOPED_TRACE(s.mesh);
    ASSERT_NE(s.worn, nullptr);
    EXPECT_EQ(s.worn->parent(), &s.pivot->gameObject());
    auto* skin = s.worn->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sharedMesh, s.mesh);
    EXPECT_EQ(skin->sharedMaterial, partMaterial);
    // The root bone must be the character's Bip001. Mesh() set it to the reference's, so equality
    // here proves that the clone was rebound.
    EXPECT_EQ(skin->rootBone.get(), &characterRoot.transform());
  }
  // The reference keeps its own.
  EXPECT_NE(manager.GetOriginalPartByName("torso_a")->GetComponent<SkinnedMeshRenderer>()->sharedMaterial, partMaterial);
  // A complete dressing is silent at every log level, not just free of errors.
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(LooksTest, BonesPointIntoTheCharactersRigExceptThoseWithoutANamesake) {
  manager.Init();
  manager.LoadPartsFromItemData(rig, Outfit("hat", "helmet_a", "", "", ""), "");
  ASSERT_NE(rig.CurrentHelmet(), nullptr);
  const auto& bones = rig.CurrentHelmet()->GetComponent<SkinnedMeshRenderer>()->bones;
  // An unmatched bone keeps its place in the list, because a skin's vertex weights address bones
  // by index.
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_EQ(bones[0].get(), &Bone(characterRoot, "Head"));  // the active one, not the hidden namesake
  EXPECT_NE(bones[0].get(), &hiddenHead.transform());
  EXPECT_EQ(bones[1].get(), &Bone(referenceRoot, "Tail"));  // no namesake: kept
  EXPECT_EQ(bones[2].get(), &Bone(characterRoot, "Spine"));
  // The reference's own mesh is untouched.
  const auto& original = manager.GetOriginalPartByName("helmet_a")->GetComponent<SkinnedMeshRenderer>()->bones;
  EXPECT_EQ(original[0].get(), &Bone(referenceRoot, "Head"));
}

TEST_F(LooksTest, AnItemWithoutABackpackTakesTheWornOneOffSilently) {
  manager.Init();
  manager.LoadPartsFromItemData(rig, Outfit("full", "helmet_a", "torso_a", "legs_a", "backpack_a"), "");
  // References are held instead of pointers, since these objects are expected to be gone after the
  // step and a reference then tests as false.
  const engine::Ref<GameObject> backpack = rig.CurrentBackpack()->ref();
  const engine::Ref<GameObject> torso = rig.CurrentTorso()->ref();
  log.Clear();
  manager.LoadPartsFromItemData(rig, Outfit("light", "helmet_a", "torso_a", "legs_a", ""), "");
  // The slot is already empty before the engine steps, although the old object may still be
  // awaiting its destruction.
  EXPECT_EQ(rig.CurrentBackpack(), nullptr);
  engine.Step(0.1);
  EXPECT_FALSE(backpack);
  EXPECT_FALSE(torso);  // replaced by a fresh clone
  EXPECT_EQ(Worn(rig.CurrentTorso()), "torso_a(Clone)");
  EXPECT_EQ(rig.BackpackPivot()->gameObject().children().size(), 0u);
  // One child means that the old torso clone has gone from under the pivot; with both present it
  // would be two.
  EXPECT_EQ(rig.TorsoPivot()->gameObject().children().size(), 1u);
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(LooksTest, AnUnknownMeshNameLogsAndLeavesTheSlotBare) {
  manager.Init();
  // "deep_mesh" exists in the reference but outside the index, while "nope" exists nowhere. Both
  // are expected to end in the same way.
  manager.LoadPartsFromItemData(rig, Outfit("odd", "deep_mesh", "torso_a", "nope", ""), "");
  EXPECT_EQ(WornNames(), (std::vector<std::string>{"-", "torso_a(Clone)", "-", "-"}));
  EXPECT_TRUE(log.Contains("Part <b>'deep_mesh'</b> wasn't found!"));
  EXPECT_TRUE(log.Contains("Part <b>'nope'</b> wasn't found!"));
  EXPECT_EQ(log.entries().size(), 2u);  // the empty backpack id says nothing
}

TEST_F(LooksTest, WithoutARootBoneTheCloneStaysUnboundUnderItsPivot) {
  manager.Init();
  // The rename comes after Init, so the failure arises while dressing, when the character's root
  // is looked up by name.
  characterRoot.set_name("NotTheRoot");
  manager.LoadPartsFromItemData(rig, Outfit("hat", "helmet_a", "", "", ""), "");
  EXPECT_TRUE(log.Contains("Root bone not found"));
  // The slot stays empty although the clone already hangs under the pivot, so the slot alone
  // doesn't tell what a pivot holds.
  EXPECT_EQ(rig.CurrentHelmet(), nullptr);
  ASSERT_EQ(rig.HeadPivot()->gameObject().children().size(), 1u);
  GameObject* clone = rig.HeadPivot()->gameObject().children()[0];
  EXPECT_EQ(clone, manager.ClonedObject());
  const auto* skin = clone->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skin->rootBone.get(), &referenceRoot.transform());
  // The first bone still points into the reference, so a missing root stops the work before any
  // bone is rebound.
  EXPECT_EQ(skin->bones[0].get(), &Bone(referenceRoot, "Head"));
}

TEST_F(LooksTest, WithoutAPartMaterialTheCloneKeepsItsOwnAndSaysSo) {
  manager.Init();
  manager._materialForNewPart = nullptr;
  manager.LoadPartsFromItemData(rig, Outfit("hat", "helmet_a", "", "", ""), "");
  EXPECT_TRUE(log.Contains("No material has been defined."));
  ASSERT_NE(rig.CurrentHelmet(), nullptr);
  // Clone and reference share one material here, compared by pointer.
  EXPECT_EQ(rig.CurrentHelmet()->GetComponent<SkinnedMeshRenderer>()->sharedMaterial,
            manager.GetOriginalPartByName("helmet_a")->GetComponent<SkinnedMeshRenderer>()->sharedMaterial);
}

TEST_F(LooksTest, TheInventoryLayerTakesTheWornPartsOnly) {
  manager.Init();
  manager.LoadPartsFromItemData(rig, Outfit("full", "helmet_a", "torso_a", "", "backpack_a"), "");
  // The item has no legs, so this call also has to cope with an empty slot.
  rig.SetInventoryLayer();
  const int ui = engine::LayerMask::NameToLayer("UI");
  for (GameObject* part : {rig.CurrentHelmet(), rig.CurrentTorso(), rig.CurrentBackpack()}) {
    EXPECT_EQ(part->layer(), ui) << part->name();
  }
  EXPECT_EQ(character.layer(), 0);
  // The pivot is checked because it is the parent of worn parts: the layer must go on the parts
  // themselves and not on what carries them.
  EXPECT_EQ(rig.LegsPivot()->gameObject().layer(), 0);
  EXPECT_EQ(manager.GetOriginalPartByName("helmet_a")->layer(), 0);
}

}  // namespace
}  // namespace burrow
