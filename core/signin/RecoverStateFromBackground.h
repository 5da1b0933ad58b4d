#pragma once

#include <functional>

#include "core/ErrorManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace burrow {

// The game scene's handler of the application going to the background and coming back.
// From 5 s after the game's start-up on, going away stops game time, tells the game
// (GameEvents::OnGameWasSentToBackground) and records the moment on the server; coming back
// gives game time back and raises GameEvents::OnResumeFromBackground with the server time,
// on which the owners of timers recompute their state.
class RecoverStateFromBackground : public engine::Component {
 public:
  static constexpr float kInitializationDelay = 5;  // s of real time after OnInitialized
  static constexpr const char* kPauseFunction = "saveAppPauseTimeData";

  bool gameWasInitialized() const { return _gameWasInitialized; }

  // Handler of GameEvents::OnInitialized: arms the handler kInitializationDelay later.
  void GameInitialization();
  // Records the pause on the server through the player model's backend service, as taken
  // when the handler was armed (none taken: nothing; see PlayerModelLink). Fire-and-forget:
  // every failure is swallowed, so the task always completes normally.
  static engine::Task<void> SaveAppPauseData(std::function<engine::Task<void>()> record);
  // Raises GameEvents::OnResumeFromBackground when the player model exists and has
  // finished its start-up, and the sign-in service exists.
  void RecoverState();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool) override {}

 private:
  engine::Routine WaitThenInitialize();
  void OnFatalErrorShown(ErrorManager::GameException exception);
  // Game time may run again: no fatal-error screen and no lost link hold it stopped.
  bool MayRestoreGameTime() const;

  bool _gameWasInitialized = false;
  std::function<engine::Task<void>()> _pauseRecord;
  bool fatalErrorShown_ = false;
};

}  // namespace burrow
