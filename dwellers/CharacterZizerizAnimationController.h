#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dwellers/ZizerizModuleWaypoint.h"
#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class CharacterBase;

// A dweller character's behaviour inside its room: walks the room's loop, rests standing or
// on a chair, works, trains and repairs at the room's action places, runs out by the door
// when moved and in when it arrives, and writes the character's animator bools. Its room's
// waypoints manager hands it the markers and calls the requests.
class CharacterZizerizAnimationController : public engine::Component {
 public:
  enum class CharacterZizerizState : int32_t {
    NONE = 0,
    IDLE = 1,
    WALKING = 2,
    RUNNING = 3,  // out to the door or in from it
    TRAINING = 4,
    COOKING = 5,
    ACCOUNTING = 6,
    SITTING = 7,
    GOING_TO_IDLE = 8,
    REPAIRING = 9,
    GUNPOWDER = 10,
  };
  using State = CharacterZizerizState;
  using Waypoint = ZizerizModuleWaypoint;
  using WaypointType = ZizerizModuleWaypoint::ZizerizModuleWaypointType;
  using Action = ZizerizModuleWaypoint::ZizerizModuleUnitActionType;
  using Waypoints = std::vector<engine::Ref<ZizerizModuleWaypoint>>;

  // The animator bools, in the order they are written.
  static const std::vector<std::string>& AnimatorBools();
  // The state an action place serves; NONE for none.
  static State ServedState(Action action);
  // The characters' in-room animation controller: a state per action reading the bools, the
  // stop state after each action (`stopSeconds` of game time).
  static std::shared_ptr<const engine::AnimatorController> ZizerizAnimator(float stopSeconds = 0.5f);

  CharacterZizerizState CurrentState() const { return _currentState; }
  void set_CurrentState(CharacterZizerizState state) { _currentState = state; }
  CharacterBase* Character() const { return _character.get(); }
  ZizerizModuleWaypoint* CurrentWaypoint() const { return _currentWaypoint.get(); }
  bool IsDoingAnAction() const { return _isDoingAnAction; }
  bool CanMove() const { return _canMove; }
  float RestTimer() const { return _restartMovementDelay; }
  float RemainingTimeWalking() const { return _remainingTimeWalking; }
  engine::Vector3 Target() const { return _currentWaypointPosition; }

  // ---- editor values
  engine::Ref<engine::Transform> _movableObject;  // origin of the facing; the character's own when unset
  engine::Ref<engine::Transform> _rotableObject;  // the part that turns; the character's own when unset
  float _timeToRecoverAfterSelection = 2;
  bool _canDebug = false;
  float _minDelayToResumeWalkingAfterTraining = 5, _maxDelayToResumeWalkingAfterTraining = 15;
  float _minTimeOnWalkingState = 5, _maxTimeOnWalkingState = 15;
  float _minTimeOnIdleState = 5, _maxTimeOnIdleState = 15;
  float _minDelayToResumeWalkingAfterEnteringModule = 5, _maxDelayToResumeWalkingAfterEnteringModule = 15;

  // ---- the room manager's calls
  void SetWaypoints(Waypoints walkable, Waypoints action, Waypoints enter, engine::Ref<ZizerizModuleWaypoint> exit);
  void Init(std::shared_ptr<const engine::AnimatorController> animator, float probabilityToRestSitting,
            float characterExitSpeed, float minDistanceToStop);
  void Idle();
  void Train();
  void DirectTrain();
  void Cook() { DoActionBasedOnState(State::COOKING); }
  void Account() { DoActionBasedOnState(State::ACCOUNTING); }
  void Repair() { DoActionBasedOnState(State::REPAIRING); }
  void Sit() { DoActionBasedOnState(State::SITTING); }
  void Gunpowder() { DoActionBasedOnState(State::GUNPOWDER); }
  void DirectCook() { DoActionBasedOnStateDirectly(State::COOKING); }
  void DirectAccount() { DoActionBasedOnStateDirectly(State::ACCOUNTING); }
  void DirectRepair() { DoActionBasedOnStateDirectly(State::REPAIRING); }
  void DirectGunpowder() { DoActionBasedOnStateDirectly(State::GUNPOWDER); }
  void StopCurrentAction();
  void StopMovement();
  void ExitRoom(const std::string& oldModule, const std::string& newModule);
  void EnterRoom();
  // The animator left `state`; only the stop state ends an action.
  void AnimationHasFinished(const std::string& state);
  void Selection(CharacterBase& character);
  void MoveToExitRoom();
  void EnableMovement();
  void SetRotation(engine::Quaternion rotation);
  void CheckIfShouldStopMoving() {}

