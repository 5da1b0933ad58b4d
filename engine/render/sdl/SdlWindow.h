#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/WindowModule.h"

namespace engine::render {

// A frame's pixels, 8-bit RGBA, rows top to bottom.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<Color32> data;
  Color32 at(int x, int y) const { return data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// The desktop window on SDL2 (or its off-screen stand-in). Frames are painted at the draw
// list's size and stretched to the window's output, so a high-density display still takes
// pointer events and draw lists in window pixels.
class SdlWindow final : public IWindow {
 public:
  // Null with `error` set when SDL, the display or the fonts can't be had.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int width() const override;
  int height() const override;
  void Render(const DrawList& frame) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  bool PumpEvents(UiInput& input, const DrawList& lastFrame) override;
  bool away() const override;

  // The last rendered frame; empty before the first.
  FramePixels ReadPixels();
  // One line of text of the last frame as painted: its place (within the window) and the
  // item of the frame it belongs to; `cut` when it did not fit its item's rect on the window
  // even at the smallest size and was clipped.
  struct PaintedText {
    std::string text;
    PixelRect rect;
    size_t item = 0;
    bool cut = false;
  };
  const std::vector<PaintedText>& paintedTexts() const;
  // Texts rendered into textures so far, and how many the cache holds now.
  int textRenders() const;
  size_t cachedTexts() const;

  struct Impl;

 private:
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
