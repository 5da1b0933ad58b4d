// A character's model: built from its definition's template, replaced, dressed and armed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/Health.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace burrow {
namespace {

using engine::GameObject;

ItemData Outfit(std::string id, std::string helmet, std::string torso) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.ID = std::move(id);
  item.ArmorHelmetID = std::move(helmet);
  item.ArmorTorsoID = std::move(torso);
  return item;
}

ItemData Gun(std::string id) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.ID = std::move(id);
  return item;
}

class CharacterModelTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;

  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  void Mesh(GameObject& parent, const std::string& name) {
    auto& skin = Child(parent, name).AddComponent<engine::SkinnedMeshRenderer>();
    skin.sharedMesh = name;
  }

  GameObject& looksObject = engine.CreateObject("CharactersVisualConfigurationManager");
  CharactersVisualConfigurationManager& looks = looksObject.AddComponent<CharactersVisualConfigurationManager>();
  std::shared_ptr<UnitInfoData> state = std::make_shared<UnitInfoData>();

  CharacterModelTest() {
    GameObject& reference = engine.CreateObject("ReferenceRig");
    Child(reference, "Bip001");
    for (const char* mesh : {"torso_empty", "helmet_b", "torso_a"}) Mesh(reference, mesh);
    looks._originalRig = reference.ref();
    looks._materialForNewPart = std::make_shared<engine::Material>();
    looks._itemsToBeEquipped = {Outfit("US_armor_empty_1_A", "", "torso_empty"), Outfit("custom_empty", "helmet_b", "")};
    looks.Init();
    RegisterModel("test/model", true);
    RegisterModel("test/bare model", false);
    state->UID = "dweller_7";
    state->BaseData.Model = "test/model";
  }

  void RegisterModel(const std::string& path, bool withLook) {
    engine.RegisterTemplate(path, [this, withLook](GameObject& model) {
      model.AddComponent<engine::Animator>();
      model.AddComponent<CharacterModelBase>();
      Child(model, "Bip001");
      if (!withLook) return;
      auto& look = model.AddComponent<CharacterVisualConfiguration>();
      look._headPivot = Child(model, "Head Pivot").transform().ref();
      look._torsoPivot = Child(model, "Torso Pivot").transform().ref();
    });
  }

  // A character as the roster makes one: the state bound after it woke.
  CharacterBase& Character() {
    GameObject& o = engine.CreateObject("Character");
    o.AddComponent<Health>();
    auto& character = o.AddComponent<CharacterBase>();
    character._modelContainer = Child(o, "Model Container").transform().ref();
    character._unitInfoData = state;
    return character;
  }
  static std::string Worn(GameObject* part) { return part ? part->name() : "-"; }
};

TEST_F(CharacterModelTest, SetModelBuildsTheDefinitionsModelUnderTheContainer) {
  CharacterBase& character = Character();
  EXPECT_EQ(character.Model(), nullptr);
  character.SetModel(*state);
  GameObject* model = character.Model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name(), "model(Clone)");
  EXPECT_EQ(model->parent(), &character.ModelContainer()->gameObject());
  EXPECT_EQ(character.Animator(), model->GetComponent<engine::Animator>());
  EXPECT_EQ(character.VisualConfiguration(), model->GetComponent<CharacterVisualConfiguration>());
  EXPECT_EQ(character.ModelBase(), model->GetComponent<CharacterModelBase>());
  ASSERT_NE(character.Animator(), nullptr);
  const auto battle = std::make_shared<const engine::AnimatorController>(engine::AnimatorController{"battle"});
  character.SetAnimator(battle);
  EXPECT_EQ(model->GetComponent<engine::Animator>()->runtimeAnimatorController, battle);
}

TEST_F(CharacterModelTest, SetModelDestroysTheOldModelFirst) {
  CharacterBase& character = Character();
  character.SetModel(*state);
  const engine::Ref<GameObject> first = character.Model()->ref();
  state->BaseData.Model = "test/bare model";
  character.SetModel(*state);
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(character.Model(), first.get());
  EXPECT_EQ(character.VisualConfiguration(), nullptr);  // the new model has no look
  engine.Step(0.02);
  EXPECT_FALSE(first);
  ASSERT_EQ(character.ModelContainer()->gameObject().children().size(), 1u);
  EXPECT_EQ(character.ModelContainer()->gameObject().children()[0], character.Model());
}

TEST_F(CharacterModelTest, ADefinitionWithoutAModelKeepsTheCurrentOne) {
  CharacterBase& character = Character();
  character.SetModel(*state);
  GameObject* model = character.Model();
  UnitInfoData other;
  other.UID = "other";
  character.SetModel(other);
  EXPECT_EQ(character.Model(), model);
  EXPECT_FALSE(model->destroyed());
  EXPECT_EQ(character._unitInfoData, state);  // SetModel binds nothing
  character.DestroyModel();
  EXPECT_EQ(character.Model(), nullptr);
  EXPECT_TRUE(model->destroyed());
}

