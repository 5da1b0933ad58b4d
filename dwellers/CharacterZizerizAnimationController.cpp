/*
 * Walks a character around its room, sends it to rest or work, and takes it through the door. Each
 * frame Update either moves it towards the current waypoint or counts down the delay until it
 * walks again; Arrive decides what a reached waypoint leads to. Rest, entry and work places are
 * claimed through their InUse flag, and ReleaseCurrentWaypoint gives back the one held. Stopping
 * an action waits for the animator, whose behaviour component reports the state it left to
 * AnimationHasFinished. SetState must come before UpdateAnimationState, which derives the
 * animator's flags from the state.
 */
#include "dwellers/CharacterZizerizAnimationController.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using State = CharacterZizerizAnimationController::State;
using Action = CharacterZizerizAnimationController::Action;
using WaypointType = CharacterZizerizAnimationController::WaypointType;

// Walking times and pauses come from the shared generator, so seeding it repeats them.
float Draw(float min, float max) { return engine::SharedRandom().Range(min, max); }

// The states whose animation must stop before the character may leave the room. REPAIRING is not
// among them, so ExitRoom lets a repairing character run at once.
bool IsActionState(State state) {
  return state == State::TRAINING || state == State::COOKING || state == State::ACCOUNTING ||
         state == State::SITTING || state == State::GUNPOWDER;
}

}  // namespace

// The order is a contract: UpdateAnimationState pairs these names with its values by index, so a
// name added here needs its value at the same place there.
const std::vector<std::string>& CharacterZizerizAnimationController::AnimatorBools() {
  static const std::vector<std::string> kBools = {
      "idle",         "walking",      "running",    "sitting",     "cooking_0", "cooking_1",   "cooking",
      "accounting_0", "accounting_1", "accounting", "repairing_0", "repairing", "pushUp",      "burpee",
      "sitUp",        "training",     "gunpowder_0", "gunpowder_1", "gunpowder"};
  return kBools;
}

// Folds the variants of a job into one state, for instance TRAINING_0 to TRAINING_2 into TRAINING.
// NONE means the waypoint offers no work.
State CharacterZizerizAnimationController::ServedState(Action action) {
  switch (action) {
    case Action::TRAINING_0:
    case Action::TRAINING_1:
    case Action::TRAINING_2:
      return State::TRAINING;
    case Action::COOKING_0:
    case Action::COOKING_1:
      return State::COOKING;
    case Action::ACCOUNTING_0:
    case Action::ACCOUNTING_1:
      return State::ACCOUNTING;
    case Action::SITTING_0:
      return State::SITTING;
    case Action::REPAIRING_0:
      return State::REPAIRING;
    case Action::GUNPOWDER_0:
    case Action::GUNPOWDER_1:
      return State::GUNPOWDER;
    case Action::NONE:
      break;
  }
  return State::NONE;
}

// Lists each pose with the flags that belong to it. A job's variant carries two, such as cooking_1
// and cooking, and UpdateAnimationState sets the first from the action and the second from the
// state. The names must come from AnimatorBools, as no others are ever set there.
std::shared_ptr<const engine::AnimatorController> CharacterZizerizAnimationController::ZizerizAnimator(
    float stopSeconds) {
  std::vector<engine::AnimatorState> states = {
      {"Idle", {"idle"}, false},
      {"Walking", {"walking"}, false},
      {"Running", {"running"}, false},
      {"Sitting", {"sitting"}, true},
      {"Cooking 0", {"cooking_0", "cooking"}, true},
      {"Cooking 1", {"cooking_1", "cooking"}, true},
      {"Accounting 0", {"accounting_0", "accounting"}, true},
      {"Accounting 1", {"accounting_1", "accounting"}, true},
      {"Repairing", {"repairing_0", "repairing"}, true},
      {"Push Up", {"pushUp", "training"}, true},
      {"Burpee", {"burpee", "training"}, true},
      {"Sit Up", {"sitUp", "training"}, true},
      {"Gunpowder 0", {"gunpowder_0", "gunpowder"}, true},
      {"Gunpowder 1", {"gunpowder_1", "gunpowder"}, true},
  };
  return std::make_shared<const engine::AnimatorController>(
      engine::AnimatorController{"Character Zizeriz", AnimatorBools(), std::move(states), stopSeconds});
}

// ---- set-up

