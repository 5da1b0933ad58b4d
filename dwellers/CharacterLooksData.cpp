/*
 * Turns the text of a character looks file into plain data and builds engine objects from it.
 * Loading runs from reading the file to parsing the JSON to a check of the bone and part names,
 * and a failure at any of these steps ends in a std::runtime_error. The builders rely on that
 * check: bones are made in one forward pass, so a parent has to exist by the time its child is
 * reached. The reference rig is the skeleton first and the part meshes after it, because the
 * meshes refer to bones by name.
 */
#include "dwellers/CharacterLooksData.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Renderer.h"

namespace burrow {

namespace {
// Walks the bones once in file order, keeping the names seen so far, so one lookup rejects both an
// unknown parent and a parent listed too late. It also rules out cycles. An empty bone list passes
// here and is refused by BuildSkeleton.
void Check(const CharacterLooksData& data) {
  std::set<std::string> bones;
  bool root = false;
  for (const auto& bone : data.bones) {
    if (bone.name.empty()) throw std::runtime_error("a bone without a name");
    if (bone.parent.empty()) {
      if (root) throw std::runtime_error("a second root bone '" + bone.name + "'");
      root = true;
    } else if (!bones.count(bone.parent)) {
      throw std::runtime_error("the bone '" + bone.name + "' has the parent '" + bone.parent +
                               "', which is not listed before it");
    }
    if (!bones.insert(bone.name).second) throw std::runtime_error("the bone '" + bone.name + "' is listed twice");
  }
  // Runs after the bone loop, when the set is complete, so a part may name bones in any order.
  for (const auto& part : data.parts) {
    for (const std::string& bone : part.bones) {
      if (!bones.count(bone)) throw std::runtime_error("the part '" + part.name + "' names no bone '" + bone + "'");
    }
  }
}
}  // namespace

CharacterLooksData CharacterLooksData::Parse(std::string_view text) {
  CharacterLooksData data;
  try {
    data = engine::json::Parse<CharacterLooksData>(text);
  } catch (const engine::json::JsonError& e) {
    throw std::runtime_error(std::string("character looks: ") + e.what());
  }
  try {
    Check(data);
  } catch (const std::runtime_error& e) {
    // Gives a failed check the same prefix as a JSON error, so callers see one form of message.
    throw std::runtime_error(std::string("character looks: ") + e.what());
  }
  return data;
}

CharacterLooksData CharacterLooksData::LoadFile(const std::filesystem::path& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no character looks file at " + path.string() : error);
  return Parse(*text);
}

std::vector<ItemData> CharacterLooksData::OutfitItems() const {
  std::vector<ItemData> items;
  for (const Outfit& outfit : outfits) {
    ItemData item;
    item.Type = ItemData::ItemType::EQUIPMENT;
    item.ID = outfit.id;
    item.ArmorHelmetID = outfit.helmet;
    item.ArmorTorsoID = outfit.torso;
    item.ArmorLegsID = outfit.legs;
    item.ArmorBackpackID = outfit.backpack;
    items.push_back(std::move(item));
  }
  return items;
}

engine::GameObject& CharacterLooksData::BuildSkeleton(engine::Engine& engine, engine::GameObject& rig) const {
  std::map<std::string, engine::GameObject*> made;
  engine::GameObject* root = nullptr;
  for (const Bone& bone : bones) {
    engine::GameObject& o = engine.CreateObject(bone.name);
    const auto parent = made.find(bone.parent);
    // The root's empty parent name is not found in the map, since Check refuses unnamed bones, so
    // the root lands directly under the rig.
    o.SetParent(parent == made.end() ? &rig : parent->second);
    if (bone.parent.empty()) root = &o;
    made[bone.name] = &o;
  }
  if (!root) throw std::runtime_error("character looks: no root bone");
  return *root;
}

engine::GameObject& CharacterLooksData::BuildReferenceRig(engine::Engine& engine, const std::string& name) const {
  engine::GameObject& rig = engine.CreateObject(name);
  rig.SetActive(false);
  BuildSkeleton(engine, rig);
  // What a search of the rig by name finds first, the parts not built yet: they only add
  // what a search would meet after all of this. One walk, rather than one per bone of each part.
  std::vector<engine::Transform*> walked;
  rig.transform().GetActiveTransformsInChildren(walked);
  std::unordered_map<std::string_view, engine::Transform*> byName;
  // emplace keeps the entry already there, so the first transform walked wins when two share a
  // name.
  for (engine::Transform* t : walked) byName.emplace(t->gameObject().name(), t);
  std::map<std::string, engine::GameObject*> groups;
  for (const Part& part : parts) {
    engine::GameObject* parent = &rig;
    if (!part.group.empty()) {
      // A reference into the map: the first part of a group finds null and fills the slot, and
      // later parts of that group reuse the same object.
      engine::GameObject*& group = groups[part.group];
      if (!group) {
        group = &engine.CreateObject(part.group);
        group->SetParent(&rig);
      }
      parent = group;
    }
    engine::GameObject& mesh = engine.CreateObject(part.name);
    mesh.SetParent(parent);
    auto& skin = mesh.AddComponent<engine::SkinnedMeshRenderer>();
    skin.isVisible = false;
    skin.sharedMesh = part.name;
    for (const std::string& bone : part.bones) {
      const auto known = byName.find(bone);  // every bone is, checked at load
      engine::Transform* found = known != byName.end() ? known->second : rig.transform().FindInActiveChildren(bone);
      skin.bones.push_back(found ? found->ref() : engine::Ref<engine::Transform>());
    }
    // The front bone is the root: with nothing listed before it, Check accepts it only without a
    // parent.
    if (!bones.empty()) skin.rootBone = rig.transform().Find(bones.front().name)->ref();
  }
  return rig;
}

}  // namespace burrow
