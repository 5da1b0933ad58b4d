#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Task.h"

namespace burrow {

// The player's game-services account as the sign-in uses it to link or switch backend
// accounts: the user's id and a fresh server auth code, read through
// platform::GameServices and the identity provider's token-info endpoint. The game-services
// manager (GameServicesMgr, above the sign-in) keeps these under its own names and connects
// its sign-out while it is the manager.
struct GameServicesAccount {
  // The stored preference: 1 the player wants the game-services sign-in, 0 not; absent:
  // never asked.
  static constexpr const char* kEnabledKey = "GameServices2";
  static constexpr const char* kTokenInfoPath = "oauth2/v3/tokeninfo";

  // The token-info endpoint's reply; every value a text.
  struct TokenValidation {
    std::string iss;
    std::string iat;
    std::string exp;
    std::string at_hash;
    std::string aud;
    std::string sub;
    std::string azp;
    std::string alg;
    std::string kid;
    std::string error_description;
    BURROW_JSON_RECORD(TokenValidation, iss, iat, exp, at_hash, aud, sub, azp, alg, kid, error_description)
  };

  // The identity provider's base address, ending in "/", before kTokenInfoPath. Empty: the
  // game's web host (the first of ConnectionStatus::defaultHosts), whose local form
  // answers for the local game services.
  static inline std::string tokenInfoBaseUrl;

  // The signed-in user's id (the id token's subject); none before GetUserId has worked and
  // after a sign-out.
  static inline std::optional<std::string> userId;
  // The latest server auth code; none before GetToken has worked and after a sign-out.
  static inline std::optional<std::string> loginKey;
  // Raised with the outcome of each sign-in asked of the client, and after a sign-out.
  static inline engine::Event<bool> OnLoginStateChanged;
  // Logs the steps (the manager's `debug`).
  static inline bool debug = false;

  // The manager's sign-out; empty while there is no manager.
  static inline std::function<void()> logout;

  // Signs in to the game services unless signed in already: stores 1 first, then the
  // outcome, and raises OnLoginStateChanged with it. Fails with "login failed".
  static engine::Task<void> SignIn();
  // Signs in when needed, then asks for a new auth code. Fails with "login failed" or
  // "invalid token"; `loginKey` is kept on a failure.
  static engine::Task<void> GetToken();
  // Signs in when needed, then GETs the token-info endpoint for the client's id token
  // through the web client. Fails with the request's error, the reply's
  // "error_description" or a clear text for a reply that is not the expected JSON;
  // `userId` is kept on a failure.
  static engine::Task<void> GetUserId();
  // The token-info address for an id token (escaped as a query value).
  static std::string TokenInfoUrl(const std::string& idToken);
  // Signs out through the manager; nothing without one.
  static void Logout() {
    if (logout) logout();
  }
};

}  // namespace burrow