void CharacterZizerizAnimationController::Awake() {
  // The event fires for every character's selection; Selection ignores those that are not its own.
  CharacterBase::OnSelected.Add(this, &CharacterZizerizAnimationController::Selection);
}

void CharacterZizerizAnimationController::OnDestroy() { CharacterBase::OnSelected.Remove(this, &CharacterZizerizAnimationController::Selection); }

void CharacterZizerizAnimationController::SetWaypoints(Waypoints walkable, Waypoints action, Waypoints enter,
                                                        engine::Ref<ZizerizModuleWaypoint> exit) {
  // The amounts below mirror the list sizes and serve as random range and modulus, so lists and
  // amounts must change together.
  _waypoints = std::move(walkable);
  _waypointsAction = std::move(action);
  _waypointsEnter = std::move(enter);
  _waypointExit = std::move(exit);
  _waypointsAmount = static_cast<int>(_waypoints.size());
  _waypointsActionAmount = static_cast<int>(_waypointsAction.size());
  _waypointsEnterAmount = static_cast<int>(_waypointsEnter.size());
}

void CharacterZizerizAnimationController::Init(std::shared_ptr<const engine::AnimatorController> animator,
                                                float probabilityToRestSitting, float characterExitSpeed,
                                                float minDistanceToStop) {
  CharacterBase* character = GetComponent<CharacterBase>();
  // Without a CharacterBase nothing is set, not even the speeds.
  if (!character) return;
  _character = character->refAs<CharacterBase>();
  // The animator is asked of the character below, so a missing model is built first.
  if (!character->Model() && character->_unitInfoData) character->SetModel(*character->_unitInfoData);
  _zizerizCharacterAnimator = std::move(animator);
  if (engine::Animator* anim = character->Animator()) {
    anim->SetController(_zizerizCharacterAnimator);
    // MovementStep sets the position itself; root motion from the clips would move the character a
    // second time.
    anim->applyRootMotion = false;
    _animator = anim->refAs<engine::Animator>();
    // Init may run again on the same animator; a second behaviour would report every state exit
    // twice.
    if (!anim->GetComponent<CharacterZizerizAnimationBehavior>()) {
      anim->gameObject().AddComponent<CharacterZizerizAnimationBehavior>();
    }
  } else {
    _animator = nullptr;
  }
  _probabilityToRestSitting = probabilityToRestSitting;
  _characterExitSpeed = characterExitSpeed;
  _minDistanceToStop = minDistanceToStop;
}

// ---- free waypoints

ZizerizModuleWaypoint* CharacterZizerizAnimationController::GetFreeIdleWaypoint() const {
  // Takes the first free place in list order and does not claim it, which is left to the caller.
  // References to places that are gone are skipped.
  for (const auto& ref : _waypointsEnter) {
    if (ZizerizModuleWaypoint* w = ref.get(); w && !w->InUse()) return w;
  }
  return nullptr;
}

ZizerizModuleWaypoint* CharacterZizerizAnimationController::GetFreeEnterWaypoint() const {
  for (const auto& ref : _waypointsEnter) {
    ZizerizModuleWaypoint* w = ref.get();
    // Narrower than the idle search: only a DOOR_ENTER place makes Arrive raise the enter event.
    if (w && w->Type() == WaypointType::DOOR_ENTER && !w->InUse()) return w;
  }
  return nullptr;
}

ZizerizModuleWaypoint* CharacterZizerizAnimationController::GetFreeChair() const {
  for (const auto& ref : _waypointsAction) {
    ZizerizModuleWaypoint* w = ref.get();
    if (w && !w->InUse() && w->Type() == WaypointType::ACTION && w->Action() == Action::SITTING_0) return w;
  }
  return nullptr;
}

ZizerizModuleWaypoint* CharacterZizerizAnimationController::GetFreeRestWaypoint() const {
  if (ZizerizModuleWaypoint* chair = GetFreeChair()) {
    // The number is drawn only when a chair is free. With a probability of 0.3, a draw of 0.25
    // takes the chair and 0.6 falls through to the idle places.
    if (engine::SharedRandom().Value() <= _probabilityToRestSitting) return chair;
  }
  return GetFreeIdleWaypoint();
}

ZizerizModuleWaypoint* CharacterZizerizAnimationController::GetFreeActionWaypoint(State state) const {
  // ServedState also gives NONE for places without work, so without this check a request for NONE
  // would match them.
  if (state == State::NONE) return nullptr;
  for (const auto& ref : _waypointsAction) {
    ZizerizModuleWaypoint* w = ref.get();
    if (w && !w->InUse() && ServedState(w->Action()) == state) return w;
  }
  return nullptr;
}

