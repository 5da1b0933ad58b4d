#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace burrow {

struct GlobalLocationData;

// The game scene's managers that an accepted reply updates beyond the profile and the player
// data. The game scene connects its own when it is built; unconnected, a reply finds none of
// them, as in a scene without them.
class BackendServiceScene {
 public:
  virtual ~BackendServiceScene() = default;

  // The shelter's assistant comes out after bought time, when the scene has one.
  virtual void SpawnAssistant() = 0;
  // The store's panel of assistant time redraws, when the scene has it.
  virtual void UpdateAssistantPanel() = 0;
  // The world map's location with that UID: none without a world map; null (the map logs
  // it) when the map has no such location.
  virtual std::optional<GlobalLocationData*> GlobalLocationByUID(const std::string& uid) = 0;

  static void Connect(std::shared_ptr<BackendServiceScene> scene) { connected_ = std::move(scene); }
  static BackendServiceScene* Connected() { return connected_.get(); }

 private:
  static inline std::shared_ptr<BackendServiceScene> connected_;
};

}  // namespace burrow
