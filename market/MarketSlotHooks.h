#pragma once

#include <functional>
#include <string>

namespace burrow {

struct ZizerizModuleData;

// What a building slot of the market reads of the shelter and the screen fade above it. The
// game scene connects them; unset, there is no shelter: no command center (-1), no free
// space, no empty slot, no fade.
struct MarketSlotHooks {
  static inline std::function<int()> commandCenterLevel;
  static inline std::function<bool()> thereIsSpaceForBuilding;
  // An empty room slot of that face; null when it has none.
  static inline std::function<ZizerizModuleData*(int face)> emptyModuleByFace;
  // A face with an empty slot; -1 when none has one.
  static inline std::function<int()> faceWithEmptySlot;
  static inline std::function<bool(const std::string& settingsUID)> moduleExists;
  static inline std::function<void()> fadeIn;

  static int CommandCenterLevel() { return commandCenterLevel ? commandCenterLevel() : -1; }
  static bool ThereIsSpaceForBuilding() { return thereIsSpaceForBuilding && thereIsSpaceForBuilding(); }
  static ZizerizModuleData* EmptyModuleByFace(int face) { return emptyModuleByFace ? emptyModuleByFace(face) : nullptr; }
  static int FaceWithEmptySlot() { return faceWithEmptySlot ? faceWithEmptySlot() : -1; }
  static bool ModuleExists(const std::string& settingsUID) { return moduleExists && moduleExists(settingsUID); }
  static void FadeIn() {
    if (fadeIn) fadeIn();
  }
};

}  // namespace burrow
