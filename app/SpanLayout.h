/*
 * Makes panels, captions and buttons under a parent and spreads each over a share of that parent,
 * so their size follows the parent's. Part and Caption turn raycastTarget off so that decoration
 * doesn't catch taps, while Pressable leaves it alone on the button's background.
 */
#pragma once

#include <string>

#include "core/PopupLayout.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

// Pieces placed by spans of their parent (from–to across, bottom–top up, as fractions), for
// the screens drawn that way.
namespace burrow::span_layout {

// The arguments are fractions: from 0.1 to 0.9 with bottom 0.28 and top 0.31 leaves a tenth free
// on each side and takes 3% of the parent's height.
inline engine::ui::Image& Part(engine::GameObject& parent, const std::string& name, float from, float to, float bottom,
                               float top, engine::Color color) {
  engine::ui::Image& image = layout::Span(layout::Child(parent, name), from, to, bottom, top)
                                 .AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

inline engine::ui::Text& Caption(engine::GameObject& parent, const std::string& name, const std::string& text,
                                 float from, float to, float bottom, float top, int size,
                                 engine::Color color = engine::Color::white()) {
  engine::ui::Text& t = layout::Label(parent, name, text);
  layout::Span(t.gameObject(), from, to, bottom, top);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

inline engine::ui::Button& Pressable(engine::GameObject& parent, const std::string& name, const std::string& label,
                                     float from, float to, float bottom, float top, engine::Color color,
                                     int size = 34) {
  engine::ui::Button& button = layout::LabelledButton(parent, name, label);
  layout::Span(button.gameObject(), from, to, bottom, top);
  button.gameObject().AddComponent<engine::ui::Image>().color = color;
  // The label is stretched over the whole button, so its own raycast is turned off to leave the
  // press to the background; a button with no text child skips this.
  if (auto* text = button.gameObject().GetComponentInChildren<engine::ui::Text>()) {
    text->raycastTarget = false;
    text->fontSize = size;
    layout::Rect(text->gameObject()).Stretch();
  }
  return button;
}

}  // namespace burrow::span_layout
