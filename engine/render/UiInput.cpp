#include <utility>

#include "engine/ClickableObject.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::render {

namespace {

ui::InputField* FocusedField(UiState& state) {
  ui::InputField* field = state.focused.As<ui::InputField>().get();
  if (!field || field->destroyed()) return nullptr;
  return field;
}

// The drag handler at or above `control`, inside its canvas.
IDragHandler* DragHandlerOf(Component& control) {
  for (const GameObject* o = &control.gameObject(); o; o = o->parent()) {
    if (auto* handler = o->GetComponent<IDragHandler>()) return handler;
    if (o->GetComponent<ui::Canvas>()) break;
  }
  return nullptr;
}

// A tap area on a world-space canvas: it lies on the scene, so the scene's own tap
// components under it come first.
bool OnTheScene(const Component* hit) {
  if (!dynamic_cast<const ui::PointerArea*>(hit)) return false;
  const ui::Canvas* root = nullptr;
  for (const GameObject* o = &hit->gameObject(); o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<ui::Canvas>()) root = canvas;
  }
  return root && root->renderMode == ui::Canvas::RenderMode::WorldSpace;
}

// The clickable scene object of the current engine under `pixel` of `frame`, unless an
// interface control or graphic over it takes the touch (`hit`: the hit test's answer).
ClickableObject* SceneObjectUnder(Vector2 pixel, const DrawList& frame, Component* hit) {
  const Engine* engine = Engine::TryCurrent();
  if (!engine || frame.width <= 0 || frame.height <= 0) return nullptr;
  if (hit ? !OnTheScene(hit) : !RaycastAll(frame, pixel).empty()) return nullptr;
  const Vector2 viewport{pixel.x / static_cast<float>(frame.width),
                         1.0f - pixel.y / static_cast<float>(frame.height)};
  return ClickableObject::Under(*engine, viewport);
}

}  // namespace

bool SendClick(Component& control, const PointerEventData& data) {
  if (control.destroyed()) return false;
  if (auto* button = dynamic_cast<ui::Button*>(&control)) return button->Click();
  if (auto* toggle = dynamic_cast<ui::Toggle*>(&control)) return toggle->Click();
  auto* handler = dynamic_cast<IPointerClickHandler*>(&control);
  auto* selectable = dynamic_cast<ui::Selectable*>(&control);
  if (!handler || (selectable && !selectable->CanBeUsed())) return false;
  handler->OnPointerClick(data);
  return true;
}

UiInput::UiInput(std::shared_ptr<PointerTouches> touches) : touches_(std::move(touches)) {}

void UiInput::PointerDown(Vector2 pixel, const DrawList& frame) {
  height_ = frame.height;
  if (touches_) touches_->Press({pixel.x, static_cast<float>(height_) - pixel.y});
  Component* hit = HitTest(frame, pixel);
  if (ClickableObject* object = SceneObjectUnder(pixel, frame, hit)) hit = object;
  pointer_ = pixel;
  const ScrollView* view = ScrollViewAt(frame, pixel);
  scroll_ = view ? std::optional<ScrollView>(*view) : std::nullopt;
  if (auto* list = scroll_ ? dynamic_cast<ui::ScrollRect*>(scroll_->source.get()) : nullptr) {
    scrollStart_ = list->normalizedPosition();
  }
  scrolling_ = false;
  if (state_.focused && state_.focused.get() != hit) state_.focused.reset();
  state_.pressed = hit ? hit->ref() : Ref<Component>();
  downPixel_ = pixel;
  drag_.reset();
  dragging_ = false;
  if (auto* area = dynamic_cast<ui::PointerArea*>(hit)) area->PointerDown();
  if (auto* object = dynamic_cast<ClickableObject*>(hit)) object->Press();
}

