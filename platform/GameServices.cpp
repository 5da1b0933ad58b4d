#include "platform/GameServices.h"

#include <string_view>
#include <utility>

#include "platform/AnswerLater.h"

namespace platform {
namespace {

constexpr std::string_view kAuthCodePrefix = "authcode:";
constexpr std::string_view kIdTokenPrefix = "idtoken:";

std::shared_ptr<IGameServices>& CurrentServices() {
  static std::shared_ptr<IGameServices> services = std::make_shared<LocalGameServices>();
  return services;
}

}  // namespace

void LocalGameServices::Authenticate(std::function<void(bool success)> done) {
  AnswerLater([alive = alive_, this, done = std::move(done)] {
    if (!*alive) return;
    authenticated_ = !userId.empty();
    if (done) done(authenticated_);
  });
}

void LocalGameServices::RequestServerSideAccess(bool, std::function<void(const std::string& code)> done) {
  std::string code;
  if (authenticated_) {
    const bool stale = staleCodesLeft > 0;
    if (stale) --staleCodesLeft;
    code = (stale ? std::string("stale:") : std::string(kAuthCodePrefix)) + userId;
  }
  AnswerLater([alive = alive_, code = std::move(code), done = std::move(done)] {
    if (*alive && done) done(code);
  });
}

std::string LocalGameServices::GetIdToken() const {
  return authenticated_ ? std::string(kIdTokenPrefix) + userId : std::string();
}

void LocalGameServices::GetTokenInfo(const std::string& idToken, std::function<void(const TokenInfo& info)> done) {
  TokenInfo info;
  if (idToken.starts_with(kIdTokenPrefix) && idToken.size() > kIdTokenPrefix.size()) {
    info.userId = idToken.substr(kIdTokenPrefix.size());
  } else {
    info.error = "Invalid Value";
  }
  AnswerLater([alive = alive_, info = std::move(info), done = std::move(done)] {
    if (*alive && done) done(info);
  });
}

void LocalGameServices::SignOut() {
  authenticated_ = false;
  ++signOuts;
}

IGameServices& GameServices::Current() { return *CurrentServices(); }

std::shared_ptr<IGameServices> GameServices::Set(std::shared_ptr<IGameServices> services) {
  auto previous = std::move(CurrentServices());
  CurrentServices() = services ? std::move(services) : std::make_shared<LocalGameServices>();
  return previous;
}

}  // namespace platform