// ---- frames

void CharacterZizerizAnimationController::Update() {
  CharacterBase* character = _character.get();
  // Time stands still for a dweller outside: neither movement nor the pending delay advances.
  if (character && character->_unitInfoData && character->_unitInfoData->IsOutsideZizeriz) return;
  // The turn asked for by FaceForward comes one frame later: requested in frame 100, it is applied
  // in 101. A value of -1 means none is pending.
  if (_faceForwardFrame >= 0 && engine().frameCount() > _faceForwardFrame) {
    _faceForwardFrame = -1;
    Rotable().localRotation = engine::Quaternion::identity();
  }
  const float dt = engine().deltaTime();
  if (_canMove) {
    MovementStep(dt);
  } else if (_restartMovementDelay > 0) {
    _restartMovementDelay -= dt;
    // Zero means no delay is pending, so a character that has used up its delay is resumed once
    // and not on every frame.
    if (_restartMovementDelay <= 0) {
      _restartMovementDelay = 0;
      ResumeMovement();
    }
  }
}

void CharacterZizerizAnimationController::ResumeMovement() {
  // A character at work or on a chair has to stop its animation first. The delay is 0 by now, so
  // nothing more happens until AnimationHasFinished sets a new one, and the next call here then
  // walks.
  if (_isDoingAnAction) {
    SetState(State::IDLE);
    _waitForAnimatingStop = true;
    UpdateAnimationState(Action::NONE);
    return;
  }
  // Gives back the place it rested or worked at before it joins the loop.
  ReleaseCurrentWaypoint();
  _remainingTimeWalking = Draw(_minTimeOnWalkingState, _maxTimeOnWalkingState);
  SetState(State::WALKING);
  UpdateAnimationState(Action::NONE);
  if (_waypoints.empty()) {
    // A room without a loop: stand until the next rest.
    _canMove = false;
    SetState(State::IDLE);
    _restartMovementDelay = Draw(_minTimeOnIdleState, _maxTimeOnIdleState);
    UpdateAnimationState(Action::NONE);
    return;
  }
  _canMove = true;
  // The loop is joined at a random marker and followed in list order from there.
  _currentWaypointIndex = engine::SharedRandom().Range(0, _waypointsAmount);
  if (ZizerizModuleWaypoint* w = _waypoints[static_cast<size_t>(_currentWaypointIndex)].get()) TargetWaypoint(*w);
}

void CharacterZizerizAnimationController::GoToNextWaypoint() {
  if (_waypoints.empty()) return;
  // Wraps round at the end: with three markers the index runs 0, 1, 2, 0.
  _currentWaypointIndex = (_currentWaypointIndex + 1) % _waypointsAmount;
  // If this marker is gone the old target stays. Being already reached, it brings the character
  // here again next frame, and the index moves past the gap.
  if (ZizerizModuleWaypoint* w = _waypoints[static_cast<size_t>(_currentWaypointIndex)].get()) TargetWaypoint(*w);
}

void CharacterZizerizAnimationController::MovementStep(float deltaTime) {
  ZizerizModuleWaypoint* target = _currentWaypoint.get();
  // The walking time runs only towards plain markers. On the way to a work place it is held,
  // otherwise the character could be diverted to a rest before it gets there.
  if (_currentState == State::WALKING && (!target || target->Action() == Action::NONE)) {
    _remainingTimeWalking -= deltaTime;
    if (_remainingTimeWalking <= 0) {
      _remainingTimeWalking = 0;
      SetState(State::GOING_TO_IDLE);
      ReleaseCurrentWaypoint();
      // With no free rest place the old target stays, and the character goes idle when it reaches
      // that one.
      if (ZizerizModuleWaypoint* rest = GetFreeRestWaypoint()) {
        if (_canDebug) engine::Log::Info(Name() + " is going to be Idle to waypoint " + rest->gameObject().name());
        // Claimed at the start of the walk, so that nobody else picks the place meanwhile.
        rest->set_InUse(true);
        TargetWaypoint(*rest);
      }
    }
  }
  FaceTarget();
  float speed = _characterExitSpeed;
  // Strolling uses the dweller's own speed, or 0 without data; running in or out uses the exit
  // speed.
  if (_currentState == State::WALKING || _currentState == State::GOING_TO_IDLE) {
    const CharacterBase* character = _character.get();
    speed = character && character->_unitInfoData ? character->_unitInfoData->BaseData.ZizerizSpeedMovement : 0;
  }
  engine::Transform& self = transform();
  // Both positions are local, so the character and its waypoints must lie in the same space.
  const engine::Vector3 to = _currentWaypointPosition - self.localPosition;
  const float distance = to.magnitude();
  const float step = speed * deltaTime;
  // A step that would overshoot lands exactly on the target. With 0.5 to go and a step of 0.02 it
  // covers 0.04 of the way; a distance of 0 takes the first branch and is never divided by.
  self.localPosition = step >= distance ? _currentWaypointPosition : self.localPosition + to * (step / distance);
  if (engine::Vector3::Distance(self.localPosition, _currentWaypointPosition) <= _minDistanceToStop) Arrive();
}

