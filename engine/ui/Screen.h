#pragma once

#include "engine/Math.h"
#include "engine/ScreenSize.h"

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The device screen in pixels and the part of it safe from notches and rounded corners.
class Screen {
 public:
  static int width() { return ScreenSize::width(); }
  static int height() { return ScreenSize::height(); }
  static Rect safeArea() { return safeArea_; }
  // Sets the size; the safe area becomes the whole screen.
  static void SetSize(int width, int height) {
    ScreenSize::Set(width, height);
    safeArea_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  static void SetSafeArea(Rect area) { safeArea_ = area; }

 private:
  static inline Rect safeArea_{0, 0, 1080, 1920};
};

}  // namespace engine::ui