void UiInput::PointerMove(Vector2 pixel) {
  if (touches_) touches_->MoveTo({pixel.x, static_cast<float>(height_) - pixel.y});
  pointer_ = pixel;
  if (scrolling_) {
    Scroll(pixel);
    return;
  }
  Component* down = state_.pressed.get();
  const bool overList = scroll_ && scroll_->source;
  if (dragging_ || (!down && !overList) || Vector2::Distance(pixel, downPixel_) < IDragHandler::kDragThreshold) return;
  dragging_ = true;
  if (IDragHandler* handler = down ? DragHandlerOf(*down) : nullptr) {
    drag_ = dynamic_cast<Component*>(handler)->ref();
    handler->OnBeginDrag({pixel, nullptr});
    return;
  }
  if (!overList) return;
  // The list takes the drag: what was pressed in it gives no tap.
  scrolling_ = true;
  if (!dynamic_cast<ui::PointerArea*>(down) && !dynamic_cast<ClickableObject*>(down)) state_.pressed.reset();
  Scroll(pixel);
}

void UiInput::Scroll(Vector2 pixel) {
  auto* list = dynamic_cast<ui::ScrollRect*>(scroll_->source.get());
  if (!list || list->destroyed()) return;
  // The content follows the finger: up the screen shows what lies further down.
  const Vector2 moved = pixel - downPixel_;
  Vector2 at = scrollStart_;
  if (scroll_->range.x > 0) at.x -= moved.x / scroll_->range.x;
  if (scroll_->range.y > 0) at.y += moved.y / scroll_->range.y;
  list->ScrollTo(at);
}

void UiInput::PointerUp(Vector2 pixel, const DrawList& frame) {
  height_ = frame.height;
  if (touches_) touches_->Release({pixel.x, static_cast<float>(height_) - pixel.y});
  pointer_ = pixel;
  const Ref<Component> pressed = std::exchange(state_.pressed, Ref<Component>());
  Release(pressed.get(), pixel, frame);
  scroll_.reset();
  scrolling_ = false;
  // A drag ends after the tap it may still give.
  const Ref<Component> dragged = std::exchange(drag_, Ref<Component>());
  dragging_ = false;
  if (auto* handler = dynamic_cast<IDragHandler*>(dragged.get())) handler->OnEndDrag({pixel, &frame});
}

void UiInput::Release(Component* down, Vector2 pixel, const DrawList& frame) {
  if (!down || down->destroyed()) return;
  // A scene object's tap area hears the release wherever the finger leaves the screen.
  if (auto* area = dynamic_cast<ui::PointerArea*>(down)) {
    area->PointerUp(dragging_);
    return;
  }
  if (auto* object = dynamic_cast<ClickableObject*>(down)) {
    // Released over it, as it was pressed: a finger dragged off it (the shelter scrolled from
    // a dweller) taps nothing.
    if (SceneObjectUnder(pixel, frame, HitTest(frame, pixel)) == object) {
      object->Release();
    } else {
      object->CancelPress();
    }
    return;
  }
  if (HitTest(frame, pixel) != down) return;
  if (auto* field = dynamic_cast<ui::InputField*>(down)) {
    if (field->CanBeUsed()) state_.focused = field->ref();
    return;
  }
  SendClick(*down, {pixel, &frame});
}

void UiInput::Wheel(float steps, const DrawList& frame) {
  if (steps == 0) return;
  const ScrollView* view = ScrollViewAt(frame, pointer_);
  auto* list = view ? dynamic_cast<ui::ScrollRect*>(view->source.get()) : nullptr;
  if (list) {
    // Over a list the wheel never zooms the game behind it, even when the list fits.
    const float pixels = steps * kWheelStep * view->canvasScale;
    Vector2 at = list->normalizedPosition();
    if (view->range.y > 0) {
      at.y += pixels / view->range.y;
    } else if (view->range.x > 0) {
      at.x -= pixels / view->range.x;
    }
    list->ScrollTo(at);
    return;
  }
  if (onWheel) onWheel(steps);
}

void UiInput::TextTyped(const std::string& utf8) {
  if (ui::InputField* field = FocusedField(state_)) field->Type(field->text + utf8);
}

void UiInput::Backspace() {
  ui::InputField* field = FocusedField(state_);
  if (!field || field->text.empty()) return;
  size_t end = field->text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(field->text[end]) & 0xC0) == 0x80) --end;
  field->Type(field->text.substr(0, end));
}

void UiInput::Submit() {
  if (ui::InputField* field = FocusedField(state_)) field->Submit();
  state_.focused.reset();
}

}  // namespace engine::render
