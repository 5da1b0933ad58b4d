#pragma once

// The platform's game-services sign-in (Google Play Games on Android) as the game uses it:
// the sign-in, a server auth code for the backend, the id token of the signed-in user and
// the identity provider's look-up of the user an id token names. Answers come later, on
// the main thread (never inside the call).

#include <functional>
#include <memory>
#include <string>

namespace platform {

// What the identity provider says about an id token.
struct TokenInfo {
  std::string userId;  // the token's subject; empty when the look-up failed
  std::string error;   // why it failed; empty on success
};

class IGameServices {
 public:
  virtual ~IGameServices() = default;

  virtual bool IsAuthenticated() const = 0;
  // Signs in; `done` hears whether it worked.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  // A one-time code with which the backend reaches the signed-in account; empty when none
  // could be had.
  virtual void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> done) = 0;
  // The signed-in user's id token; empty while signed out.
  virtual std::string GetIdToken() const = 0;
  virtual void GetTokenInfo(const std::string& idToken, std::function<void(const TokenInfo& info)> done) = 0;
  virtual void SignOut() = 0;
};

// Game services without a platform: signs in as `userId` (fails while it is empty), hands
// out auth codes "authcode:<userId>", which the local backend accepts, and id tokens
// "idtoken:<userId>", which its own look-up reads back.
class LocalGameServices final : public IGameServices {
 public:
  LocalGameServices() = default;
  explicit LocalGameServices(std::string user) : userId(std::move(user)) {}
  ~LocalGameServices() override { *alive_ = false; }

  std::string userId;
  // Auth codes still to hand out that no backend accepts (a stale token).
  int staleCodesLeft = 0;
  int signOuts = 0;

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(std::function<void(bool success)> done) override;
  void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> done) override;
  std::string GetIdToken() const override;
  void GetTokenInfo(const std::string& idToken, std::function<void(const TokenInfo& info)> done) override;
  void SignOut() override;

 private:
  bool authenticated_ = false;
  // Answers still queued check this, so services that go first answer nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class GameServices {
 public:
  // The services the game uses; local ones without a user until some are set.
  static IGameServices& Current();
  // Replaces them (null: fresh local ones) and returns the previous ones.
  static std::shared_ptr<IGameServices> Set(std::shared_ptr<IGameServices> services);
};

}  // namespace platform
