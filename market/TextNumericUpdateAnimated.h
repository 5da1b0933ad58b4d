#pragma once

#include <optional>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace burrow {

// A number on a text that counts from the last one to the next on the game clock, in the
// short format ("12K").
class TextNumericUpdateAnimated : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _text;  // found on this object when left empty
  float _animationDelay = 0.5f;
  float _animationTime = 1.5f;

  // The first number shows at once; each later one counts from the previous target, after
  // the delay, or shows at once while this object is inactive.
  void SetNumber(int num);
  engine::ui::Text* Text();
  bool IsAnimating() const { return _isAnimating; }

 private:
  engine::Routine Count(int from, int to, float time);
  void Show(int num);

  int cur = 0;
  engine::RoutineHandle routine_;
  bool _isAnimating = false;
  bool isInit = false;
  std::optional<int> shown_;  // the number the text shows
};

}  // namespace burrow
