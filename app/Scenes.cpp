#include "app/Scenes.h"

namespace burrow {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kStartScene, "start", [](engine::Engine&) {});
  engine.RegisterScene(kMenuScene, "menu", [](engine::Engine&) {});
  engine.RegisterScene(kGameScene, "game", [](engine::Engine&) {});
}

}  // namespace burrow
