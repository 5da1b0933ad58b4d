/*
 * Runs the game-services sign-in from one manager that survives scene loads. Login starts a
 * coroutine through the steps of GameServicesAccount and then tells MyProfile; Logout clears what
 * those steps obtained. A scene load starts Login by itself when the stored preference is 1.
 */
#include "ui/services/GameServicesMgr.h"

#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/GameServices.h"

namespace burrow {

void GameServicesMgr::Awake() {
  // A copy leaves before it touches the hooks, the client or the scene event, which belong to the
  // first manager.
  if (instance_) {
    engine().DestroyImmediate(gameObject());
    return;
  }
  instance_ = refAs<GameServicesMgr>();
  // The sign-in signs out through the manager while there is one.
  GameServicesAccount::logout = [self = instance_] {
    if (GameServicesMgr* manager = self.get()) manager->Logout();
  };
  GameServicesAccount::debug = debug;
  engine().DontDestroyOnLoad(gameObject());
  platform::IGameServices& services = platform::GameServices::Current();
  services.Configure(platform::GameServicesConfig{});
  services.Activate();
  services.SetDebugLog(debug);
  engine().sceneLoaded.Add(this, &GameServicesMgr::OnSceneLoaded);
}

void GameServicesMgr::OnDestroy() {
  // Keeps a destroyed copy from clearing the first manager's hooks.
  if (instance_.get() != this) return;
  engine().sceneLoaded.Remove(this, &GameServicesMgr::OnSceneLoaded);
  instance_ = {};
  GameServicesAccount::logout = nullptr;
  GameServicesAccount::debug = false;
}

void GameServicesMgr::OnSceneLoaded(engine::Scene scene) {
  // Both must match, so another scene loaded beside this one starts nothing.
  if (engine().activeScene().buildIndex != autoLoginScene || scene.buildIndex != autoLoginScene) return;
  if (!engine::PlayerPrefs::HasKey(KeySG) || engine::PlayerPrefs::GetInt(KeySG) != 1) return;
  if (debug) engine::Log::Info("auto login enabled");
  Login();
}

bool GameServicesMgr::IsConnected() { return platform::GameServices::Current().IsAuthenticated(); }

engine::Task<void> GameServicesMgr::SignIn() { return GameServicesAccount::SignIn(); }

engine::Task<void> GameServicesMgr::GetToken() { return GameServicesAccount::GetToken(); }

engine::Task<void> GameServicesMgr::GetUserId() { return GameServicesAccount::GetUserId(); }

void GameServicesMgr::Login() { LoginAsync().Forget(); }

engine::Task<void> GameServicesMgr::LoginAsync() {
  // Taken before the first co_await: the manager may be destroyed while a step waits, and its
  // members must not be read after that.
  const auto self = refAs<GameServicesMgr>();
  const bool logSteps = debug;
  try {
    co_await SignIn();
    co_await GetUserId();
    co_await GetToken();
  } catch (const std::exception& e) {
    // Never the token or the code: the steps' texts carry neither.
    if (logSteps) engine::Log::Info(std::string("<b>GameServicesMgr</b> - ") + e.what());
    co_return;
  }
  if (!self) co_return;
  if (MyProfile* profile = MyProfile::Instance()) profile->OnSocialInfoReady();
}

void GameServicesMgr::Logout() {
  platform::IGameServices& services = platform::GameServices::Current();
  if (!services.IsAuthenticated()) return;
  userId.reset();
  loginKey.reset();
  services.SignOut();
  // Stops the automatic sign-in on later launches until the player signs in again.
  engine::PlayerPrefs::SetInt(KeySG, 0);
  engine::PlayerPrefs::Save();
  OnLoginStateChanged.Invoke(false);
}

}  // namespace burrow
