#include "app/SceneDrawing.h"

#include "app/BattleScreens.h"
#include "app/PreBattleScreens.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "engine/Camera.h"
#include "engine/ClickableObject.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

std::optional<std::vector<std::string>> DescribeSceneObject(const engine::Renderer& renderer) {
  const engine::GameObject& self = renderer.gameObject();
  if (auto battleUnit = DescribeBattleUnit(renderer)) return battleUnit;
  if (const auto* character = self.GetComponent<CharacterBase>()) {
    if (character->_unitInfoData && !character->_unitInfoData->BaseData.Name.empty()) {
      return std::vector<std::string>{character->_unitInfoData->BaseData.Name};
    }
    return std::vector<std::string>{};
  }
  // The assistant's figure (its first child) goes by its colour: a label would not fit it.
  if (self.parent() && self.parent()->GetComponent<CAssistantController>()) return std::vector<std::string>{};
  if (const auto* marker = self.GetComponent<WorldMapLocation>()) {
    const auto location = marker->data.lock();
    std::vector<std::string> lines;
    if (location && !location->LocationName.empty()) lines.push_back(location->LocationName);
    if (location) {
      if (location->IsLocked) lines.push_back("locked");
      if (location->IsEvent) lines.push_back(location->WasFinished ? "event over" : "event");
    }
    return lines;
  }
  for (const engine::GameObject* o = &self; o; o = o->parent()) {
    const auto* room = o->GetComponent<ZizerizModule>();
    if (!room) continue;
    // One label a room, on its kind's model; its walls, covers and effects go unlabelled, and
    // so does an empty slot.
    const auto& slot = room->Data();
    if (!slot || slot->SettingsDataUID.empty() || !room->_modelContainer || self.parent() != room->_modelContainer.get()) {
      return std::vector<std::string>{};
    }
    std::string name = slot->GetModuleName();
    if (name.empty()) name = slot->SettingsDataUID;
    return std::vector<std::string>{name + " \u00b7 " + std::to_string(slot->CurrentLevel)};
  }
  // Scenery (the map's ground, the battle's props) goes unlabelled: its name is the code's.
  return std::vector<std::string>{};
}

bool SceneObjectHighlighted(const engine::Renderer& renderer) {
  const auto* character = renderer.gameObject().GetComponent<CharacterBase>();
  const CharacterModelBase* model = character ? character->ModelBase() : nullptr;
  return model && model->OutlineShown();
}

namespace {
// The map lies on the ground under the world view's camera: 100 × 80 units, with the
// markers a little above it (the shelter's rooms stand below the ground).
constexpr float kGroundHeight = 0.5f;
constexpr float kMarkerHeight = 1.0f;
constexpr int kMarkersPerRow = 4;
}  // namespace

void WorldMapMarkers::Awake() {
  engine::GameObject& ground = engine().CreateObject("World Map Ground");
  ground.SetParent(&gameObject());
  ground.transform().localPosition = {0, kGroundHeight, 0};
  auto& r = ground.AddComponent<engine::Renderer>();
  r.size = {100, 0.1f, 80};
  r.color = {0.2f, 0.32f, 0.22f, 1};
  r.isVisible = false;
  ground_ = ground.ref();
}

void WorldMapMarkers::LateUpdate() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  const std::vector<std::shared_ptr<GlobalLocationData>> none;
  const auto& locations = map ? map->GlobalLocationsData() : none;
  // Rebuilt when the list changes, which happens once the player's data has come.
  bool same = markers_.size() == locations.size();
  for (size_t i = 0; same && i < locations.size(); ++i) {
    same = markers_[i] && markers_[i]->data.lock() == locations[i];
  }
  if (!same) {
    for (const auto& m : markers_) {
      if (m) engine().Destroy(m->gameObject());
    }
    markers_.clear();
    for (size_t i = 0; i < locations.size(); ++i) {
      const auto& location = locations[i];
      // Named for the code by its uid; the player reads the location's name on its box.
      engine::GameObject& o = engine().CreateObject(location ? "Marker " + location->UID : std::string("Marker"));
      o.SetParent(&gameObject());
      // Where the map's own place is unset, a grid around the view's first framing.
      engine::Vector3 at = location ? location->GlobalViewCameraPivot : engine::Vector3{};
      if (at.x == 0 && at.z == 0) {
        const float column = static_cast<float>(static_cast<int>(i) % kMarkersPerRow);
        const float row = static_cast<float>(static_cast<int>(i) / kMarkersPerRow);
        at = {-12.0f + 8.0f * column, 0, 20.0f - 10.0f * row};
      }
      o.transform().localPosition = {at.x, kMarkerHeight, at.z};
      auto& r = o.AddComponent<engine::Renderer>();
      r.size = {6, 0.4f, 6};
      r.color = {0.85f, 0.7f, 0.35f, 1};
      auto& marker = o.AddComponent<WorldMapLocation>();
      marker.data = location;
      // A tap opens the location's battle: its pre-battle pop-up.
      auto& clickable = o.AddComponent<engine::ClickableObject>();
      clickable.onPress.Add(&clickable, [weak = std::weak_ptr<GlobalLocationData>(location)] {
        if (const auto held = weak.lock()) OpenPreBattleFromLocation(*held);
      });
      markers_.push_back(marker.refAs<WorldMapLocation>());
    }
  }
  const engine::Camera* camera = engine::Camera::main();
  const bool onMap = camera && camera->orthographic;
  if (ground_) ground_->GetComponent<engine::Renderer>()->isVisible = onMap;
  for (const auto& m : markers_) {
    if (m) m->GetComponent<engine::Renderer>()->isVisible = onMap;
  }
}

}  // namespace burrow
