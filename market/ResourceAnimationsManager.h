#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "backend/records/GameUiTypes.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace burrow {

class PlayerData;

// The flying icon: its image and its size.
class AnimatedResource : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgIcon;

  void SetIcon(engine::ui::SpriteRef sprite);
  void SetSize(engine::Vector2 size);
};

// Flies a few resource icons from where a resource was gained to its counter. Decoration
// only: the counters redraw on their own events. It learns the counters when the HUD and the
// backpack hand them over; until then a flight to them only logs.
class ResourceAnimationsManager : public engine::Component {
 public:
  using TypePivotAnimationDestination = ::burrow::TypePivotAnimationDestination;
  using Callback = std::function<void()>;
  // Makes a new object under `parent`: the icons and markers are fresh copies, never pooled.
  using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

  engine::Ref<engine::Camera> _camera;
  // Icons and markers live in it; its units are the window's at its scale.
  engine::Ref<engine::ui::Canvas> _animationCanvas;
  float _centerOffsetRadius = 0;
  int _amountAnimations = 1;
  // Unset: a plain image with an AnimatedResource, a bare rectangle.
  Template _animatedResourceTemplate;
  Template _centerTargetTemplate;
  Template _endTarget;
  float _delayToSpawnEachResource = 0;
  bool _animateScale = false;
  float _animateScaleValue = 1;
  bool _canDebug = false;
  // The counters by destination, as handed over.
  std::array<engine::Ref<engine::ui::RectTransform>, 10> _pivots;
  engine::Ref<PlayerData> _playerData;
  // The two-rectangle request's pending completion: what its icons settled so far.
  int _callbackCount = 0;
  Callback _callback;

  // The counter a kind names; null for NONE, a kind outside the table or one not handed over.
  engine::ui::RectTransform* GetPivotBasedOnType(TypePivotAnimationDestination type) const;
  static std::string NameOf(TypePivotAnimationDestination type);

  // The requests; the callbacks of the two by kind are not called.
  void StartAnimationToPivot(engine::ui::RectTransform& startPivot, TypePivotAnimationDestination pivotType,
                             engine::ui::SpriteRef sprIcon, float duration, engine::Ease ease, const Callback& callback,
                             bool fromScreenCamera, engine::Vector2 size);
  void StartAnimationBetweenPivots(TypePivotAnimationDestination start, TypePivotAnimationDestination end,
                                   engine::ui::SpriteRef icon, float duration, engine::Ease ease,
                                   const Callback& callback);
  // Calls `callback` once, when the last of its icons lands or is lost; a later such request
  // replaces a callback not yet called.
  void StartAnimation(engine::ui::RectTransform& startPivot, engine::ui::RectTransform& endPivot,
                      engine::ui::SpriteRef sprIcon, float duration, engine::Ease animationEase, Callback callback);

  // A copy of `tmpl` in the animation canvas, where `element` is seen on the window, that
  // destroys itself after `life` seconds of game time; null when `element` is under no canvas.
  engine::GameObject* GeneratePivot(engine::GameObject& element, const Template& tmpl, float life);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartGame(PlayerData& player);
  void Initialize();
  void GameHUDInitialized(engine::ui::RectTransform& food, engine::ui::RectTransform& sc,
                          engine::ui::RectTransform& hc, engine::ui::RectTransform& energy,
                          engine::ui::RectTransform& gunpowder, engine::ui::RectTransform& dwellers);
  void BackpackInitialized(engine::ui::RectTransform& food, engine::ui::RectTransform& sc,
                           engine::ui::RectTransform& hc);
  void OnPivotDestination(engine::ui::RectTransform& start, TypePivotAnimationDestination type,
                          engine::ui::SpriteRef icon, float duration, engine::Ease ease, Callback callback,
                          bool fromWorld, engine::Vector2 size);
  void OnPivots(TypePivotAnimationDestination start, TypePivotAnimationDestination end, engine::ui::SpriteRef icon,
                float duration, engine::Ease ease, Callback callback);
  void OnRectangles(engine::ui::RectTransform& start, engine::ui::RectTransform& end, engine::ui::SpriteRef icon,
                    float duration, engine::Ease ease, Callback callback);

  engine::Routine GenerateStartEndPivots(engine::Ref<engine::GameObject> start, engine::Ref<engine::GameObject> end,
                                         engine::ui::SpriteRef icon, float duration, engine::Ease ease,
                                         engine::Vector2 size);
  // The two-rectangle request's icons, each reporting to request `request`.
  engine::Routine AnimateWithDelay(engine::Ref<engine::GameObject> startTarget,
                                   engine::Ref<engine::GameObject> endTarget, engine::ui::SpriteRef icon,
                                   float duration, engine::Ease ease, int request);
  void AnimateResource(engine::GameObject* startTarget, engine::GameObject* endTarget,
                       const engine::ui::SpriteRef& icon, float duration, engine::Ease ease, int request);
  engine::GameObject* TemporaryTarget(engine::ui::RectTransform& rect, const std::string& name, float life);
  // An icon of request `request` landed or was lost.
  void EndAnimation(int request);
  engine::GameObject& MakeIcon(engine::GameObject& parent);
  engine::GameObject& MakeMarker(const Template& tmpl, engine::GameObject& parent);
  engine::GameObject* CanvasObject() const;

  int _request = 0;
};

}  // namespace burrow