void CharacterZizerizAnimationController::Arrive() {
  ZizerizModuleWaypoint* reached = _currentWaypoint.get();
  if (!reached) {
    // The marker went with its room: stand where it was.
    _canMove = false;
    SetState(State::IDLE);
    UpdateAnimationState(Action::NONE);
    return;
  }
  if (_canDebug) engine::Log::Info(Name() + " reaches waypoint: " + reached->gameObject().name());
  // The order of the checks matters: the door out comes first, then work places, then the end of a
  // walk to a rest, and last the entry and plain markers.
  if (reached->Type() == WaypointType::DOOR_EXIT) {
    _canMove = false;
    SetState(State::IDLE);
    UpdateAnimationState(Action::NONE);
    // The names are emptied before the event goes out, so a move is reported once and a listener
    // that starts another exit does not have its names wiped.
    const std::string oldModule = std::exchange(_oldModule, {});
    const std::string newModule = std::exchange(_newModule, {});
    // Without both names there is no move to report, and the character stays at the door with no
    // delay running.
    if (oldModule.empty() || newModule.empty()) {
      _restartMovementDelay = 0;
      _remainingTimeWalking = 0;
    } else if (CharacterBase* character = _character.get(); character && character->_unitInfoData) {
      GameEvents::OnCharacterAnimationExitModule.Invoke(*character->_unitInfoData, oldModule, newModule);
    }
    return;
  }
  // Checked before GOING_TO_IDLE because a chair is an ACTION place too, and resting on it has to
  // go through StartAction.
  if (reached->Type() == WaypointType::ACTION) {
    reached->set_InUse(true);
    StartAction(*reached);
    return;
  }
  if (_currentState == State::GOING_TO_IDLE) {
    // Reached a standing rest place: it pauses for a drawn time and then ResumeMovement walks on.
    SetState(State::IDLE);
    _canMove = false;
    UpdateAnimationState(Action::NONE);
    _restartMovementDelay = Draw(_minTimeOnIdleState, _maxTimeOnIdleState);
    FaceForward();
    return;
  }
  if (reached->Type() != WaypointType::DOOR_ENTER) {
    // Plain markers are only passed, without a stop or a change of state.
    GoToNextWaypoint();
    return;
  }
  _canMove = false;
  _restartMovementDelay = Draw(_minDelayToResumeWalkingAfterEnteringModule, _maxDelayToResumeWalkingAfterEnteringModule);
  FaceForward();
  SetState(State::IDLE);
  UpdateAnimationState(Action::NONE);
  if (CharacterBase* character = _character.get(); character && character->_unitInfoData) {
    // Raised last, so that work a listener starts is not overwritten by the idle state and the
    // delay set above.
    GameEvents::OnCharacterAnimationEnterModule.Invoke(*character->_unitInfoData);
  }
}

void CharacterZizerizAnimationController::StartAction(ZizerizModuleWaypoint& waypoint) {
  const Action action = waypoint.Action();
  const State state = ServedState(action);
  if (state == State::NONE) return;
  // Read before SetState replaces it; it tells a rest on the chair from an order to sit.
  const bool wasGoingToIdle = _currentState == State::GOING_TO_IDLE;
  SetState(state);
  if (state == State::SITTING) {
    // Sitting has no variant flag, so the state alone selects the pose.
    UpdateAnimationState(Action::NONE);
    if (_canDebug) engine::Log::Info("Going to idle and <b>Sit</b>");
    // A rest ends after the drawn time. A character ordered to sit gets 0, which starts no
    // countdown, and stays until something else moves it.
    _restartMovementDelay = wasGoingToIdle ? Draw(_minTimeOnIdleState, _maxTimeOnIdleState) : 0;
  } else {
    UpdateAnimationState(action);
    _restartMovementDelay = 0;
  }
  _isDoingAnAction = true;
  // The place's own rotation decides which way the worker faces.
  Rotable().localRotation = waypoint.transform().localRotation;
  _remainingTimeWalking = 0;
  _canMove = false;
}

