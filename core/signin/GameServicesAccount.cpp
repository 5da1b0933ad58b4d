#include "core/signin/GameServicesAccount.h"

#include <stdexcept>
#include <utility>

#include "platform/GameServices.h"

namespace burrow {

engine::Task<void> GameServicesAccount::SignIn() {
  if (platform::GameServices::Current().IsAuthenticated()) co_return;
  engine::TaskCompletionSource<bool> done;
  platform::GameServices::Current().Authenticate([done](bool success) { done.TrySetResult(success); });
  // Awaited into a variable: GCC 12 miscompiles a co_await in an if condition.
  const bool success = co_await done.task();
  if (!success) throw std::runtime_error("login failed");
}

engine::Task<void> GameServicesAccount::GetToken() {
  co_await SignIn();
  engine::TaskCompletionSource<std::string> code;
  platform::GameServices::Current().RequestServerSideAccess(
      true, [code](const std::string& value) { code.TrySetResult(value); });
  std::string value = co_await code.task();
  if (value.empty()) throw std::runtime_error("invalid token");
  loginKey = std::move(value);
}

engine::Task<void> GameServicesAccount::GetUserId() {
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

}  // namespace burrow
