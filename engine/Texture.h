#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture decoded at run time (not one of the game's assets): straight RGBA, 8 bits a
// channel, rows from the top.
struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
};

using TextureRef = std::shared_ptr<const Texture2D>;

// Decodes PNG bytes. None, with `error` saying why, for anything that is not a whole PNG
// picture (or one too large to hold).
TextureRef DecodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
