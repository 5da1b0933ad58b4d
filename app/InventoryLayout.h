#pragma once

// The boxes and captions the inventory's screens are drawn with.

#include <string>

#include "core/PopupLayout.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow::inventory_layout {

inline engine::ui::Image& Box(engine::GameObject& parent, const std::string& name, float x0, float x1, float y0,
                              float y1, engine::Color color, bool takesTaps = false) {
  engine::ui::Image& image =
      layout::Span(layout::Child(parent, name), x0, x1, y0, y1).AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = takesTaps;
  return image;
}

inline engine::ui::Text& Caption(engine::GameObject& parent, const std::string& name, float x0, float x1, float y0,
                                 float y1, int size, const std::string& text = {},
                                 engine::Color color = engine::Color::white()) {
  engine::ui::Text& t = layout::Label(parent, name, text);
  layout::Span(t.gameObject(), x0, x1, y0, y1);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

// A vertical list filling `panel`: a scroll view named `name` whose content, anchored along
// the top, grows with what is placed in it.
inline engine::ui::ScrollRect& VerticalScroll(engine::GameObject& panel, const std::string& name) {
  engine::GameObject& view = layout::Span(layout::Child(panel, name), 0, 1, 0, 1);
  // An unseen surface under the rows, so a drag that starts between them or on a row that
  // takes no taps still moves the list.
  engine::ui::Image& surface = view.AddComponent<engine::ui::Image>();
  surface.color = {0, 0, 0, 0};
  surface.raycastTarget = true;
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  engine::ui::RectTransform& content = layout::Rect(layout::Child(view, "Content"));
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.sizeDelta = {0, 0};
  scroll.content = content.refAs<engine::ui::RectTransform>();
  return scroll;
}

}  // namespace burrow::inventory_layout
