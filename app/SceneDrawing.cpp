#include "app/SceneDrawing.h"

#include "app/BattleScreens.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "engine/Renderer.h"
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

}  // namespace burrow
