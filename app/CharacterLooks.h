#pragma once

#include <memory>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "engine/Engine.h"

namespace burrow {

// The model rig every dweller wears.
inline constexpr const char* kCharacterModelTemplate = "characters/model";

// The characters' looks in the game scene: the look manager with its reference rig and
// outfits, and the battle's animation controllers per weapon type.
void BuildCharacterLooks(engine::Engine& engine);
// The model rig's template: the shared skeleton, the part pivots, the animator, the outline.
void RegisterCharacterModel(engine::Engine& engine);
// The scene's looks and sounds of each dweller's definition.
void DressDefinitions(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers);

}  // namespace burrow
