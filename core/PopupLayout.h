#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace burrow::layout {

// Small builders for the game's own pop-up layouts.

inline engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  o.AddComponent<engine::ui::RectTransform>();
  return o;
}

inline engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text = {}) {
  engine::ui::Text& t = Child(parent, name).AddComponent<engine::ui::Text>();
  t.text = text;
  return t;
}

inline engine::ui::Button& LabelledButton(engine::GameObject& parent, const std::string& name,
                                          const std::string& label) {
  engine::GameObject& o = Child(parent, name);
  engine::ui::Button& b = o.AddComponent<engine::ui::Button>();
  Label(o, "Label", label);
  return b;
}

// A labelled button on a plain colour, its label taking none of its touches; a `fontSize` of
// 0 leaves the label's own.
inline engine::ui::Button& ColouredButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                          engine::Color color, int fontSize = 0) {
  engine::ui::Button& button = LabelledButton(parent, name, label);
  button.gameObject().AddComponent<engine::ui::Image>().color = color;
  if (auto* text = button.gameObject().GetComponentInChildren<engine::ui::Text>()) {
    text->raycastTarget = false;
    if (fontSize > 0) text->fontSize = fontSize;
  }
  return button;
}

// The tutorial's hand where there is no art: a yellow "TAP" marker, taking none of the taps
// of what it points at. `pivot` places it against its parent's rect.
inline engine::GameObject& TapHand(engine::GameObject& parent, const std::string& name, engine::Vector2 pivot) {
  engine::GameObject& hand = Child(parent, name);
  auto& rect = *hand.GetComponent<engine::ui::RectTransform>();
  rect.sizeDelta = {96, 72};
  rect.pivot = pivot;
  auto& image = hand.AddComponent<engine::ui::Image>();
  image.color = {1, 0.85f, 0.2f, 1};
  image.raycastTarget = false;
  engine::ui::Text& tap = Label(hand, "Label", "TAP");
  tap.fontSize = 28;
  tap.color = {0.1f, 0.1f, 0.1f, 1};
  tap.raycastTarget = false;
  return hand;
}

// The hand laid beside whatever it is put under (a tutorial step's control), clear of its words.
inline engine::GameObject& TapHand(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& hand = TapHand(parent, name, {0.5f, 0.5f});
  hand.AddComponent<engine::ui::LaidBeside>();
  return hand;
}

inline engine::ui::RectTransform& Rect(engine::GameObject& o) { return *o.GetComponent<engine::ui::RectTransform>(); }

// Spread over its parent from `from` to `to` across and `bottom` to `top` up (fractions).
inline engine::GameObject& Span(engine::GameObject& o, float from, float to, float bottom, float top) {
  engine::ui::RectTransform& rt = Rect(o);
  rt.anchorMin = {from, bottom};
  rt.anchorMax = {to, top};
  rt.sizeDelta = {0, 0};
  return o;
}

// Spread over its parent from `min` to `max` (fractions), back at the anchors' place.
inline engine::ui::RectTransform& Place(engine::GameObject& o, engine::Vector2 min, engine::Vector2 max) {
  engine::ui::RectTransform& rt = Rect(Span(o, min.x, max.x, min.y, max.y));
  rt.set_anchoredPosition({});
  return rt;
}

// Placeholder art: the window draws a sprite by its name.
inline engine::ui::SpriteRef Sprite(const char* name) {
  return std::make_shared<engine::Sprite>(engine::Sprite{name});
}

// Placed across a row from `from` to `to` (fractions of its width), full height.
template <class T>
T& Across(T& component, float from, float to) {
  engine::ui::RectTransform& rt = Rect(component.gameObject());
  rt.anchorMin = {from, 0};
  rt.anchorMax = {to, 1};
  rt.sizeDelta = {-8, -8};
  return component;
}

// A text or a picture across a row, taking none of its taps.
inline engine::Ref<engine::ui::Text> RowText(engine::GameObject& row, const std::string& name, const std::string& text,
                                             float from, float to) {
  engine::ui::Text& t = Across(Label(row, name, text), from, to);
  t.raycastTarget = false;
  return t.refAs<engine::ui::Text>();
}
inline engine::Ref<engine::ui::Image> RowImage(engine::GameObject& row, const std::string& name, float from, float to,
                                               engine::Color color) {
  engine::ui::Image& image = Across(Child(row, name).AddComponent<engine::ui::Image>(), from, to);
  image.color = color;
  image.raycastTarget = false;
  return image.refAs<engine::ui::Image>();
}

// Words between two anchors, taking none of the taps.
inline engine::ui::Text& LabelAt(engine::GameObject& parent, const std::string& name, const std::string& text,
                                 engine::Vector2 min, engine::Vector2 max, int size,
                                 engine::Color color = {0.95f, 0.95f, 0.95f, 1}) {
  engine::ui::Text& t = Label(parent, name, text);
  Place(t.gameObject(), min, max);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}
// A coloured button between two anchors.
inline engine::ui::Button& ButtonAt(engine::GameObject& parent, const std::string& name, const std::string& label,
                                    engine::Vector2 min, engine::Vector2 max, engine::Color color, int size) {
  engine::ui::Button& b = ColouredButton(parent, name, label, color, size);
  Place(b.gameObject(), min, max);
  return b;
}

// A full-screen canvas of its own, drawn in `sortingOrder` among the others.
inline engine::GameObject& Overlay(engine::Engine& engine, const std::string& name, int sortingOrder) {
  engine::GameObject& root = engine.CreateObject(name);
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
  return root;
}

// Clicks call `op` on `owner` for as long as it lives: a listener of the scene, which a copy
// of the button keeps.
template <class T>
void OnClick(engine::ui::Button& button, const engine::Ref<T>& owner, void (T::*op)()) {
  button.onClick.AddSceneListener([owner, op] {
    if (owner) (owner.get()->*op)();
  });
}

// A new pop-up T in the active scene from its template `T::kTemplate`, which `T::Build`
// fills (registered on first use). Throws std::runtime_error when the template did not build.
template <class T>
T& CreatePopup(engine::Engine& engine) {
  if (!engine.HasTemplate(T::kTemplate)) engine.RegisterTemplate(T::kTemplate, &T::Build);
  engine::GameObject* object = engine.Instantiate(T::kTemplate);
  T* popup = object ? object->template GetComponent<T>() : nullptr;
  if (!popup) throw std::runtime_error(engine::TypeName<T>() + ": the template did not build");
  return *popup;
}

// A button counts as shown when both its object is active and the button is enabled.
inline void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (!button) return;
  button->gameObject().SetActive(shown);
  button->set_enabled(shown);
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
void SetText(const engine::Ref<T>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace burrow::layout
