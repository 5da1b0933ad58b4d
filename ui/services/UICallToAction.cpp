/*
 * Draws attention to one button by showing a copy of it over a panel, with a hand pointing at it,
 * until it is clicked. StartCallToAction ends a spotlight still showing and starts the Spotlight
 * coroutine, which makes the copy, places the hand and connects the click. The click leads to a
 * FinishCallToAction, which hides everything, runs the caller's callback and destroys the copy.
 * The flag showing_ guards the ending paths, so a spotlight ends once, and one that is replaced
 * ends without its callback.
 */
#include "ui/services/UICallToAction.h"

#include <optional>
#include <utility>

#include "core/PopupLayout.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Copy.h"
#include "engine/ui/Graphic.h"

namespace burrow {

namespace {

void DrawLast(engine::GameObject& o) {
  engine::GameObject* parent = o.parent();
  if (!parent) return;
  // Children draw in order: taken off and put back, it comes last.
  o.SetParent(nullptr);
  o.SetParent(parent);
}

}  // namespace

void UICallToAction::Awake() {
  // A second instance removes its own object and returns before touching its panel or hand.
  if (UICallToAction* live = Instance(); live && live != this) {
    engine().Destroy(gameObject());
    return;
  }
  if (_blockPanel) {
    // Remembered before any spotlight changes the panel, since Spotlight rebuilds the colour from
    // it with an alpha of its own.
    if (const auto* image = _blockPanel->GetComponent<engine::ui::Image>()) _blockPanelColor = image->color;
  }
  Hide();
}

// The finish listener sits on the source button, which can outlive this component.
void UICallToAction::OnDestroy() { RemoveFinish(); }

void UICallToAction::Hide() {
  layout::SetActive(_blockPanel, false);
  layout::SetActive(_handIcon, false);
}

void UICallToAction::StartCallToAction(engine::GameObject& aToCopy, bool aVisible, std::function<void()> aCallBack,
                                       float aHandRotation, engine::Vector3 aHandPositionFix) {
  // Must come before the callback is stored, because EndShown clears OnButtonPressed.
  EndShown();
  OnButtonPressed = std::move(aCallBack);
  showing_ = true;
  routine_ = StartCoroutine(Spotlight(aToCopy.ref(), aVisible, aHandRotation, aHandPositionFix, false));
}

void UICallToAction::StartCallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed) {
  // The earlier spotlight ends even when the new request turns out to have no button.
  EndShown();
  if (!actionData.ButtonToCopy) {
    engine::Log::Error("<b>UICallToAction</b>: no button to copy");
    return;
  }
  OnButtonPressed = std::move(onButtonPressed);
  showing_ = true;
  routine_ = StartCoroutine(Spotlight(actionData.ButtonToCopy, actionData.VisibleBlockPanel, actionData.HandRotation,
                                      actionData.HandOffset, true));
}

// Works over two frame ends, so what it refers to may be destroyed in between: references are
// tested again after each wait. With useSourceClicks a click also runs the source button's own
// handlers; without it the finish listener goes on the copy.
engine::Routine UICallToAction::Spotlight(engine::Ref<engine::GameObject> toCopy, bool visible, float handRotation,
                                          engine::Vector3 handOffset, bool useSourceClicks) {
  layout::SetActive(_blockPanel, true);
  co_await engine::WaitForEndOfFrame{};
  if (!toCopy || !_blockPanel) {
    engine::Log::Error("<b>UICallToAction</b>: the button to copy or the panel is gone");
    Hide();
    showing_ = false;
    co_return;
  }
  // Measured on the source before copying. The copy gets the panel as its parent, so it has to be
  // put back over the same pixels explicitly.
  const std::optional<engine::render::PixelRect> where = engine::render::LaidOutRect(*toCopy);
  engine::GameObject& copy = engine::ui::CopyUiObject(*toCopy, *_blockPanel);
  _buttonCopy = copy.ref();
  if (where) engine::render::PlaceOver(copy, *where);
  if (auto* panel = _blockPanel->GetComponent<engine::ui::Image>()) {
    // An invisible panel stays active and is merely drawn with alpha 0.
    panel->color = {_blockPanelColor.r, _blockPanelColor.g, _blockPanelColor.b, visible ? kVisiblePanelAlpha : 0.0f};
  }
  PlaceHand(copy, handRotation, handOffset);
  engine::ui::Button* button = copy.GetComponent<engine::ui::Button>();
  // The copy must be clickable even if the source button was disabled when it was copied.
  if (button) button->set_enabled(true);
  co_await engine::WaitForEndOfFrame{};
  // The spotlight may have lost its copy during the wait. A copied object without a Button stays
  // on show with no click connected.
  if (!button || !_buttonCopy) co_return;
  if (!useSourceClicks) {
    button->onClick.AddListener([this] { FinishCallToAction(); });
    co_return;
  }
  // The copy's listeners are cleared while the list is still its own, before it takes up the
  // source's click list.
  button->onClick.RemoveAllListeners();
  auto* source = toCopy ? toCopy->GetComponent<engine::ui::Button>() : nullptr;
  if (!source) co_return;
  button->UseClickListOf(*source);
  _source = source->refAs<engine::ui::Button>();
  const engine::Ref<engine::ui::Button> original = _source;
  // The listener lives in the source's list, so it holds references that can be tested instead of
  // a bare this.
  const engine::Ref<UICallToAction> self = refAs<UICallToAction>();
  _ftueCallback = source->onClick.AddListener([self, original] {
    if (self && original) self.get()->FinishCallToAction(*original);
  });
}

