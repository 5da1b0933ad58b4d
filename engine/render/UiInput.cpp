#include <utility>

#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::render {

Component* HitTest(const DrawList& frame, Vector2 pixel) {
  for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it) {
    if (!it->raycastTarget || !it->rect.Contains(pixel)) continue;
    Component* target = it->source.get();
    if (!target || target->destroyed()) continue;  // gone since the frame was drawn
    // The first control at or above the target, inside its canvas, decides.
    for (const GameObject* o = &target->gameObject(); o; o = o->parent()) {
      if (auto* s = o->GetComponent<ui::Selectable>()) return s->CanBeUsed() ? s : nullptr;
      if (o->GetComponent<ui::Canvas>()) break;
    }
    return nullptr;
  }
  return nullptr;
}

namespace {

ui::InputField* FocusedField(UiState& state) {
  ui::InputField* field = state.focused.As<ui::InputField>().get();
  if (!field || field->destroyed()) return nullptr;
  return field;
}

}  // namespace

UiInput::UiInput(std::shared_ptr<PointerTouches> touches) : touches_(std::move(touches)) {}

void UiInput::PointerDown(Vector2 pixel, const DrawList& frame) {
  height_ = frame.height;
  if (touches_) touches_->Press({pixel.x, static_cast<float>(height_) - pixel.y});
  Component* hit = HitTest(frame, pixel);
  if (state_.focused && state_.focused.get() != hit) state_.focused.reset();
  state_.pressed = hit ? hit->ref() : Ref<Component>();
  if (auto* area = dynamic_cast<ui::PointerArea*>(hit)) area->PointerDown();
}

void UiInput::PointerMove(Vector2 pixel) {
  if (touches_) touches_->MoveTo({pixel.x, static_cast<float>(height_) - pixel.y});
}

void UiInput::PointerUp(Vector2 pixel, const DrawList& frame) {
  height_ = frame.height;
  if (touches_) touches_->Release({pixel.x, static_cast<float>(height_) - pixel.y});
  const Ref<Component> pressed = std::exchange(state_.pressed, Ref<Component>());
  Component* down = pressed.get();
  if (!down || down->destroyed()) return;
  // A scene object's tap area hears the release wherever the finger leaves the screen.
  if (auto* area = dynamic_cast<ui::PointerArea*>(down)) {
    area->PointerUp();
    return;
  }
  if (HitTest(frame, pixel) != down) return;
  if (auto* button = dynamic_cast<ui::Button*>(down)) {
    button->Click();
  } else if (auto* toggle = dynamic_cast<ui::Toggle*>(down)) {
    toggle->Click();
  } else if (auto* field = dynamic_cast<ui::InputField*>(down); field && field->CanBeUsed()) {
    state_.focused = field->ref();
  }
}

void UiInput::Wheel(float steps) {
  if (onWheel && steps != 0) onWheel(steps);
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
