#include "engine/render/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/render/sdl/Blend.h"

namespace engine::render {
namespace {

// Rounded half away from zero, as std::lround, without its call.
Uint8 Channel(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  const int whole = static_cast<int>(x);
  return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// How a control's state changes its colour: held down darker, not interactable greyed.
Color StateColor(Color c, ControlState state) {
  switch (state) {
    case ControlState::Pressed:
      return Scaled(c, 0.65f);
    case ControlState::Disabled: {
      const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      const float g = 0.5f * grey + 0.25f;
      return {g, g, g, c.a * 0.6f};
    }
    default:
      return c;
  }
}

// Black on light colours, white on dark ones.
Color ContrastOn(Color c) {
  const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return lum > 0.55f ? Color{0, 0, 0, 0.85f} : Color{1, 1, 1, 0.9f};
}

constexpr Color kFocusOutline{1.0f, 0.82f, 0.2f, 1};
// Around a selected scene object, a little off its own outline.
constexpr Color kSelectionOutline{1.0f, 0.9f, 0.25f, 1};

struct FontKey {
  int size;
  bool bold;
  bool italic;
  friend auto operator<=>(const FontKey&, const FontKey&) = default;
};

int FontPixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 4, 256); }

// One line's stretch of one run, as drawn.
struct Piece {
  FontKey font;
  std::string text;
  Color color;
  float x = 0;
  int ascent = 0;
};

struct Line {
  std::vector<Piece> pieces;
  float height = 0;
  int ascent = 0;
  float width = 0;  // to the end of its last word
};

// Label sizes in pixels: the largest a box or control label takes (on a 540 × 960 window;
// more on a larger one), and the smallest a text shrinks to before it is cut.
constexpr int kLabelMaxSize = 14;
constexpr int kMinTextSize = 7;
// A text shrinks by this factor a step until it fits.
constexpr float kShrinkStep = 0.9f;

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// 0..255 channels of an ARGB8888 pixel.
constexpr uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

std::vector<std::string> SplitLines(const std::string& label) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = label.find('\n', start);
    lines.push_back(label.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

struct SdlWindow::Impl {
  WindowOptions options;
  bool sdlEvents = false;
  bool sdlVideo = false;
  bool ttf = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // off screen: what the renderer paints on
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // on screen: the frame before it is stretched to the window
  int frameWidth = 0;
  int frameHeight = 0;
  int width = 0;
  int height = 0;
  bool drawn = false;
  bool closed = false;
  bool minimised = false;
  // Taken as focused until told otherwise: a display without a window manager never says.
  bool focused = true;
  const PixelRect* itemClip = nullptr;  // the part of the window the item being painted shows in
  uint64_t frameNumber = 0;

  struct FontEntry {
    TTF_Font* font = nullptr;
    // For the letters `font` lacks; opened the first time one is met, and null without one.
    TTF_Font* fallback = nullptr;
    bool fallbackTried = false;
    FontKey key{};
    std::unordered_map<std::string, int> widths;  // measured words
  };
  std::map<FontKey, FontEntry> fonts;
  bool fontFailureLogged = false;

  struct CachedText {
    SDL_Texture* texture = nullptr;  // in a window
    int w = 0;
    int h = 0;
    uint64_t lastFrame = 0;
    // The part of the line's w × h that has ink, which is all the texture or mask holds: the
    // transparent rest would blend to what lies under it. Empty: no ink.
    SDL_Rect ink{};
    // Off screen: the ink's coverage, row by row, which our own blend paints through; SDL's
    // generic blitter takes several times longer over the same pixels.
    std::vector<uint8_t> mask;
    uint64_t serial = 0;  // one of its own, for as long as it is kept
  };
  std::unordered_map<std::string, CachedText> texts;
  // Raw images' pictures drawn this frame or the last, held so that a pointer names one
  // picture while it is listed.
  struct CachedPicture {
    engine::TextureRef picture;
    SDL_Texture* texture = nullptr;  // in a window
    uint64_t serial = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<const engine::Texture2D*, CachedPicture> pictures;
  uint64_t pictureSerials = 0;
  int textRenders = 0;
  uint64_t textSerials = 0;

  std::vector<PaintedText> painted;  // the frame's lines of text
  size_t itemIndex = 0;              // of the item being painted
  // Off screen the boxes are filled and the texts blended by our own loops, straight into the
  // surface: SDL's software renderer blends a translucent fill or a tinted text several times
  // slower.
  bool ownFills = false;
  // The clip rect set last, which our own fills obey as SDL's do.
  bool clipping = false;
  SDL_Rect clipPx{};
  // The frame by tiles of kTile × kTile pixels, each known to hold one colour or not: a
  // translucent fill over tiles of one colour (the background, or a fill that made them so) is
  // the same as an opaque fill of the blended colour there. A tile a fill covers whole and
  // leaves one colour is only noted (`pending`); its pixels are written once, when something
  // covers part of it, a text is drawn over it or the frame ends. The background, a screen's
  // panel and a fade over the window so cost a memset of the window together, not one each.
  static constexpr int kTile = 16;
  int tilesX = 0, tilesY = 0;
  struct Tile {
    bool uniform = false;
    bool pending = false;  // uniform, its pixels not written yet
    uint32_t colour = 0;   // when uniform
  };
  std::vector<Tile> tiles;
  // The tiles as the last frame left them, and which of them this frame has written since: a
  // pending tile whose pixels still hold its colour from the last frame is not written again,
  // so that what stays put from frame to frame (a screen's panels) costs no pixels.
  std::vector<Tile> shown;
  std::vector<uint8_t> touched;
  // Off screen the frame is first listed as our own pixel operations, each tile hashing those
  // that reach it in turn; a tile whose hash is the last frame's paints what it painted then
  // (every frame begins with an opaque fill of the whole surface), so it keeps its pixels and
  // is left out when the operations are run. What stays put costs no pixels, whatever moves
  // beside it.
  struct Op {
    SDL_Rect px{};                     // the pixels it may change, clipped
    Color color{};                     // a fill's
    const CachedText* text = nullptr;  // a text's, its ink's corner at (x, y), tinted by `tint`
    int x = 0, y = 0;
    SDL_Color tint{};
    const CachedPicture* picture = nullptr;  // a picture's, stretched over `dest`, tinted by `color`
    PixelRect dest{};
  };
  std::vector<Op> ops;
  std::vector<uint64_t> tileHash;
  std::vector<uint64_t> shownHash;  // the last frame's; empty when unknown
  std::vector<uint8_t> clean;
  // Opaque fills of later items hide what lies under them: an item wholly under one paints
  // nothing (its lines of text still count as painted where they lie, hidden or not), and a
  // fill leaves out its part under one. Each item keeps the few largest that come after it.
  static constexpr int kCovers = 4;
  struct Covers {
    SDL_Rect rect[kCovers]{};
    int count = 0;
    void Add(const SDL_Rect& r) {
      const auto area = [](const SDL_Rect& a) { return static_cast<int64_t>(a.w) * a.h; };
      if (count < kCovers) {
        rect[count++] = r;
        return;
      }
      int smallest = 0;
      for (int i = 1; i < kCovers; ++i) smallest = area(rect[i]) < area(rect[smallest]) ? i : smallest;
      if (area(r) > area(rect[smallest])) rect[smallest] = r;
    }
  };
  std::vector<Covers> covers;  // an item's, by its index
  std::vector<uint8_t> hidden;
  const Covers* cover = nullptr;  // over what is being painted
  bool blind = false;             // what is being painted is hidden
  Color background{};

  ~Impl() {
    DropTexts();
    DropPictures(true);
    for (auto& [key, entry] : fonts) {
      TTF_CloseFont(entry.font);
      if (entry.fallback) TTF_CloseFont(entry.fallback);
    }
    fonts.clear();
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Those not drawn this frame; all of them when `all`.
  void DropPictures(bool all) {
    for (auto it = pictures.begin(); it != pictures.end();) {
      if (!all && it->second.lastFrame == frameNumber) {
        ++it;
        continue;
      }
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = pictures.erase(it);
    }
  }

  CachedPicture* Picture(const engine::TextureRef& picture) {
    auto [it, added] = pictures.try_emplace(picture.get());
    CachedPicture& cached = it->second;
    cached.lastFrame = frameNumber;
    if (!added) return &cached;
    cached.picture = picture;
    cached.serial = ++pictureSerials;
    if (window) {
      cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width,
                                         picture->height);
      if (cached.texture) {
        SDL_UpdateTexture(cached.texture, nullptr, picture->rgba.data(), picture->width * 4);
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
      }
    }
    return &cached;
  }

  // A raw image's picture stretched over its rect, tinted by `c`.
  void PaintPicture(const DrawItem& item, Color c) {
    if (blind || c.a <= 0 || !item.texture || !item.texture->valid()) return;
    if (item.rect.w <= 0 || item.rect.h <= 0) return;
    const CachedPicture* cached = Picture(item.texture);
    if (ownFills) {
      const SDL_Rect px = SurfacePixels(item.rect);
      if (px.w <= 0 || px.h <= 0) return;
      ops.push_back({px, c, nullptr, 0, 0, {}, cached, item.rect});
      const uint64_t rgba = (static_cast<uint64_t>(Channel(c.r)) << 24) | (static_cast<uint64_t>(Channel(c.g)) << 16) |
                            (static_cast<uint64_t>(Channel(c.b)) << 8) | Channel(c.a);
      const auto bits = [](float f) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(f)); };
      Reaches(px, Mix(Mix(Mix(Mix(3 ^ (cached->serial << 8)) ^ rgba) ^ ((bits(item.rect.x) << 32) | bits(item.rect.y))) ^
                      ((bits(item.rect.w) << 32) | bits(item.rect.h))) ^
                      Pair(px.x, px.y) ^ Pair(px.w, px.h) * 31);
      return;
    }
    if (!cached->texture) return;
    const SDL_Color t = ToSdl(c);
    SDL_SetTextureColorMod(cached->texture, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(cached->texture, t.a);
    const SDL_FRect dst{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    SDL_RenderCopyF(renderer, cached->texture, nullptr, &dst);
  }

  // A picture's operation: nearest texel of each pixel's centre, blended over what is there.
  void RunPicture(const Op& op) {
    const engine::Texture2D& pic = *op.picture->picture;
    const SDL_Rect& px = op.px;
    const uint32_t tr = Channel(op.color.r), tg = Channel(op.color.g), tb = Channel(op.color.b), ta = Channel(op.color.a);
    const int x1 = px.x + px.w, y1 = px.y + px.h;
    for (int ty = px.y / kTile; ty <= (y1 - 1) / kTile; ++ty) {
      const int rowFrom = std::max(px.y, ty * kTile), rowTo = std::min(y1, (ty + 1) * kTile);
      for (int tx = px.x / kTile; tx <= (x1 - 1) / kTile; ++tx) {
        const auto i = static_cast<size_t>(ty * tilesX + tx);
        if (clean[i]) continue;
        Write(tx, ty);
        tiles[i].uniform = false;
        touched[i] = 1;
        const int from = std::max(px.x, tx * kTile), to = std::min(x1, (tx + 1) * kTile);
        for (int y = rowFrom; y < rowTo; ++y) {
          const float v = (static_cast<float>(y) + 0.5f - op.dest.y) / op.dest.h;
          const int sy = std::clamp(static_cast<int>(v * static_cast<float>(pic.height)), 0, pic.height - 1);
          uint32_t* row = Row(y, 0);
          for (int x = from; x < to; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - op.dest.x) / op.dest.w;
            const int sx = std::clamp(static_cast<int>(u * static_cast<float>(pic.width)), 0, pic.width - 1);
            const uint8_t* t = &pic.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(pic.width) + static_cast<size_t>(sx)) * 4];
            const uint32_t a = (t[3] * ta + 127) / 255;
            if (a == 0) continue;
            const PixelBlend blend((t[0] * tr + 127) / 255, (t[1] * tg + 127) / 255, (t[2] * tb + 127) / 255, a);
            row[x] = blend.Over(row[x]);
          }
        }
      }
    }
  }

