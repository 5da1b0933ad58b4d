#include "ui/services/GameServicesMgr.h"

#include <stdexcept>

#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/GameServices.h"

namespace burrow {

void GameServicesMgr::Awake() {
  if (instance_) return;
  instance_ = refAs<GameServicesMgr>();
  engine().DontDestroyOnLoad(gameObject());
}

void GameServicesMgr::Start() {
  if (Instance() == this && engine::PlayerPrefs::GetInt(kEnabledKey, 1) != 0) Login();
}

void GameServicesMgr::OnDestroy() {
  if (instance_.get() == this) instance_ = {};
}

engine::Task<void> GameServicesMgr::SignIn() {
  if (platform::GameServices::Current().IsAuthenticated()) co_return;
  engine::TaskCompletionSource<bool> done;
  platform::GameServices::Current().Authenticate([done](bool success) { done.TrySetResult(success); });
  // Awaited into a variable: GCC 12 miscompiles a co_await in an if condition.
  const bool success = co_await done.task();
  if (!success) throw std::runtime_error("login failed");
}

engine::Task<void> GameServicesMgr::GetToken() {
  co_await SignIn();
  engine::TaskCompletionSource<std::string> code;
  platform::GameServices::Current().RequestServerSideAccess(
      true, [code](const std::string& value) { code.TrySetResult(value); });
  std::string value = co_await code.task();
  if (value.empty()) throw std::runtime_error("invalid token");
  loginKey = std::move(value);
}

engine::Task<void> GameServicesMgr::GetUserId() {
  co_await SignIn();
  engine::TaskCompletionSource<platform::TokenInfo> reply;
  platform::IGameServices& services = platform::GameServices::Current();
  services.GetTokenInfo(services.GetIdToken(), [reply](const platform::TokenInfo& info) { reply.TrySetResult(info); });
  const platform::TokenInfo info = co_await reply.task();
  if (!info.error.empty() || info.userId.empty()) {
    throw std::runtime_error(info.error.empty() ? "the id token names no user" : info.error);
  }
  userId = info.userId;
}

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
