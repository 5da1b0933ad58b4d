#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace burrow {

class PopupCrateRewardSlot;

// Plays a successful air-drop claim: the crate, then each claimed item flies in and lands on
// a tile. It closes only once the last one has landed.
class PopupAirDropClaimReward : public engine::Component {
 public:
  using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

  engine::Ref<engine::ui::Button> _btnClose;
  std::vector<engine::Ref<PopupCrateRewardSlot>> _rewardSlots;
  float _delayToStartShowingRewards = 1.0f;  // s of game time, as the other two
  float _delayBetweenRewards = 0.25f;
  float _animationDuration = 0.5f;
  engine::Ease _animationEase = engine::Ease::OutCubic;
  float _centerOffsetRadius = 40.0f;
  bool _animateScale = true;
  float _animateScaleValue = 1.2f;
  // The flying copy (holds a tile among its children; unset: a bare tile) and the pivots'
  // template (unset: an empty rectangle).
  Template _prefabToAnimate;
  Template _prefabPivot;
  engine::Ref<engine::GameObject> _start, _end, _endTarget, _animationCanvas;
  Template _crateAnimationTemplate;
  engine::Ref<engine::GameObject> _crateAnimationContainer;

  void Show(std::vector<std::string> itemIds);
  void Close();

  bool Shown() const;
  bool CanClose() const { return _canClosePopup; }
  engine::GameObject* CrateAnimation() const { return _crateAnimation.get(); }
  // Claims that arrived while one played, each shown after the one before closes.
  size_t Waiting() const { return _waiting.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Play(std::vector<std::string> itemIds);
  engine::Routine Sequence(std::vector<std::string> itemIds);

  engine::Ref<engine::ui::Canvas> _canvas;
  bool _canClosePopup = false;
  // From Show until Close: the tiles are this claim's.
  bool _playing = false;
  std::deque<std::vector<std::string>> _waiting;
  engine::Ref<engine::GameObject> _startPivot, _endPivot;
  engine::Ref<engine::GameObject> _crateAnimation;
  engine::Camera* _camera = nullptr;
};

}  // namespace burrow
