#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture from the game's assets: its name, and where the touch test needs it, its alpha
// (a mask of `maskWidth` × `maskHeight` values, rows from the top, 0 transparent to 255 opaque).
struct Sprite {
  std::string name;
  int maskWidth = 0;
  int maskHeight = 0;
  std::vector<uint8_t> alphaMask{};

  bool hasAlphaMask() const {
    return maskWidth > 0 && maskHeight > 0 && alphaMask.size() == static_cast<size_t>(maskWidth) * maskHeight;
  }
  // The alpha at (u, v), 0..1 across and down the picture; 1 without a mask.
  float AlphaAt(float u, float v) const {
    if (!hasAlphaMask()) return 1.0f;
    const auto cell = [](float t, int n) {
      const int i = static_cast<int>(t * static_cast<float>(n));
      return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    return static_cast<float>(alphaMask[static_cast<size_t>(cell(v, maskHeight)) * maskWidth + cell(u, maskWidth)]) / 255.0f;
  }
};

}  // namespace engine
