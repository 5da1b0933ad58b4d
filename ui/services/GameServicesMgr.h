#pragma once

#include <optional>
#include <string>

#include "core/signin/GameServicesAccount.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace burrow {

// The game-services sign-in of the player (the platform's, through platform::GameServices):
// the user's id and a fresh server auth code, which the sign-in service uses to link or
// switch backend accounts. Kept across scenes; signs in at start unless the player signed
// out last time.
class GameServicesMgr : public engine::Component {
 public:
  // "1" after a sign-in, "0" after a sign-out.
  static constexpr const char* kEnabledKey = "GameServices2";

  // The manager that woke first; none before.
  static GameServicesMgr* Instance() { return instance_.get(); }

  // The signed-in user's id (the id token's subject); none before GetUserId has worked and
  // after Logout. The sign-in's, which links and switches accounts with it.
  static inline std::optional<std::string>& userId = GameServicesAccount::userId;
  // The latest server auth code; none before GetToken has worked and after Logout.
  static inline std::optional<std::string>& loginKey = GameServicesAccount::loginKey;
  static inline engine::Event<bool> OnLoginStateChanged;

  // Signs in when needed, then asks for a new auth code. Fails with "login failed" or
  // "invalid token".
  static engine::Task<void> GetToken();
  // Signs in when needed, then has the identity provider read the id token. Fails with
  // the provider's reason.
  static engine::Task<void> GetUserId();

  // Sign-in, user id, auth code, then the sign-in service hears of it. A failing step ends
  // it quietly.
  void Login();
  void Logout();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> SignIn();
  engine::Task<void> LoginAsync();

  static inline engine::Ref<GameServicesMgr> instance_;
};

}  // namespace burrow
