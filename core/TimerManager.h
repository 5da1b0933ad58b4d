#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Singleton.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// A named countdown against the server clock.
class TimerEvent {
 public:
  TimerEvent(std::string id, int64_t endTimestamp, std::function<void(float)> onTimeUpdate,
             std::function<void()> onEventEnd);

  const std::string& ID() const { return _id; }
  int64_t EndTimestamp() const { return _endTimestamp; }

  // Reports the whole seconds left to the per-tick callback.
  void UpdateTime() const;
  bool IsTimeOver() const;
  // The same against a server clock reading.
  void UpdateTime(int64_t serverNow) const;
  bool IsTimeOver(int64_t serverNow) const { return serverNow >= _endTimestamp; }
  void SetCallbacks(std::function<void(float)> onTimeUpdate, std::function<void()> onEventEnd);

 private:
  friend class TimerManager;
  std::string _id;
  int64_t _endTimestamp;
  std::function<void(float)> _onTimeUpdate;
  std::function<void()> _onEventEnd;
};

// Ticks named timers twice a second of real time against the server clock; a timer's end
// callback runs once the server clock reaches its end, then the timer is dropped.
class TimerManager : public Singleton<TimerManager> {
 public:
  float LoopFrequencySeconds = 0.5f;

  // Active from the end of the next tick; an id already active there is ignored.
  void AddTimerEvent(std::shared_ptr<TimerEvent> timerEvent);
  // Drops an active timer without calling it; queued ones are not affected.
  void RemoveTimerEvent(const std::string& id);
  void SetCallbacks(const std::string& id, std::function<void(float)> onTimeUpdate, std::function<void()> onEnd);

  // Whole seconds from the server clock to `endTimestamp`, never below 0.
  static float CalculateRemainingSeconds(int64_t endTimestamp);
  static float CalculateRemainingSeconds(int64_t endTimestamp, int64_t serverNow);

  size_t activeCount() const { return _timerEvents.size(); }
  bool IsActive(const std::string& id) const { return _timerEvents.count(id) != 0; }

 protected:
  void Start() override;

 private:
  engine::Routine TickLoop();
  void Tick();

  std::unordered_map<std::string, std::shared_ptr<TimerEvent>> _timerEvents;
  std::vector<std::string> _timerEventsToRemove;
  std::vector<std::shared_ptr<TimerEvent>> _timersEventsToAdd;
  engine::RoutineHandle _loop;
  bool _ticking = false;
  std::unordered_set<std::string> _removedWhileTicking;
};

// Counts seconds down with game time in a text label, then shows a completion text.
class CountdownTimer : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  std::string countdownCompelteMessage = "Ready";
  float remainingTime = 0;

  // A completion text given replaces the current one; none keeps it.
  void Setup(float remainingTime, std::optional<std::string> countdownCompelteMessage = std::nullopt);

 protected:
  void Update() override;
};

}  // namespace burrow
