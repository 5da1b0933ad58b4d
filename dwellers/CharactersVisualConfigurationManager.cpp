/*
 * Swaps the meshes a character wears. Init builds a name index over the reference rig, and
 * LoadPartsFromItemData later resolves the outfit's mesh names through it, so dressing needs Init
 * to have run. For each armour slot the worn part is removed, the indexed part is cloned under the
 * slot's pivot, and the clone's bones are redirected to the character's skeleton. The character
 * being dressed is held in a member between these steps, so the methods work on one character at a
 * time.
 */
#include "dwellers/CharactersVisualConfigurationManager.h"

#include <stdexcept>

#include "dwellers/CharacterVisualConfiguration.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void CharactersVisualConfigurationManager::Init() {
  // Emptying the index first lets Init run again without its own earlier entries counting as
  // duplicates.
  _originalParts.clear();
  engine::GameObject* rig = _originalRig.get();
  if (rig) {
    const auto index = [this](engine::GameObject& part) {
      // Nodes without a skinned mesh are skipped before the duplicate check, so plain nodes may
      // share a name.
      if (!part.GetComponent<engine::SkinnedMeshRenderer>()) return;
      if (!_originalParts.emplace(part.name(), part.ref()).second) {
        throw std::runtime_error("CharactersVisualConfigurationManager: the part '" + part.name() +
                                 "' is twice in the reference rig");
      }
    };
    // Only two levels are searched: a mesh at rig/group/helmet is indexed, one at
    // rig/group/helmet/strap is not.
    for (engine::GameObject* child : rig->children()) {
      index(*child);
      for (engine::GameObject* grandchild : child->children()) index(*grandchild);
    }
  }
  GameSceneManagers::Announce("CharactersVisualConfigurationManager");
}

engine::GameObject* CharactersVisualConfigurationManager::GetOriginalPartByName(const std::string& id) const {
  const auto it = _originalParts.find(id);
  return it == _originalParts.end() ? nullptr : it->second.get();
}

// Scans in list order, so the first of two items with the same ID wins; the caller gets a copy.
std::optional<ItemData> CharactersVisualConfigurationManager::GetEquipableItemDataByID(const std::string& id) const {
  for (const ItemData& item : _itemsToBeEquipped) {
    if (item.ID == id) return item;
  }
  return std::nullopt;
}

void CharactersVisualConfigurationManager::LoadPartsFromItemData(CharacterVisualConfiguration& rig,
                                                                 const std::optional<ItemData>& item,
                                                                 const std::string& emptyArmorID) {
  _currentCharacterConfiguration = rig.refAs<CharacterVisualConfiguration>();
  // AddCharacterPart searches this transform for the root bone and skeleton, so it must be set
  // before any part is loaded.
  _character = rig.transform().ref();
  std::optional<ItemData> outfit = item;
  if (!outfit) {
    const std::string id = emptyArmorID.empty() ? kDefaultEmptyArmorID : emptyArmorID;
    outfit = GetEquipableItemDataByID(id);
    if (!outfit) {
      engine::Log::Error("Item " + id + " not found!");
      // Leaving here, before the slot loop, keeps the character in what it already wears.
      return;
    }
  }
  using Get = engine::GameObject* (CharacterVisualConfiguration::*)() const;
  using Set = void (CharacterVisualConfiguration::*)(engine::GameObject*);
  using Pivot = engine::Transform* (CharacterVisualConfiguration::*)() const;
  // The mesh names are references into the local outfit, which must outlive this table.
  const struct {
    const std::string& mesh;
    Pivot pivot;
    Get worn;
    Set wear;
  } slots[] = {
      {outfit->ArmorHelmetID, &CharacterVisualConfiguration::HeadPivot, &CharacterVisualConfiguration::CurrentHelmet,
       &CharacterVisualConfiguration::set_CurrentHelmet},
      {outfit->ArmorTorsoID, &CharacterVisualConfiguration::TorsoPivot, &CharacterVisualConfiguration::CurrentTorso,
       &CharacterVisualConfiguration::set_CurrentTorso},
      {outfit->ArmorLegsID, &CharacterVisualConfiguration::LegsPivot, &CharacterVisualConfiguration::CurrentLegs,
       &CharacterVisualConfiguration::set_CurrentLegs},
      {outfit->ArmorBackpackID, &CharacterVisualConfiguration::BackpackPivot,
       &CharacterVisualConfiguration::CurrentBackpack, &CharacterVisualConfiguration::set_CurrentBackpack},
  };
  // Every slot is rewritten, even those the outfit leaves blank: an outfit with only a torso also
  // takes off the helmet, legs and backpack.
  for (const auto& slot : slots) {
    engine::GameObject* worn = (rig.*slot.worn)();
    if (worn) RemoveCharacterPart(worn);
    if (engine::GameObject* mesh = GetOriginalPartByName(slot.mesh)) {
      (rig.*slot.wear)(LoadPart(*mesh, (rig.*slot.pivot)(), _materialForNewPart, _rootBoneName, worn));
    } else {
      // A blank name just means nothing for this slot; only a name missing from the index is
      // logged.
      if (!slot.mesh.empty()) engine::Log::Info("Part <b>'" + slot.mesh + "'</b> wasn't found!");
      (rig.*slot.wear)(nullptr);
    }
  }
}

