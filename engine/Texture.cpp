#include "engine/Texture.h"

namespace engine {

TextureRef DecodeImage(std::string_view, std::string* error) {
  if (error) *error = "no image decoder";
  return nullptr;
}

}  // namespace engine