// ---- requests

void CharacterZizerizAnimationController::Idle() {
  // Puts the character on an idle place at once, without a walk. If none is free, it is left as it
  // was.
  ZizerizModuleWaypoint* place = GetFreeIdleWaypoint();
  if (!place) return;
  place->set_InUse(true);
  _currentWaypoint = place->refAs<ZizerizModuleWaypoint>();
  _currentWaypointPosition = place->transform().localPosition;
  _canMove = false;
  transform().set_position(place->transform().position());
  SetState(State::IDLE);
  UpdateAnimationState(Action::NONE);
  _restartMovementDelay = Draw(_minTimeOnIdleState, _maxTimeOnIdleState);
}

void CharacterZizerizAnimationController::Train() {
  // Cleared first, because DoActionBasedOnState refuses a character that is already doing
  // something.
  _isDoingAnAction = false;
  DoActionBasedOnState(State::TRAINING);
}

void CharacterZizerizAnimationController::DirectTrain() {
  // Already training, it keeps its place; going on would move it to another one.
  if (_currentState == State::TRAINING) return;
  _isDoingAnAction = false;
  DoActionBasedOnStateDirectly(State::TRAINING);
}

void CharacterZizerizAnimationController::DoActionBasedOnState(State state) {
  if (_isDoingAnAction) return;
  // Searched before the current place is released, so the character cannot be given the place it
  // already holds, and a failed search changes nothing.
  ZizerizModuleWaypoint* place = GetFreeActionWaypoint(state);
  if (!place) return;
  ReleaseCurrentWaypoint();
  place->set_InUse(true);
  TargetWaypoint(*place);
  _canMove = true;
  // It walks there under the WALKING state; Arrive starts the work through the place's ACTION
  // type.
  SetState(State::WALKING);
  UpdateAnimationState(Action::NONE);
}

void CharacterZizerizAnimationController::DoActionBasedOnStateDirectly(State state) {
  if (_isDoingAnAction) return;
  ZizerizModuleWaypoint* place = GetFreeActionWaypoint(state);
  if (!place) return;
  ReleaseCurrentWaypoint();
  place->set_InUse(true);
  TargetWaypoint(*place);
  // Skips the walk that DoActionBasedOnState makes and starts the work in the same call.
  transform().localPosition = _currentWaypointPosition;
  StartAction(*place);
}

void CharacterZizerizAnimationController::StopCurrentAction() {
  // The doing flag is left set on purpose of the wait: until the animator reports its stop,
  // DoActionBasedOnState turns new work away.
  if (!_isDoingAnAction) return;
  SetState(State::IDLE);
  _waitForAnimatingStop = true;
  UpdateAnimationState(Action::NONE);
}

void CharacterZizerizAnimationController::AnimationHasFinished(const std::string& state) {
  const auto* controller = _zizerizCharacterAnimator.get();
  // Reports for other states are ignored. Without a controller the name falls back to "Stop".
  if (state != (controller ? controller->stopState : std::string("Stop"))) return;
  _isDoingAnAction = false;
  // An exit that waited for the animation goes first and starts at once; otherwise the character
  // turns forward and pauses before it walks again.
  if (_waitingForExit) {
    _waitingForExit = false;
    _canMove = true;
  } else if (_waitForAnimatingStop) {
    _waitForAnimatingStop = false;
    FaceForward();
    _restartMovementDelay = Draw(_minDelayToResumeWalkingAfterTraining, _maxDelayToResumeWalkingAfterTraining);
  }
}

