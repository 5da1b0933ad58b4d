/*
 * Signs the player in to the game services and fetches a server auth code or a user id for the
 * account sign-in. Each callback API is turned into something a coroutine can await by completing
 * a TaskCompletionSource from the callback. GetToken and GetUserId both await SignIn first, so its
 * exception ends them before they ask for anything. Results go into static members as the last
 * step, after all checks, so a failure leaves the earlier value in place.
 */
#include "core/signin/GameServicesAccount.h"

#include <stdexcept>
#include <utility>

#include "core/signin/ConnectionStatus.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/GameServices.h"
#include "platform/WebClient.h"

namespace burrow {
namespace {

void Debug(const std::string& line) {
  if (GameServicesAccount::debug) engine::Log::Info(line);
}

// Bundles the three callback arguments, because a completion source carries a single value.
struct WebAnswer {
  int status = 0;
  std::string body;
  std::string error;
};

}  // namespace

engine::Task<void> GameServicesAccount::SignIn() {
  Debug("GameServicesMgr> Login()");
  platform::IGameServices& services = platform::GameServices::Current();
  // This early way out neither touches the stored preference nor raises OnLoginStateChanged.
  if (services.IsAuthenticated()) {
    Debug("GameServicesMgr> already signed in");
    co_return;
  }
  engine::PlayerPrefs::SetInt(kEnabledKey, 1);
  engine::PlayerPrefs::Save();
  engine::TaskCompletionSource<bool> done;
  // The lambda holds its own copy of done, so it does not depend on the coroutine's local
  // variable.
  services.Authenticate([done](bool success) { done.TrySetResult(success); });
  // Awaited into a variable: GCC 12 miscompiles a co_await in an if condition.
  const bool success = co_await done.task();
  engine::PlayerPrefs::SetInt(kEnabledKey, success ? 1 : 0);
  engine::PlayerPrefs::Save();
  OnLoginStateChanged.Invoke(success);
  // Thrown last, so the preference is saved and the listeners have heard false before the caller
  // sees the failure.
  if (!success) throw std::runtime_error("login failed");
}

engine::Task<void> GameServicesAccount::GetToken() {
  co_await SignIn();
  engine::TaskCompletionSource<std::string> code;
  platform::GameServices::Current().RequestServerSideAccess(
      true, [code](const std::string& value) { code.TrySetResult(value); });
  std::string value = co_await code.task();
  // An empty code is how a refusal shows up here, as the callback has no error argument.
  if (value.empty()) throw std::runtime_error("invalid token");
  loginKey = std::move(value);
}

std::string GameServicesAccount::TokenInfoUrl(const std::string& idToken) {
  std::string base = tokenInfoBaseUrl;
  if (base.empty() && !ConnectionStatus::defaultHosts.empty()) base = ConnectionStatus::defaultHosts.front();
  if (base.empty()) throw std::runtime_error("no token-info address is set");
  // Accepts a base with or without the final slash: "base" and "base/" both give
  // "base/oauth2/v3/tokeninfo?id_token=...".
  if (!base.ends_with('/')) base += '/';
  return base + kTokenInfoPath + "?id_token=" + platform::EscapeQueryValue(idToken);
}

engine::Task<void> GameServicesAccount::GetUserId() {
  co_await SignIn();
  platform::IWebClient* web = platform::WebClient::Current();
  if (!web) throw std::runtime_error("token info: no web client");
  const std::string url = TokenInfoUrl(platform::GameServices::Current().GetIdToken());
  engine::TaskCompletionSource<WebAnswer> reply;
  web->Get(url, {}, [reply](int status, std::string body, std::string error) {
    reply.TrySetResult(WebAnswer{status, std::move(body), std::move(error)});
  });
  const WebAnswer answer = co_await reply.task();
  // The checks run from the outside in: the request's own error, then the JSON, then the error the
  // reply describes, then a missing subject. The first that applies supplies the message.
  if (!answer.error.empty()) throw std::runtime_error(answer.error);
  TokenValidation validation;
  // The parser's exception is replaced by a fixed text, so callers get a message that does not
  // depend on the reply's content.
  try {
    validation = engine::json::Parse<TokenValidation>(answer.body);
  } catch (const std::exception&) {
    throw std::runtime_error("token info: the reply is not the expected JSON object");
  }
  if (!validation.error_description.empty()) throw std::runtime_error(validation.error_description);
  if (validation.sub.empty()) throw std::runtime_error("token info: the reply names no user");
  userId = validation.sub;
}

}  // namespace burrow
