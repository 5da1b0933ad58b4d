#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are screen pixels, (0, 0) bottom left.
struct Touch {
  int fingerId = 0;
  Vector2 position{};
  // Movement since the finger's previous frame (zero when it began).
  Vector2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

// Where the touches of each frame come from: a script in tests, a window's pointer in the app.
// The engine asks once at the start of every frame.
class TouchSource {
 public:
  virtual ~TouchSource() = default;
  // Fills `touches` (given empty) with this frame's touches, first finger first.
  virtual void ReadTouches(std::vector<Touch>& touches) = 0;
};

// The engine's input service: this frame's touches, read from the source when the frame began.
class InputService {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range past touchCount().
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // No source means no touches.
  void SetSource(std::shared_ptr<TouchSource> source) { source_ = std::move(source); }
  TouchSource* source() const { return source_.get(); }

  // Called by the engine at the start of each frame.
  void BeginFrame() {
    touches_.clear();
    if (source_) source_->ReadTouches(touches_);
  }

 private:
  std::shared_ptr<TouchSource> source_;
  std::vector<Touch> touches_;
};

// Touches queued frame by frame, for tests. Each queued frame is the whole touch list of one
// engine frame; once the queue runs out there are no touches. The finger helpers fill the
// deltas from the finger's previous position.
class ScriptedTouches : public TouchSource {
 public:
  // A frame with exactly these touches.
  ScriptedTouches& Queue(std::vector<Touch> frame);
  // Frames without touches.
  ScriptedTouches& Idle(int frames = 1);
  // One-finger frames (finger 0 unless given).
  ScriptedTouches& Down(Vector2 position, int finger = 0);
  ScriptedTouches& MoveTo(Vector2 position, int finger = 0);
  ScriptedTouches& Stay(int finger = 0);
  ScriptedTouches& Up(int finger = 0);
  ScriptedTouches& Cancel(int finger = 0);

  size_t pending() const { return frames_.size(); }
  void ReadTouches(std::vector<Touch>& touches) override;

 private:
  ScriptedTouches& Finger(int finger, TouchPhase phase, Vector2 position);
  std::deque<std::vector<Touch>> frames_;
  std::map<int, Vector2> last_;
};

// One touch from a pointer (a window's mouse): the window reports presses, moves and releases
// as they come, and each frame gets one touch with its phase. A press and release between two
// frames still give a Began frame and then an Ended one.
class PointerTouches : public TouchSource {
 public:
  void Press(Vector2 position);
  void MoveTo(Vector2 position);
  void Release(Vector2 position);
  void ReadTouches(std::vector<Touch>& touches) override;

 private:
  struct Change {
    bool press;
    Vector2 position;
  };
  std::deque<Change> changes_;  // presses and releases, alternating, not yet reported
  bool pressed_ = false;        // as the window last said
  bool active_ = false;         // a touch is on the engine's screen
  Vector2 position_{};          // the pointer now
  Vector2 last_{};              // the touch as last reported
};

// This frame's touches on the current engine.
struct Input {
  static int touchCount();
  static Touch GetTouch(int index);
};

}  // namespace engine
