/*
 * Keeps named timers in a map and runs them from one coroutine, handing callbacks the seconds left
 * and an end call. A tick reads the server clock once, walks the map, erases ended and removed
 * timers, then merges the queued ones. That order lets callbacks add or remove timers without
 * changing the map during the walk. The countdown component is separate: it runs on frame time and
 * touches none of this state.
 */
#include "core/TimerManager.h"

#include "core/ServerClock.h"
#include "core/Utils.h"
#include "engine/Log.h"

namespace burrow {

TimerEvent::TimerEvent(std::string id, int64_t endTimestamp, std::function<void(float)> onTimeUpdate,
                       std::function<void()> onEventEnd)
    : _id(std::move(id)),
      _endTimestamp(endTimestamp),
      _onTimeUpdate(std::move(onTimeUpdate)),
      _onEventEnd(std::move(onEventEnd)) {}

void TimerEvent::UpdateTime() const { UpdateTime(ServerClock::Now()); }

void TimerEvent::UpdateTime(int64_t serverNow) const {
  if (_onTimeUpdate) _onTimeUpdate(TimerManager::CalculateRemainingSeconds(_endTimestamp, serverNow));
}

bool TimerEvent::IsTimeOver() const { return IsTimeOver(ServerClock::Now()); }

void TimerEvent::SetCallbacks(std::function<void(float)> onTimeUpdate, std::function<void()> onEventEnd) {
  _onTimeUpdate = std::move(onTimeUpdate);
  _onEventEnd = std::move(onEventEnd);
}

float TimerManager::CalculateRemainingSeconds(int64_t endTimestamp) {
  return CalculateRemainingSeconds(endTimestamp, ServerClock::Now());
}

float TimerManager::CalculateRemainingSeconds(int64_t endTimestamp, int64_t serverNow) {
  const int64_t seconds = (endTimestamp - serverNow) / 1000;  // truncates toward zero
  // 999 ms left gives 0 although the timer is not over yet, so a callback can see 0 in several
  // ticks before the end call.
  return seconds < 0 ? 0.0f : static_cast<float>(seconds);
}

void TimerManager::AddTimerEvent(std::shared_ptr<TimerEvent> timerEvent) {
  if (timerEvent) _timersEventsToAdd.push_back(std::move(timerEvent));
}

void TimerManager::RemoveTimerEvent(const std::string& id) {
  // Only the active map is searched, so an id still in the add queue returns here and joins later
  // anyway.
  if (!_timerEvents.count(id)) return;
  if (_ticking) {
    // Called from a timer callback: the walk is still going, so drop it once it ends.
    _removedWhileTicking.insert(id);
    return;
  }
  _timerEvents.erase(id);
}

void TimerManager::SetCallbacks(const std::string& id, std::function<void(float)> onTimeUpdate,
                                std::function<void()> onEnd) {
  const auto it = _timerEvents.find(id);
  if (it != _timerEvents.end()) it->second->SetCallbacks(std::move(onTimeUpdate), std::move(onEnd));
}

void TimerManager::Start() { _loop = StartCoroutine(TickLoop()); }

engine::Routine TimerManager::TickLoop() {
  Tick();
  while (true) {
    // Real time keeps the ticks coming while the game's time scale is 0.
    co_await engine::WaitForSecondsRealtime{LoopFrequencySeconds};
    Tick();
  }
}

void TimerManager::Tick() {
  // A failing callback is logged and the other timers go on; the loop must not die.
  auto guarded = [](const std::string& id, const auto& call) {
    try {
      call();
    } catch (const std::exception& e) {
      engine::Log::Error("<b>TimerManager</b> - timer " + id + " failed: " + e.what());
    }
  };

  // The walk needs no copy of the map: additions are queued and removals deferred until it
  // ends. Every timer of a tick sees the same server time.
  const int64_t now = ServerClock::Now();
  const auto removed = [this](const std::string& id) {
    return !_removedWhileTicking.empty() && _removedWhileTicking.count(id) != 0;
  };
  _ticking = true;
  for (const auto& [id, timer] : _timerEvents) {
    // A callback of a timer visited earlier in this walk may have removed this one.
    if (removed(id)) continue;
    guarded(id, [&timer = timer, now] { timer->UpdateTime(now); });
    // Checked again because the update callback may have removed its own timer, which must then
    // get no end call.
    if (removed(id)) continue;
    if (timer->IsTimeOver(now)) {
      if (timer->_onEventEnd) guarded(id, [&timer = timer] { timer->_onEventEnd(); });
      // Reached even when the end callback threw a standard exception, so the timer does not end
      // again in the next tick.
      _timerEventsToRemove.push_back(id);
    }
  }
  _ticking = false;

  // Ended timers leave before the queue is merged; otherwise a timer that an end callback queued
  // under the same id would be dropped as a duplicate.
  for (const auto& id : _timerEventsToRemove) _timerEvents.erase(id);
  _timerEventsToRemove.clear();
  for (const auto& id : _removedWhileTicking) _timerEvents.erase(id);
  _removedWhileTicking.clear();

  for (auto& timer : _timersEventsToAdd) _timerEvents.emplace(timer->ID(), timer);  // keeps an active id
  _timersEventsToAdd.clear();
}

void CountdownTimer::Setup(float remaining, std::optional<std::string> message) {
  remainingTime = remaining;
  if (message) countdownCompelteMessage = std::move(*message);
}

void CountdownTimer::Update() {
  engine::ui::Text* label = text.get();
  if (remainingTime > 0) {
    remainingTime -= engine::Time::deltaTime();
    // The frame that crosses zero still shows a time, "0s"; the completion text follows in the
    // next update.
    if (label) label->text = Utils::FormatTime(remainingTime);
  } else if (label) {
    label->text = countdownCompelteMessage;
  }
}

}  // namespace burrow
