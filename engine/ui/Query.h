#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Controls.h"

namespace engine::ui {

// Looks for controls the way a player sees them: by object name or by label.

// The first object named `name` in the subtree of `root` (root included), depth first.
GameObject* FindChild(GameObject& root, std::string_view name);

template <class T>
T* FindControl(GameObject& root, std::string_view name) {
  GameObject* o = FindChild(root, name);
  return o ? o->GetComponent<T>() : nullptr;
}

// Plain texts of the shown text labels, in creation order (of the subtree, or everywhere).
std::vector<std::string> ShownTexts(GameObject& root);
std::vector<std::string> ShownTexts(const Engine& engine);
bool IsTextShown(const Engine& engine, std::string_view plain);

// The shown button whose label (a text on it or below it) reads `label`.
Button* FindButton(const Engine& engine, std::string_view label);
// Taps the shown button labelled `label`; false when there is none or it can't be used.
bool ClickButton(const Engine& engine, std::string_view label);

}  // namespace engine::ui