void CharacterZizerizAnimationController::ExitRoom(const std::string& oldModule, const std::string& newModule) {
  // Kept until the door is reached, where Arrive hands them to the exit event.
  _oldModule = oldModule;
  _newModule = newModule;
  ReleaseCurrentWaypoint();
  // Has to be read before the state becomes RUNNING below, which would hide the work it was doing.
  if (IsActionState(_currentState)) _waitingForExit = true;
  if (ZizerizModuleWaypoint* door = _waypointExit.get()) {
    TargetWaypoint(*door);
  } else {
    // Without a door the last target position stays the goal. Arrive then finds no waypoint there
    // and leaves the character standing idle.
    _currentWaypoint = nullptr;
  }
  SetState(State::RUNNING);
  UpdateAnimationState(Action::NONE);
  // A working character stays put until AnimationHasFinished lets it go.
  if (!_waitingForExit) _canMove = true;
  if (_canDebug) {
    const CharacterBase* character = _character.get();
    const std::string uid = character && character->_unitInfoData ? character->_unitInfoData->UID : std::string();
    engine::Log::Info("Exit Room, " + uid + " - from " + oldModule + " to " + newModule);
  }
}

void CharacterZizerizAnimationController::EnterRoom() {
  ReleaseCurrentWaypoint();
  // Placed at the door before it is activated, so it does not appear at its old spot.
  if (ZizerizModuleWaypoint* door = _waypointExit.get()) transform().localPosition = door->transform().localPosition;
  gameObject().SetActive(true);
  ZizerizModuleWaypoint* place = GetFreeEnterWaypoint();
  if (!place) {
    // No free place inside: it stops at the door, and its work there still starts.
    _currentWaypoint = nullptr;
    // The goal becomes its own position, so no earlier target is left to walk to.
    _currentWaypointPosition = transform().localPosition;
    _canMove = false;
    _restartMovementDelay =
        Draw(_minDelayToResumeWalkingAfterEnteringModule, _maxDelayToResumeWalkingAfterEnteringModule);
    SetState(State::IDLE);
    UpdateAnimationState(Action::NONE);
    if (CharacterBase* character = _character.get(); character && character->_unitInfoData) {
      GameEvents::OnCharacterAnimationEnterModule.Invoke(*character->_unitInfoData);
    }
    return;
  }
  // It runs from the door to this place, and Arrive raises the enter event there.
  place->set_InUse(true);
  TargetWaypoint(*place);
  SetState(State::RUNNING);
  UpdateAnimationState(Action::NONE);
  _canMove = true;
}

void CharacterZizerizAnimationController::Selection(CharacterBase& character) {
  if (&character != _character.get() || !character._unitInfoData) return;
  const UnitInfoData& dweller = *character._unitInfoData;
  // On its way to any of its four trainings, a tap does not stop it.
  if (dweller.IsTraining || dweller.IsAccountTraining || dweller.IsFoodTraining || dweller.IsGunpowderTraining) return;
  // Only a stroll is interrupted by a tap; resting, working or running to a door goes on.
  if (_currentState != State::WALKING) return;
  StopAndRecover();
}

void CharacterZizerizAnimationController::StopMovement() {
  // Unlike a tap, this also halts a run.
  if (_currentState != State::WALKING && _currentState != State::RUNNING) return;
  StopAndRecover();
}

void CharacterZizerizAnimationController::StopAndRecover() {
  _canMove = false;
  SetState(State::IDLE);
  // Once this time is over, Update calls ResumeMovement, which releases the kept target and joins
  // the loop anew.
  _restartMovementDelay = _timeToRecoverAfterSelection;
  Rotable().localRotation = engine::Quaternion::identity();
  UpdateAnimationState(Action::NONE);
}

void CharacterZizerizAnimationController::MoveToExitRoom() {
  // Jumps to the door without a walk; Arrive is not involved, so no exit event is raised.
  if (ZizerizModuleWaypoint* door = _waypointExit.get()) transform().localPosition = door->transform().localPosition;
  _canMove = false;
  SetState(State::IDLE);
}

void CharacterZizerizAnimationController::EnableMovement() {
  _canMove = true;
  // StartAction leaves the walking time at 0, with which a walking character would turn to a rest
  // on its next step.
  _remainingTimeWalking = Draw(_minTimeOnWalkingState, _maxTimeOnWalkingState);
}

void CharacterZizerizAnimationController::SetRotation(engine::Quaternion rotation) { Rotable().localRotation = rotation; }

// ---- helpers

