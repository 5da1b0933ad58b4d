/*
 * Decodes PNG bytes held in memory into a shared RGBA texture through libpng's simplified API. The
 * checks run from cheap to costly: signature, header, size limit, and only then the pixel buffer
 * and the full decode. A failure reports through Fail and returns null, so a half-decoded picture
 * never gets out.
 */
#include "engine/Texture.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// Larger pictures are no offer art: refuse them before allocating.
constexpr png_uint_32 kMaxSide = 4096;

void Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
}

}  // namespace

TextureRef DecodeImage(std::string_view bytes, std::string* error) {
  // png_sig_cmp reads eight bytes here, so the length is tested first.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    Fail(error, "not a PNG image");
    return nullptr;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    Fail(error, std::string("unreadable PNG image: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  // Only the header has been read so far. At the limit of 4096 x 4096 the RGBA buffer takes 64
  // MiB.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    Fail(error, "PNG image too large: " + std::to_string(image.width) + "x" + std::to_string(image.height));
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto texture = std::make_shared<Texture2D>();
  texture->width = static_cast<int>(image.width);
  texture->height = static_cast<int>(image.height);
  texture->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, texture->rgba.data(), 0, nullptr)) {
    Fail(error, std::string("unreadable PNG image: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  png_image_free(&image);
  if (!texture->valid()) {
    Fail(error, "unreadable PNG image");
    return nullptr;
  }
  return texture;
}

}  // namespace engine
