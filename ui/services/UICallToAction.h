#pragma once

#include <cstdint>
#include <functional>

#include "core/Singleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/services/CallToActionData.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace burrow {

// The tutorials' spotlight: a screen-wide panel covers the interface, a working copy of the
// chosen button lies exactly over it on top of the panel, a hand points at the copy, and a
// tap on the copy ends the spotlight and lets the tutorial go on. One at a time: a new one
// ends the one shown first.
class UICallToAction : public Singleton<UICallToAction> {
 public:
  // ---- set in the scene
  engine::Ref<engine::GameObject> _blockPanel;  // carries an image; the copy goes inside it
  engine::Ref<engine::GameObject> _handIcon;

  static constexpr float kVisiblePanelAlpha = 120.0f / 255.0f;

  // First form: the copy's tap runs the listeners the scene set on the source button, then
  // ends the spotlight and runs `aCallBack`. The hand is turned `aHandRotation` degrees about
  // the screen axis and moved by `aHandPositionFix` (canvas units).
  void StartCallToAction(engine::GameObject& aToCopy, bool aVisible, std::function<void()> aCallBack,
                         float aHandRotation, engine::Vector3 aHandPositionFix);
  // Second form: the copy's tap does everything the source button does, then ends the
  // spotlight and runs `onButtonPressed`.
  void StartCallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed);

  // The end of the first form (the copy's click).
  void FinishCallToAction();
  // The end of the second form.
  void FinishCallToAction(engine::ui::Button& originalButton);

  bool IsShowing() const { return showing_; }
  // The copy on the panel; absent before it is made and after the spotlight.
  engine::GameObject* ButtonCopy() const { return _buttonCopy.get(); }
  // The source button of the second form carries the finishing callback.
  bool SourceCarriesFinish() const { return _ftueCallback != 0 && _source; }

  // The spotlight's panel and hand under `root`, a canvas above the screens.
  static UICallToAction& Build(engine::GameObject& root);

 protected:
  void Awake() override;
  // The source button outlives the spotlight: it must not keep a callback to a gone one.
  void OnDestroy() override;

 private:
  engine::Routine Spotlight(engine::Ref<engine::GameObject> toCopy, bool visible, float handRotation,
                            engine::Vector3 handOffset, bool useSourceClicks);
  // Ends a spotlight without its tap: the copy goes, the source loses the finishing callback.
  void EndShown();
  void Hide();
  void RemoveFinish();
  void PlaceHand(engine::GameObject& copy, float rotation, engine::Vector3 offset);

  engine::Ref<engine::GameObject> _buttonCopy;
  engine::Color _blockPanelColor{};
  uint64_t _ftueCallback = 0;  // the finishing listener's id on the source button
  engine::Ref<engine::ui::Button> _source;
  std::function<void()> OnButtonPressed;
  bool showing_ = false;
  engine::RoutineHandle routine_{};
};

}  // namespace burrow