  // ---- the free-waypoint choices (first hit in the designer's order wins)
  ZizerizModuleWaypoint* GetFreeIdleWaypoint() const;
  ZizerizModuleWaypoint* GetFreeEnterWaypoint() const;
  ZizerizModuleWaypoint* GetFreeChair() const;
  // A chair when one is free and the draw is at most the probability, else a free enter marker.
  ZizerizModuleWaypoint* GetFreeRestWaypoint() const;
  ZizerizModuleWaypoint* GetFreeActionWaypoint(State state) const;
  // The position in the walking loop.
  int ResumeMovementIndex() const { return _currentWaypointIndex; }
  // The end of a rest: the action's stop when busy, else a walk from a drawn loop marker.
  void ResumeMovement();
  // The loop's next marker, back to the first after the last.
  void GoToNextWaypoint();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void DoActionBasedOnState(State state);
  void DoActionBasedOnStateDirectly(State state);
  void UpdateAnimationState(Action action);
  void MovementStep(float deltaTime);
  void Arrive();
  void StartAction(ZizerizModuleWaypoint& waypoint);
  void StopAndRecover();
  void TargetWaypoint(ZizerizModuleWaypoint& waypoint);
  void ReleaseCurrentWaypoint();
  void FaceForward();
  void FaceTarget();
  void SetState(State state) { _currentState = state; }
  engine::Transform& Movable() const;
  engine::Transform& Rotable() const;
  engine::Animator* CharacterAnimator() const;
  std::string Name() const;

  CharacterZizerizState _currentState = CharacterZizerizState::NONE;
  bool _canMove = false;
  engine::Ref<CharacterBase> _character;
  float _restartMovementDelay = 0;
  int _currentWaypointIndex = 0;
  engine::Vector3 _currentWaypointPosition{};
  int _waypointsAmount = 0, _waypointsActionAmount = 0, _waypointsEnterAmount = 0;
  engine::Ref<ZizerizModuleWaypoint> _currentWaypoint;
  bool _waitingForExit = false;
  bool _waitForAnimatingStop = false;
  float _remainingTimeWalking = 0;
  bool _isDoingAnAction = false;
  float _probabilityToRestSitting = 0.25f;
  std::shared_ptr<const engine::AnimatorController> _zizerizCharacterAnimator;
  Waypoints _waypoints, _waypointsAction;
  engine::Ref<ZizerizModuleWaypoint> _waypointExit;
  Waypoints _waypointsEnter;
  engine::Ref<engine::Animator> _animator;
  float _characterExitSpeed = 24;
  float _minDistanceToStop = 0.1f;
  std::string _newModule, _oldModule;
  int64_t _faceForwardFrame = -1;  // the frame that asked; the turn comes on a later one
};

// Tells the character's controller when its animator leaves a state; on the animator's
// object, the controller found on it or its parents on the first state left.
class CharacterZizerizAnimationBehavior : public engine::Component {
 public:
  CharacterZizerizAnimationController* _controller = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StateExited(engine::Animator& animator, const std::string& state);
  engine::Ref<engine::Animator> _animator;
};

}  // namespace burrow
