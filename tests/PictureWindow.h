#pragma once

// A hidden window of a picture test's size. While it lives the log is quiet and the UI
// screen has the window's size; afterwards the game's screen size and log come back.

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Screen.h"

namespace burrow::tests {

struct PictureWindow {
  PictureWindow(int width, int height) {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::ui::Screen::SetSize(width, height);
    window = engine::render::SdlWindow::Open({.width = width, .height = height, .visible = false}, error);
  }
  ~PictureWindow() {
    window.reset();
    engine::ui::Screen::SetSize(1080, 1920);
    engine::Log::SetSink(nullptr);
  }
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  std::unique_ptr<engine::render::SdlWindow> window;
  std::string error;  // why the window did not open
};

}  // namespace burrow::tests
