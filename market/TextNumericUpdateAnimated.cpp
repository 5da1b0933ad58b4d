/*
 * Shows an integer on a text and animates its changes. SetNumber either displays the value at once
 * or starts Count, which passes each step through Show; cur holds the latest target, not the
 * number on screen, and shown_ lets Show skip repeats.
 */
#include "market/TextNumericUpdateAnimated.h"

#include <algorithm>
#include <cmath>

#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"

namespace burrow {

engine::ui::Text* TextNumericUpdateAnimated::Text() {
  if (!_text) {
    if (auto* own = GetComponent<engine::ui::Text>()) _text = own->refAs<engine::ui::Text>();
  }
  return _text.get();
}

void TextNumericUpdateAnimated::Show(int num) {
  engine::ui::Text* text = Text();
  if (!text) return;
  // A count holds one value over several frames: format it once.
  if (shown_ && *shown_ == num) return;
  text->text = Utils::GetKiloFormatNumber(num);
  shown_ = num;
}

void TextNumericUpdateAnimated::SetNumber(int num) {
  if (!isInit) {
    Show(num);
    cur = num;
    isInit = true;
    return;
  }
  // A stopped count leaves its last value on screen; the next one starts from its target.
  if (_isAnimating) StopCoroutine(routine_);
  routine_ = {};
  if (gameObject().activeInHierarchy()) {
    routine_ = StartCoroutine(Count(cur, num, _animationTime));
  } else {
    _isAnimating = false;
    Show(num);
  }
  cur = num;
}

engine::Routine TextNumericUpdateAnimated::Count(int from, int to, float time) {
  _isAnimating = true;
  if (_animationDelay > 0) co_await engine::WaitForSeconds{_animationDelay};
  float timer = 0;
  while (timer <= time) {
    const float t = time > 0 ? std::clamp(timer / time, 0.0f, 1.0f) : 1.0f;
    // Counting from 100 to 200 over 1.5 s, a timer of 0.375 s gives t = 0.25 and shows 125.
    const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
    Show(static_cast<int>(std::floor(value)));
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The last step inside the loop can fall short of the target, so the exact value is set here.
  Show(to);
  _isAnimating = false;
}

}  // namespace burrow
