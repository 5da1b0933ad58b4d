/*
 * Turns scripted steps or pointer events into the touch list of one frame at a time. Scripts are
 * queued ahead and handed out whole, one list per read, while pointer presses and releases wait in
 * a queue and movement is worked out at the moment of reading. Both remember the last position to
 * get deltas.
 */
#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

ScriptedTouches& ScriptedTouches::Queue(std::vector<Touch> frame) {
  // Must run before the move below empties the frame. Finger calls made later start from these
  // positions.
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
  // A new touch starts with no movement, even if the finger was seen elsewhere before.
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
// For a finger not seen yet, last_[finger] inserts a default position, and the touch is placed
// there.
ScriptedTouches& ScriptedTouches::Stay(int finger) { return Finger(finger, TouchPhase::Stationary, last_[finger]); }
ScriptedTouches& ScriptedTouches::Up(int finger) { return Finger(finger, TouchPhase::Ended, last_[finger]); }
ScriptedTouches& ScriptedTouches::Cancel(int finger) { return Finger(finger, TouchPhase::Canceled, last_[finger]); }

void ScriptedTouches::ReadTouches(std::vector<Touch>& touches) {
  if (frames_.empty()) return;
  touches = std::move(frames_.front());
  frames_.pop_front();
}

void PointerTouches::Press(Vector2 position) {
  position_ = position;
  // A repeated press adds no change, but its position is kept and can show as movement later.
  if (pressed_) return;
  pressed_ = true;
  changes_.push_back({true, position});
}

void PointerTouches::MoveTo(Vector2 position) { position_ = position; }

void PointerTouches::Release(Vector2 position) {
  position_ = position;
  if (!pressed_) return;
  pressed_ = false;
  changes_.push_back({false, position});
}

void PointerTouches::ReadTouches(std::vector<Touch>& touches) {
  // One change per read, so a quick click spreads over two frames. Movement waits until the queue
  // is empty.
  if (!changes_.empty()) {
    const Change c = changes_.front();
    changes_.pop_front();
    if (c.press) {
      active_ = true;
      // Starts from the press point, not the pointer's present place, so movement since the press
      // shows in a later frame.
      last_ = c.position;
      touches.push_back({0, c.position, {}, TouchPhase::Began});
    } else {
      active_ = false;
      touches.push_back({0, c.position, c.position - last_, TouchPhase::Ended});
      last_ = c.position;
    }
    return;
  }
  if (!active_) return;
  const Vector2 delta = position_ - last_;
  last_ = position_;
  touches.push_back({0, position_, delta, delta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved});
}

int Input::touchCount() { return Engine::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return Engine::Current().input().GetTouch(index); }

}  // namespace engine
