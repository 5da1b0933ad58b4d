/*
 * Turns the shelter between its four faces by quarter turns and keeps the number of the shown face
 * in PlayerData. Swipes and requests for a column go through Rotate, which refuses silently while
 * a popup, a lock or a running turn stands in the way; the global view and some tutorial steps set
 * the pose directly instead. Subscribe turns popup events into the flags that Rotate checks. The
 * face number changes before the animation starts, so whoever waits for a face must check both the
 * number and _isRotating.
 */
#include "zizeriz/WorldRotator.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/powerups/PowerupTutorialManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/RepairWorkshopTutorialManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

// Blends two rotations at constant angular speed. For a quarter turn the dot is about 0.707 and
// the angle between the quaternions 45 degrees; halfway, both weights are sin(22.5) / sin(45),
// about 0.541.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = engine::Mathf::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {  // the short way round
    // A quaternion and its negative are the same rotation, so flipping the sign changes the path
    // taken but not the end pose.
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1 - t, wb = t;
  // For nearly equal rotations the sine comes close to zero and the division would blow up, so the
  // plain linear weights stay in use.
  if (dot < 0.9995f) {
    const float angle = std::acos(dot);
    const float s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  engine::Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  // The linear weights give a result slightly shorter than one, and a rotation needs unit length.
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

const char* Direction(bool toLeft) { return toLeft ? "LEFT" : "RIGHT"; }

PlayerData* Player() { return PlayerData::Instance(); }
bool TutorialRuns() {
  const PlayerData* player = Player();
  return player && player->FTUEInProgress();
}
// Without a player the face reads as 0, and SetFace then stores nothing.
int CurrentColumn() {
  const PlayerData* player = Player();
  return player ? player->CurrentZizerizColumn : 0;
}

}  // namespace

void WorldRotator::Awake() {
  // The rest pose must be taken before the first turn, because the resets to face 0 and the direct
  // turn to face 1 are built on it.
  _restRotation = transform().localRotation;
  Subscribe(true);
}
void WorldRotator::OnDestroy() { Subscribe(false); }

