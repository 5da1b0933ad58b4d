/*
 * Fills the look manager and the animator manager with the data that dresses and moves the
 * characters, and registers the template of the rig that wears it. Outfits come from two sources,
 * the sign-in catalog and looks.json, and end in one list. The scene's reference rig and the
 * template's skeleton both come from one cached copy of looks.json, so a failed read affects both.
 * DressDefinitions ties a dweller's record to the template by name alone, through the constant the
 * template is registered under.
 */
#include "app/CharacterLooks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/signin/Catalog.h"
#include "dwellers/CharacterAnimatorManager.h"
#include "dwellers/CharacterLooksData.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"

namespace burrow {

namespace {

// Read once a run; a file that can't be read leaves characters undressed, with a log.
const CharacterLooksData* Looks() {
  // The lambda runs on the first call alone and its result is kept, a failure included: after one
  // bad read later calls return null without another attempt or a second log line.
  static const std::optional<CharacterLooksData> looks = []() -> std::optional<CharacterLooksData> {
    try {
      return CharacterLooksData::LoadFile(std::string(BURROW_DATA_DIR) + "/characters/looks.json");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cannot read the characters' looks: ") + e.what());
      return std::nullopt;
    }
  }();
  return looks ? &*looks : nullptr;
}

// The catalog's outfits as the look manager wears them, in id order.
std::vector<ItemData> CatalogOutfits() {
  std::vector<ItemData> outfits;
  const Catalog* catalog = Catalog::Instance();
  // The catalog is copied as it stands at this call, so one that is set up later adds no outfits
  // to the manager.
  if (!catalog) return outfits;
  for (const auto& [id, item] : catalog->items) {
    // The cast gives null for items of other kinds, which leaves only clothing in the list.
    const auto* cloth = dynamic_cast<const Catalog::ClothData*>(item.get());
    if (!cloth) continue;
    ItemData outfit;
    outfit.Type = ItemData::ItemType::EQUIPMENT;
    outfit.ID = id;
    outfit.ArmorHelmetID = cloth->armorHelmetId;
    outfit.ArmorTorsoID = cloth->armorTorsoId;
    outfit.ArmorLegsID = cloth->armorLegsId;
    outfit.ArmorBackpackID = cloth->armorBackpackId;
    outfit.ArmorHelmetIcon = cloth->armorHelmetIcon;
    outfit.ArmorTorsoIcon = cloth->armorTorsoIcon;
    outfits.push_back(std::move(outfit));
  }
  std::sort(outfits.begin(), outfits.end(), [](const ItemData& a, const ItemData& b) { return a.ID < b.ID; });
  return outfits;
}

std::shared_ptr<const engine::AnimatorController> Controller(const char* name) {
  return std::make_shared<const engine::AnimatorController>(engine::AnimatorController{name});
}

}  // namespace

void BuildCharacterLooks(engine::Engine& engine) {
  auto& looks = engine.CreateObject("CharactersVisualConfigurationManager")
                    .AddComponent<CharactersVisualConfigurationManager>();
  looks._materialForNewPart = std::make_shared<engine::Material>(engine::Material{"Character Armour", {}});
  looks._itemsToBeEquipped = CatalogOutfits();
  if (const CharacterLooksData* data = Looks()) {
    looks._originalRig = data->BuildReferenceRig(engine, "Reference Rig").ref();
    // These go after the catalog's outfits, so the id order holds within the catalog's part and
    // not over the joined list.
    for (ItemData& outfit : data->OutfitItems()) looks._itemsToBeEquipped.push_back(std::move(outfit));
  }

  using W = ItemData::WeaponType;
  auto& animators = engine.CreateObject("CharacterAnimatorManager").AddComponent<CharacterAnimatorManager>();
  const auto melee = Controller("Character Melee");
  const auto rifle = Controller("Character Rifle");
  const auto pistol = Controller("Character Pistol");
  const auto crossbow = Controller("Character Crossbow");
  // Weapon types of one family share a controller object: KNIFE and WRENCH both point at the melee
  // one, for example. A type absent from this table has no entry here.
  animators._animators = {{W::KNIFE, melee},   {W::STICK, melee},    {W::BLADE, melee},    {W::WRENCH, melee},
                          {W::RIFLE, rifle},   {W::SNIPER, rifle},   {W::SHOTGUN, rifle},  {W::REVOLVER, pistol},
                          {W::USP_SIL, pistol}, {W::BERETTA, pistol}, {W::GUN, pistol},     {W::CROSSBOW, crossbow}};
  animators._animatorNoWeapon = Controller("Character No Weapon");
}

void RegisterCharacterModel(engine::Engine& engine) {
  // The builder keeps a reference to the engine it is registered with, and reads the looks only
  // when a model is built.
  engine.RegisterTemplate(kCharacterModelTemplate, [&engine](engine::GameObject& model) {
    model.AddComponent<engine::Animator>().runtimeAnimatorController =
        std::make_shared<const engine::AnimatorController>(engine::AnimatorController{"Character Shelter"});
    auto& rig = model.AddComponent<CharacterModelBase>();
    auto& outline = model.AddComponent<CharacterOutline>();
    outline.set_enabled(false);
    rig._outline = outline.refAs<CharacterOutline>();
    auto& look = model.AddComponent<CharacterVisualConfiguration>();
    // Without the looks file the model has no skeleton, but the pivots below are still made, so
    // the look and the rig get their references either way.
    if (const CharacterLooksData* data = Looks()) data->BuildSkeleton(engine, model);
    const auto pivot = [&](const char* name) {
      engine::GameObject& o = engine.CreateObject(name);
      o.SetParent(&model);
      return o.transform().ref();
    };
    look._headPivot = pivot("Head Pivot");
    look._torsoPivot = pivot("Torso Pivot");
    look._legsPivot = pivot("Legs Pivot");
    look._skinPivot = pivot("Skin Pivot");
    look._hairPivot = pivot("Hair Pivot");
    look._backpackPivot = pivot("Backpack Pivot");
    // The weapon pivot belongs to the rig component; the six before it belong to the look.
    rig._weaponPivot = pivot("Weapon Pivot");
  });
}

// The records are changed in place through their shared pointers, so other holders of the same
// record see the new values. Null entries are skipped.
void DressDefinitions(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers) {
  for (const auto& dweller : dwellers) {
    if (!dweller) continue;
    UnitData& definition = dweller->BaseData;
    definition.Model = kCharacterModelTemplate;
    definition.SelectionSFX = "dweller_select";
    definition.NearDeathSFX = "dweller_near_death";
    definition.DeathSFXs = {"dweller_death_1", "dweller_death_2"};
  }
}

}  // namespace burrow
