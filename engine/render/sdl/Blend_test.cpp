#include "engine/render/sdl/Blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// What SDL's blit paints for a white pixel of every alpha, tinted by `mod`, over `under`
// (one row of 256 pixels, each pixel its own alpha).
std::vector<uint32_t> SdlTextBlit(const SDL_Color& mod, const std::vector<uint32_t>& under) {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  for (uint32_t a = 0; a < 256; ++a) {
    static_cast<uint32_t*>(src->pixels)[a] = (a << 24) | 0x00FFFFFFu;
    static_cast<uint32_t*>(dst->pixels)[a] = under[a];
  }
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(src, mod.r, mod.g, mod.b);
  SDL_SetSurfaceAlphaMod(src, mod.a);
  SDL_BlitSurface(src, nullptr, dst, nullptr);
  std::vector<uint32_t> out(static_cast<uint32_t*>(dst->pixels), static_cast<uint32_t*>(dst->pixels) + 256);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  return out;
}

// Texts used to be SDL's blits of white lines tinted by colour and alpha mods; ours must
// paint the same pixels. (A white text at full alpha took another of SDL's blitters, off by
// up to 2 from the tinted ones' arithmetic and leaving the pixel translucent: ours keeps to
// that arithmetic there too, within 2 of it, and opaque.)
TEST(MaskBlendTest, PaintsWhatSdlsBlitOfATintedWhiteTextPaints) {
  const SDL_Color mods[] = {{0, 0, 0, 217},   {255, 255, 255, 230}, {255, 0, 0, 255}, {0, 0, 0, 255},
                            {120, 200, 33, 255}, {120, 200, 33, 100}, {255, 255, 255, 1}, {7, 250, 128, 128},
                            {255, 255, 255, 255}};
  for (const SDL_Color& mod : mods) {
    for (uint32_t shade = 0; shade < 256; shade += 15) {
      std::vector<uint32_t> under(256);
      for (uint32_t a = 0; a < 256; ++a) under[a] = Argb(shade, (shade * 7 + a) % 256, 255 - (a + shade) % 256);
      const std::vector<uint32_t> sdl = SdlTextBlit(mod, under);
      const MaskBlend blend(mod.r, mod.g, mod.b, mod.a);
      const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
      for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t ours = blend.Over(under[a], a);
        ASSERT_EQ(ours >> 24, 0xFFu);
        if (!plain) {
          ASSERT_EQ(ours, sdl[a]) << "mod " << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << ","
                                  << int(mod.a) << ", alpha " << a << ", under " << std::hex << under[a];
          continue;
        }
        for (int shift : {0, 8, 16}) {
          const int o = static_cast<int>((ours >> shift) & 0xFF), s = static_cast<int>((sdl[a] >> shift) & 0xFF);
          ASSERT_LE(std::abs(o - s), 2) << "alpha " << a << ", under " << std::hex << under[a];
        }
      }
    }
  }
}

// Spans of every length past two of the four-pixel steps, with clear masks in and out of
// step with them, each pixel's channels and mask its own.
TEST(MaskBlendTest, EverySpanPixelIsBlendedByItsOwnMaskAndClearOnesAreLeftAlone) {
  const uint32_t tints[][4] = {{255, 255, 255, 255}, {0, 0, 0, 217}, {200, 17, 90, 128}, {1, 254, 128, 255}};
  for (const auto& c : tints) {
    const MaskBlend blend(c[0], c[1], c[2], c[3]);
    for (int n = 0; n <= 13; ++n) {
      for (int clear = 0; clear < 6; ++clear) {
        std::vector<uint32_t> row(static_cast<size_t>(n) + 1);
        std::vector<uint8_t> mask(row.size());
        for (size_t i = 0; i < row.size(); ++i) {
          const auto v = static_cast<uint32_t>(i * 37 + static_cast<size_t>(n) * 5);
          row[i] = Argb(v % 256, (v * 7 + 11) % 256, 255 - v % 256);
          // Four clear from `clear` on; the rest of all sorts, the last of a span full.
          const bool cleared = static_cast<int>(i) >= clear && static_cast<int>(i) < clear + 4;
          mask[i] = cleared ? 0 : static_cast<uint8_t>(i + 1 == static_cast<size_t>(n) ? 255 : (i * 71 + 3) % 256);
        }
        const std::vector<uint32_t> before = row;
        blend.OverSpan(row.data(), mask.data(), n);
        for (int i = 0; i < n; ++i) {
          const auto k = static_cast<size_t>(i);
          ASSERT_EQ(row[k], blend.Over(before[k], mask[k])) << "pixel " << i << " of " << n << ", tint " << c[0];
          if (mask[k] == 0) {
            ASSERT_EQ(row[k], before[k]);
          }
          if (mask[k] == 255 && c[3] == 255) {
            ASSERT_EQ(row[k], Argb(c[0], c[1], c[2]));
          }
        }
        ASSERT_EQ(row.back(), before.back()) << "written past the span of " << n;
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