// Lays the hand's pivot on the copy's pivot, then adds the offset. For a copy at (100, 50) sized
// 200 by 80 with a centred pivot, the point is (200, 90). A 40 by 40 hand with pivot (0.5, 1.6)
// goes to x = 200 - 20 = 180 and y = 90 + 24 = 114, so its top lies 24 pixels below the point.
void UICallToAction::PlaceHand(engine::GameObject& copy, float rotation, engine::Vector3 offset) {
  if (!_handIcon) return;
  engine::GameObject& hand = *_handIcon;
  hand.SetActive(true);
  DrawLast(hand);
  hand.transform().localRotation = engine::Quaternion::Euler(0, 0, rotation);
  const std::optional<engine::render::PixelRect> target = engine::render::LaidOutRect(copy);
  const std::optional<engine::render::PixelRect> own = engine::render::LaidOutRect(hand);
  auto* rt = hand.GetComponent<engine::ui::RectTransform>();
  if (!target || !own || !rt) return;
  // The hand's pivot on the copy's.
  const auto* copyRect = copy.GetComponent<engine::ui::RectTransform>();
  const engine::Vector2 at = copyRect ? copyRect->pivot : engine::Vector2{0.5f, 0.5f};
  // Pivots count up from the bottom edge and pixel rectangles down from the top, hence 1 - y here
  // and in the next line.
  const float px = target->x + at.x * target->w, py = target->y + (1 - at.y) * target->h;
  engine::render::PlaceOver(hand, {px - rt->pivot.x * own->w, py - (1 - rt->pivot.y) * own->h, own->w, own->h});
  rt->anchoredPosition3D = rt->anchoredPosition3D + offset;
}

// Can be called repeatedly: an id of 0 means no listener is registered, and both fields are reset.
void UICallToAction::RemoveFinish() {
  if (_ftueCallback != 0 && _source) _source->onClick.RemoveListener(_ftueCallback);
  _ftueCallback = 0;
  _source.reset();
}

void UICallToAction::EndShown() {
  if (!showing_) return;
  // Stopped first, or the coroutine could resume later and make a copy for a spotlight that has
  // already ended.
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
  RemoveFinish();
  // Removed at once, so the old copy is gone before the next spotlight starts.
  if (_buttonCopy) engine().DestroyImmediate(*_buttonCopy);
  _buttonCopy.reset();
  Hide();
  OnButtonPressed = nullptr;
  showing_ = false;
}

void UICallToAction::FinishCallToAction() {
  // A second click before the copy is destroyed ends here, so the callback runs once.
  if (!showing_) return;
  Hide();
  // Taken out first: the callback may start the next spotlight.
  const engine::Ref<engine::GameObject> copy = std::exchange(_buttonCopy, engine::Ref<engine::GameObject>());
  auto callback = std::exchange(OnButtonPressed, nullptr);
  showing_ = false;
  routine_ = {};
  if (callback) callback();
  // Comes last and uses the deferred Destroy, because this method runs inside the click of the
  // very button being destroyed.
  if (copy) engine().Destroy(*copy);
}

void UICallToAction::FinishCallToAction(engine::ui::Button& originalButton) {
  // Ignores a listener left from another source button, which must not end the current spotlight.
  if (!showing_ || _source.get() != &originalButton) return;
  Hide();
  const engine::Ref<engine::GameObject> copy = std::exchange(_buttonCopy, engine::Ref<engine::GameObject>());
  auto callback = std::exchange(OnButtonPressed, nullptr);
  // The id moves to a local and the field is zeroed before the callback. If the callback
  // spotlights the same button again, the removal at the end takes off this old listener and
  // leaves the new one.
  const uint64_t finish = std::exchange(_ftueCallback, 0);
  _source.reset();
  showing_ = false;
  routine_ = {};
  if (callback) callback();
  if (copy) engine().Destroy(*copy);
  originalButton.onClick.RemoveListener(finish);
}

UICallToAction& UICallToAction::Build(engine::GameObject& root) {
  // Remembered so the root ends as it was. For an active root, the last SetActive wakes the
  // component, and Awake then reads the black panel colour and hides panel and hand.
  const bool active = root.activeSelf();
  root.SetActive(false);  // wakes with its panel and hand in place
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 890;
  engine::GameObject& panel = layout::Child(root, "Block Panel");
  panel.GetComponent<engine::ui::RectTransform>()->Stretch();
  panel.AddComponent<engine::ui::Image>().color = {0, 0, 0, 1};
  // Its top just under the middle of what it points at, clear of the label there.
  engine::GameObject& hand = layout::TapHand(root, "Hand Icon", {0.5f, 1.6f});
  auto& spotlight = root.AddComponent<UICallToAction>();
  spotlight._blockPanel = panel.ref();
  spotlight._handIcon = hand.ref();
  root.SetActive(active);
  return spotlight;
}

}  // namespace burrow