engine::GameObject* CharactersVisualConfigurationManager::LoadPart(engine::GameObject& part, engine::Transform* pivot,
                                                                   const std::shared_ptr<engine::Material>& /*material*/,
                                                                   const std::string& rootBoneName,
                                                                   engine::GameObject* partToRemove) {
  if (partToRemove) RemoveCharacterPart(partToRemove);
  return AddCharacterPart(part, pivot, _materialForNewPart, rootBoneName);
}

engine::GameObject* CharactersVisualConfigurationManager::AddCharacterPart(
    engine::GameObject& part, engine::Transform* pivot, const std::shared_ptr<engine::Material>& material,
    const std::string& rootBoneName) {
  engine::GameObject& clone = engine().Instantiate(part, pivot ? &pivot->gameObject() : nullptr);
  _clonedObject = clone.ref();
  auto* skin = clone.GetComponent<engine::SkinnedMeshRenderer>();
  if (material) {
    // The material object is shared, not copied, so changing it alters every part that uses it.
    if (skin) skin->sharedMaterial = material;
  } else {
    engine::Log::Info("No material has been defined.");
  }
  engine::Transform* character = _character.get();
  engine::Transform* rootBone = character ? character->Find(rootBoneName) : nullptr;
  if (!rootBone) {
    engine::Log::Info("Root bone not found");
    return nullptr;
  }
  if (skin) {
    skin->rootBone = rootBone->ref();
    std::vector<engine::Transform*> rigTransforms;
    character->GetActiveTransformsInChildren(rigTransforms);
    // Vertex weights refer to bones by position, so entries are replaced in place and never
    // reordered or dropped. With bones Spine and Tail on a character that has only Spine, entry 0
    // is redirected and entry 1 keeps its old reference.
    std::vector<engine::Ref<engine::Transform>> bones = skin->bones;
    for (engine::Ref<engine::Transform>& bone : bones) {
      const engine::Transform* original = bone.get();
      if (!original) continue;
      const std::string& name = original->gameObject().name();
      for (engine::Transform* t : rigTransforms) {
        // Destroyed objects are passed over, and the first remaining match by name is taken.
        if (!t->gameObject().destroyed() && t->gameObject().name() == name) {
          bone = t->ref();
          break;
        }
      }
    }
    skin->bones = std::move(bones);
  }
  return &clone;
}

void CharactersVisualConfigurationManager::RemoveCharacterPart(engine::GameObject* part) {
  if (part) engine::Destroy(*part);
}

}  // namespace burrow
