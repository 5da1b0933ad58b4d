#pragma once

// The platform's game-services sign-in (Google Play Games on Android) as the game uses it:
// the sign-in, a server auth code for the backend and the id token of the signed-in user
// (which the identity provider's token-info endpoint turns into the user's id). Answers
// come later, on the main thread (never inside the call).

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// What the game asks of the client before it activates it.
struct GameServicesConfig {
  bool requestServerAuthCode = true;
  bool forceRefreshToken = false;
  bool requestIdToken = true;
  std::string oauthScope = "profile";
};

class IGameServices {
 public:
  virtual ~IGameServices() = default;

  virtual void Configure(const GameServicesConfig& config) = 0;
  // Initialises and activates the configured client.
  virtual void Activate() = 0;
  virtual void SetDebugLog(bool on) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Signs in; `done` hears whether it worked.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  // A one-time code with which the backend reaches the signed-in account; empty when none
  // could be had.
  virtual void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> done) = 0;
  // The signed-in user's id token; empty while signed out.
  virtual std::string GetIdToken() const = 0;
  virtual void SignOut() = 0;
};

// Game services without a platform: signs in as `userId` (fails while it is empty), hands
// out auth codes "authcode:<userId>", which the local backend accepts, and id tokens
// "idtoken:<userId>" (or `idToken` when set), which the local web host's token-info
// endpoint reads back.
class LocalGameServices final : public IGameServices {
 public:
  LocalGameServices() = default;
  explicit LocalGameServices(std::string user) : userId(std::move(user)) {}
  ~LocalGameServices() override { *alive_ = false; }

  std::string userId;
  // Auth codes still to hand out that no backend accepts (a stale token).
  int staleCodesLeft = 0;
  int signOuts = 0;
  int authentications = 0;  // sign-ins asked for
  std::string idToken;      // the id token handed out instead of the usual one
  std::optional<GameServicesConfig> config;
  bool activated = false;
  bool debugLog = false;

  void Configure(const GameServicesConfig& c) override { config = c; }
  void Activate() override { activated = true; }
  void SetDebugLog(bool on) override { debugLog = on; }

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(std::function<void(bool success)> done) override;
  void RequestServerSideAccess(bool forceRefreshToken, std::function<void(const std::string& code)> done) override;
  std::string GetIdToken() const override;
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
