/*
 * Keeps the one current services object and implements the local ones, whose answers are queued
 * with AnswerLater and reach the callback after the call has returned.
 */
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
  ++authentications;
  // The copied `alive_` outlives the object, so it is tested before anything is read through
  // `this`.
  AnswerLater([alive = alive_, this, done = std::move(done)] {
    if (!*alive) return;
    authenticated_ = !userId.empty();
    if (done) done(authenticated_);
  });
}

void LocalGameServices::RequestServerSideAccess(bool, std::function<void(const std::string& code)> done) {
  std::string code;
  // The code is settled now, not when the answer goes out: a sign-out in between doesn't change
  // it, and a stale one is used up at once.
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
  if (!authenticated_) return {};
  return idToken.empty() ? std::string(kIdTokenPrefix) + userId : idToken;
}

void LocalGameServices::SignOut() {
  authenticated_ = false;
  ++signOuts;
}

// The reference holds no ownership: it is good only while these services stay set or someone keeps
// the pointer that Set returned.
IGameServices& GameServices::Current() { return *CurrentServices(); }

std::shared_ptr<IGameServices> GameServices::Set(std::shared_ptr<IGameServices> services) {
  auto previous = std::move(CurrentServices());
  CurrentServices() = services ? std::move(services) : std::make_shared<LocalGameServices>();
  return previous;
}

}  // namespace platform
