#include "app/Scenes.h"

#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/ErrorManagerPopup.h"
#include "core/ErrorMessagePopup.h"
#include "core/RecoverStateFromBackground.h"
#include "core/TimerManager.h"
#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "player/PlayerData.h"
#include "engine/Log.h"
#include "ui/SplashLoader.h"

namespace burrow {

void BuildStartScene(engine::Engine& engine) {
  // The persistent services: each survives later loads, and a reload's copies destroy themselves.
  engine.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine.CreateObject("TitleData").AddComponent<TitleData>();
  engine.CreateObject("Catalog").AddComponent<Catalog>();
  engine.CreateObject("SplashLoader").AddComponent<SplashLoader>().nextScene = kGameScene;
  // The registry survives loads too; a restart keeps the one already read.
  if (!AssetManager::Instance()) {
    auto& assets = engine.CreateObject("AssetManager").AddComponent<AssetManager>();
    std::string error;
    if (!assets.LoadAssetsFile(std::string(BURROW_DATA_DIR) + "/assets.json", error)) {
      engine::Log::Error("Cannot read the asset registry: " + error);
    }
  }
}

void BuildGameScene(engine::Engine& engine) {
  engine.CreateObject("ErrorManager").AddComponent<ErrorManager>();
  ErrorManagerPopup::Create(engine);
  ErrorMessagePopup::Create(engine);
  engine.CreateObject("TimerManager").AddComponent<TimerManager>();
  engine.CreateObject("RecoverStateFromBackground").AddComponent<RecoverStateFromBackground>();
  engine.CreateObject("PlayerData").AddComponent<PlayerData>();
}

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kStartScene, "start", BuildStartScene);
  engine.RegisterScene(kMenuScene, "menu", [](engine::Engine&) {});
  engine.RegisterScene(kGameScene, "game", BuildGameScene);
}

}  // namespace burrow
