#pragma once

#include <functional>
#include <optional>

#include "engine/Task.h"

namespace burrow {

// The player model (PlayerData) lives above the sign-in; the little the sign-in's services
// read or change of it goes through these hooks, which the player data connects when it
// wakes. Each hook looks the player model up when it is called; unconnected, the services
// go on as they do without a player model.
struct PlayerModelLink {
  // The player's level; none without a player model.
  static inline std::function<std::optional<int>()> playerLevel;
  // Sets the player's hard currency; true when that changed it.
  static inline std::function<bool(int hardCurrency)> setHardCurrency;
  // The player model has run its start-up.
  static inline std::function<bool()> gameWasInitialized;
  // What records the application's pause on the server through the player model's backend
  // service as it is now (empty when it has no service); none without a player model.
  using PauseRecord = std::function<engine::Task<void>()>;
  static inline std::function<std::optional<PauseRecord>()> pauseRecorder;

  static std::optional<int> PlayerLevel() { return playerLevel ? playerLevel() : std::nullopt; }
  static bool SetHardCurrency(int hardCurrency) { return setHardCurrency && setHardCurrency(hardCurrency); }
  static bool GameWasInitialized() { return gameWasInitialized && gameWasInitialized(); }
  static std::optional<PauseRecord> PauseRecorder() { return pauseRecorder ? pauseRecorder() : std::nullopt; }
};

}  // namespace burrow
