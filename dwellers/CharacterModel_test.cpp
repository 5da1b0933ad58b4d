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

// Legs and backpack stay at their defaults, so the tests look at helmet and torso alone.
ItemData Outfit(std::string id, std::string helmet, std::string torso) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.ID = std::move(id);
  item.ArmorHelmetID = std::move(helmet);
  item.ArmorTorsoID = std::move(torso);
  return item;
}

// Sets no WeaponPrefab, so the rig makes a plain object named by the id, which lets tests
// recognise the weapon by its object's name.
ItemData Gun(std::string id) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.ID = std::move(id);
  return item;
}

// Members are initialised in declaration order, and that order matters here: the clock feeds the
// engine, and the engine creates the looks object. The constructor body then fills in the looks
// manager and the two model templates that the tests switch between.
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
  // Uses one name for both the object and its shared mesh, as BuildReferenceRig does for real
  // parts.
  void Mesh(GameObject& parent, const std::string& name) {
    auto& skin = Child(parent, name).AddComponent<engine::SkinnedMeshRenderer>();
    skin.sharedMesh = name;
  }

  GameObject& looksObject = engine.CreateObject("CharactersVisualConfigurationManager");
  CharactersVisualConfigurationManager& looks = looksObject.AddComponent<CharactersVisualConfigurationManager>();
  std::shared_ptr<UnitInfoData> state = std::make_shared<UnitInfoData>();

  // The reference rig and the outfits to be equipped are in place before Init runs, and the
  // character templates are registered once the manager is ready.
  CharacterModelTest() {
    GameObject& reference = engine.CreateObject("ReferenceRig");
    Child(reference, "Bip001");
    for (const char* mesh : {"torso_empty", "helmet_b", "torso_a"}) Mesh(reference, mesh);
    looks._originalRig = reference.ref();
    looks._materialForNewPart = std::make_shared<engine::Material>();
    // Two empty outfits: the first is what a definition with a blank EmptyArmorID ends up wearing,
    // the second has to be asked for by id. One has only a torso and the other only a helmet, so
    // the tests can tell them apart.
    looks._itemsToBeEquipped = {Outfit("US_armor_empty_1_A", "", "torso_empty"), Outfit("custom_empty", "helmet_b", "")};
    looks.Init();
    RegisterModel("test/model", true);
    RegisterModel("test/bare model", false);
    state->UID = "dweller_7";
    state->BaseData.Model = "test/model";
  }

  void RegisterModel(const std::string& path, bool withLook) {
    // The callback runs later, at instantiation, so withLook is captured by value; a reference to
    // the parameter would dangle by then.
    engine.RegisterTemplate(path, [this, withLook](GameObject& model) {
      model.AddComponent<engine::Animator>();
      model.AddComponent<CharacterModelBase>();
      Child(model, "Bip001");
      // Leaves a model with an animator and a rig but no visual configuration, the case in which
      // clothes cannot be shown.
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
    // Assigned after the component was added, so waking finds no state and builds no model. Tests
    // that use this helper start without one and call SetModel themselves.
    character._unitInfoData = state;
    return character;
  }
  // Turns a missing part into a dash, so an empty slot can be compared as text like a worn one.
  static std::string Worn(GameObject* part) { return part ? part->name() : "-"; }
};

TEST_F(CharacterModelTest, SetModelBuildsTheDefinitionsModelUnderTheContainer) {
  CharacterBase& character = Character();
  EXPECT_EQ(character.Model(), nullptr);
  character.SetModel(*state);
  GameObject* model = character.Model();
  ASSERT_NE(model, nullptr);
  // The name comes from the last segment of the template path, test/model, with the engine's clone
  // suffix.
  EXPECT_EQ(model->name(), "model(Clone)");
  EXPECT_EQ(model->parent(), &character.ModelContainer()->gameObject());
  // The character's shortcuts must point at the components of this new model, not merely be set.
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
  // A Ref rather than a pointer, because the test looks at the old model both after its
  // destruction and after the engine has dropped it.
  const engine::Ref<GameObject> first = character.Model()->ref();
  state->BaseData.Model = "test/bare model";
  character.SetModel(*state);
  // Destruction takes two stages: the object is marked at once but can still be reached through
  // the Ref, and the step below makes that Ref empty.
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(character.Model(), first.get());
  EXPECT_EQ(character.VisualConfiguration(), nullptr);  // the new model has no look
  engine.Step(0.02);
  EXPECT_FALSE(first);
  // The old model has left the container, so models do not pile up over repeated changes.
  ASSERT_EQ(character.ModelContainer()->gameObject().children().size(), 1u);
  EXPECT_EQ(character.ModelContainer()->gameObject().children()[0], character.Model());
}

TEST_F(CharacterModelTest, ADefinitionWithoutAModelKeepsTheCurrentOne) {
  CharacterBase& character = Character();
  character.SetModel(*state);
  GameObject* model = character.Model();
  // Its BaseData.Model is left unset, which is what makes SetModel keep the model already there.
  UnitInfoData other;
  other.UID = "other";
  character.SetModel(other);
  EXPECT_EQ(character.Model(), model);
  EXPECT_FALSE(model->destroyed());
  EXPECT_EQ(character._unitInfoData, state);  // SetModel binds nothing
  character.DestroyModel();
  EXPECT_EQ(character.Model(), nullptr);
  // The raw pointer can still be read here because no engine step has run since DestroyModel.
  EXPECT_TRUE(model->destroyed());
}

TEST_F(CharacterModelTest, InitBindsTheStateAndBuildsItsModel) {
  GameObject& o = engine.CreateObject("Battle copy");
  o.AddComponent<Health>();
  auto& copy = o.AddComponent<CharacterBase>();
  // Unlike SetModel, Init takes over the state as well, so one call is enough for a character made
  // without the roster.
  copy.Init(state);
  EXPECT_EQ(copy._unitInfoData, state);
  ASSERT_NE(copy.Model(), nullptr);
  EXPECT_EQ(copy.Model()->parent(), nullptr);  // no container: a root
}

TEST_F(CharacterModelTest, AStateBoundBeforeWakingBuildsTheModelUnlessTurnedOff) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    // A path per case, so the second registration does not meet the first one's template.
    const std::string path = automatic ? "test/auto character" : "test/manual character";
    engine.RegisterTemplate(path, [this, automatic](GameObject& o) {
      o.AddComponent<Health>();
      auto& character = o.AddComponent<CharacterBase>();
      character._canCreateModelAutomatically = automatic;
      // Set inside the template callback, so the state is already there when the character wakes;
      // the flag alone then decides whether a model appears.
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
  // Each case puts on a real outfit first, so taking it off has something to replace. With
  // custom_empty the torso must end as a dash: torso_a goes away even though that outfit brings
  // only a helmet.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emptyArmorID);
    state->BaseData.EmptyArmorID = c.emptyArmorID;
    CharacterBase& character = Character();
    character.SetModel(*state);
    character.EquipCloth(Outfit("coat", "", "torso_a"));
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentTorso()), "torso_a(Clone)");
    EXPECT_TRUE(character.Cloth().has_value());
    character.EquipCloth(std::nullopt);
    // The empty armour is shown but not stored: Cloth() stays empty, so callers can still tell
    // that nothing is equipped.
    EXPECT_FALSE(character.Cloth().has_value());
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentHelmet()), c.helmet);
    EXPECT_EQ(Worn(character.VisualConfiguration()->CurrentTorso()), c.torso);
  }
  // The default armour must be found without an error, also when the definition names none.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CharacterModelTest, SetClothWithoutALookLogsItAndWithoutAModelSaysNothing) {
  CharacterBase& character = Character();
  log.Clear();  // waking without a training HUD says so
  character.SetCloth(Outfit("coat", "", "torso_a"));
  // Without a model there is nothing to dress, and that is no error. With a model that lacks a
  // look, the same call is logged.
  EXPECT_EQ(log.entries().size(), 0u);
  state->BaseData.Model = "test/bare model";
  character.SetModel(*state);
  character.SetCloth(Outfit("coat", "", "torso_a"));
  EXPECT_TRUE(log.Contains("Dweller dweller_7 doesn't have visual configuration assigned", engine::LogLevel::Error));
  // Remembered all the same.
  log.Clear();
  character.EquipCloth(Outfit("vest", "", "torso_a"));
  // EquipCloth stores the outfit even though it could not be shown, so the choice is not lost with
  // the display.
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
  EXPECT_EQ(rig.WeaponModel()->gameObject().name(), "weapon_US_gun01_A");
  const engine::Ref<GameObject> held = rig.WeaponModel()->gameObject().ref();
  // SetWeapon changes what the rig shows and leaves the equipped weapon alone, so from here the
  // two ids differ on purpose.
  character.SetWeapon(Gun("shown only"));
  EXPECT_EQ(rig.ShownWeapon()->ID, "shown only");
  EXPECT_EQ(character.Weapon()->ID, "weapon_US_gun01_A");
  // The previous weapon's object is marked destroyed in the same call, before any engine step.
  EXPECT_TRUE(held->destroyed());
  character.EquipWeapon(std::nullopt);
  EXPECT_FALSE(rig.ShownWeapon().has_value());
  EXPECT_FALSE(character.Weapon().has_value());
  EXPECT_EQ(rig.WeaponModel(), nullptr);
}

