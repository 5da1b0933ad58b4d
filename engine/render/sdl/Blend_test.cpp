#include "engine/render/sdl/Blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::render {
namespace {

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// c × a + d × (255 − a), divided by 255 and rounded to nearest.
uint32_t Mix(uint32_t c, uint32_t d, uint32_t a) { return (c * a + d * (255 - a) + 127) / 255; }

// Spans of every length up to past two of the four-pixel steps, so that the tail after them
// is taken too; each pixel's channels differ, so that a lane mixed up shows.
TEST(PixelBlendTest, EverySpanPixelIsTheRoundedMixOfItsOwnChannelsAtEveryAlpha) {
  const uint32_t src[][3] = {{255, 255, 255}, {0, 0, 0}, {200, 17, 90}, {1, 254, 128}};
  for (const auto& s : src) {
    for (uint32_t a = 0; a <= 255; ++a) {
      const PixelBlend blend(s[0], s[1], s[2], a);
      for (int n = 0; n <= 11; ++n) {
        std::vector<uint32_t> row(static_cast<size_t>(n) + 1);
        std::vector<uint32_t> before(row.size());
        for (size_t i = 0; i < row.size(); ++i) {
          // Dark to light across the row, each channel on its own course.
          const auto v = static_cast<uint32_t>(i * 23 + a);
          before[i] = row[i] = Argb(v % 256, (v * 7 + 11) % 256, (255 - v % 256));
        }
        const uint32_t guard = row.back();
        blend.OverSpan(row.data(), n);
        for (int i = 0; i < n; ++i) {
          const uint32_t d = before[static_cast<size_t>(i)];
          const uint32_t want =
              Argb(Mix(s[0], (d >> 16) & 0xFF, a), Mix(s[1], (d >> 8) & 0xFF, a), Mix(s[2], d & 0xFF, a));
          ASSERT_EQ(row[static_cast<size_t>(i)], want) << "alpha " << a << ", pixel " << i << " of " << n;
          ASSERT_EQ(blend.Over(d), want) << "alpha " << a;
        }
        ASSERT_EQ(row.back(), guard) << "written past the span of " << n;
      }
    }
  }
}

TEST(PixelBlendTest, FillPixelsSetsExactlyTheSpan) {
  for (int n = 0; n <= 19; ++n) {
    std::vector<uint32_t> row(static_cast<size_t>(n) + 2, 0x12345678u);
    FillPixels(row.data() + 1, n, 0xFFABCDEFu);
    EXPECT_EQ(row.front(), 0x12345678u);
    EXPECT_EQ(row.back(), 0x12345678u) << n;
    for (int i = 1; i <= n; ++i) EXPECT_EQ(row[static_cast<size_t>(i)], 0xFFABCDEFu) << i << " of " << n;
  }
}

}  // namespace
}  // namespace engine::render
