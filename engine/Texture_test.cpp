/*
 * Checks DecodeImage both ways: pixels encoded with libpng come back unchanged, and damaged,
 * truncated or oversized input yields null with a message. EncodePng builds the pictures in
 * memory, so the tests need no image files.
 */
#include "engine/Texture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace engine {
namespace {

// Encodes straight RGBA rows as PNG bytes.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer the call only works out how many bytes are needed and puts the number in
  // size; the second call writes them.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

TEST(DecodeImage, RoundTripsPixelsAndSize) {
  // 3 x 2, every pixel different, one half transparent: rows from the top, straight alpha.
  std::vector<uint8_t> rgba = {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,
                               10, 20, 30, 128, 200, 100, 50, 0, 255, 255, 255, 255};
  std::string error;
  TextureRef texture = DecodeImage(EncodePng(3, 2, rgba), &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->width, 3);
  EXPECT_EQ(texture->height, 2);
  EXPECT_TRUE(texture->valid());
  EXPECT_EQ(texture->rgba, rgba);
}

TEST(DecodeImage, RefusesWhatIsNoWholePicture) {
  std::string png = EncodePng(4, 4, std::vector<uint8_t>(64, 7));
  std::string corrupt = png;
  // The four letters of the chunk type are followed by its data, so +6 lands on the third data
  // byte.
  const size_t data = corrupt.find("IDAT") + 6;  // inside the image data: its CRC fails
  corrupt[data] = static_cast<char>(corrupt[data] ^ 0x5a);
  // A sound picture of a single row, so only the side limit can refuse it: 5000 exceeds 4096.
  std::string oversized = EncodePng(5000, 1, std::vector<uint8_t>(5000 * 4, 9));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not a picture at all, only some text"},
      {"signature only", png.substr(0, 8)},
      {"truncated", png.substr(0, png.size() / 2)},
      {"corrupt data", corrupt},
      {"too large", oversized},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DecodeImage(c.bytes, &error), nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(DecodeImage(c.bytes), nullptr) << c.name;  // no error sink: no crash
  }
}

}  // namespace
}  // namespace engine
