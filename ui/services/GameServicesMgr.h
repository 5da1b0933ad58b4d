#pragma once

#include <optional>
#include <string>

#include "core/signin/GameServicesAccount.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace burrow {

// The game-services sign-in of the player (the platform's, through platform::GameServices):
// the user's id and a fresh server auth code, which the sign-in service uses to link or
// switch backend accounts. Kept across scenes; a later copy destroys itself when it wakes.
// Signs in by itself after `autoLoginScene` loads, but only once the player has asked for it
// ("GameServices2" is 1).
class GameServicesMgr : public engine::Component {
 public:
  using TokenValidation = GameServicesAccount::TokenValidation;

  static constexpr const char* KeySG = GameServicesAccount::kEnabledKey;
  static constexpr const char* kEnabledKey = KeySG;

  // Logs the steps; also the client's own debug log.
  bool debug = false;
  // The build index of the scene after whose load the sign-in starts by itself: the scene
  // the splash opens.
  int autoLoginScene = 2;

  // The manager that woke first; none before.
  static GameServicesMgr* Instance() { return instance_.get(); }

  // The signed-in user's id (the id token's subject); none before GetUserId has worked and
  // after Logout. The sign-in's, which links and switches accounts with it.
  static inline std::optional<std::string>& userId = GameServicesAccount::userId;
  // The latest server auth code; none before GetToken has worked and after Logout.
  static inline std::optional<std::string>& loginKey = GameServicesAccount::loginKey;
  // After each sign-in asked of the client (its outcome) and after Logout (false).
  static inline engine::Event<bool>& OnLoginStateChanged = GameServicesAccount::OnLoginStateChanged;

  // The client's user is signed in.
  static bool IsConnected();
  // Signs in when needed, then asks for a new auth code. Fails with "login failed" or
  // "invalid token".
  static engine::Task<void> GetToken();
  // Signs in when needed, then has the identity provider read the id token. Fails with the
  // request's error or the provider's reason.
  static engine::Task<void> GetUserId();

  // Sign-in, user id, auth code, then the sign-in service hears of it. A failing step ends
  // it quietly (logged with `debug`).
  void Login();
  // Only while signed in: forgets the proofs, signs out, stores 0, raises false.
  void Logout();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> SignIn();
  engine::Task<void> LoginAsync();
  void OnSceneLoaded(engine::Scene scene);

  static inline engine::Ref<GameServicesMgr> instance_;
};

}  // namespace burrow