TEST_F(CharacterModelTest, InitBindsTheStateAndBuildsItsModel) {
  GameObject& o = engine.CreateObject("Battle copy");
  o.AddComponent<Health>();
  auto& copy = o.AddComponent<CharacterBase>();
  copy.Init(state);
  EXPECT_EQ(copy._unitInfoData, state);
  ASSERT_NE(copy.Model(), nullptr);
  EXPECT_EQ(copy.Model()->parent(), nullptr);  // no container: a root
}

TEST_F(CharacterModelTest, AStateBoundBeforeWakingBuildsTheModelUnlessTurnedOff) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    const std::string path = automatic ? "test/auto character" : "test/manual character";
    engine.RegisterTemplate(path, [this, automatic](GameObject& o) {
      o.AddComponent<Health>();
      auto& character = o.AddComponent<CharacterBase>();
      character._canCreateModelAutomatically = automatic;
      character._unitInfoData = state;
    });
    GameObject* o = engine.Instantiate(path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<CharacterBase>()->Model() != nullptr, automatic);
  }
}

TEST_F(CharacterModelTest, NoOutfitDressesTheDefinitionsEmptyArmour) {
  const struct {
    const char* emptyArmorID;
    const char* helmet;
    const char* torso;
  } cases[] = {{"", "-", "torso_empty(Clone)"}, {"custom_empty", "helmet_b(Clone)", "-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emptyArmorID);
    state->BaseData.EmptyArmorID = c.emptyArmorID;
    CharacterBase& character = Character();
    character.SetModel(*state);
    character.EquipCloth(Outfit("coat", "", "torso_a"));
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentTorso()), "torso_a(Clone)");
    EXPECT_TRUE(character.Cloth().has_value());
    character.EquipCloth(std::nullopt);
    EXPECT_FALSE(character.Cloth().has_value());
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentHelmet()), c.helmet);
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentTorso()), c.torso);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CharacterModelTest, SetClothWithoutALookLogsItAndWithoutAModelSaysNothing) {
  CharacterBase& character = Character();
  log.Clear();  // waking without a training HUD says so
  character.SetCloth(Outfit("coat", "", "torso_a"));
  EXPECT_EQ(log.entries().size(), 0u);
  state->BaseData.Model = "test/bare model";
  character.SetModel(*state);
  character.SetCloth(Outfit("coat", "", "torso_a"));
  EXPECT_TRUE(log.Contains("Dweller dweller_7 doesn't have visual configuration assigned", engine::LogLevel::Error));
  // Remembered all the same.
  log.Clear();
  character.EquipCloth(Outfit("vest", "", "torso_a"));
  EXPECT_EQ(character.Cloth()->ID, "vest");
  EXPECT_TRUE(log.Contains("Dweller dweller_7 doesn't have visual configuration assigned"));
}

TEST_F(CharacterModelTest, WeaponsShowOnTheRigAndNoneShowsBareHands) {
  CharacterBase& character = Character();
  character.EquipWeapon(Gun("early"));  // no model yet: only remembered
  EXPECT_EQ(character.Weapon()->ID, "early");
  character.SetModel(*state);
  CharacterModelBase& rig = *character.ModelBase();
  character.EquipWeapon(Gun("weapon_US_gun01_A"));
  ASSERT_TRUE(rig.ShownWeapon().has_value());
  EXPECT_EQ(rig.ShownWeapon()->ID, "weapon_US_gun01_A");
  ASSERT_NE(rig.WeaponModel(), nullptr);
  EXPECT_EQ(rig.WeaponModel()->name(), "weapon_US_gun01_A");
  const engine::Ref<GameObject> held = rig.WeaponModel()->ref();
  character.SetWeapon(Gun("shown only"));
  EXPECT_EQ(rig.ShownWeapon()->ID, "shown only");
  EXPECT_EQ(character.Weapon()->ID, "weapon_US_gun01_A");
  EXPECT_TRUE(held->destroyed());
  character.EquipWeapon(std::nullopt);
  EXPECT_FALSE(rig.ShownWeapon().has_value());
  EXPECT_FALSE(character.Weapon().has_value());
  EXPECT_EQ(rig.WeaponModel(), nullptr);
}

TEST(CharacterModelBaseTest, TheOutlineFollowsItsComponent) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  GameObject& model = engine.CreateObject("Model");
  auto& rig = model.AddComponent<CharacterModelBase>();
  rig.ShowOutline(true);
  EXPECT_TRUE(rig.OutlineShown());  // no component: the flag
  auto& outline = model.AddComponent<CharacterOutline>();
  rig._outline = outline.refAs<CharacterOutline>();
  rig.ShowOutline(false);
  EXPECT_FALSE(outline.enabled());
  EXPECT_FALSE(rig.OutlineShown());
  rig.ShowOutline(true);
  EXPECT_TRUE(outline.enabled());
  outline.set_enabled(false);  // switched off directly
  EXPECT_FALSE(rig.OutlineShown());
}

}  // namespace
}  // namespace burrow
