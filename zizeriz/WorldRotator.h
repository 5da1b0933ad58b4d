#pragma once

#include <functional>

#include "backend/records/GameUiTypes.h"
#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace burrow {

// Turns the shelter, the object it sits on, a quarter turn about the vertical axis per step,
// between its four faces: on a horizontal swipe, on an indicator's arrow or on request. Face
// k shows when the object stands k quarter turns from its rest rotation. Any open pop-up,
// dialog or screen that forbids it refuses a turn; during the tutorial only faces 0 and 1
// exist, in the directions the tutorial allows.
class WorldRotator : public Singleton<WorldRotator> {
 public:
  static constexpr float SWIPE_THRESHOLD = 300;

  // ---- set in the scene
  float _duration = 0;  // seconds of one quarter turn; 0 or less turns at once, silently
  bool _canDebug = false;
  bool detectSwipeOnlyAfterRelease = false;

  // One quarter turn, left to the next face, right to the previous one, when allowed.
  void Rotate(bool toLeft);
  void RotateFromIndicators(bool toLeft) { Rotate(toLeft); }
  // Turns step by step to `column`, waiting for each turn; a refused turn is skipped, so it
  // may end on another face.
  engine::Task<void> RotateToColumn(int column);
  // `callback` runs once `column` is in view and no turn animates. When the turns end on
  // another face it is dropped, with a log line.
  void RotateToColumnWithCallback(int column, std::function<void()> callback);
  // The tutorial resumes on face 1: there at once, without an animation or event.
  void RotationFromResumingFTUE();
  // The world view opening outside the tutorial brings face 0 back at once.
  void ScreenHasChanged(ScreenType screen);
  void EnableFaces(bool enableAllFaces);
  // True forbids every turn (by swipe and on request); false allows them again.
  void LockRotation(bool rotationLocked) { _canRotateRepairTutorial = !rotationLocked; }
  bool RotationLocked() const { return !_canRotateRepairTutorial; }

  // ---- the tutorial's step callbacks
  void FTUEDisable();
  void FTUEEnableLeftRotation();
  void FTUEEnableRightRotation();
  // A step whose room stands on face 0 while the shelter shows face 1: back to face 0 at
  // once, then no turning by the player.
  void FTUETurnBackToFirstFace();
  void FTUETurnToSecondFace();
  void CheckFTUEStepCompleted();
  void FTUEResetState() { _ftueState = false; }
  void FTUECompleted();

  // ---- screens above this layer report here (the scene connects them)
  void SetWorldView(bool shown) { _worldView = shown; }
  void SetLeaderboardActive(bool active) { _leaderboardActive = active; }
  void SetPillageReportActive(bool active) { _pillageReportActive = active; }

  bool IsRotating() const { return _isRotating; }
  // Some RotateToColumnWithCallback still waits for its face.
  bool WaitingForColumn() const { return _columnWaits > 0; }
  bool OnlyTwoColumns() const { return _onlyTwoColumns; }
  // Some pop-up, dialog or screen forbids turning now.
  bool Blocked() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Subscribe(bool add);
  engine::Routine TurnAnimation(engine::Quaternion from, engine::Quaternion to);
  engine::Routine WaitForColumn(int column, std::function<void()> callback, engine::Task<void> turns);
  void TestSwipe();
  void SetFace(int column);
  void SetYaw(float degrees);
  float Yaw() const;

  engine::Quaternion _restRotation{};  // face 0
  engine::Quaternion _deltaRotation{};
  engine::Vector2 fingerUp{}, fingerDown{};
  bool _worldView = false;
  bool _canRotate = true;
  bool _canRotateLeft = true, _canRotateRight = true;
  bool _isRotating = false;
  bool _helpOpened = false;
  bool _ftueState = false;
  bool _onlyTwoColumns = true;
  bool _dialogOpened = false, _zizerizPopupInformationUpgradeOpen = false, _claimLootPopupIsOpen = false,
       _marketPopupIsOpen = false, _popupSettingsIsOpen = false, _openCratePopupIsOpen = false,
       _trainingWarningMovementPopupIsOpen = false, _newEventPopupIsOpen = false,
       _explorersEquipmentWarningPopupIsOpen = false, _globalLocationSelectionPopupIsOpen = false,
       _unlockNewLocationPopupIsOpen = false, _loadingSpinnerIsVisible = false, _leaderboardActive = false,
       _pillageReportActive = false;
  bool _canRotateRepairTutorial = true;
  int _columnWaits = 0;
};

}  // namespace burrow
