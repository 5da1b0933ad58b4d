#pragma once

#include <functional>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// One running animation of a value of its object, stepped on game time each frame; it
// removes itself after its last step. Destroying the object stops it without its end.
class Tween : public Component {
 public:
  using Apply = std::function<void(float progress)>;

  // The rectangle's anchored position to `to`.
  static Tween& AnchoredPosition(RectTransform& target, Vector2 to, float duration, Ease ease);
  // One local axis (x or y) to `to`: a rectangle's anchored position, else the local position.
  static Tween& LocalMoveX(Transform& target, float to, float duration, Ease ease);
  static Tween& LocalMoveY(Transform& target, float to, float duration, Ease ease);
  // The local scale to `to`.
  static Tween& Scale(Transform& target, Vector3 to, float duration, Ease ease);
  // Shakes the local scale by `punch` and back to where it was: `vibrato` swings, each
  // smaller than the last; `elasticity` (0 to 1) is how far a swing goes past the start.
  static Tween& PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity);
  // The offset of a punch at progress t (0 to 1): 0 at both ends.
  static Vector3 PunchOffset(Vector3 punch, float t, int vibrato, float elasticity);

  // Runs once the last step is applied.
  Tween& OnComplete(std::function<void()> done) {
    done_ = std::move(done);
    return *this;
  }
  bool running() const { return !finished_; }

 protected:
  void Update() override;

 private:
  static Tween& Start(GameObject& owner, float duration, Ease ease, Apply apply);
  static Tween& LocalMove(Transform& target, int axis, float to, float duration, Ease ease);
  Apply apply_;
  std::function<void()> done_;
  float duration_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::Linear;
  bool finished_ = false;
};

}  // namespace engine::ui
