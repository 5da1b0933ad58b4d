#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

ScriptedTouches& ScriptedTouches::Queue(std::vector<Touch> frame) {
  for (const Touch& t : frame) last_[t.fingerId] = t.position;
  frames_.push_back(std::move(frame));
  return *this;
}

ScriptedTouches& ScriptedTouches::Idle(int frames) {
  for (int i = 0; i < frames; ++i) frames_.emplace_back();
  return *this;
}

ScriptedTouches& ScriptedTouches::Finger(int finger, TouchPhase phase, Vector2 position) {
  const auto it = last_.find(finger);
  const Vector2 delta = phase == TouchPhase::Began || it == last_.end() ? Vector2{} : position - it->second;
  last_[finger] = position;
  frames_.push_back({Touch{finger, position, delta, phase}});
  return *this;
}

ScriptedTouches& ScriptedTouches::Down(Vector2 position, int finger) {
  return Finger(finger, TouchPhase::Began, position);
}
ScriptedTouches& ScriptedTouches::MoveTo(Vector2 position, int finger) {
  return Finger(finger, TouchPhase::Moved, position);
}
ScriptedTouches& ScriptedTouches::Stay(int finger) { return Finger(finger, TouchPhase::Stationary, last_[finger]); }
ScriptedTouches& ScriptedTouches::Up(int finger) { return Finger(finger, TouchPhase::Ended, last_[finger]); }
ScriptedTouches& ScriptedTouches::Cancel(int finger) { return Finger(finger, TouchPhase::Canceled, last_[finger]); }

void ScriptedTouches::ReadTouches(std::vector<Touch>& touches) {
  if (frames_.empty()) return;
  touches = std::move(frames_.front());
  frames_.pop_front();
}

int Input::touchCount() { return Engine::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return Engine::Current().input().GetTouch(index); }

}  // namespace engine
