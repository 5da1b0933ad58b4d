#include "ui/services/GameServicesMgr.h"

#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/GameServices.h"

namespace burrow {

void GameServicesMgr::Awake() {
  if (instance_) return;
  instance_ = refAs<GameServicesMgr>();
  // The sign-in signs out through the manager while there is one.
  GameServicesAccount::logout = [self = instance_] {
    if (GameServicesMgr* manager = self.get()) manager->Logout();
  };
  engine().DontDestroyOnLoad(gameObject());
}

void GameServicesMgr::Start() {
  if (Instance() == this && engine::PlayerPrefs::GetInt(kEnabledKey, 1) != 0) Login();
}

void GameServicesMgr::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = {};
  GameServicesAccount::logout = nullptr;
}

engine::Task<void> GameServicesMgr::SignIn() { return GameServicesAccount::SignIn(); }

engine::Task<void> GameServicesMgr::GetToken() { return GameServicesAccount::GetToken(); }

engine::Task<void> GameServicesMgr::GetUserId() { return GameServicesAccount::GetUserId(); }

void GameServicesMgr::Login() { LoginAsync().Forget(); }

engine::Task<void> GameServicesMgr::LoginAsync() {
  const auto self = refAs<GameServicesMgr>();
  try {
    co_await SignIn();
    co_await GetUserId();
    co_await GetToken();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("<b>GameServicesMgr</b> - sign-in failed: ") + e.what());
    co_return;
  }
  if (!self) co_return;
  engine::PlayerPrefs::SetInt(kEnabledKey, 1);
  engine::PlayerPrefs::Save();
  OnLoginStateChanged.Invoke(true);
  if (MyProfile* profile = MyProfile::Instance()) profile->OnSocialInfoReady();
}

void GameServicesMgr::Logout() {
  platform::IGameServices& services = platform::GameServices::Current();
  if (!services.IsAuthenticated()) return;
  userId.reset();
  loginKey.reset();
  services.SignOut();
  engine::PlayerPrefs::SetInt(kEnabledKey, 0);
  engine::PlayerPrefs::Save();
  OnLoginStateChanged.Invoke(false);
}

}  // namespace burrow
