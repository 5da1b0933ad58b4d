#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

// A colour blended over opaque ARGB8888 pixels: dst = src × a + dst × (1 − a) on 8-bit
// channels, rounded to nearest; the result is opaque.
struct PixelBlend {
  uint32_t r = 0, g = 0, b = 0;  // 0..255, premultiplied by `a` (so 0..255 × 255)
  uint32_t keep = 255;           // 255 − a

  PixelBlend(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
      : r(red * alpha), g(green * alpha), b(blue * alpha), keep(255 - alpha) {}

  // x / 255 rounded is (t + (t >> 8)) >> 8 with t = x + 128; red and blue side by side in
  // 16 bits each, both at once.
  uint32_t Over(uint32_t d) const {
    uint32_t rb = ((r << 16) | b) + (d & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t gg = g + ((d >> 8) & 0xFFu) * keep + 0x80u;
    gg = ((gg + (gg >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (gg << 8);
  }

  // Over each of `n` pixels; four at a time where the machine has SSE2, with the same
  // arithmetic in 16-bit lanes (no sum passes 65407).
  void OverSpan(uint32_t* p, int n) const {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Memory order of a pixel: blue, green, red, alpha.
    const __m128i src = _mm_set_epi16(0, static_cast<short>(r + 128), static_cast<short>(g + 128),
                                      static_cast<short>(b + 128), 0, static_cast<short>(r + 128),
                                      static_cast<short>(g + 128), static_cast<short>(b + 128));
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto half = [&](__m128i d) {
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, k), src);
      return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i lo = half(_mm_unpacklo_epi8(d, zero)), hi = half(_mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; x < n; ++x) p[x] = Over(p[x]);
  }
};

// A colour painted through an 8-bit coverage mask (a text's ink) over opaque ARGB8888
// pixels, with the arithmetic of SDL's software blit of a white text tinted by colour and
// alpha mods, so that texts look as they did when SDL drew them: a = mask × alpha, then
// dst = dst × (255 − a) + colour × a, each product divided by 255 as SDL does it,
// (t + (t >> 8)) >> 8 with t = x × y + 1. The two parts never sum past 255.
struct MaskBlend {
  uint32_t r = 0, g = 0, b = 0, alpha = 255;

  MaskBlend(uint32_t red, uint32_t green, uint32_t blue, uint32_t a) : r(red), g(green), b(blue), alpha(a) {}

  static uint32_t Mul(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 1;
    return (t + (t >> 8)) >> 8;
  }

  uint32_t Over(uint32_t d, uint32_t mask) const {
    const uint32_t a = Mul(mask, alpha), k = 255 - a;
    const uint32_t red = Mul(k, (d >> 16) & 0xFFu) + Mul(r, a);
    const uint32_t green = Mul(k, (d >> 8) & 0xFFu) + Mul(g, a);
    const uint32_t blue = Mul(k, d & 0xFFu) + Mul(b, a);
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
  }

  // Over `n` pixels with their masks; four at a time where the machine has SSE2 (no 16-bit
  // sum passes 65280), four clear masks in a row left untouched.
  void OverSpan(uint32_t* p, const uint8_t* mask, int n) const {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphas = _mm_set1_epi16(static_cast<short>(alpha));
    // Memory order of a pixel: blue, green, red, alpha (whose lane is replaced by 255).
    const __m128i colour = _mm_set_epi16(0, static_cast<short>(r), static_cast<short>(g), static_cast<short>(b), 0,
                                         static_cast<short>(r), static_cast<short>(g), static_cast<short>(b));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto mul = [&one](__m128i u, __m128i v) {
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(u, v), one);
      return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    // Two pixels in 16-bit lanes, `a` each pixel's alpha in all four of its lanes.
    const auto over = [&](__m128i d, __m128i a) {
      return _mm_add_epi16(mul(_mm_sub_epi16(full, a), d), mul(colour, a));
    };
    for (; x + 4 <= n; x += 4) {
      uint32_t m4;
      std::memcpy(&m4, mask + x, sizeof m4);
      if (m4 == 0) continue;
      // Lanes 0..3: the four pixels' alphas; then each spread over its pixel's lanes.
      const __m128i a = mul(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero), alphas);
      const __m128i pairs = _mm_unpacklo_epi16(a, a);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i lo = over(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
      const __m128i hi = over(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; x < n; ++x) {
      if (mask[x] != 0) p[x] = Over(p[x], mask[x]);
    }
  }
};

// `n` pixels set to `value`: the compiler's loop stores one pixel at a time.
inline void FillPixels(uint32_t* p, int n, uint32_t value) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; x + 8 <= n; x += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x + 4), v);
  }
  for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), v);
#endif
  for (; x < n; ++x) p[x] = value;
}

}  // namespace engine::render