  void DropTexts() {
    for (auto& [key, t] : texts) {
      if (t.texture) SDL_DestroyTexture(t.texture);
    }
    texts.clear();
  }

  std::string FontPath(bool bold) const {
    return (std::filesystem::path(options.fontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
  }

  FontEntry* Font(FontKey key) {
    if (auto it = fonts.find(key); it != fonts.end()) return &it->second;
    TTF_Font* font = TTF_OpenFont(FontPath(key.bold).c_str(), key.size);
    if (!font) {
      if (!fontFailureLogged) Log::Error(std::string("Cannot open the font: ") + TTF_GetError());
      fontFailureLogged = true;
      return nullptr;
    }
    TTF_SetFontStyle(font, key.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    FontEntry entry;
    entry.font = font;
    entry.key = key;
    return &fonts.emplace(key, std::move(entry)).first->second;
  }
  TTF_Font* Fallback(FontEntry& font) {
    if (font.fallbackTried) return font.fallback;
    font.fallbackTried = true;
    std::error_code ec;
    if (options.fallbackFont.empty() || !std::filesystem::is_regular_file(options.fallbackFont, ec)) return nullptr;
    font.fallback = TTF_OpenFont(options.fallbackFont.c_str(), font.key.size);
    // One face only: bold and italic are made from it.
    if (font.fallback) {
      TTF_SetFontStyle(font.fallback, (font.key.bold ? TTF_STYLE_BOLD : 0) | (font.key.italic ? TTF_STYLE_ITALIC : 0));
    }
    return font.fallback;
  }

  // `text` in pieces by the face that draws them: a letter the main face lacks and the
  // fallback has goes to the fallback.
  std::vector<std::pair<TTF_Font*, std::string>> Faces(FontEntry& font, const std::string& text) {
    std::vector<std::pair<TTF_Font*, std::string>> pieces;
    size_t i = 0;
    while (i < text.size()) {
      const size_t from = i;
      const char32_t c = NextCodePoint(text, i);
      TTF_Font* face = font.font;
      if (c >= 0x80 && !TTF_GlyphIsProvided32(font.font, c)) {
        TTF_Font* fallback = Fallback(font);
        if (fallback && TTF_GlyphIsProvided32(fallback, c)) face = fallback;
      }
      if (pieces.empty() || pieces.back().first != face) pieces.emplace_back(face, std::string());
      pieces.back().second.append(text, from, i - from);
    }
    return pieces;
  }
  // The code point at `i`, moving `i` past it; a broken sequence reads as one byte of U+FFFD.
  static char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
      ++i;
      return 0xFFFD;
    }
    char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      if ((byte(i + k) >> 6) != 0x2) {
        ++i;
        return 0xFFFD;
      }
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
  }

  int Measure(FontEntry& font, const std::string& text) {
    if (auto it = font.widths.find(text); it != font.widths.end()) return it->second;
    int total = 0;
    for (const auto& [face, piece] : Faces(font, text)) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(face, piece.c_str(), &w, &h) == 0) total += w;
    }
    if (font.widths.size() > 4096) font.widths.clear();
    font.widths.emplace(text, total);
    return total;
  }

  // A white line, each piece in its face, on the main face's baseline.
  SDL_Surface* RenderLine(FontEntry& font, const std::string& text) {
    const auto pieces = Faces(font, text);
    if (pieces.empty() || (pieces.size() == 1 && pieces[0].first == font.font)) {
      return TTF_RenderUTF8_Blended(font.font, text.c_str(), SDL_Color{255, 255, 255, 255});
    }
    std::vector<SDL_Surface*> parts;
    int w = 0, h = TTF_FontHeight(font.font);
    const int ascent = TTF_FontAscent(font.font);
    for (const auto& [face, piece] : pieces) {
      SDL_Surface* part = TTF_RenderUTF8_Blended(face, piece.c_str(), SDL_Color{255, 255, 255, 255});
      parts.push_back(part);
      if (part) w += part->w;
    }
    SDL_Surface* line = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      SDL_Surface* part = parts[k];
      if (!part) continue;
      if (line) {
        // Glyphs rising above the main face's line are cut there rather than moving it.
        const int y = ascent - TTF_FontAscent(pieces[k].first);
        SDL_Rect from{0, y < 0 ? -y : 0, part->w, part->h - (y < 0 ? -y : 0)};
        SDL_Rect to{x, y < 0 ? 0 : y, from.w, from.h};
        SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(part, &from, line, &to);
      }
      x += part->w;
      SDL_FreeSurface(part);
    }
    return line;
  }

  // White text, tinted when drawn; null for empty text.
  const CachedText* Text(FontKey key, const std::string& text) {
    if (text.empty()) return nullptr;
    std::string id;
    id.reserve(text.size() + 8);
    id += std::to_string(key.size);
    id += key.bold ? 'b' : '-';
    id += key.italic ? 'i' : '-';
    id += text;
    if (auto it = texts.find(id); it != texts.end()) {
      it->second.lastFrame = frameNumber;
      return &it->second;
    }
    FontEntry* font = Font(key);
    if (!font) return nullptr;
    SDL_Surface* rendered = RenderLine(*font, text);
    if (rendered && !window && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(rendered);
      rendered = converted;
    }
    if (!rendered) return nullptr;
    const int w = rendered->w, h = rendered->h;
    // Off screen only the ink is kept: every pixel kept is blended each time the text is drawn.
    const SDL_Rect ink = window ? SDL_Rect{0, 0, w, h} : Ink(*rendered);
    SDL_Texture* texture = nullptr;
    std::vector<uint8_t> mask;
    if (!window) {
      mask = Coverage(*rendered, ink);
    } else if (ink.w > 0 && ink.h > 0) {
      SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
          static_cast<uint8_t*>(rendered->pixels) + static_cast<ptrdiff_t>(ink.y) * rendered->pitch + ink.x * 4, ink.w,
          ink.h, 32, rendered->pitch, rendered->format->format);
      if (part) texture = SDL_CreateTextureFromSurface(renderer, part);
      if (part) SDL_FreeSurface(part);
      if (!texture) {
        SDL_FreeSurface(rendered);
        return nullptr;
      }
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(rendered);
    ++textRenders;
    return &texts.emplace(std::move(id), CachedText{texture, w, h, frameNumber, ink, std::move(mask), ++textSerials})
                .first->second;
  }

  // The alpha of `ink`'s pixels of a white ARGB8888 line, row by row.
  static std::vector<uint8_t> Coverage(const SDL_Surface& line, const SDL_Rect& ink) {
    std::vector<uint8_t> mask(static_cast<size_t>(ink.w) * static_cast<size_t>(std::max(ink.h, 0)));
    for (int y = 0; y < ink.h; ++y) {
      const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line.pixels) +
                                                        static_cast<ptrdiff_t>(ink.y + y) * line.pitch) + ink.x;
      uint8_t* m = &mask[static_cast<size_t>(y) * static_cast<size_t>(ink.w)];
      for (int x = 0; x < ink.w; ++x) m[x] = static_cast<uint8_t>(p[x] >> 24);
    }
    return mask;
  }

  // The bounds of the pixels of `line` with some alpha; the whole surface when its pixels
  // are not 32-bit ARGB.
  static SDL_Rect Ink(const SDL_Surface& line) {
    if (line.format->format != SDL_PIXELFORMAT_ARGB8888) return {0, 0, line.w, line.h};
    int x0 = line.w, y0 = line.h, x1 = 0, y1 = 0;
    for (int y = 0; y < line.h; ++y) {
      const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line.pixels) +
                                                        static_cast<ptrdiff_t>(y) * line.pitch);
      for (int x = 0; x < line.w; ++x) {
        if ((p[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
      }
    }
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
  }

  // Oldest first, down to the bound; a frame that shows more texts than the bound re-renders
  // some each frame rather than growing without end.
  void TrimTexts() {
    if (texts.size() <= options.textCacheSize) return;
    std::vector<std::pair<uint64_t, std::string>> order;
    order.reserve(texts.size());
    for (const auto& [id, t] : texts) order.emplace_back(t.lastFrame, id);
    std::sort(order.begin(), order.end());
    const size_t drop = texts.size() - options.textCacheSize;
    for (size_t i = 0; i < drop; ++i) {
      auto it = texts.find(order[i].second);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      texts.erase(it);
    }
  }

  void DrawTexture(const CachedText& t, float x, float y, Color color) {
    if (blind || t.ink.w <= 0 || t.ink.h <= 0) return;
    const SDL_Color c = ToSdl(color);
    if (ownFills) {
      // Whole pixels, as SDL's renderer takes a copy's corner.
      PaintMask(t, static_cast<int>(x + static_cast<float>(t.ink.x)), static_cast<int>(y + static_cast<float>(t.ink.y)),
                c);
      return;
    }
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    const SDL_FRect dst{x + static_cast<float>(t.ink.x), y + static_cast<float>(t.ink.y), static_cast<float>(t.ink.w),
                        static_cast<float>(t.ink.h)};
    SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
  }

  // A text's ink with its corner at (x, y), inside the surface and the clip.
  void PaintMask(const CachedText& t, int x, int y, SDL_Color c) {
    if (c.a == 0) return;
    SDL_Rect px = Both({x, y, t.ink.w, t.ink.h}, {0, 0, surface->w, surface->h});
    if (clipping) px = Both(px, clipPx);
    if (px.w <= 0 || px.h <= 0) return;
    ops.push_back({px, {}, &t, x, y, c});
    const uint32_t tint = (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
                          (static_cast<uint32_t>(c.b) << 8) | c.a;
    Reaches(px, Mix(Mix(Mix(Mix(Mix(2 ^ (t.serial << 8)) ^ tint) ^ Pair(x, y)) ^ Pair(px.x, px.y)) ^ Pair(px.w, px.h)));
  }

  static uint64_t Pair(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }

  // A bijective 64-bit mix (splitmix64's finaliser).
  static uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  }

  // Operation `h` reaches the tiles under `px`, after those before it.
  void Reaches(const SDL_Rect& px, uint64_t h) {
    for (int ty = px.y / kTile; ty <= (px.y + px.h - 1) / kTile; ++ty) {
      uint64_t* row = &tileHash[static_cast<size_t>(ty * tilesX)];
      // `h` is mixed already: one multiply a step keeps the order.
      for (int tx = px.x / kTile; tx <= (px.x + px.w - 1) / kTile; ++tx) {
        row[tx] = std::rotl((row[tx] ^ h) * 0x9e3779b97f4a7c15ull, 29);
      }
    }
  }

  // A text's operation: its tiles left out, what it goes over written first.
  void RunMask(const Op& op) {
    const CachedText& t = *op.text;
    const SDL_Rect& px = op.px;
    const MaskBlend blend(op.tint.r, op.tint.g, op.tint.b, op.tint.a);
    const int x1 = px.x + px.w, y1 = px.y + px.h, lastTx = (x1 - 1) / kTile;
    for (int ty = px.y / kTile; ty <= (y1 - 1) / kTile; ++ty) {
      const int rowFrom = std::max(px.y, ty * kTile), rowTo = std::min(y1, (ty + 1) * kTile);
      const auto first = static_cast<size_t>(ty * tilesX);
      for (int tx = px.x / kTile; tx <= lastTx;) {
        if (clean[first + static_cast<size_t>(tx)]) {
          ++tx;
          continue;
        }
        int end = tx;
        for (; end <= lastTx && !clean[first + static_cast<size_t>(end)]; ++end) {
          Write(end, ty);
          tiles[first + static_cast<size_t>(end)].uniform = false;
          touched[first + static_cast<size_t>(end)] = 1;
        }
        const int from = std::max(px.x, tx * kTile), to = std::min(x1, end * kTile);
        for (int row = rowFrom; row < rowTo; ++row) {
          const size_t at =
              static_cast<size_t>(row - op.y) * static_cast<size_t>(t.ink.w) + static_cast<size_t>(from - op.x);
          blend.OverSpan(Row(row, from), &t.mask[at], to - from);
        }
        tx = end;
      }
    }
  }

  // The listed operations run on the tiles whose hash differs from the last frame's; then the
  // tiles are as the frame leaves them.
  void Run() {
    const size_t n = tiles.size();
    clean.assign(n, 0);
    size_t dirty = n;
    if (shownHash.size() == n) {
      for (size_t i = 0; i < n; ++i) clean[i] = tileHash[i] == shownHash[i];
      dirty = n - static_cast<size_t>(std::count(clean.begin(), clean.end(), 1));
    }
    for (size_t i = 0; dirty > 0 && i < ops.size(); ++i) {
      if (ops[i].text) {
        RunMask(ops[i]);
      } else if (ops[i].picture) {
        RunPicture(ops[i]);
      } else {
        RunFill(ops[i].px, ops[i].color);
      }
    }
    ops.clear();
    WriteAll();
    for (size_t i = 0; i < n; ++i) {
      if (clean[i]) tiles[i] = shown[i];
    }
    shown.swap(tiles);
    shownHash.swap(tileHash);
  }

  void SetColor(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  }

  // The pixels SDL's software renderer fills for `r`: its corner truncated, at least one
  // pixel each way, inside the surface.
  SDL_Rect SurfacePixels(const PixelRect& r) const {
    int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    int x1 = x0 + std::max(static_cast<int>(r.w), 1), y1 = y0 + std::max(static_cast<int>(r.h), 1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface->w);
    y1 = std::min(y1, surface->h);
    if (clipping) {  // SDL's clip rect binds only its own drawing
      x0 = std::max(x0, clipPx.x);
      y0 = std::max(y0, clipPx.y);
      x1 = std::min(x1, clipPx.x + clipPx.w);
      y1 = std::min(y1, clipPx.y + clipPx.h);
    }
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }

  // Whether tile `i`'s pixels are all `colour` from the last frame still.
  bool Showing(size_t i, uint32_t colour) const {
    return !touched[i] && shown[i].uniform && shown[i].colour == colour;
  }

  // A pending tile's pixels written, unless they hold its colour already.
  void Write(int tx, int ty) {
    const auto i = static_cast<size_t>(ty * tilesX + tx);
    Tile& t = tiles[i];
    if (!t.pending) return;
    t.pending = false;
    if (Showing(i, t.colour)) return;
    FillSpan(tx * kTile, std::min((tx + 1) * kTile, surface->w), ty * kTile, std::min((ty + 1) * kTile, surface->h),
             t.colour);
    touched[i] = 1;
  }

  // Every pending tile written, those alike side by side as one span.
  void WriteAll() {
    for (int ty = 0; ty < tilesY; ++ty) {
      const auto first = static_cast<size_t>(ty * tilesX);
      Tile* row = &tiles[first];
      const auto written = [&](int tx) {
        return !row[tx].pending || Showing(first + static_cast<size_t>(tx), row[tx].colour);
      };
      for (int tx = 0; tx < tilesX;) {
        if (written(tx)) {
          row[tx].pending = false;
          ++tx;
          continue;
        }
        int end = tx + 1;
        while (end < tilesX && row[end].colour == row[tx].colour && !written(end)) ++end;
        FillSpan(tx * kTile, std::min(end * kTile, surface->w), ty * kTile, std::min((ty + 1) * kTile, surface->h),
                 row[tx].colour);
        for (int t = tx; t < end; ++t) row[t].pending = false;
        tx = end;
      }
    }
  }

  uint32_t* Row(int y, int x) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch) + x;
  }

  void FillSpan(int x0, int x1, int y0, int y1, uint32_t value) {
    for (int y = y0; y < y1; ++y) FillPixels(Row(y, x0), x1 - x0, value);
  }

  void SurfaceFill(const SDL_Rect& px, Color color) {
    if (blind || px.w <= 0 || px.h <= 0) return;
    if (Channel(color.a) == 0) return;  // blends to what lies under it
    FillUncovered(px, color, 0);
  }

  // `px` but its parts under the covers from the `k`th on.
  void FillUncovered(const SDL_Rect& px, Color color, int k) {
    if (px.w <= 0 || px.h <= 0) return;
    for (; cover && k < cover->count; ++k) {
      const SDL_Rect& o = cover->rect[k];
      if (!Touch(o, px)) continue;
      if (Holds(o, px)) return;
      const SDL_Rect in = Both(o, px);
      const int below = in.y + in.h, right = in.x + in.w;
      FillUncovered({px.x, px.y, px.w, in.y - px.y}, color, k + 1);
      FillUncovered({px.x, below, px.w, px.y + px.h - below}, color, k + 1);
      FillUncovered({px.x, in.y, in.x - px.x, in.h}, color, k + 1);
      FillUncovered({right, in.y, px.x + px.w - right, in.h}, color, k + 1);
      return;
    }
    Fill(px, color);
  }

  // A fill listed.
  void Fill(const SDL_Rect& px, Color color) {
    ops.push_back({px, color});
    const uint64_t rgba = (static_cast<uint64_t>(Channel(color.r)) << 24) |
                          (static_cast<uint64_t>(Channel(color.g)) << 16) |
                          (static_cast<uint64_t>(Channel(color.b)) << 8) | Channel(color.a);
    Reaches(px, Mix(Mix(Mix(1 ^ (rgba << 8)) ^ Pair(px.x, px.y)) ^ Pair(px.w, px.h)));
  }

  // A fill's operation, on the tiles not left out.
  void RunFill(const SDL_Rect& px, Color color) {
    const uint32_t alpha = Channel(color.a);
    const bool opaque = alpha == 255;
    const uint32_t value = Pack(Channel(color.r), Channel(color.g), Channel(color.b));
    const PixelBlend blend(Channel(color.r), Channel(color.g), Channel(color.b), alpha);
    const int x1 = px.x + px.w, y1 = px.y + px.h;
    for (int ty = px.y / kTile; ty <= (y1 - 1) / kTile; ++ty) {
      const int top = ty * kTile, bottom = std::min(top + kTile, surface->h);
      const int rowFrom = std::max(px.y, top), rowTo = std::min(y1, bottom);
      const bool allRows = rowFrom == top && rowTo == bottom;
      Tile* row = &tiles[static_cast<size_t>(ty * tilesX)];
      // Pixels to write the same way, tile after tile: filled with `spanValue` or blended.
      int spanFrom = 0, spanTo = 0;
      bool spanBlends = false;
      uint32_t spanValue = 0;
      const auto flush = [&] {
        if (spanTo <= spanFrom) return;
        if (spanBlends) {
          for (int y = rowFrom; y < rowTo; ++y) blend.OverSpan(Row(y, spanFrom), spanTo - spanFrom);
        } else {
          FillSpan(spanFrom, spanTo, rowFrom, rowTo, spanValue);
        }
        spanFrom = spanTo = 0;
      };
      for (int tx = px.x / kTile; tx <= (x1 - 1) / kTile; ++tx) {
        if (clean[static_cast<size_t>(ty * tilesX + tx)]) {
          if (spanTo > spanFrom) flush();
          continue;
        }
        Tile& t = row[tx];
        const int left = tx * kTile, right = std::min(left + kTile, surface->w);
        const int from = std::max(px.x, left), to = std::min(x1, right);
        const bool uniformAfter = opaque || t.uniform;
        const uint32_t after = opaque ? value : t.uniform ? blend.Over(t.colour) : 0;
        if (t.uniform && after == t.colour) {  // left as it was
          flush();
          continue;
        }
        if (uniformAfter && allRows && from == left && to == right) {
          flush();
          t = {true, true, after};
          continue;
        }
        Write(tx, ty);
        const bool blends = !uniformAfter;
        if (spanTo != from || spanBlends != blends || (!blends && spanValue != after)) {
          flush();
          spanFrom = from;
          spanBlends = blends;
          spanValue = after;
        }
        spanTo = to;
        t = {};
        touched[static_cast<size_t>(ty * tilesX + tx)] = 1;
      }
      flush();
    }
  }

  void FillRect(const PixelRect& r, Color color) {
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    if (ownFills) {
      SurfaceFill(SurfacePixels(r), color);
      return;
    }
    SetColor(color);
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    // An opaque fill needs no blending; the software renderer's blended fill is several times slower.
    const bool opaque = color.a >= 1;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer, &rect);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }

  void Outline(const PixelRect& r, Color color, int thickness) {
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    if (!ownFills) SetColor(color);
    for (int i = 0; i < thickness; ++i) {
      const float d = static_cast<float>(i);
      if (r.w - 2 * d <= 0 || r.h - 2 * d <= 0) break;
      const SDL_FRect rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
      if (!ownFills) {
        SDL_RenderDrawRectF(renderer, &rect);
        continue;
      }
      // As SDL draws a rect's outline: its first and last row and column of pixels.
      const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
      const int w = std::max(static_cast<int>(rect.w), 1), h = std::max(static_cast<int>(rect.h), 1);
      const auto clipped = [&](int x, int y, int cw, int ch) {
        const PixelRect px{static_cast<float>(x), static_cast<float>(y), static_cast<float>(cw), static_cast<float>(ch)};
        SurfaceFill(SurfacePixels(px), color);
      };
      clipped(x0, y0, w, 1);
      if (h > 1) clipped(x0, y0 + h - 1, w, 1);
      if (h > 2) {
        clipped(x0, y0 + 1, 1, h - 2);
        if (w > 1) clipped(x0 + w - 1, y0 + 1, 1, h - 2);
      }
    }
  }

  // Clips to `r` inside the painted item's own clip; null: to that clip alone.
  void Clip(const PixelRect* r) {
    PixelRect cut;
    if (r && itemClip) {
      cut = r->Intersect(*itemClip);
      r = &cut;
    } else if (!r) {
      r = itemClip;
    }
    if (!r) {
      clipping = false;
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    const SDL_Rect rect = Covering(*r);
    clipping = true;
    clipPx = rect;
    SDL_RenderSetClipRect(renderer, &rect);
  }

  // The whole pixels `r` touches.
  static SDL_Rect Covering(const PixelRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  static SDL_Rect Both(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  static bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  // Every pixel `item` may touch: its rect and its outlines a little outside it (a box's
  // selection outline the most), inside its clip and the surface.
  SDL_Rect Reach(const DrawItem& item) const {
    const float grow = item.kind == DrawItem::Kind::Box ? 8.0f : 2.0f;
    SDL_Rect px = Covering({item.rect.x - grow, item.rect.y - grow, item.rect.w + 2 * grow, item.rect.h + 2 * grow});
    if (item.clip) px = Both(px, Covering(*item.clip));
    return Both(px, {0, 0, surface->w, surface->h});
  }

  // The pixels `item` fills opaquely, as PaintRect fills them; empty when none.
  SDL_Rect OpaqueFill(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Rect || item.icon || item.texture) return {};
    if (Channel(StateColor(item.color, item.state).a) != 255) return {};
    if (item.clip && item.VisibleRect().Empty()) return {};
    PixelRect filled = item.rect;
    filled.w *= std::clamp(item.fill, 0.0f, 1.0f);
    if (filled.w <= 0 || filled.h <= 0) return {};
    const bool wasClipping = clipping;
    const SDL_Rect wasClip = clipPx;
    clipping = item.clip.has_value();
    if (item.clip) clipPx = Covering(*item.clip);
    const SDL_Rect px = SurfacePixels(filled);
    clipping = wasClipping;
    clipPx = wasClip;
    return px;
  }

  void Hide(size_t item) {
    if (!ownFills) return;
    blind = hidden[item] != 0;
    cover = &covers[item];
  }

  // Which items are hidden, and what covers each, from the last item back.
  void FindCovers(const DrawList& frame, Covers& all) {
    covers.resize(frame.items.size());
    hidden.assign(frame.items.size(), 0);
    Covers later;
    for (size_t i = frame.items.size(); i-- > 0;) {
      const DrawItem& item = frame.items[i];
      covers[i] = later;
      const SDL_Rect reach = Reach(item);
      for (int k = 0; k < later.count && !hidden[i]; ++k) hidden[i] = Holds(later.rect[k], reach);
      if (hidden[i]) continue;  // paints nothing, so hides nothing
      if (const SDL_Rect px = OpaqueFill(item); px.w > 0 && px.h > 0) later.Add(px);
    }
    all = later;
  }

  int LabelMaxSize() const {
    const float k = std::min(static_cast<float>(frameWidth) / 540.0f, static_cast<float>(frameHeight) / 960.0f);
    return std::max(kLabelMaxSize, static_cast<int>(std::lround(kLabelMaxSize * k)));
  }

  // The window's part of `r`, where its text must fit.
  PixelRect OnWindow(const PixelRect& r) const {
    return Intersect(r, {0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight)});
  }

  void Record(const std::string& text, const PixelRect& line, const PixelRect& area, bool cut) {
    PixelRect shown = Intersect(line, area);
    if (itemClip) shown = Intersect(shown, *itemClip);  // what a scroll list or the viewport hides is not shown
    if (shown.w <= 0 || shown.h <= 0) return;
    // Rounding to whole pixels may move a line by up to half a pixel over its area's edge.
    painted.push_back({text, shown, itemIndex, cut || shown.w < line.w - 1 || shown.h < line.h - 1});
  }

  // `text` broken at spaces into lines no wider than `width` (a word wider stands alone).
  std::vector<std::string> Wrap(FontEntry& font, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i <= text.size()) {
      size_t j = text.find(' ', i);
      if (j == std::string::npos) j = text.size();
      const std::string word = text.substr(i, j - i);
      const std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && static_cast<float>(Measure(font, joined)) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      i = j + 1;
    }
    lines.push_back(line);
    return lines;
  }

  // A label's lines centred in `r` (on the window), each wrapped at its width, at the
  // largest size up to `maxSize` that fits; the smallest, clipped, when none does.
  void CenteredLines(const std::vector<std::string>& labelLines, const PixelRect& r, int maxSize, Color color,
                     bool atTop = false) {
    const PixelRect area = OnWindow(r);
    if (area.w <= 0 || area.h <= 0) return;
    const float pad = std::min(2.0f, area.w / 4);
    const float width = area.w - 2 * pad;
    std::vector<std::string> lines;
    int size = std::max(maxSize, kMinTextSize);
    bool fits = false;
    for (; size >= kMinTextSize; --size) {
      FontEntry* font = Font({size, false, false});
      if (!font) return;
      lines.clear();
      float widest = 0;
      for (const std::string& l : labelLines) {
        for (std::string& w : Wrap(*font, l, width)) {
          widest = std::max(widest, static_cast<float>(Measure(*font, w)));
          lines.push_back(std::move(w));
        }
      }
      const float height = std::round(static_cast<float>(size) * 1.25f) * static_cast<float>(lines.size());
      fits = widest <= width && height <= area.h;
      if (fits) break;
      if (size == kMinTextSize) break;
    }
    const FontKey key{size, false, false};
    const float lineHeight = std::round(static_cast<float>(size) * 1.25f);
    float y = atTop ? area.y + pad : area.y + (area.h - lineHeight * static_cast<float>(lines.size())) / 2;
    Clip(&area);
    for (const std::string& line : lines) {
      if (const CachedText* t = Text(key, line)) {
        const float x = std::round(area.x + (area.w - static_cast<float>(t->w)) / 2);
        DrawTexture(*t, x, std::round(y + (lineHeight - static_cast<float>(t->h)) / 2), color);
        Record(line, {x, y, static_cast<float>(t->w), lineHeight}, area, !fits);
      }
      y += lineHeight;
    }
    Clip(nullptr);
  }

  // Greedy word wrap at the rect's width; a word wider than the rect stands on its own line
  // and is clipped.
  std::vector<Line> Layout(const std::vector<TextRun>& runs, float width) {
    std::vector<Line> lines(1);
    float x = 0;
    const auto newLine = [&] {
      lines.emplace_back();
      x = 0;
    };
    for (const TextRun& run : runs) {
      const FontKey key{FontPixels(run.size), run.bold, run.italic};
      FontEntry* font = Font(key);
      if (!font) continue;
      const int ascent = TTF_FontAscent(font->font);
      const float height = std::max(run.size * 1.25f, static_cast<float>(TTF_FontLineSkip(font->font)));
      const auto take = [&](const std::string& text, int w) {
        Line& line = lines.back();
        if (line.pieces.empty() || line.pieces.back().font != key || !(line.pieces.back().color == run.color)) {
          line.pieces.push_back(Piece{key, {}, run.color, x, ascent});
        }
        line.pieces.back().text += text;
        line.height = std::max(line.height, height);
        line.ascent = std::max(line.ascent, ascent);
        x += static_cast<float>(w);
      };
      size_t i = 0;
      const std::string& s = run.text;
      while (i < s.size()) {
        if (s[i] == '\n') {
          lines.back().height = std::max(lines.back().height, height);
          newLine();
          ++i;
          continue;
        }
        const bool space = s[i] == ' ' || s[i] == '\t';
        size_t j = i;
        while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
        const std::string token = s.substr(i, j - i);
        i = j;
        if (space) {
          if (x > 0) take(token, Measure(*font, token));
          continue;
        }
        const int w = Measure(*font, token);
        if (x > 0 && x + static_cast<float>(w) > width) newLine();
        take(token, w);
        lines.back().width = x;
      }
    }
    return lines;
  }

  // Wrapped at the rect's width on the window and shrunk until it fits there, down to the
  // smallest size; past that it is clipped.
  void PaintText(const DrawItem& item) {
    const PixelRect area = OnWindow(item.rect);
    if (area.w <= 0 || area.h <= 0) return;
    float smallest = INFINITY;
    for (const TextRun& run : item.runs) smallest = std::min(smallest, run.size);
    std::vector<TextRun> runs = item.runs;
    std::vector<Line> lines;
    bool fits = false;
    for (float k = 1;; k *= kShrinkStep) {
      for (size_t i = 0; i < runs.size(); ++i) runs[i].size = item.runs[i].size * k;
      lines = Layout(runs, area.w);
      float width = 0, height = 0;
      for (const Line& line : lines) {
        width = std::max(width, line.width);
        height += line.height;
      }
      fits = width <= area.w && height <= area.h + 0.5f;
      if (fits || !(smallest * k * kShrinkStep >= kMinTextSize)) break;
    }
    Clip(&area);
    float y = area.y;
    for (const Line& line : lines) {
      for (const Piece& piece : line.pieces) {
        if (const CachedText* t = Text(piece.font, piece.text)) {
          const float x = std::round(area.x + piece.x);
          DrawTexture(*t, x, std::round(y + static_cast<float>(line.ascent - piece.ascent)), piece.color);
          // Trailing spaces take no room of their own.
          float w = static_cast<float>(t->w);
          if (!piece.text.empty() && piece.text.back() == ' ') w = std::max(0.0f, std::min(w, line.width - piece.x));
          if (w > 0) Record(piece.text, {x, y, w, line.height}, area, !fits);
        }
      }
      y += line.height;
      if (y > area.y + area.h) break;
    }
    Clip(nullptr);
  }

  // Half the width, in parts of the icon's side, of `shape` on the row at `y` (0 top, 1
  // bottom); 0 or less: the row misses it. Every shape is symmetric about the middle.
  static float HalfWidth(DrawnIcon::Shape shape, float y) {
    using Shape = DrawnIcon::Shape;
    const auto circle = [y](float cy, float r) {
      const float d = y - cy;
      return d * d > r * r ? -1.0f : std::sqrt(r * r - d * d);
    };
    const auto band = [y](float from, float to, float half) { return y >= from && y <= to ? half : -1.0f; };
    const auto slope = [y](float from, float to, float halfFrom, float halfTo) {
      return y >= from && y <= to ? halfFrom + (halfTo - halfFrom) * (y - from) / (to - from) : -1.0f;
    };
    switch (shape) {
      case Shape::None: return -1;
      case Shape::Circle: return circle(0.5f, 0.45f);
      case Shape::Square: return band(0.1f, 0.9f, 0.4f);
      case Shape::Diamond: return 0.47f - std::abs(y - 0.5f);
      case Shape::Triangle: return slope(0.08f, 0.9f, 0.0f, 0.46f);
      case Shape::Star: return std::max(slope(0.05f, 0.75f, 0.0f, 0.44f), slope(0.25f, 0.95f, 0.44f, 0.0f));
      case Shape::Shield: return std::max(band(0.1f, 0.5f, 0.38f), slope(0.5f, 0.95f, 0.38f, 0.0f));
      case Shape::Figure: return std::max(circle(0.24f, 0.16f), slope(0.44f, 0.95f, 0.2f, 0.32f));
      case Shape::Drop: return std::max(slope(0.05f, 0.6f, 0.0f, 0.3f), circle(0.63f, 0.31f));
      case Shape::Cross: return std::max(band(0.1f, 0.9f, 0.1f), band(0.4f, 0.6f, 0.4f));
      case Shape::Bars:
        return std::max({band(0.14f, 0.3f, 0.36f), band(0.42f, 0.58f, 0.36f), band(0.7f, 0.86f, 0.36f)});
    }
    return -1;
  }

  // `shape` filled in `color` over the square of side `side` centred at (cx, cy), row by row.
  void FillShape(DrawnIcon::Shape shape, float cx, float cy, float side, Color color) {
    if (side < 1 || color.a <= 0) return;
    const float top = std::round(cy - side / 2);
    const int rows = static_cast<int>(std::round(side));
    for (int row = 0; row < rows; ++row) {
      const float half = HalfWidth(shape, (static_cast<float>(row) + 0.5f) / side) * side;
      if (half < 0.5f) continue;
      const float left = std::round(cx - half);
      FillRect({left, top + static_cast<float>(row), std::round(cx + half) - left, 1}, color);
    }
  }

  // An image's sprite drawn from its shapes, tinted by the image's colour as art would be.
  void PaintIcon(const DrawItem& item, Color tint) {
    const DrawnIcon& icon = *item.icon;
    const auto tinted = [&tint](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
    const float side = std::min(item.rect.w, item.rect.h) * 0.9f;
    const float cx = item.rect.x + item.rect.w / 2, cy = item.rect.y + item.rect.h / 2;
    FillShape(icon.shape, cx, cy, side, tinted(icon.color));
    FillShape(icon.mark, cx, cy, side * 0.45f, tinted(icon.markColor));
  }

  void PaintRect(const DrawItem& item) {
    const Color c = StateColor(item.color, item.state);
    if (item.texture) {
      PaintPicture(item, c);
      return;
    }
    if (item.icon) {
      if (c.a > 0) PaintIcon(item, c);
      return;
    }
    if (c.a > 0) {
      PixelRect filled = item.rect;
      filled.w *= std::clamp(item.fill, 0.0f, 1.0f);
      FillRect(filled, c);
      Outline(item.rect, Scaled(c, 0.6f), 1);
      if (!item.label.empty()) {
        const int size = std::clamp(static_cast<int>(item.rect.h * 0.35f), kMinTextSize, LabelMaxSize());
        CenteredLines(SplitLines(item.label), item.rect, size, ContrastOn(c));
      }
    }
    if (item.state == ControlState::Focused) Outline(item.rect, kFocusOutline, 2);
  }

  void PaintBox(const DrawItem& item) {
    const Color c = StateColor(item.color, item.state);
    FillRect(item.rect, {c.r, c.g, c.b, c.a * 0.25f});
    Outline(item.rect, c, 2);
    if (item.highlighted) {
      constexpr float kGap = 2, kWidth = 3;
      const float out = kGap + kWidth;
      Outline({item.rect.x - out, item.rect.y - out, item.rect.w + 2 * out, item.rect.h + 2 * out}, kSelectionOutline,
              static_cast<int>(kWidth));
    }
  }

  // Name tags: over every box, so that a nearer box does not hide a label (and the boxes
  // inside a box fill on one colour).
  void PaintBoxLabel(const DrawItem& item) {
    const Color c = StateColor(item.color, item.state);
    if (item.clip && item.VisibleRect().Empty()) return;
    // Inside the box's clip (the camera's viewport) as the box is.
    itemClip = item.clip ? &*item.clip : nullptr;
    Clip(nullptr);
    if (!item.label.empty()) {
      const std::vector<std::string> lines = SplitLines(item.label);
      const float perLine = item.rect.h / (static_cast<float>(lines.size()) * 1.25f);
      // Read against the box's own tint over a dark ground.
      // At the box's top, as a sign: what stands inside (a room's dwellers) stays clear of it.
      CenteredLines(lines, item.rect, std::clamp(static_cast<int>(perLine), kMinTextSize, LabelMaxSize()),
                    ContrastOn(Scaled(c, 0.25f)), true);
    }
    itemClip = nullptr;
    Clip(nullptr);
  }

  void Paint(const DrawItem& item) {
    if (item.clip && item.VisibleRect().Empty()) return;
    itemClip = item.clip ? &*item.clip : nullptr;
    Clip(nullptr);
    PaintUnclipped(item);
    itemClip = nullptr;
    Clip(nullptr);
  }

  void PaintUnclipped(const DrawItem& item) {
    switch (item.kind) {
      case DrawItem::Kind::Rect:
        PaintRect(item);
        break;
      case DrawItem::Kind::Text:
        PaintText(item);
        break;
      case DrawItem::Kind::Box:
        PaintBox(item);
        break;
      case DrawItem::Kind::Caret:
        FillRect(item.rect, item.color);
        break;
    }
  }

  bool MakeOffscreen(int w, int h, std::string& error) {
    DropTexts();
    shown.clear();
    shownHash.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
      error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
      return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      error = std::string("cannot make a software renderer: ") + SDL_GetError();
      return false;
    }
    frameWidth = w;
    frameHeight = h;
    return true;
  }

  bool MakeTarget(int w, int h) {
    if (target) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
      Log::Error(std::string("Cannot make the frame's texture: ") + SDL_GetError());
      return false;
    }
    frameWidth = w;
    frameHeight = h;
    return true;
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "the window needs a positive size, not " + std::to_string(options.width) + "x" + std::to_string(options.height);
    return nullptr;
  }
  for (bool bold : {false, true}) {
    const std::string path =
        (std::filesystem::path(options.fontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = "missing font '" + path + "' (install fonts-dejavu-core)";
      return nullptr;
    }
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->width = options.width;
  impl->height = options.height;
  // The client handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  impl->sdlEvents = true;
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  impl->ttf = true;
  if (options.visible) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot open a window (is there a display?): ") + SDL_GetError();
      return nullptr;
    }
    impl->sdlVideo = true;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return nullptr;
    }
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->renderer) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return nullptr;
    }
    if (!impl->MakeTarget(options.width, options.height)) {
      error = std::string("cannot make the frame's texture: ") + SDL_GetError();
      return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + " video, " + (info.name ? info.name : "?") +
              " renderer");
    SDL_StartTextInput();
  } else if (!impl->MakeOffscreen(options.width, options.height, error)) {
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

int SdlWindow::width() const { return impl_->width; }
int SdlWindow::height() const { return impl_->height; }
int SdlWindow::textRenders() const { return impl_->textRenders; }
size_t SdlWindow::cachedTexts() const { return impl_->texts.size(); }
const std::vector<SdlWindow::PaintedText>& SdlWindow::paintedTexts() const { return impl_->painted; }

void SdlWindow::Render(const DrawList& frame) {
  Impl& m = *impl_;
  const int w = frame.width > 0 ? frame.width : m.width;
  const int h = frame.height > 0 ? frame.height : m.height;
  if (w != m.frameWidth || h != m.frameHeight) {
    std::string error;
    const bool ok = m.window ? m.MakeTarget(w, h) : m.MakeOffscreen(w, h, error);
    if (!ok) {
      if (!error.empty()) Log::Error("Cannot draw the frame: " + error);
      return;
    }
    if (!m.window) {
      m.width = w;
      m.height = h;
    }
  }
  ++m.frameNumber;
  m.painted.clear();
  m.background = {frame.background.r, frame.background.g, frame.background.b, 1};
  m.ownFills = !m.window && m.surface;
  if (m.ownFills) {
    m.tilesX = (m.surface->w + Impl::kTile - 1) / Impl::kTile;
    m.tilesY = (m.surface->h + Impl::kTile - 1) / Impl::kTile;
    const size_t count = static_cast<size_t>(m.tilesX) * static_cast<size_t>(m.tilesY);
    m.tiles.assign(count, Impl::Tile{});
    m.touched.assign(count, 0);
    m.tileHash.assign(count, 0);
    m.ops.clear();
    if (m.shown.size() != count) m.shown.assign(count, Impl::Tile{});
  }
  if (m.target) SDL_SetRenderTarget(m.renderer, m.target);
  Impl::Covers all;
  m.blind = false;
  m.cover = nullptr;
  if (m.ownFills) {
    m.FindCovers(frame, all);
    m.cover = &all;
    m.SurfaceFill({0, 0, m.surface->w, m.surface->h}, m.background);
  } else {
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    m.SetColor(m.background);
    SDL_RenderClear(m.renderer);
  }
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  // The scene's boxes come first; their labels go over all of them.
  size_t boxes = 0;
  for (size_t i = 0; i <= frame.items.size(); ++i) {
    const bool box = i < frame.items.size() && frame.items[i].kind == DrawItem::Kind::Box;
    if (!box && boxes < i) {
      for (size_t b = boxes; b < i; ++b) {
        if (frame.items[b].kind != DrawItem::Kind::Box) continue;
        m.itemIndex = b;
        m.Hide(b);
        m.PaintBoxLabel(frame.items[b]);
      }
    }
    if (i == frame.items.size()) break;
    if (!box) boxes = i + 1;
    m.itemIndex = i;
    m.Hide(i);
    m.Paint(frame.items[i]);
  }
  m.blind = false;
  m.cover = nullptr;
  if (m.ownFills) m.Run();
  if (m.target) {
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    SDL_RenderCopy(m.renderer, m.target, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
  }
  m.drawn = true;
  m.TrimTexts();
  m.DropPictures(false);
}

FramePixels SdlWindow::ReadPixels() {
  Impl& m = *impl_;
  FramePixels pixels;
  if (!m.drawn) return pixels;
  if (m.target) SDL_SetRenderTarget(m.renderer, m.target);
  pixels.width = m.frameWidth;
  pixels.height = m.frameHeight;
  pixels.data.resize(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
  const int status = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data.data(),
                                          pixels.width * static_cast<int>(sizeof(Color32)));
  if (m.target) SDL_SetRenderTarget(m.renderer, nullptr);
  if (status != 0) {
    Log::Error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
    return {};
  }
  return pixels;
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string& error) {
  FramePixels pixels = ReadPixels();
  if (pixels.data.empty()) {
    error = "no frame has been drawn";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * static_cast<int>(sizeof(Color32)),
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot hold the frame: ") + SDL_GetError();
    return false;
  }
  const int status = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (status != 0) {
    error = "cannot write '" + path + "': " + IMG_GetError();
    return false;
  }
  return true;
}

bool SdlWindow::away() const { return impl_->minimised || !impl_->focused; }

bool SdlWindow::PumpEvents(UiInput& input, const DrawList& lastFrame) {
  Impl& m = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        m.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          m.closed = true;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
          m.width = e.window.data1;
          m.height = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          m.minimised = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          m.minimised = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          m.focused = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          m.focused = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, lastFrame);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, lastFrame);
        }
        break;
      case SDL_MOUSEMOTION:
        input.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_MOUSEWHEEL: {
        float steps = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps != 0) input.Wheel(steps, lastFrame);
        break;
      }
      case SDL_TEXTINPUT:
        input.TextTyped(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) {
          input.Backspace();
        } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
          input.Submit();
        }
        break;
      default:
        break;
    }
  }
  return !m.closed;
}

}  // namespace engine::render
