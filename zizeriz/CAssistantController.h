#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class ZizerizModule;
class ZizerizModuleWaypoint;
class ZizerizModuleWaypointsManager;

// The assistant character's behaviour: idles, wanders to other rooms and works through its
// queue of rooms to collect, walking between a room's exit door and its assistant place.
class CAssistantController : public engine::Component {
 public:
  enum class AssistantState : int32_t {
    NONE = 0,
    WAITING_IDLE = 1,
    WAITING_ENTER = 2,
    WAITING_EXIT = 3,
    COLLECTING_ENTER = 4,
    COLLECTING_EXIT = 5,
    COLLECTING_ACTION = 6,
  };
  static constexpr const char* IDLE_1_STRING = "Idle_1";
  static constexpr const char* IDLE_2_STRING = "Idle_2";
  static constexpr const char* IDLE_3_STRING = "Idle_3";
  static constexpr const char* IDLE_4_STRING = "Idle_4";
  static constexpr const char* IDLE_5_STRING = "Idle_5";
  static constexpr const char* WALK_STRING = "Walk";
  static constexpr const char* RUN_STRING = "Run";
  static constexpr const char* COLLECT_STRING = "Collect";
  // Closer than this to its target the assistant has arrived.
  static constexpr float kArrivalDistance = 0.0001f;

  void Init();
  void SetState(AssistantState aState);
  AssistantState GetState() const { return _currentState; }
  void AddCollectingTask(ZizerizModule* tZizerizModule);
  void SetWaypoints(const ZizerizModuleWaypointsManager* tWaypointsManager);

  // The trigger sent last; this animator plays no triggers, so the name is kept for the view.
  const std::string& LastTrigger() const { return _lastTrigger; }
  const std::vector<engine::Ref<ZizerizModule>>& Queue() const { return _collectModulesQueue; }

  // ---- set in the scene
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Transform> _rotableObject;
  float _walkingSpeed = 0.06f;
  float _runningSpeed = 0.12f;
  float _minIdleDuration = 3;
  float _maxIdleDuration = 8;
  float _collectingDuration = 5;

 protected:
  void Update() override;

 private:
  void SetTrigger(const char* name);
  // One frame's walk to `waypoint`; true on arrival.
  bool Move(const ZizerizModuleWaypoint* waypoint, float dt);
  // The first queued room that still exists; gone rooms leave the queue.
  ZizerizModule* FirstQueued();
  void CollectFirstQueued();

  AssistantState _currentState = AssistantState::NONE;
  engine::Ref<ZizerizModuleWaypoint> _waypointExit;
  engine::Ref<ZizerizModuleWaypoint> _waypointAssistant;
  engine::Vector3 _currentWaypointPosition{};
  std::vector<engine::Ref<ZizerizModule>> _collectModulesQueue;
  float _stateTimer = 0;
  float _currentIdleDelay = 0;
  float _currentSpeed = 0;
  std::string _lastTrigger;
};

}  // namespace burrow
