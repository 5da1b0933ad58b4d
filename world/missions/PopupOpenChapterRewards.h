#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "backend/records/MissionProgress.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace burrow {

class IconsManagerData;
class PopupCrateRewardSlot;

// The claimed chapter's rewards: a crate animation, then each reward flies in and settles in
// its tile, on real time. Closable once the last tile shows; closing flies the resource tiles
// to their counters. It credits nothing: the claim's reply already has.
class PopupOpenChapterRewards : public engine::Component {
 public:
  using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

  // Filled in order, one per reward; rewards past the last tile are left out.
  std::vector<engine::Ref<PopupCrateRewardSlot>> _rewardSlots;
  float _delayToStartShowingRewards = 1.0f;
  float _delayBetweenRewards = 0.25f;
  float _animationDuration = 0.5f;
  engine::Ease _animationEase = engine::Ease::InElastic;
  float _centerOffsetRadius = 40.0f;
  bool _animateScale = true;
  float _animateScaleValue = 1.2f;
  float _animationToHUDDuration = 1.0f;
  // The flying icon: holds a tile among its children.
  Template _prefabToAnimate;
  // An anchor; unset: an empty rectangle.
  Template _prefabPivot;
  engine::Ref<engine::GameObject> _start, _end, _endTarget, _animationCanvas;
  Template _crateTemplateAnimation;
  engine::Ref<engine::GameObject> _crateAnimationContainer;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  void Show(const MissionChapterDataProgress& chapter);
  void Close();

  bool Shown() const;
  bool CanClose() const { return _canClosePopup; }
  const MissionChapterDataProgress& Chapter() const { return _chapterData; }
  engine::GameObject* CrateAnimation() const { return _crateAnimation.get(); }
  engine::Camera* Camera() const { return _camera; }
  // Claims that came while one was on display, shown after it closes.
  size_t Waiting() const { return _waiting.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartReveal(MissionChapterDataProgress chapter);
  engine::Routine ShowRewards();
  void AnimateReward(engine::ui::SpriteRef icon, int amount);
  engine::ui::SpriteRef IconOf(int iconType) const;

  engine::Ref<engine::ui::Canvas> _canvas;
  MissionChapterDataProgress _chapterData;
  bool _canClosePopup = false;
  // From Show until Close: a further claim waits.
  bool _open = false;
  engine::Ref<engine::GameObject> _startPivot, _endPivot;
  engine::Ref<engine::GameObject> _crateAnimation;
  engine::Camera* _camera = nullptr;
  std::deque<MissionChapterDataProgress> _waiting;
};

}  // namespace burrow
