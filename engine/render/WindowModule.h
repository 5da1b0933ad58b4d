#pragma once

// The window comes in a module of its own, opened only by a run that shows or draws its
// frames: SDL2, and through it the display's and the sound server's libraries, are then
// loaded, and a headless run never pays for them. The module takes the engine's functions
// from the executable that opens it, so both must come from the same build.

#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace engine::render {

struct WindowOptions {
  int width = 540;
  int height = 960;
  // False: drawn on an off-screen surface; needs no display and shows nothing.
  bool visible = true;
  std::string title = "burrow";
  // Holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
  // Draws the letters DejaVu lacks (Chinese, Japanese, Korean names); none when empty or
  // missing, and those letters show as boxes.
  std::string fallbackFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  // Rendered texts kept between frames; a steady frame renders none anew.
  size_t textCacheSize = 512;
};

// What the module's entry point hands out.
struct WindowModule {
  int abi = 0;
  // Null with `error` set when the display or the fonts can't be had.
  std::unique_ptr<IWindow> (*open)(const WindowOptions& options, std::string& error) = nullptr;
};

// Raised whenever WindowModule, WindowOptions or what a window is handed changes shape.
inline constexpr int kWindowModuleAbi = 2;
// extern "C" const WindowModule* burrow_window_module(void)
inline constexpr const char* kWindowModuleEntry = "burrow_window_module";
inline constexpr const char* kWindowModuleFile = "burrow-window.so";

// Loads the module at `path` (an absolute one) and returns its entry's table; it then stays
// loaded, since the windows it makes run its code. Null with `error` set when the file is
// missing, is no module, or comes from another build.
const WindowModule* LoadWindowModule(const std::string& path, std::string& error);

}  // namespace engine::render
