#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "core/Singleton.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

namespace burrow {

class CharacterVisualConfiguration;

// Dresses character rigs: an outfit names its parts by the meshes of a reference rig, which
// are cloned onto the character and bound to its own skeleton by bone name.
class CharactersVisualConfigurationManager : public Singleton<CharactersVisualConfigurationManager> {
 public:
  static constexpr const char* kDefaultEmptyArmorID = "US_armor_empty_1_A";

  // Set in the scene.
  std::string _rootBoneName = "Bip001";
  std::string _rootSkinBoneName = "Spine";
  std::shared_ptr<engine::Material> _materialForNewPart;
  std::shared_ptr<engine::Material> _materialForNewSkin;
  std::shared_ptr<engine::Material> _materialForNewHair;
  engine::Ref<engine::GameObject> _originalRig;
  // The outfits that can be worn, the empty armour among them.
  std::vector<ItemData> _itemsToBeEquipped;

  // Indexes the reference rig's meshes by name; throws on a name found twice.
  void Init();
  // Puts the item's parts on the rig; no item dresses the empty armour.
  void LoadPartsFromItemData(CharacterVisualConfiguration& rig, const std::optional<ItemData>& item,
                             const std::string& emptyArmorID);
  engine::GameObject* GetOriginalPartByName(const std::string& id) const;
  std::optional<ItemData> GetEquipableItemDataByID(const std::string& id) const;
  // Removes `partToRemove`, then adds `part` (always with the part material).
  engine::GameObject* LoadPart(engine::GameObject& part, engine::Transform* pivot,
                               const std::shared_ptr<engine::Material>& material, const std::string& rootBoneName,
                               engine::GameObject* partToRemove);
  // A clone of `part` under `pivot`, bound to the current character's bones; null (the
  // clone left unbound) when the character has no root bone of that name.
  engine::GameObject* AddCharacterPart(engine::GameObject& part, engine::Transform* pivot,
                                       const std::shared_ptr<engine::Material>& material,
                                       const std::string& rootBoneName);
  void RemoveCharacterPart(engine::GameObject* part);

  size_t IndexedPartCount() const { return _originalParts.size(); }
  engine::GameObject* ClonedObject() const { return _clonedObject.get(); }

 private:
  engine::Ref<engine::Transform> _character;
  std::map<std::string, engine::Ref<engine::GameObject>> _originalParts;
  engine::Ref<CharacterVisualConfiguration> _currentCharacterConfiguration;
  engine::Ref<engine::GameObject> _clonedObject;
};

}  // namespace burrow
