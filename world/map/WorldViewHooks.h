#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "ui/services/Sfx.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

// What the world view uses of the screens above it (market, PvP, the fade, the pop-up
// animation, the invasion events). The game scene connects them; unset, each does what the
// world view does without that screen: nothing is open and nothing happens.
struct WorldViewHooks {
  static inline std::function<bool()> marketOpen;
  static inline std::function<bool()> pvpScreenOpen;
  static inline std::function<void()> openPvpScreen;
  // The PvP tutorial's gate on an object (its TutorialStepsNotAllowed); unset: allowed.
  static inline std::function<bool(const engine::GameObject&)> pvpTutorialAllows;
  static inline std::function<void()> fadeScreen;
  // The scale-in opening of a pop-up; unset: the canvas is just enabled.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> openAnimated;
  // Seconds left of the invasion placed on a location; none: the location counts down its
  // own time.
  static inline std::function<std::optional<float>(const std::string& uid)> eventSecondsLeft;
  // Unset: the scene's sound manager plays it.
  static inline std::function<void(Sfx)> playSound;

  static bool MarketOpen() { return marketOpen && marketOpen(); }
  static bool PvpScreenOpen() { return pvpScreenOpen && pvpScreenOpen(); }
  static bool PvpTutorialAllows(const engine::GameObject& o) { return !pvpTutorialAllows || pvpTutorialAllows(o); }
  static void Fade() {
    if (fadeScreen) fadeScreen();
  }
  static void Play(Sfx sfx);
};

}  // namespace burrow
