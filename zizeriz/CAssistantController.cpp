/*
 * Drives the assistant as a state machine: SetState does what a state needs once on entry, and
 * Update waits for the walk or timer that ends it. Changing rooms takes two states, an EXIT walk
 * to the door and an ENTER walk to the assistant's place, with the room switch made on entry to
 * ENTER. Wandering and collecting share this pattern at different speeds. Collecting starts only
 * from idling, so a task added during a wander waits until the assistant has arrived.
 */
#include "zizeriz/CAssistantController.h"

#include <algorithm>

#include "backend/records/ZizerizModuleData.h"
#include "dwellers/ZizerizModuleWaypoint.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "player/PlayerData.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {

namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using State = CAssistantController::AssistantState;

constexpr const char* kIdleTriggers[] = {
    CAssistantController::IDLE_1_STRING, CAssistantController::IDLE_2_STRING, CAssistantController::IDLE_3_STRING,
    CAssistantController::IDLE_4_STRING, CAssistantController::IDLE_5_STRING,
};

}  // namespace

// Until this runs the state is NONE and Update does nothing. Tasks queued earlier are discarded.
// References set in the scene take precedence over those found on the first child.
void CAssistantController::Init() {
  engine::GameObject* first = gameObject().children().empty() ? nullptr : gameObject().children().front();
  if (!_animator && first) {
    if (auto* animator = first->GetComponent<engine::Animator>()) _animator = animator->refAs<engine::Animator>();
  }
  if (!_rotableObject && first) _rotableObject = first->transform().ref();
  _collectModulesQueue.clear();
  SetState(State::NONE);
}

void CAssistantController::SetTrigger(const char* name) {
  _lastTrigger = name;
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(name);
}

void CAssistantController::SetState(AssistantState aState) {
  // Written before the entry actions, because these switch rooms and may lead back into
  // SetWaypoints. Such a call then sees an ENTER state and does not start the switch a second
  // time.
  _currentState = aState;
  _stateTimer = 0;
  switch (aState) {
    case State::NONE:
      SetState(State::WAITING_IDLE);
      break;
    case State::WAITING_IDLE: {
      engine::Rng& random = engine::SharedRandom();
      SetTrigger(kIdleTriggers[random.Range(0, static_cast<int>(std::size(kIdleTriggers)))]);
      _currentIdleDelay = random.Range(_minIdleDuration, _maxIdleDuration);
      break;
    }
    case State::WAITING_ENTER:
      _currentSpeed = _walkingSpeed;
      if (CAssistantsManager* manager = CAssistantsManager::Instance()) manager->MoveToRandomModule();
      SetTrigger(WALK_STRING);
      break;
    case State::WAITING_EXIT:
      _currentSpeed = _walkingSpeed;
      SetTrigger(WALK_STRING);
      break;
    case State::COLLECTING_ENTER:
      _currentSpeed = _runningSpeed;
      // Recording the room as current lets Update skip both walks when the next task is for the
      // same room.
      if (ZizerizModule* room = FirstQueued()) {
        room->SpawnAssistantInside(*this, false);
        if (CAssistantsManager* manager = CAssistantsManager::Instance()) manager->SetCurrentModuleIndex(room);
      }
      SetTrigger(RUN_STRING);
      break;
    case State::COLLECTING_EXIT:
      _currentSpeed = _runningSpeed;
      SetTrigger(RUN_STRING);
      break;
    case State::COLLECTING_ACTION:
      // Collection happens on entry; _collectingDuration, 5 seconds by default, only sets how long
      // the state lasts afterwards.
      CollectFirstQueued();
      SetTrigger(COLLECT_STRING);
      break;
  }
}

void CAssistantController::AddCollectingTask(ZizerizModule* tZizerizModule) {
  if (!tZizerizModule || !tZizerizModule->Data()) return;
  const auto queued = std::find_if(_collectModulesQueue.begin(), _collectModulesQueue.end(),
                                   [tZizerizModule](const auto& room) { return room.get() == tZizerizModule; });
  // A room waits in the queue once at most, but can be added again after CollectFirstQueued has
  // removed it.
  if (queued != _collectModulesQueue.end()) return;
  const ZizerizModuleData& data = *tZizerizModule->Data();
  if (data.Type() == Types::PRODUCTION) {
    // Above the capacity the collection would credit nothing.
    const PlayerData* player = PlayerData::Instance();
    if (player && player->IsResourceLimitReached(data.Resource(), 0)) return;
  }
  _collectModulesQueue.push_back(tZizerizModule->refAs<ZizerizModule>());
}

