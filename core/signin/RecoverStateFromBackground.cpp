/*
 * Stops game time when the application is paused, starts it again on return and announces both
 * moments as events. Awake subscribes, the start-up event launches a timed routine, and only when
 * that routine has set _gameWasInitialized does OnApplicationPause act at all. A fatal error is
 * remembered for the life of the component: it keeps game time stopped on later returns, while the
 * resume event can still go out.
 */
#include "core/signin/RecoverStateFromBackground.h"

#include <optional>
#include <utility>

#include "core/GameEvents.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerModelLink.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

void RecoverStateFromBackground::Awake() {
  GameEvents::OnInitialized.Add(this, &RecoverStateFromBackground::GameInitialization);
  GameEvents::OnErrorManagerShowError.Add(this, &RecoverStateFromBackground::OnFatalErrorShown);
}

void RecoverStateFromBackground::OnDestroy() {
  // Each handler added in Awake has to be removed here, or the events would go on calling a
  // destroyed component.
  GameEvents::OnInitialized.Remove(this, &RecoverStateFromBackground::GameInitialization);
  GameEvents::OnErrorManagerShowError.Remove(this, &RecoverStateFromBackground::OnFatalErrorShown);
}

void RecoverStateFromBackground::GameInitialization() { StartCoroutine(WaitThenInitialize()); }

engine::Routine RecoverStateFromBackground::WaitThenInitialize() {
  co_await engine::WaitForSecondsRealtime{kInitializationDelay};
  _gameWasInitialized = true;
  // Asked once only. With no recorder on offer _pauseRecord stays empty, and later pauses record
  // nothing.
  if (std::optional<PlayerModelLink::PauseRecord> record = PlayerModelLink::PauseRecorder()) {
    _pauseRecord = std::move(*record);
  }
}

void RecoverStateFromBackground::OnFatalErrorShown(ErrorManager::GameException) { fatalErrorShown_ = true; }

bool RecoverStateFromBackground::MayRestoreGameTime() const {
  if (fatalErrorShown_) return false;
  // While the link is down the watchdog holds game time and gives it back itself.
  return !ConnectionStatus::Instance() || ConnectionStatus::connected;
}

void RecoverStateFromBackground::OnApplicationPause(bool paused) {
  if (!_gameWasInitialized) return;
  if (paused) {
    engine().set_timeScale(0);
    engine::Log::Info("PAUSED");
    GameEvents::OnGameWasSentToBackground.Invoke();
    // The function is passed by value, so the running task owns its copy and does not depend on
    // this component's member.
    SaveAppPauseData(_pauseRecord).Forget();
    return;
  }
  if (MayRestoreGameTime()) engine().set_timeScale(1);
  engine::Log::Info("<b>Unpaused</b> -- <color=blue>RecoverStateFromBackground</color>");
  RecoverState();
}

engine::Task<void> RecoverStateFromBackground::SaveAppPauseData(std::function<engine::Task<void>()> record) {
  // Touches no component: the scene may be gone by the time the reply comes.
  if (!record) co_return;
  try {
    co_await record();
  } catch (...) {
  }
}

void RecoverStateFromBackground::RecoverState() {
  const MyProfile* profile = MyProfile::Instance();
  if (!PlayerModelLink::GameWasInitialized() || !profile) return;
  GameEvents::OnResumeFromBackground.Invoke(profile->playfabTimestamp());
}

}  // namespace burrow
