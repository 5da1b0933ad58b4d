#pragma once

#include "engine/Event.h"

namespace burrow {

// The game's event hub: components tell each other facts and ask each other to act through
// these events without holding references to each other. Grouped by feature; the handler
// lists live as long as the process.
struct GameEvents {
  GameEvents() = delete;

  // ---- start-up, restart, waiting and errors
  static inline engine::Event<> OnRestartGame;
  // Bracket every blocking server call (the waiting spinner).
  static inline engine::Event<> OnStartWaiting;
  static inline engine::Event<> OnEndWaiting;

  // ---- first-time tutorial, help messages and show-off
  static inline engine::Event<> OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon;

  // ---- currencies, capacities and purchase requests
  // The new maximum.
  static inline engine::Event<int> OnMaxFoodCapacityChanged;
  static inline engine::Event<int> OnMaxSoftCurrencyCapacityChanged;
  static inline engine::Event<int> OnMaxGunpowderCapacityChanged;
};

}  // namespace burrow
