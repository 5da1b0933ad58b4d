/*
 * Builds the small interface trees that render tests draw: a root canvas from Screen, rects nested
 * under it by Child, and text or buttons on those. The objects live in the fixture's own engine,
 * and Draw builds its list from the tree as it stands at the call, so a test draws again after
 * changing it.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::render {

// A window of the device screen's default size over a small tree.
struct RenderTest {
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  Engine engine{std::make_shared<ManualClock>()};

  // A higher sortingOrder lies in front: a dialog at 5 takes the taps from a screen at 0.
  GameObject& Screen(const std::string& name, int sortingOrder = 0) {
    GameObject& o = engine.CreateObject(name);
    o.AddComponent<ui::RectTransform>().Stretch();
    o.AddComponent<ui::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<ui::RectTransform>();
    return o;
  }
  ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text) {
    ui::Text& t = Child(parent, name).AddComponent<ui::Text>();
    t.text = text;
    return t;
  }
  ui::Button& LabelledButton(GameObject& parent, const std::string& name, const std::string& label) {
    GameObject& o = Child(parent, name);
    ui::Button& b = o.AddComponent<ui::Button>();
    Label(o, "Label", label);
    return b;
  }
  DrawList Draw(const DrawOptions& options = {}) { return BuildDrawList(engine, kWidth, kHeight, options); }
};

}  // namespace engine::render
