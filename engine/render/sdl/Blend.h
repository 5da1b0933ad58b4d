#pragma once

#include <cstdint>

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