// Exercises the rig on its own, without a character or a looks manager, so parts and weapons are
// driven directly. The rig is added to a bare object and wakes with no outline to find.
class CharacterModelBaseTest : public ::testing::Test {
 protected:
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log;
  GameObject& model = engine.CreateObject("Model");
  CharacterModelBase& rig = model.AddComponent<CharacterModelBase>();

  // Parts start active, so a test has to switch off those that the rig should consider hidden.
  GameObject& Part(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&model);
    return o;
  }
  // The names of the shown parts of a list.
  static std::string Shown(const std::vector<engine::Ref<GameObject>>& parts) {
    // Joins the names in list order with single spaces, so "head0 head2" means both are active at
    // once, and an empty text means none is.
    std::string shown;
    for (const auto& part : parts) {
      if (part->activeSelf()) shown += (shown.empty() ? "" : " ") + part->name();
    }
    return shown;
  }
};

// Head 0 is "no extra head"; torso and legs 0 are parts like the others.
TEST_F(CharacterModelBaseTest, PartsSwapOneForAnother) {
  for (const char* name : {"head0", "head1", "head2"}) rig._heads.push_back(Part(name).ref());
  for (const char* name : {"torso0", "torso1"}) rig._torsos.push_back(Part(name).ref());
  for (const char* name : {"legs0", "legs1"}) rig._legs.push_back(Part(name).ref());
  // As the template leaves them: torso 0 and legs 0 shown, no head part.
  rig._heads[1]->SetActive(false);
  // The rig does not set up the starting state itself: its indices begin at 0, and the objects
  // have to match that before the first swap.
  rig._heads[2]->SetActive(false);
  rig._torsos[1]->SetActive(false);
  rig._legs[1]->SetActive(false);
  enum class Slot { Head, Torso, Legs };
  struct Step {
    const char* what;
    Slot slot;
    int index;
    const char* heads;
    const char* torsos;
    const char* legs;
  };
  // The steps build on each other, and each row lists what all three slots show, so a swap that
  // disturbs another slot fails. The object head0 stays active throughout, because index 0 of the
  // heads is never switched on or off.
  const Step steps[] = {
      {"head 2", Slot::Head, 2, "head0 head2", "torso0", "legs0"},
      {"head 1 hides head 2", Slot::Head, 1, "head0 head1", "torso0", "legs0"},
      {"head 0 hides the head part and shows none", Slot::Head, 0, "head0", "torso0", "legs0"},
      {"torso 1", Slot::Torso, 1, "head0", "torso1", "legs0"},
      {"torso 0 shows torso 0", Slot::Torso, 0, "head0", "torso0", "legs0"},
      {"legs 1", Slot::Legs, 1, "head0", "torso0", "legs1"},
      {"legs 1 again", Slot::Legs, 1, "head0", "torso0", "legs1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.slot) {
      case Slot::Head: rig.EquipHead(s.index); break;
      case Slot::Torso: rig.EquipTorso(s.index); break;
      case Slot::Legs: rig.EquipLegs(s.index); break;
    }
    EXPECT_EQ(Shown(rig._heads), s.heads);
    EXPECT_EQ(Shown(rig._torsos), s.torsos);
    EXPECT_EQ(Shown(rig._legs), s.legs);
  }
  // The indices must agree with the last step of each slot: head 0, torso 0 and legs 1.
  EXPECT_EQ(rig.CurrentHead(), 0);
  EXPECT_EQ(rig.CurrentTorso(), 0);
  EXPECT_EQ(rig.CurrentLegs(), 1);
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(CharacterModelBaseTest, APartOutsideItsListIsLoggedAndChangesNothing) {
  rig._torsos = {Part("torso0").ref(), Part("torso1").ref()};
  rig._torsos[1]->SetActive(false);
  // Moves off the starting index first, so that a reset to 0 would be noticed as well as a wrong
  // swap.
  rig.EquipTorso(1);
  // One past the end of a two-part list, and one below its start.
  for (int bad : {2, -1}) {
    SCOPED_TRACE(bad);
    log.Clear();
    rig.EquipTorso(bad);
    // The current part survives a bad index because the range test comes before anything is
    // hidden.
    EXPECT_EQ(Shown(rig._torsos), "torso1");
    EXPECT_EQ(rig.CurrentTorso(), 1);
    EXPECT_TRUE(log.Contains("CharacterModelBase 'Model': no torso part " + std::to_string(bad) + " of 2",
                             engine::LogLevel::Error));
  }
  // A rig without parts of a kind (the plain character model) takes any index silently.
  log.Clear();
  rig.EquipHead(3);
  rig.EquipLegs(1);
  // The index stays at 0 too, so it does not claim a part that the rig lacks.
  EXPECT_EQ(rig.CurrentHead(), 0);
  EXPECT_EQ(rig.CurrentLegs(), 0);
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(CharacterModelBaseTest, TheSameWeaponKeepsItsModelAndTemplatesBringTheirEffects) {
  // The template brings its own WeaponModel, so the rig must use that one, with its muzzle and
  // sound, rather than add an empty one.
  engine.RegisterTemplate("Weapons/Rifle", [this](GameObject& o) {
    auto& weapon = o.AddComponent<WeaponModel>();
    GameObject& muzzle = engine.CreateObject("Muzzle");
    muzzle.SetParent(&o);
    weapon._muzzle = muzzle.AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
    weapon._sfx = "rifle_shot";
  });
  rig._weaponPivot = Part("Weapon Pivot").transform().ref();
  ItemData rifle = Gun("rifle_1");
  rifle.WeaponPrefab = "Weapons/Rifle";
  rig.EquipWeapon(rifle);
  WeaponModel* held = rig.WeaponModel();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->gameObject().parent(), &rig._weaponPivot->gameObject());
  EXPECT_EQ(held->Sfx(), "rifle_shot");
  ASSERT_NE(held->Muzzle(), nullptr);
  // The same id again, even as another copy: the same object.
  ItemData again = rifle;
  // Differs from the first copy in something other than the id, which shows that the id alone
  // decides.
  again.Damage = 99;
  rig.EquipWeapon(again);
  EXPECT_EQ(rig.WeaponModel(), held);
  EXPECT_FALSE(held->gameObject().destroyed());
  EXPECT_EQ(rig.ShownWeapon()->Damage, 0);  // still the first copy
  // SetWeaponModel replaces without the check and remembers nothing.
  rig.SetWeaponModel(rifle);
  EXPECT_TRUE(held->gameObject().destroyed());
  ASSERT_NE(rig.WeaponModel(), nullptr);
  EXPECT_NE(rig.WeaponModel(), held);
  rig.SetWeaponModel(Gun("other"));
  EXPECT_EQ(rig.WeaponModel()->gameObject().name(), "other");
  // The model now belongs to another item, while the remembered one is unchanged. Equipping
  // rifle_1 at this point would therefore keep the model of "other".
  EXPECT_EQ(rig.ShownWeapon()->ID, "rifle_1");
  // Another id replaces it; a stand-in has no effects; none leaves bare hands.
  rig.EquipWeapon(Gun("knife"));
  ASSERT_NE(rig.WeaponModel(), nullptr);
  EXPECT_EQ(rig.WeaponModel()->gameObject().name(), "knife");
  EXPECT_EQ(rig.WeaponModel()->Muzzle(), nullptr);
  EXPECT_EQ(rig.WeaponModel()->Sfx(), "");
  rig.EquipWeapon(std::nullopt);
  EXPECT_EQ(rig.WeaponModel(), nullptr);
  EXPECT_FALSE(rig.ShownWeapon().has_value());
  // A template path nobody registered: no model, with the engine's error.
  ItemData broken = Gun("broken");
  broken.WeaponPrefab = "Weapons/Ghost";
  rig.EquipWeapon(broken);
  EXPECT_EQ(rig.WeaponModel(), nullptr);
  // The item is remembered although no model was made, so ShownWeapon() alone does not prove that
  // there is something in the hands.
  EXPECT_EQ(rig.ShownWeapon()->ID, "broken");
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(CharacterModelBaseTest, GetIndexByIdFindsTheFirstEntry) {
  // The id cap appears twice with different indices, so the result tells which entry was taken.
  // The value returned is the entry's stored index, 3, and not its position, 0.
  const std::vector<CharacterModelBase::Equipment> parts = {{"cap", 3}, {"helmet", 1}, {"cap", 5}};
  EXPECT_EQ(CharacterModelBase::GetIndexByID(parts, "cap"), 3);
  EXPECT_EQ(CharacterModelBase::GetIndexByID(parts, "helmet"), 1);
  // Ids are compared exactly, including upper and lower case.
  EXPECT_EQ(CharacterModelBase::GetIndexByID(parts, "Cap"), -1);
  EXPECT_EQ(CharacterModelBase::GetIndexByID({}, "cap"), -1);
}

TEST_F(CharacterModelBaseTest, ShowingTheOutlineTakesTheCurrentPartsAgain) {
  GameObject& rigObject = engine.CreateObject("Rig");
  // Part hangs the object under the fixture's model, so it is moved to the rig under test, whose
  // outline then has two objects to cover.
  Part("torso0").SetParent(&rigObject);
  auto& outline = rigObject.AddComponent<CharacterOutline>();
  outline.set_enabled(false);
  auto& found = rigObject.AddComponent<CharacterModelBase>();  // wakes after the outline: finds it
  ASSERT_EQ(found.Outline(), &outline);
  found.ShowOutline(true);
  EXPECT_TRUE(outline.enabled());
  EXPECT_EQ(outline.Outlined().size(), 2u);  // the rig and its torso
  found.ShowOutline(false);
  GameObject& gun = engine.CreateObject("gun");
  // Added while the outline is off, so the count stays at 2 until the next showing collects the
  // renderers again and reaches 3.
  gun.SetParent(&rigObject);
  EXPECT_EQ(outline.Outlined().size(), 2u);  // hiding refreshes nothing
  EXPECT_FALSE(outline.OutlineShown());
  found.ShowOutline(true);
  EXPECT_EQ(outline.Outlined().size(), 3u);
  EXPECT_TRUE(outline.OutlineShown());
}

TEST(CharacterModelBaseOutlineTest, TheOutlineFollowsItsComponent) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  GameObject& model = engine.CreateObject("Model");
  auto& rig = model.AddComponent<CharacterModelBase>();
  rig.ShowOutline(true);
  EXPECT_TRUE(rig.OutlineShown());  // no component: the flag
  auto& outline = model.AddComponent<CharacterOutline>();
  // Assigned by hand, because the rig woke before the outline existed and does not search again.
  rig._outline = outline.refAs<CharacterOutline>();
  // The flag was true from the call above. This checks that ShowOutline now reaches the component,
  // and that the answer is taken from it.
  rig.ShowOutline(false);
  EXPECT_FALSE(outline.enabled());
  EXPECT_FALSE(rig.OutlineShown());
  rig.ShowOutline(true);
  EXPECT_TRUE(outline.enabled());
  outline.set_enabled(false);  // switched off directly
  // The rig's own flag is still true here, so reading it instead of the component would give the
  // wrong answer.
  EXPECT_FALSE(rig.OutlineShown());
}

}  // namespace
}  // namespace burrow
