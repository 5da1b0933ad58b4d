#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Renderer;
}  // namespace engine

namespace burrow {

// The battle's units as boxes with a health bar over them, and the battle camera in front
// while the battle scene is up.
void RegisterBattleTemplates(engine::Engine& engine);
inline constexpr const char* kExplorerTemplate = "battle/explorer";
inline constexpr const char* kEnemyTemplate = "battle/enemy";  // a soldier at the melee places
inline constexpr const char* kEnemyLongRangeTemplate = "battle/enemy long range";
inline constexpr const char* kEnemyDogTemplate = "battle/enemy dog";
inline constexpr const char* kEnemyTurretTemplate = "battle/enemy turret";
inline constexpr const char* kEnemyVehicleTemplate = "battle/enemy vehicle";
inline constexpr const char* kLootSmallTemplate = "battle/loot small";
inline constexpr const char* kLootMediumTemplate = "battle/loot medium";
inline constexpr const char* kLootBigTemplate = "battle/loot big";
// A hit's floating number, and the short effects of the combat skills.
inline constexpr const char* kDamageTextTemplate = "battle/damage text";
inline constexpr const char* kSplashPhysicalTemplate = "battle/splash physical";
inline constexpr const char* kSplashChemicalTemplate = "battle/splash chemical";
inline constexpr const char* kHealEffectTemplate = "battle/heal effect";

// An enemy's box: its definition's id and kind. None for anything else.
std::optional<std::vector<std::string>> DescribeBattleUnit(const engine::Renderer& renderer);

// The power-up buttons along the bottom of the battle screen, under `root`.
void BuildPowerUpButtons(engine::GameObject& root, int count, float initialCooldown);

}  // namespace burrow