void CAssistantController::SetWaypoints(const ZizerizModuleWaypointsManager* tWaypointsManager) {
  ZizerizModuleWaypoint* exit = tWaypointsManager ? tWaypointsManager->GetExitWaypoint() : nullptr;
  ZizerizModuleWaypoint* place = tWaypointsManager ? tWaypointsManager->GetAssistantWaypoint() : nullptr;
  _waypointExit = exit ? exit->refAs<ZizerizModuleWaypoint>() : nullptr;
  _waypointAssistant = place ? place->refAs<ZizerizModuleWaypoint>() : nullptr;
  // New waypoints end an exit walk early and start the matching ENTER state. In other states only
  // the targets change, and an ENTER walk under way heads for the new place on the next Update.
  if (_currentState == State::COLLECTING_EXIT) {
    SetState(State::COLLECTING_ENTER);
  } else if (_currentState == State::WAITING_EXIT) {
    SetState(State::WAITING_ENTER);
  }
}

// Only the front is cleaned, so a gone room further back stays in the queue until its turn comes.
ZizerizModule* CAssistantController::FirstQueued() {
  while (!_collectModulesQueue.empty() && !_collectModulesQueue.front()) {
    _collectModulesQueue.erase(_collectModulesQueue.begin());
  }
  return _collectModulesQueue.empty() ? nullptr : _collectModulesQueue.front().get();
}

void CAssistantController::CollectFirstQueued() {
  ZizerizModule* room = FirstQueued();
  if (!room) return;
  // Removed before the checks below, so a room without data or with nothing to collect also leaves
  // the queue and cannot block the rooms behind it.
  _collectModulesQueue.erase(_collectModulesQueue.begin());
  if (!room->Data()) return;
  switch (room->Data()->Type()) {
    case Types::PRODUCTION:
      room->AssistantRecollect();
      break;
    case Types::TRAINING:
    case Types::KITCHEN:
    case Types::ACCOUNT_OFFICE:
    case Types::ARMOURER_ACADEMY:
      room->AssistantTrainingClaim();
      break;
    default:
      break;  // nothing to collect: it only leaves the queue
  }
}

bool CAssistantController::Move(const ZizerizModuleWaypoint* waypoint, float dt) {
  // A room without its markers: stand where the assistant is.
  if (!waypoint) return true;
  engine::Transform& self = transform();
  _currentWaypointPosition = waypoint->transform().position();
  const engine::Vector3 from = self.position();
  const engine::Vector3 to = _currentWaypointPosition - from;
  const float distance = to.magnitude();
  // This also keeps the divisions by distance below away from zero.
  if (distance <= kArrivalDistance) return true;
  if (engine::Transform* part = _rotableObject.get()) {
    part->set_rotation(engine::Quaternion::LookRotation(to / distance));
  }
  const float step = dt * _currentSpeed;
  // Covers a fraction of the remaining way. At speed 0.06 and dt 0.5 the step is 0.03: from 0.12
  // away that is a quarter, while from 0.02 away it lands on the target instead of overshooting.
  // Arrival is reported by the next call, which then measures no distance.
  self.set_position(step >= distance ? _currentWaypointPosition : from + to * (step / distance));
  return false;
}

void CAssistantController::Update() {
  const float dt = engine().deltaTime();
  switch (_currentState) {
    case State::NONE:
      break;
    case State::WAITING_IDLE: {
      if (ZizerizModule* first = FirstQueued()) {
        const CAssistantsManager* manager = CAssistantsManager::Instance();
        // A task breaks off idling without waiting for the delay. If the assistant is already in
        // that room, it collects on the spot.
        SetState(manager && manager->GetCurrentModule() == first ? State::COLLECTING_ACTION : State::COLLECTING_EXIT);
        return;
      }
      _stateTimer += dt;
      if (_stateTimer < _currentIdleDelay) return;
      // With no other room to go to the assistant stays where it is.
      const CAssistantsManager* manager = CAssistantsManager::Instance();
      // Entering WAITING_IDLE again restarts the timer and draws a new idle trigger and delay, by
      // default between 3 and 8 seconds.
      SetState(manager && manager->CanWander() ? State::WAITING_EXIT : State::WAITING_IDLE);
      return;
    }
    case State::WAITING_ENTER:
      if (Move(_waypointAssistant.get(), dt)) SetState(State::WAITING_IDLE);
      return;
    case State::WAITING_EXIT:
      if (Move(_waypointExit.get(), dt)) SetState(State::WAITING_ENTER);
      return;
    case State::COLLECTING_ENTER:
      if (Move(_waypointAssistant.get(), dt)) SetState(State::COLLECTING_ACTION);
      return;
    case State::COLLECTING_EXIT:
      if (Move(_waypointExit.get(), dt)) SetState(State::COLLECTING_ENTER);
      return;
    case State::COLLECTING_ACTION:
      _stateTimer += dt;
      if (_stateTimer >= _collectingDuration) SetState(State::WAITING_IDLE);
      return;
  }
}

}  // namespace burrow
