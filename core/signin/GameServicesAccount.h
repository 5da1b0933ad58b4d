#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Task.h"

namespace burrow {

// The player's game-services account as the sign-in uses it to link or switch backend
// accounts: the user's id and a fresh server auth code, read through
// platform::GameServices. The game-services manager (GameServicesMgr, above the sign-in)
// keeps these under its own names and connects its sign-out while it is the manager.
struct GameServicesAccount {
  // The signed-in user's id (the id token's subject); none before GetUserId has worked and
  // after a sign-out.
  static inline std::optional<std::string> userId;
  // The latest server auth code; none before GetToken has worked and after a sign-out.
  static inline std::optional<std::string> loginKey;

  // The manager's sign-out; empty while there is no manager.
  static inline std::function<void()> logout;

  // Signs in to the game services unless signed in already. Fails with "login failed".
  static engine::Task<void> SignIn();
  // Signs in when needed, then asks for a new auth code. Fails with "login failed" or
  // "invalid token".
  static engine::Task<void> GetToken();
  // Signs in when needed, then has the identity provider read the id token. Fails with
  // the provider's reason.
  static engine::Task<void> GetUserId();
  // Signs out through the manager; nothing without one.
  static void Logout() {
    if (logout) logout();
  }
};

}  // namespace burrow
