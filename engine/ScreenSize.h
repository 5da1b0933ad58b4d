#pragma once

namespace engine {

// The device screen's size in pixels. It lives here so that a camera without its own pixel
// size can follow the screen; the UI's Screen (engine/ui/Screen.h) sets and reads it.
class ScreenSize {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void Set(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace engine