// Adds or removes all handlers through one table, so a flag event listed once is covered both
// ways. The handlers hold this object's address, which is why OnDestroy has to take them out
// again.
void WorldRotator::Subscribe(bool add) {
  const auto flag = [this, add](auto& event, bool* target, bool value) {
    if (add) {
      // The handler accepts whatever arguments an event carries and drops them, so events of
      // different signatures can share this helper.
      event.Add(this, [target, value](auto&&...) { *target = value; });
    } else {
      event.RemoveAll(this);
    }
  };
  flag(DialogSystem::OnOpen, &_dialogOpened, true);
  flag(DialogSystem::OnClose, &_dialogOpened, false);
  flag(GameEvents::HelpMessageOpened, &_helpOpened, true);
  flag(GameEvents::HelpMessageClosed, &_helpOpened, false);
  // The information and upgrade sheets share one flag, and any of the three closing events below
  // clears it.
  flag(GameEvents::OnZizerizInfoOptionSelected, &_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnIncompleteLootFromWonBattle, &_claimLootPopupIsOpen, true);
  flag(GameEvents::OnOpenIncompleteLoot, &_claimLootPopupIsOpen, false);
  flag(GameEvents::OnOpenMarket, &_marketPopupIsOpen, true);
  flag(GameEvents::OnCloseMarket, &_marketPopupIsOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &_marketPopupIsOpen, false);
  // Its closing event is not in this table, since that handler has two flags to clear.
  flag(GameEvents::OnCrateWasOpenedByPlayer, &_openCratePopupIsOpen, true);
  flag(GameEvents::OnOpenSettings, &_popupSettingsIsOpen, true);
  flag(GameEvents::OnCloseSettings, &_popupSettingsIsOpen, false);
  flag(GameEvents::OnOpenTrainingWarningMovementPopup, &_trainingWarningMovementPopupIsOpen, true);
  flag(GameEvents::OnCloseTrainingWarningMovementPopup, &_trainingWarningMovementPopupIsOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &_newEventPopupIsOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &_newEventPopupIsOpen, false);
  flag(GameEvents::OnOpenExplorersEquipmentWarningPopup, &_explorersEquipmentWarningPopupIsOpen, true);
  flag(GameEvents::OnCloseExplorersEquipmentWarningPopup, &_explorersEquipmentWarningPopupIsOpen, false);
  flag(GameEvents::OnOpenGlobalLocationSelectionPopup, &_globalLocationSelectionPopupIsOpen, true);
  flag(GameEvents::OnCloseGlobalLocationSelectionPopup, &_globalLocationSelectionPopupIsOpen, false);
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &_unlockNewLocationPopupIsOpen, true);
  flag(GameEvents::OnShowNewEventLocation, &_unlockNewLocationPopupIsOpen, false);
  flag(GameEvents::OnStartWaiting, &_loadingSpinnerIsVisible, true);
  flag(GameEvents::OnEndWaiting, &_loadingSpinnerIsVisible, false);
  // The inventory and the repair workshop work on _canRotate, not on a popup flag, so they also
  // stop Update from reading touches. The tutorial methods write the same flag, and the latest
  // write counts.
  flag(InventoryEvents::OnOpen, &_canRotate, false);
  flag(InventoryEvents::OnClose, &_canRotate, true);
  flag(PopupRepairWorkshop::OnOpenRepairWorkshopPopup, &_canRotate, false);
  flag(PopupRepairWorkshop::OnCloseRepairWorkshopPopup, &_canRotate, true);
  // The table has already removed the flag handlers at this point. What remains are the events
  // whose handlers are added below, so a new one there needs its own removal here.
  if (!add) {
    GameEvents::OnCloseOpenCratePopup.RemoveAll(this);
    GameEvents::OnRotateZizerizFromIndicators.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumnWithCallback.RemoveAll(this);
    GameEvents::OnResumeFTUEZizerizRotation.RemoveAll(this);
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    GameEvents::OnEnableAllZizerizFaces.RemoveAll(this);
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
    TutorialState::OnCompleted.RemoveAll(this);
    PowerupTutorialManager::OnToggleRotationTutorial.RemoveAll(this);
    RepairWorkshopTutorialManager::OnToggleRotationRepairWorkshopTutorial.RemoveAll(this);
    return;
  }
  // Closing the crate also closes the market it was opened from.
  GameEvents::OnCloseOpenCratePopup.Add(this, [this] {
    _marketPopupIsOpen = false;
    _openCratePopupIsOpen = false;
  });
  GameEvents::OnRotateZizerizFromIndicators.Add(this, [this](bool toLeft) { RotateFromIndicators(toLeft); });
  // Nobody awaits the turns: they run to their end on their own.
  GameEvents::OnRotateZizerizToColumn.Add(this, [this](int column) { RotateToColumn(column).Forget(); });
  GameEvents::OnRotateZizerizToColumnWithCallback.Add(
      this, [this](int column, GameEvents::Callback callback) { RotateToColumnWithCallback(column, std::move(callback)); });
  GameEvents::OnResumeFTUEZizerizRotation.Add(this, [this] { RotationFromResumingFTUE(); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
  GameEvents::OnEnableAllZizerizFaces.Add(this, [this](bool all) { EnableFaces(all); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  // The event reports whether turning is free while LockRotation takes the opposite, hence the
  // negation.
  PowerupTutorialManager::OnToggleRotationTutorial.Add(this, [this](bool free) { LockRotation(!free); });
  RepairWorkshopTutorialManager::OnToggleRotationRepairWorkshopTutorial.Add(this,
                                                                            [this](bool free) { LockRotation(!free); });
  TutorialState::OnCompleted.Add(this, [this] {
    // FTUECompleted runs last so that its three permissions stand after the reset.
    FTUEResetState();
    FTUECompleted();
  });
}

// Only Rotate asks this. ScreenHasChanged, RotationFromResumingFTUE and the direct tutorial turns
// set the pose whatever is open.
bool WorldRotator::Blocked() const {
  return _dialogOpened || _zizerizPopupInformationUpgradeOpen || _claimLootPopupIsOpen || _marketPopupIsOpen ||
         _openCratePopupIsOpen || _popupSettingsIsOpen || _trainingWarningMovementPopupIsOpen ||
         _newEventPopupIsOpen || _explorersEquipmentWarningPopupIsOpen || _globalLocationSelectionPopupIsOpen ||
         _unlockNewLocationPopupIsOpen || _helpOpened || _leaderboardActive || _pillageReportActive ||
         _loadingSpinnerIsVisible;
}

// Makes one quarter turn, or does nothing and tells the caller nothing. Code that needs to know
// whether the turn happened has to compare the column, as WaitForColumn does.
void WorldRotator::Rotate(bool toLeft) {
  if (_worldView || !_canRotate || Blocked() || !_canRotateRepairTutorial) return;
  const bool tutorial = TutorialRuns();
  if (tutorial && _onlyTwoColumns) {
    // The separate left and right permissions count only here, while the tutorial runs with two
    // faces; otherwise _canRotate alone decides.
    if (toLeft ? !_canRotateLeft : !_canRotateRight) return;
  } else if (!tutorial) {
    _onlyTwoColumns = false;  // for good
  }
  // The target is worked out from the current pose, so a turn begun halfway, at yaw 45, would aim
  // at 135 and stop between two faces.
  if (_isRotating) return;
  const int face = CurrentColumn();
  // With two faces there is no wrapping: face 0 can only go left to 1, and face 1 only right to 0.
  if (_onlyTwoColumns && ((!toLeft && face == 0) || (toLeft && face == 1))) return;

  int next = 0;
  if (_onlyTwoColumns) {
    next = toLeft ? 1 : 0;
  } else {
    // Adding 3 is a step back that stays positive: a right turn from face 0 gives 3 % 4 = 3, where
    // subtracting 1 would give a negative remainder. A left turn from face 3 gives 4 % 4 = 0.
    next = toLeft ? (face + 1) % 4 : (face + 3) % 4;
  }
  // The face is stored before the start event, so its listeners already see the face being turned
  // to.
  SetFace(next);
  if (_canDebug) engine::Log::Info("WorldRotator - current column: " + std::to_string(next));

  const engine::Quaternion from = transform().localRotation;
  const engine::Vector3 angles = from.eulerAngles();
  // A left turn adds 90 degrees and raises the face by one, so the yaw and the face number stay in
  // step.
  _deltaRotation = engine::Quaternion::Euler(angles.x, angles.y + (toLeft ? 90.0f : -90.0f), angles.z);
  if (_canDebug) engine::Log::Info("WorldRotator - Start Zizeriz Rotation");
  GameEvents::OnStartZizerizRotation.Invoke();
  StartCoroutine(TurnAnimation(from, _deltaRotation));
}

engine::Routine WorldRotator::TurnAnimation(engine::Quaternion from, engine::Quaternion to) {
  // With a duration of zero or less there is no animation or sound; the pose jumps to the target
  // and the end event follows directly.
  if (_duration > 0) {
    _isRotating = true;
    PlaySceneSfx(Sfx::ROTATE_ZIZERIZ);
    const float start = engine().time();
    const float end = start + _duration;
    transform().localRotation = from;
    while (engine().time() < end) {
      transform().localRotation = Slerp(from, to, (engine().time() - start) / _duration);
      co_await engine::NextFrame{};
    }
  }
  // The last frame of the loop is still short of the end time, so the exact target is set here;
  // otherwise each turn would leave a small error for the next to build on.
  transform().localRotation = to;
  // The flag drops before the end event, so a listener that asks for the next turn is not refused
  // because of this one.
  _isRotating = false;
  GameEvents::OnEndZizerizRotation.Invoke();
}

engine::Task<void> WorldRotator::RotateToColumn(int column) {
  // The task can outlive this component during its delays, so it keeps a reference and tests it
  // before touching any member again.
  const engine::Ref<WorldRotator> self = refAs<WorldRotator>();
  if (TutorialRuns()) {
    // In the tutorial one turn has to do: column 0 asks for a right turn and any other column for
    // a left one.
    Rotate(column != 0);
    co_return;
  }
  const int from = CurrentColumn();
  // The way is counted without wrapping: from face 3 to face 0 is three right turns, not one left
  // turn.
  const int n = std::abs(column - from);
  const bool toLeft = column >= from;
  engine::Log::Info("<b>Rotate for assistance</b> from current Column: " + std::to_string(from) + " an amount of " +
                    std::to_string(n) + " Columns to " + Direction(toLeft) + ", from: " + std::to_string(from) +
                    " to " + std::to_string(column));
  // The number of turns is fixed in advance and a refused one still uses up its step, so the loop
  // always ends but may end on another face.
  for (int i = 0; i < n; ++i) {
    if (!self) co_return;
    Rotate(toLeft);
    engine::Log::Info("Rotate: " + std::to_string(i) + " rotating to " + Direction(toLeft) +
                      " - current column: " + std::to_string(CurrentColumn()));
    while (self && self->_isRotating) co_await engine::Delay(250);
  }
  if (self) engine::Log::Info("Rotation ends at column: " + std::to_string(CurrentColumn()));
}

// Calls back once the column is reached and the turn is finished. If the turns end on another
// face, the callback is dropped without a call.
void WorldRotator::RotateToColumnWithCallback(int column, std::function<void()> callback) {
  engine::Task<void> turns = RotateToColumn(column);
  turns.Forget();  // its last turn may still animate when the face is reached
  StartCoroutine(WaitForColumn(column, std::move(callback), turns));
}

engine::Routine WorldRotator::WaitForColumn(int column, std::function<void()> callback, engine::Task<void> turns) {
  // This is a count rather than a flag because several requests may wait at the same time.
  ++_columnWaits;
  while (true) {
    // Success is tested before the end of the turns, so turns that are complete on the right face
    // still call back. If that face is already shown, this happens on the first pass.
    if (!_isRotating && CurrentColumn() == column) {
      // The count drops before the callback, so code run from there no longer finds this wait
      // counted.
      --_columnWaits;
      if (callback) callback();
      co_return;
    }
    // The turns are over on another face: a refused turn would otherwise keep this waiting for ever.
    if (!_isRotating && turns.IsCompleted()) {
      engine::Log::Warning("WorldRotator - the turns to column " + std::to_string(column) + " ended at column " +
                           std::to_string(CurrentColumn()) + ": the focus stops there");
      --_columnWaits;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void WorldRotator::RotationFromResumingFTUE() {
  float angle = Yaw();
  // Brings the shelter to its second face: a yaw of 0 becomes 90, which matches the face number 1
  // stored below.
  if (angle < 90) angle += 90;
  // The step is read only for the log line, and the hook that supplies it may be unset.
  const FTUEStep step = TutorialState::currentStep ? TutorialState::currentStep() : FTUEStep::NONE;
  engine::Log::Info("<b>RotationFromREsumingFTUE</b> - rotation: " + std::to_string(angle) +
                    ", ftue step: " + FTUEStepName(step));
  SetYaw(angle);
  SetFace(1);
}

// Entering the global view puts the shelter back on face 0 at once, without a start event. The
// tutorial keeps its face, and on face 0 there is nothing to reset or announce.
void WorldRotator::ScreenHasChanged(ScreenType screen) {
  if (screen != ScreenType::GLOBAL_VIEW || TutorialRuns() || CurrentColumn() == 0) return;
  SetFace(0);
  transform().localRotation = _restRotation;
  GameEvents::OnEndZizerizRotation.Invoke();
}

void WorldRotator::EnableFaces(bool enableAllFaces) {
  // Two-face mode is never switched back on.
  if (enableAllFaces) _onlyTwoColumns = false;
}

// The FTUE methods below also set _ftueState, which lets CheckFTUEStepCompleted report the
// player's action to the listener.
void WorldRotator::FTUEDisable() {
  _canRotate = _canRotateLeft = _canRotateRight = false;
  _ftueState = true;
}
void WorldRotator::FTUEEnableLeftRotation() {
  _canRotate = _canRotateLeft = true;
  _canRotateRight = false;
  _ftueState = true;
}
void WorldRotator::FTUEEnableRightRotation() {
  _canRotate = _canRotateRight = true;
  _canRotateLeft = false;
  _ftueState = true;
}
void WorldRotator::FTUETurnBackToFirstFace() {
  // The lock comes before the early return, so turning is held even when the face is already the
  // right one; in that case no end event is sent.
  FTUEDisable();
  if (CurrentColumn() == 0) return;
  // At once, as the world view resets the face: the game turns it, past the guards that hold
  // a player's swipe while the market's building mode is up.
  SetFace(0);
  transform().localRotation = _restRotation;
  GameEvents::OnEndZizerizRotation.Invoke();
}
void WorldRotator::FTUETurnToSecondFace() {
  FTUEDisable();
  if (CurrentColumn() == 1) return;
  // At once, as the turn back to the first face: face 1 is a quarter turn left of the rest.
  SetFace(1);
  // The pose is built from the rest rotation and not from the current one, so a rest yaw of 45
  // gives 135 whatever was shown before.
  const engine::Vector3 angles = _restRotation.eulerAngles();
  transform().localRotation = engine::Quaternion::Euler(angles.x, angles.y + 90.0f, angles.z);
  GameEvents::OnEndZizerizRotation.Invoke();
}
void WorldRotator::CheckFTUEStepCompleted() {
  if (!_ftueState) return;
  if (auto* listener = gameObject().GetComponent<FTUEElementListener>()) listener->ActionApplied();
}
void WorldRotator::FTUECompleted() { _canRotate = _canRotateLeft = _canRotateRight = true; }

void WorldRotator::Update() {
  if (!_canRotate) {
    fingerUp = fingerDown = {};
    return;
  }
  if (_worldView) return;
  const engine::InputService& input = engine().input();
  if (input.touchCount() == 0) {
    fingerUp = fingerDown = {};
    return;
  }
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    // Despite their names, fingerUp holds where the swipe started and fingerDown the latest
    // position; here both are the same point, so the distance starts at zero.
    fingerUp = fingerDown = touch.position;
  } else if ((touch.phase == engine::TouchPhase::Moved && !detectSwipeOnlyAfterRelease) ||
             (touch.phase == engine::TouchPhase::Ended && detectSwipeOnlyAfterRelease)) {
    // By setting, a swipe is tested either on every move, so the shelter can turn under the
    // finger, or once on release.
    fingerDown = touch.position;
    TestSwipe();
  }
}

void WorldRotator::TestSwipe() {
  const float horizontal = std::fabs(fingerDown.x - fingerUp.x);
  const float vertical = std::fabs(std::fabs(fingerDown.y) - std::fabs(fingerUp.y));
  // The movement must be longer than the threshold and more sideways than vertical. From (300,
  // 200) to (100, 220) it is 200 across and 20 down or up, which counts as a left turn if 200
  // exceeds the threshold.
  if (horizontal <= SWIPE_THRESHOLD || horizontal <= vertical) return;
  if (std::fabs(fingerDown.x) > std::fabs(fingerUp.x)) {
    Rotate(false);  // the finger went right
  } else if (fingerDown.x < fingerUp.x) {
    Rotate(true);
  }
  // Moves that are too short return before this line and keep the start point, so a slow drag adds
  // up. A full swipe is used up here even when Rotate refused it.
  fingerUp = fingerDown;  // the next turn needs another full swipe
}

// Stores the number only; the caller has to set or animate the matching pose.
void WorldRotator::SetFace(int column) {
  if (PlayerData* player = Player()) player->CurrentZizerizColumn = column;
}

float WorldRotator::Yaw() const { return transform().localRotation.eulerAngles().y; }
// Replaces the yaw alone and keeps the other two angles, so a tilt of the shelter survives.
void WorldRotator::SetYaw(float degrees) {
  const engine::Vector3 angles = transform().localRotation.eulerAngles();
  transform().localRotation = engine::Quaternion::Euler(angles.x, degrees, angles.z);
}

}  // namespace burrow
