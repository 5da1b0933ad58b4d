#pragma once

#include "engine/Math.h"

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
  static int width() { return width_; }
  static int height() { return height_; }
  static Rect safeArea() { return safeArea_; }
  // Sets the size; the safe area becomes the whole screen.
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    safeArea_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  static void SetSafeArea(Rect area) { safeArea_ = area; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline Rect safeArea_{0, 0, 1080, 1920};
};

}  // namespace engine::ui