void CharacterZizerizAnimationController::UpdateAnimationState(Action action) {
  engine::Animator* animator = CharacterAnimator();
  if (!animator) return;
  const State s = _currentState;
  // Job flags come from the state and variant flags from the action: COOKING with COOKING_1 sets
  // cooking and cooking_1. Passing NONE therefore clears all variants.
  const bool values[] = {
      s == State::IDLE,           s == State::WALKING,           s == State::RUNNING,
      s == State::SITTING,        action == Action::COOKING_0,   action == Action::COOKING_1,
      s == State::COOKING,        action == Action::ACCOUNTING_0, action == Action::ACCOUNTING_1,
      s == State::ACCOUNTING,     action == Action::REPAIRING_0, s == State::REPAIRING,
      action == Action::TRAINING_0, action == Action::TRAINING_1, action == Action::TRAINING_2,
      s == State::TRAINING,       action == Action::GUNPOWDER_0, action == Action::GUNPOWDER_1,
      s == State::GUNPOWDER,
  };
  const auto& names = AnimatorBools();
  for (size_t i = 0; i < names.size(); ++i) animator->SetBool(names[i], values[i]);
}

void CharacterZizerizAnimationController::TargetWaypoint(ZizerizModuleWaypoint& waypoint) {
  _currentWaypoint = waypoint.refAs<ZizerizModuleWaypoint>();
  // The position is copied, so the walk can finish even if the waypoint is destroyed on the way.
  // Claiming the place is up to the caller.
  _currentWaypointPosition = waypoint.transform().localPosition;
}

void CharacterZizerizAnimationController::ReleaseCurrentWaypoint() {
  // Clears only the claim; the reference stays, and a waypoint that is gone is skipped.
  if (ZizerizModuleWaypoint* current = _currentWaypoint.get()) current->set_InUse(false);
}

void CharacterZizerizAnimationController::FaceForward() { _faceForwardFrame = engine().frameCount(); }

void CharacterZizerizAnimationController::FaceTarget() {
  const engine::Vector3 along = _currentWaypointPosition - Movable().localPosition;
  // So close to the target there is no usable direction to look along.
  if (along.magnitude() < 1e-5f) return;
  engine::Transform& turning = Rotable();
  const engine::Quaternion look = engine::Quaternion::LookRotation(along, {0, 1, 0});
  // The target is in the dwellers container's space.
  const engine::Transform* container = transform().parent();
  // The direction is local to the container, while set_rotation takes a world rotation, hence the
  // container's rotation in front.
  turning.set_rotation(container ? container->rotation() * look : look);
}

engine::Transform& CharacterZizerizAnimationController::Movable() const {
  engine::Transform* movable = _movableObject.get();
  // Movable and Rotable fall back to the character's own transform when the scene names no
  // separate object.
  return movable ? *movable : transform();
}

engine::Transform& CharacterZizerizAnimationController::Rotable() const {
  engine::Transform* rotable = _rotableObject.get();
  return rotable ? *rotable : transform();
}

engine::Animator* CharacterZizerizAnimationController::CharacterAnimator() const {
  // The animator found by Init is preferred; if it is unset or gone, the character is asked for
  // its present one.
  if (engine::Animator* animator = _animator.get()) return animator;
  const CharacterBase* character = _character.get();
  return character ? character->Animator() : nullptr;
}

std::string CharacterZizerizAnimationController::Name() const { return gameObject().name(); }

// ---- the animator's state callback

void CharacterZizerizAnimationBehavior::Awake() {
  if (auto* animator = GetComponent<engine::Animator>()) {
    _animator = animator->refAs<engine::Animator>();
    // Forwards the animator's state exits, on which stopping an action and leaving the room both
    // depend.
    animator->OnStateExit.Add(this, &CharacterZizerizAnimationBehavior::StateExited);
  }
}

void CharacterZizerizAnimationBehavior::OnDestroy() {
  // The animator may already be gone, and its event with it; then there is nothing to remove.
  if (engine::Animator* animator = _animator.get()) {
    animator->OnStateExit.Remove(this, &CharacterZizerizAnimationBehavior::StateExited);
  }
}

void CharacterZizerizAnimationBehavior::StateExited(engine::Animator&, const std::string& state) {
  // Looked up at the first report and kept. The animator can sit on a model below the character,
  // so the search climbs from its own object through the parents to the nearest controller.
  if (!_controller) {
    for (engine::GameObject* o = &gameObject(); o && !_controller; o = o->parent()) {
      _controller = o->GetComponent<CharacterZizerizAnimationController>();
    }
  }
  if (_controller) _controller->AnimationHasFinished(state);
}

}  // namespace burrow
