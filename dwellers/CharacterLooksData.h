#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace burrow {

// The characters' shared skeleton, the reference rig's armour meshes and the outfits that
// are worn without being items (the empty armour), as the data file describes them.
struct CharacterLooksData {
  // One bone; its parent comes earlier in the list (none for the root).
  struct Bone {
    std::string name;
    std::string parent;
    BURROW_JSON_RECORD(Bone, name, parent)
  };
  // One armour mesh of the reference rig: directly under the rig, or in a group under it.
  struct Part {
    std::string name;
    std::string group;
    std::vector<std::string> bones;
    BURROW_JSON_RECORD(Part, name, group, bones)
  };
  struct Outfit {
    std::string id;
    std::string helmet;
    std::string torso;
    std::string legs;
    std::string backpack;
    BURROW_JSON_RECORD(Outfit, id, helmet, torso, legs, backpack)
  };

  std::vector<Bone> bones;
  std::vector<Part> parts;
  std::vector<Outfit> outfits;
  BURROW_JSON_RECORD(CharacterLooksData, bones, parts, outfits)

  // Throws std::runtime_error saying what is wrong: a bone whose parent is not listed
  // before it, a second root, a part's bone that is no bone.
  static CharacterLooksData Parse(std::string_view text);
  static CharacterLooksData LoadFile(const std::filesystem::path& path);

  // The outfits as item templates.
  std::vector<ItemData> OutfitItems() const;
  // The skeleton under `rig`; its root bone.
  engine::GameObject& BuildSkeleton(engine::Engine& engine, engine::GameObject& rig) const;
  // The reference rig, kept inactive (it is never shown): the skeleton and every part, a
  // skinned mesh bound to the skeleton's bones. Meshes have no art: none is drawn.
  engine::GameObject& BuildReferenceRig(engine::Engine& engine, const std::string& name) const;
};

}  // namespace burrow
