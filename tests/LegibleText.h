#pragma once

// Whether the lines a window painted read: each inside the window and whole, and no two
// of different items over each other.

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"

namespace burrow::tests {

// Overlapping by more than a pixel's antialiased edge.
inline bool Overlap(const engine::render::PixelRect& a, const engine::render::PixelRect& b) {
  constexpr float kEdge = 1;
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h && b.y + kEdge < a.y + a.h;
}

inline std::string Describe(const engine::render::SdlWindow::PaintedText& t) {
  return "'" + t.text + "' at " + std::to_string(static_cast<int>(t.rect.x)) + "," +
         std::to_string(static_cast<int>(t.rect.y)) + " " + std::to_string(static_cast<int>(t.rect.w)) + "x" +
         std::to_string(static_cast<int>(t.rect.h));
}

// What keeps `texts`, painted on a `width` × `height` window, from reading: a line cut or
// outside the window, and with `apart`, two lines of different items over each other. Empty
// when they all read.
inline std::vector<std::string> IllegibleLines(const std::vector<engine::render::SdlWindow::PaintedText>& texts,
                                               int width, int height, bool apart) {
  std::vector<std::string> faults;
  for (const auto& t : texts) {
    if (t.cut) faults.push_back(Describe(t) + " is cut");
    if (!(t.rect.x >= 0 && t.rect.y >= 0 && t.rect.x + t.rect.w <= static_cast<float>(width) + 0.01f &&
          t.rect.y + t.rect.h <= static_cast<float>(height) + 0.01f)) {
      faults.push_back(Describe(t) + " is outside the window");
    }
  }
  if (!apart) return faults;
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i].item == texts[j].item || !Overlap(texts[i].rect, texts[j].rect)) continue;
      faults.push_back(Describe(texts[i]) + " and " + Describe(texts[j]) + " overlap");
    }
  }
  return faults;
}

}  // namespace burrow::tests
