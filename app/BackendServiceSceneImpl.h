#pragma once

#include "backend/service/BackendServiceScene.h"

namespace burrow {

// The game scene's managers as the server operations' replies reach them: each looked up in
// the scene when reached, so an absent one does nothing.
class BackendServiceSceneImpl final : public BackendServiceScene {
 public:
  void SpawnAssistant() override;
  void UpdateAssistantPanel() override;
  std::optional<GlobalLocationData*> GlobalLocationByUID(const std::string& uid) override;
};

}  // namespace burrow
