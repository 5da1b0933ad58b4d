/*
 * Paints small draw lists into hidden windows and checks the pixels read back, the list of painted
 * texts, the text cache counters and the error messages. Most tests build a frame from the
 * fixture's helpers, pass it to Draw and probe chosen pixels or count those of a colour in an
 * area. Three tests compare whole frames instead: one against a simple model that blends pixel by
 * pixel, two against a freshly opened window, to show that work saved between or within frames
 * does not change the picture. The last tests cover screenshots, failed opening and the module
 * entry point.
 */
#include "engine/render/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/WindowModule.h"

// Declared at global scope with C linkage, so the linker finds it by its plain, unmangled name.
extern "C" const engine::render::WindowModule* burrow_window_module();

namespace engine::render {
namespace {

// Opaque black keeps expected values simple: a colour blended over it is just the colour times its
// alpha.
constexpr Color kBackground{0, 0, 0, 1};

// Gives each test its own 200 x 120 window, so no cached text or earlier frame carries over from
// another test. The failed ASSERT in SetUp keeps a test body from running on a null window.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 200;
    options.height = 120;
    options.visible = false;
    std::string error;
    window_ = SdlWindow::Open(options, error);
    ASSERT_TRUE(window_) << error;
  }

  // The frame has the window's size, so a position in the draw list is the same position in the
  // pixels read back.
  DrawList Frame() const {
    DrawList frame;
    frame.width = 200;
    frame.height = 120;
    frame.background = kBackground;
    return frame;
  }

  static DrawItem RectItem(PixelRect rect, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.rect = rect;
    item.color = color;
    return item;
  }

  static DrawItem TextItem(PixelRect rect, std::vector<TextRun> runs) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = rect;
    item.runs = std::move(runs);
    return item;
  }

  // Reading back gives the last rendered frame, so the render must come first. The result is the
  // caller's own copy and can be compared with later frames.
  FramePixels Draw(const DrawList& frame) {
    window_->Render(frame);
    return window_->ReadPixels();
  }

  std::unique_ptr<SdlWindow> window_;
};

// Alpha is not compared. The default tolerance leaves room for rounding in blending; 0 asks for
// equal colours.
bool Near(Color32 a, Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels in [x0, x1) × [y0, y1) that pass `test`.
template <typename Test>
int Count(const FramePixels& p, int x0, int y0, int x1, int y1, Test test) {
  // The area must lie within the frame, since at() indexes the pixel vector without checking. An
  // empty area counts 0.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(p.at(x, y)) ? 1 : 0;
  return n;
}

bool IsBackground(Color32 c) { return Near(c, {0, 0, 0, 255}, 0); }

TEST_F(SdlWindowTest, RectsFillTheirShareInTheirColourOverTheBackground) {
  DrawList frame = Frame();
  frame.items.push_back(RectItem({20, 10, 100, 40}, {1, 0, 0, 1}));
  DrawItem half = RectItem({20, 60, 100, 40}, {0, 0, 1, 1});
  // Half of 100 pixels is filled, x 20 to 70: the probe at x 40 is blue, while the one at x 100
  // lies in the unfilled part.
  half.fill = 0.5f;
  frame.items.push_back(half);
  const FramePixels p = Draw(frame);
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 120);
  EXPECT_TRUE(Near(p.at(70, 30), {255, 0, 0, 255}));
  EXPECT_TRUE(IsBackground(p.at(10, 30)));
  EXPECT_TRUE(IsBackground(p.at(150, 30)));
  EXPECT_TRUE(IsBackground(p.at(70, 55)));
  // The filled half, then the unfilled half inside the outline.
  EXPECT_TRUE(Near(p.at(40, 80), {0, 0, 255, 255}));
  EXPECT_TRUE(IsBackground(p.at(100, 80)));
}

TEST_F(SdlWindowTest, ARawImagesPictureIsStretchedOverItsRectAndTintedByItsAlpha) {
  // 2 x 2: red, blue on the top row; blue, clear below.
  auto picture = std::make_shared<Texture2D>();
  picture->width = 2;
  picture->height = 2;
  // Stretched to 80 x 60, each texel covers 40 x 30 pixels: red is x 20 to 60, y 10 to 40, and the
  // clear one x 60 to 100, y 40 to 70. The probes sit well inside these quarters, away from the
  // seams.
  picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0};
  DrawList frame = Frame();
  frame.items.push_back(RectItem({0, 0, 200, 120}, {0, 1, 0, 1}));
  DrawItem raw = RectItem({20, 10, 80, 60}, Color::white());
  raw.texture = picture;
  frame.items.push_back(raw);
  DrawItem faded = raw;
  faded.rect = {120, 10, 40, 40};
  // Half-clear red over the green rect should give about (128, 128, 0), which shows the item's
  // alpha scaling the picture's own.
  faded.color = {1, 1, 1, 0.5f};
  frame.items.push_back(faded);
  for (int pass = 0; pass < 2; ++pass) {  // a steady frame paints the same
    const FramePixels p = Draw(frame);
    SCOPED_TRACE(pass);
    EXPECT_TRUE(Near(p.at(30, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(p.at(90, 20), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(p.at(30, 60), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(p.at(90, 60), {0, 255, 0, 255}));  // the clear texel shows what lies under it
    EXPECT_TRUE(Near(p.at(101, 40), {0, 255, 0, 255}));  // nothing outside its rect
    EXPECT_TRUE(Near(p.at(125, 15), {128, 128, 0, 255}, 4));
    EXPECT_TRUE(Near(p.at(155, 45), {0, 255, 0, 255}));
  }
  // Moved, and without its picture nothing is drawn at all.
  frame.items[1].rect = {20, 70, 80, 40};
  frame.items[2].texture = nullptr;
  // With neither picture nor alpha there is nothing left to paint, so the green underneath shows
  // at (125, 15), where the faded picture was.
  frame.items[2].color = {0, 0, 0, 0};
  const FramePixels p = Draw(frame);
  EXPECT_TRUE(Near(p.at(30, 20), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(p.at(30, 75), {255, 0, 0, 255}));
  // The moved rect spans y 70 to 110, so this point falls in its lower right quarter, the clear
  // texel again.
  EXPECT_TRUE(Near(p.at(90, 105), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(p.at(125, 15), {0, 255, 0, 255}));
}

TEST_F(SdlWindowTest, AnImagesIconIsItsShapesTintedByTheImageAndNoTextOrBox) {
  // A white image holding a gold circle with a dark mark; a half-red image tints its icon.
  DrawList frame = Frame();
  DrawItem coin = RectItem({0, 0, 100, 100}, Color::white());
  coin.icon = DrawnIcon{DrawnIcon::Shape::Circle, {1, 0.8f, 0, 1}, DrawnIcon::Shape::Square, {0, 0, 0.5f, 1}};
  coin.label = "";
  frame.items.push_back(coin);
  // The icon is white, so its painted colour is the image's tint alone: green 0.5 gives 128.
  DrawItem tinted = RectItem({100, 0, 100, 100}, {1, 0.5f, 1, 1});
  tinted.icon = DrawnIcon{DrawnIcon::Shape::Diamond, {1, 1, 1, 1}, DrawnIcon::Shape::None, {}};
  frame.items.push_back(tinted);
  const FramePixels p = Draw(frame);
  // An icon must not bring a text with it, not even an empty one from the empty label.
  EXPECT_TRUE(window_->paintedTexts().empty());
  // Round: the corners stay the background, the ring between corner and mark is gold.
  EXPECT_TRUE(IsBackground(p.at(3, 3)));
  EXPECT_TRUE(IsBackground(p.at(96, 96)));
  // Gold's green of 0.8 comes out as 204. This point is near the top of the circle and the next
  // near its left edge, both outside the mark.
  EXPECT_TRUE(Near(p.at(50, 12), {255, 204, 0, 255})) << int(p.at(50, 12).g);
  EXPECT_TRUE(Near(p.at(15, 50), {255, 204, 0, 255}));
  EXPECT_TRUE(Near(p.at(50, 50), {0, 0, 128, 255})) << "the mark in the middle";
  // A diamond: its tip's row is narrow, its middle row wide; the image's colour tints it.
  EXPECT_TRUE(Near(p.at(150, 50), {255, 128, 255, 255})) << int(p.at(150, 50).g);
  // Eight pixels in from the image's left edge the diamond is already there on the middle row, but
  // not near the top, as the next check shows.
  EXPECT_TRUE(Near(p.at(108, 50), {255, 128, 255, 255}));
  EXPECT_TRUE(IsBackground(p.at(108, 10)));
  EXPECT_TRUE(IsBackground(p.at(192, 92)));
}

TEST_F(SdlWindowTest, EveryShapeDrawsSomethingInsideItsImageAndNothingOutside) {
  using Shape = DrawnIcon::Shape;
  for (Shape shape : {Shape::Circle, Shape::Square, Shape::Diamond, Shape::Triangle, Shape::Star, Shape::Shield,
                      Shape::Figure, Shape::Drop, Shape::Cross, Shape::Bars}) {
    SCOPED_TRACE(static_cast<int>(shape));
    DrawList frame = Frame();
    DrawItem item = RectItem({40, 20, 80, 80}, Color::white());
    item.icon = DrawnIcon{shape, {0, 1, 0, 1}, Shape::None, {}};
    frame.items.push_back(item);
    const FramePixels p = Draw(frame);
    const auto green = [](Color32 c) { return Near(c, {0, 255, 0, 255}); };
    const int inside = Count(p, 40, 20, 120, 100, green);
    // At least an eighth of the 6400 pixels must be filled, which leaves room for thin shapes
    // while still catching one that paints next to nothing.
    EXPECT_GT(inside, 80 * 80 / 8);
    EXPECT_LT(inside, 80 * 80) << "a shape, not the image's whole square";
    // Counting over the whole window must give the same number as inside the image, so no green
    // pixel lies outside it.
    EXPECT_EQ(Count(p, 0, 0, 200, 120, green), inside);
  }
}

TEST_F(SdlWindowTest, ATranslucentFillBlendsOverWhateverLiesUnderEachOfItsPixels) {
  // Half over red, half over the background, then a fill on one colour only.
  DrawList frame = Frame();
  frame.items.push_back(RectItem({0, 0, 100, 120}, {1, 0, 0, 1}));
  // One rect spans red up to x 100 and background beyond it, so it cannot be blended as a single
  // colour: it should give (128, 0, 128) on the left and (0, 0, 128) on the right.
  frame.items.push_back(RectItem({50, 20, 100, 40}, {0, 0, 1, 0.5f}));
  frame.items.push_back(RectItem({150, 80, 40, 30}, {0, 1, 0, 0.25f}));
  const FramePixels p = Draw(frame);
  EXPECT_TRUE(Near(p.at(70, 40), {128, 0, 128, 255})) << int(p.at(70, 40).r);
  EXPECT_TRUE(Near(p.at(120, 40), {0, 0, 128, 255})) << int(p.at(120, 40).b);
  EXPECT_TRUE(Near(p.at(170, 95), {0, 64, 0, 255})) << int(p.at(170, 95).g);
  EXPECT_TRUE(IsBackground(p.at(170, 70)));
  EXPECT_TRUE(Near(p.at(20, 100), {255, 0, 0, 255}));

  // Over a text, both the text's pixels and those around it are blended.
  DrawList over = Frame();
  over.items.push_back(TextItem({110, 70, 80, 30}, {{"WWW", Color::white(), 20, true, false}}));
  over.items.push_back(RectItem({100, 60, 100, 50}, {0, 0, 1, 0.5f}));
  const FramePixels q = Draw(over);
  EXPECT_TRUE(Near(q.at(104, 64), {0, 0, 128, 255}));
  // White under half-clear blue keeps about half its red and green and all its blue, near (128,
  // 128, 255). A letter pixel the blend had missed would keep red above 200, which the next check
  // rules out.
  EXPECT_GT(Count(q, 110, 70, 190, 100, [](Color32 c) { return c.r > 100 && c.g > 100 && c.b > 150; }), 20);
  EXPECT_EQ(Count(q, 110, 70, 190, 100, [](Color32 c) { return c.r > 200; }), 0);  // none left unblended
}

// What a frame of plain rects (whole-pixel rects, no labels) paints, pixel by pixel: each
// fills its share in its colour blended over what lies under it, then its one-pixel outline
// in that colour darkened, inside its clip's whole pixels and the window.
class RectsModel {
 public:
  RectsModel(int width, int height, Color background) : width_(width), height_(height) {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Of(background));
  }

  // Paints one item on top of the earlier ones, so calls must come in the frame's order. An item
  // with no alpha changes nothing, not even its outline.
  void Paint(const DrawItem& item) {
    const Color c = item.color;
    if (c.a <= 0) return;
    const int x = static_cast<int>(item.rect.x), y = static_cast<int>(item.rect.y);
    const int w = static_cast<int>(item.rect.w), h = static_cast<int>(item.rect.h);
    // The filled width is cut down to whole pixels: 5 wide at 0.5 fills 2. The outline below still
    // goes round the full width.
    const int filled = static_cast<int>(item.rect.w * item.fill);
    if (filled > 0) Fill(x, y, filled, h, c, item.clip);
    // The outline keeps the item's alpha and goes over the fill, so a translucent item's edge
    // pixels are blended twice, first with the colour and then with the darkened one.
    const Color dark{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a};
    Fill(x, y, w, 1, dark, item.clip);
    if (h > 1) Fill(x, y + h - 1, w, 1, dark, item.clip);
    // The sides leave out the rows already drawn at top and bottom, since blending a corner twice
    // would darken it. The height and width checks do the same for rects one or two pixels thick.
    if (h > 2) {
      Fill(x, y + 1, 1, h - 2, dark, item.clip);
      if (w > 1) Fill(x + w - 1, y + 1, 1, h - 2, dark, item.clip);
    }
  }

  Color32 at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

 private:
  // Clamps before scaling, then rounds to nearest: 0.5 becomes 128 and 0.01 becomes 3.
  static uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
  static Color32 Of(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 255}; }

  // Cuts the rect to the window and then to the clip. A clip with fractions is widened to whole
  // pixels, so 10.5 to 20.2 covers 10 to 21. When nothing is left, the end is not past the start
  // and the loops do not run.
  void Fill(int x, int y, int w, int h, Color c, const std::optional<PixelRect>& clip) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (clip) {
      x0 = std::max(x0, static_cast<int>(std::floor(clip->x)));
      y0 = std::max(y0, static_cast<int>(std::floor(clip->y)));
      x1 = std::min(x1, static_cast<int>(std::ceil(clip->x + clip->w)));
      y1 = std::min(y1, static_cast<int>(std::ceil(clip->y + clip->h)));
    }
    const Color32 s = Of(c);
    const int a = Channel(c.a);
    // Integer blend, rounded to nearest by the 127: 255 over 0 at alpha 128 gives (32640 + 127) /
    // 255 = 128. Alpha 255 gives exactly the source and alpha 0 exactly what was there. The window
    // must match it to the last unit, so a change of rounding in either one fails the test.
    const auto mix = [a](int src, int dst) { return static_cast<uint8_t>((src * a + dst * (255 - a) + 127) / 255); };
    for (int py = y0; py < y1; ++py) {
      for (int px = x0; px < x1; ++px) {
        Color32& d = pixels_[static_cast<size_t>(py * width_ + px)];
        // Stays opaque whatever was blended in, so the next item always blends over a solid pixel.
        d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
      }
    }
  }

  int width_, height_;
  std::vector<Color32> pixels_;
};

// Frames of overlapping rects, opaque and translucent, some in a clip, some hiding others
// whole, at no particular pixel: the window's shortcuts (areas of one colour blended at once,
// pixels written late, what is hidden left out) paint exactly what blending pixel by pixel does.
TEST_F(SdlWindowTest, OverlappingRectsPaintExactlyWhatBlendingEachPixelInTurnDoes) {
  // A fixed seed makes each run draw the same frames, so the round named in a failure can be
  // painted again.
  std::mt19937 random(20261231);
  // Both ends are included, which is why picks from an array below stop at its size minus one.
  const auto between = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  // Repeating 1 makes three in seven rects opaque, enough to hide others, while 0.01 tests a blend
  // that barely changes a pixel.
  const float alphas[] = {1, 1, 1, 0.5f, 0.25f, 0.01f, 0.85f};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    DrawList frame = Frame();
    frame.background = {0.2f, 0.3f, 0.4f, 1};
    RectsModel model(200, 120, frame.background);
    const int count = between(1, 30);
    for (int i = 0; i < count; ++i) {
      const bool panel = between(0, 9) == 0;  // most of the window, hiding much
      // Positions start below 0 and sizes run past 200 x 120, so rects are also cut by each edge
      // of the window.
      const int x = panel ? between(-4, 10) : between(-20, 190), y = panel ? between(-4, 10) : between(-20, 110);
      const int w = panel ? between(150, 210) : between(1, 120), h = panel ? between(90, 130) : between(1, 80);
      const Color c{between(0, 10) / 10.0f, between(0, 10) / 10.0f, between(0, 10) / 10.0f,
                    alphas[between(0, std::size(alphas) - 1)]};
      DrawItem item = RectItem({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                static_cast<float>(h)}, c);
      if (between(0, 3) == 0) item.fill = 0.5f;
      if (between(0, 4) == 0) {
        // Widths and heights may be 0, so some clips leave nothing to paint at all.
        item.clip = PixelRect{static_cast<float>(between(0, 150)), static_cast<float>(between(0, 80)),
                              static_cast<float>(between(0, 100)), static_cast<float>(between(0, 60))};
      }
      // The model and the frame take the same item in the same order; with translucent rects
      // another order would give other colours.
      model.Paint(item);
      frame.items.push_back(item);
    }
    const FramePixels p = Draw(frame);
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) {
        const Color32 got = p.at(x, y), want = model.at(x, y);
        // No tolerance here: one unit of difference in a channel counts as wrong. Alpha is left
        // out.
        if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
        // Only the first three wrong pixels are reported, but all are counted, so a broken frame
        // does not flood the output with up to 24000 failures.
        if (++wrong <= 3) {
          ADD_FAILURE() << "at " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b)
                        << " for " << int(want.r) << " " << int(want.g) << " " << int(want.b);
        }
      }
    }
    // Stops at the first bad round; later ones would mostly repeat the same fault.
    ASSERT_EQ(wrong, 0);
  }
}

// Frame after frame on one window, things moving, coming and going: what a frame leaves of the
// last one (pixels of one colour not written again) paints exactly what the frame paints on
// a fresh window.
TEST_F(SdlWindowTest, EachOfAStreamOfFramesPaintsWhatItPaintsOnAFreshWindow) {
  std::mt19937 random(20270101);
  const auto between = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  const float alphas[] = {1, 1, 0.5f, 0.85f, 0.1f};
  const Color backgrounds[] = {{0.2f, 0.3f, 0.4f, 1}, {0, 0, 0, 1}};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    DrawList frame = Frame();
    // Mostly the same background, so that most tiles stay put; now and then another.
    frame.background = backgrounds[between(0, 4) == 0 ? 1 : 0];
    // Adds random items to the end of the current frame, so whatever a call adds lies over all
    // that came before. It is called once before the panels and once after them.
    const auto scatter = [&](int count) {
      for (int i = 0; i < count; ++i) {
        const PixelRect r{static_cast<float>(between(-10, 180)), static_cast<float>(between(-10, 100)),
                          static_cast<float>(between(1, 90)), static_cast<float>(between(1, 60))};
        const Color c{between(0, 4) / 4.0f, between(0, 4) / 4.0f, between(0, 4) / 4.0f,
                      alphas[between(0, std::size(alphas) - 1)]};
        // One in four is a text and one in four a labelled rect; the other half, cases 2 and 3,
        // are plain rects.
        switch (between(0, 3)) {
          case 0:
            frame.items.push_back(TextItem(r, {{"Moving words", c, static_cast<float>(between(8, 20))}}));
            break;
          case 1: {
            DrawItem labelled = RectItem(r, c);
            labelled.label = "Go";
            frame.items.push_back(labelled);
            break;
          }
          default:
            frame.items.push_back(RectItem(r, c));
        }
      }
    };
    // Panels in their places, some frames and not others, over what moves and under it: more
    // than the window keeps as covers, so that some of what they hide is painted first.
    scatter(between(0, 8));
    const PixelRect panels[] = {{0, 0, 130, 90},   {140, 0, 60, 60},   {0, 95, 100, 25},
                                {140, 70, 50, 40}, {105, 95, 30, 20}, {40, 40, 33, 33}};
    for (const PixelRect& panel : panels) {
      // Each panel appears in about two frames of three, always at the same place, so from frame
      // to frame it may stay, vanish or return over things that moved.
      if (between(0, 2) != 0) frame.items.push_back(RectItem(panel, {0.4f, 0.1f, 0.1f, 1}));
    }
    scatter(between(0, 6));
    // Painted on the fixture's window, which has been through all the earlier rounds and may still
    // hold parts of them.
    const FramePixels streamed = Draw(frame);
    WindowOptions options;
    options.width = 200;
    options.height = 120;
    options.visible = false;
    std::string error;
    // Opened anew in each round so that it has no earlier frame to reuse; what it paints is the
    // reference.
    auto fresh = SdlWindow::Open(options, error);
    ASSERT_TRUE(fresh) << error;
    fresh->Render(frame);
    const FramePixels alone = fresh->ReadPixels();
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) {
        const Color32 got = streamed.at(x, y), want = alone.at(x, y);
        // Alpha counts here as well, since both sides are read from real windows.
        if (got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) continue;
        if (++wrong <= 3) {
          ADD_FAILURE() << "at " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b)
                        << " for " << int(want.r) << " " << int(want.g) << " " << int(want.b);
        }
      }
    }
    ASSERT_EQ(wrong, 0);
  }
}

// A frame that differs from the last in one thing only, however small, paints that thing
// anew: what it paints is what it paints on a fresh window.
TEST_F(SdlWindowTest, AFrameDifferingFromTheLastInOneThingPaintsAsOnAFreshWindow) {
  // Builds a new list on each call, so a case's change does not reach the next one. The cases
  // below pick items by index, 0 to 5 in the order added here, so a new item belongs at the end.
  const auto scene = [this] {
    DrawList frame = Frame();
    frame.background = {0.2f, 0.3f, 0.4f, 1};
    frame.items.push_back(RectItem({8, 8, 120, 70}, {0.6f, 0.2f, 0.2f, 1}));
    frame.items.push_back(RectItem({30, 20, 50, 40}, {0.1f, 0.8f, 0.3f, 0.5f}));
    frame.items.push_back(RectItem({50, 30, 50, 40}, {0.9f, 0.9f, 0.1f, 0.5f}));
    frame.items.push_back(TextItem({10, 80, 150, 30}, {{"Words here", {1, 1, 1, 0.9f}, 16}}));
    DrawItem clipped = RectItem({140, 10, 50, 50}, {0.3f, 0.3f, 0.9f, 1});
    clipped.label = "Cut";
    clipped.clip = PixelRect{140, 10, 40, 40};
    frame.items.push_back(clipped);
    // Its words cut on both sides by the clip, which stays when the label moves.
    DrawItem wide = RectItem({120, 70, 70, 30}, {0.9f, 0.9f, 0.9f, 1});
    wide.label = "Wide words";
    // The clip shows x 140 to 165 of a rect from 120 to 190. Moving the label by a pixel therefore
    // changes no visible edge, only the letters inside, and a check that looked at the visible
    // area alone would miss it.
    wide.clip = PixelRect{140, 60, 25, 50};
    frame.items.push_back(wide);
    return frame;
  };
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(DrawList&);
  };
  const Case cases[] = {
      {"a rect's colour", [](DrawList& f) { f.items[0].color.g = 0.25f; }},
      {"a rect's alpha", [](DrawList& f) { f.items[1].color.a = 0.55f; }},
      {"a rect a pixel right", [](DrawList& f) { f.items[1].rect.x += 1; }},
      {"a rect a pixel wider", [](DrawList& f) { f.items[2].rect.w += 1; }},
      {"two translucent rects swapped", [](DrawList& f) { std::swap(f.items[1], f.items[2]); }},
      {"a text's colour", [](DrawList& f) { f.items[3].runs[0].color = {1, 0.5f, 1, 0.9f}; }},
      {"a text's alpha", [](DrawList& f) { f.items[3].runs[0].color.a = 0.8f; }},
      {"a text's words", [](DrawList& f) { f.items[3].runs[0].text = "Words hare"; }},
      {"a text a pixel down", [](DrawList& f) { f.items[3].rect.y += 1; }},
      {"a clip a pixel narrower", [](DrawList& f) { f.items[4].clip->w -= 1; }},
      {"a label a pixel right in its clip", [](DrawList& f) { f.items[5].rect.x += 1; }},
      {"the background", [](DrawList& f) { f.background.b = 0.45f; }},
      {"a rect gone", [](DrawList& f) { f.items.erase(f.items.begin() + 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList changed = scene();
    c.change(changed);
    Draw(scene());
    Draw(scene());  // the same twice: what the window keeps from it is what it painted
    // The streamed frame follows two unchanged ones, so anything wrongly kept from them shows up
    // as a difference from the fresh window.
    const FramePixels streamed = Draw(changed);
    WindowOptions options;
    options.width = 200;
    options.height = 120;
    options.visible = false;
    std::string error;
    auto fresh = SdlWindow::Open(options, error);
    ASSERT_TRUE(fresh) << error;
    fresh->Render(changed);
    const FramePixels alone = fresh->ReadPixels();
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) {
        const Color32 got = streamed.at(x, y), want = alone.at(x, y);
        // Each comparison adds 0 or 1, so this ends as the number of differing pixels.
        wrong += got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A text and a box's name tag wholly under a later opaque rect are not drawn but still count as
// painted where they lie; what reaches out from under it (a selected box's outline) shows.
TEST_F(SdlWindowTest, WhatALaterOpaqueRectHidesCountsAsPaintedAndWhatReachesOutShows) {
  DrawList frame = Frame();
  DrawItem box;
  box.kind = DrawItem::Kind::Box;
  box.rect = {130, 40, 40, 40};
  box.color = {0.35f, 0.7f, 0.9f, 1};
  box.label = "Den";
  box.highlighted = true;
  frame.items.push_back(box);
  frame.items.push_back(TextItem({20, 20, 100, 30}, {{"Hidden words", Color::white(), 14}}));
  const FramePixels open = Draw(frame);
  // A copy, not a reference: the list belongs to the last frame, and the second Draw below must
  // not change what it is compared with.
  const std::vector<SdlWindow::PaintedText> shown = window_->paintedTexts();
  ASSERT_EQ(shown.size(), 2u);
  frame.items.push_back(RectItem({10, 10, 115, 50}, {0.5f, 0, 0, 1}));   // over the text
  // Reaches two pixels past the box on each side, x 128 to 172 and y 38 to 82. The selection's
  // outline lies three pixels out, so it stays visible.
  frame.items.push_back(RectItem({128, 38, 44, 44}, {0.5f, 0, 0, 1}));   // over the box, not its selection
  const FramePixels covered = Draw(frame);
  const std::vector<SdlWindow::PaintedText>& hidden = window_->paintedTexts();
  ASSERT_EQ(hidden.size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(hidden[i].text, shown[i].text);
    EXPECT_EQ(hidden[i].rect, shown[i].rect);
    EXPECT_EQ(hidden[i].item, shown[i].item);
  }
  const auto yellow = [](Color32 c) { return c.r > 200 && c.g > 180 && c.b < 120; };
  // The cover has no green and the background is black, so within the text's area only letters
  // pass.
  const auto letters = [](Color32 c) { return c.g > 100; };
  EXPECT_GT(Count(open, 20, 20, 120, 50, letters), 20);
  EXPECT_EQ(Count(covered, 11, 11, 124, 59, letters), 0);
  // Three pixels out from the box, left and below: past the rect over it.
  EXPECT_EQ(Count(covered, 126, 40, 128, 80, yellow), Count(open, 126, 40, 128, 80, yellow));
  // The strip is two columns of 40 pixels, so more than 70 means the outline is there in nearly
  // all of it, not just a stray part.
  EXPECT_GT(Count(covered, 126, 40, 128, 80, yellow), 70);
  // One row of 40 pixels just below the cover, at y 83.
  EXPECT_GT(Count(covered, 130, 83, 170, 84, yellow), 35);
}

TEST_F(SdlWindowTest, TextsShrinkOrWrapToFitTheirRectOnTheWindowAndOnlyTheHopelessAreCut) {
  // What each text should come to: whether it is cut, how many lines it takes, and whether its
  // letters end up smaller than asked.
  struct Case {
    const char* name;
    PixelRect rect;
    std::string text;
    float size;
    bool cut;
    int lines;
    bool shrunk;
  };
  const Case cases[] = {
      {"fits", {10, 10, 180, 30}, "Money", 16, false, 1, false},
      {"a long word shrinks", {10, 10, 60, 30}, "EQUIPMENT", 14, false, 1, true},
      {"words wrap", {10, 10, 90, 60}, "Come back soon", 16, false, 2, false},
      {"off the right edge", {130, 10, 200, 30}, "EQUIPMENT", 16, false, 1, true},
      {"hopeless", {10, 10, 20, 12}, "Supercalifragilistic", 16, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList frame = Frame();
    frame.items.push_back(TextItem(c.rect, {{c.text, Color::white(), c.size, false, false}}));
    window_->Render(frame);
    const auto& texts = window_->paintedTexts();
    ASSERT_EQ(static_cast<int>(texts.size()), c.lines);
    // The room a text really has ends at the window's edge: a rect 200 wide at x 130 leaves only
    // 70, which is why "EQUIPMENT" has to shrink there.
    const PixelRect area{c.rect.x, c.rect.y, std::min(c.rect.w, 200 - c.rect.x), c.rect.h};
    for (const auto& t : texts) {
      EXPECT_EQ(t.cut, c.cut) << t.text;
      EXPECT_EQ(t.item, 0u);
      // Half a pixel of slack allows for rounding when the text is placed.
      EXPECT_GE(t.rect.x, area.x - 0.5f);
      EXPECT_LE(t.rect.x + t.rect.w, area.x + area.w + 0.5f) << t.text;
      EXPECT_LE(t.rect.y + t.rect.h, area.y + area.h + 0.5f) << t.text;
      // A line is as tall as its size asks (1.25 of it) unless the text had to shrink.
      if (!c.cut) {
        // Size 16 asks for a line of 20, so a height below 19 counts as shrunk; for size 14 the
        // limit is 16.5.
        EXPECT_EQ(t.rect.h < c.size * 1.25f - 1, c.shrunk) << t.text << " " << t.rect.h;
      }
    }
    if (c.lines > 1) {
      // The second line must start at or below the end of the first, so wrapped lines do not
      // overlap.
      EXPECT_GE(texts[1].rect.y, texts[0].rect.y + texts[0].rect.h - 0.5f);
    }
  }
}

TEST_F(SdlWindowTest, ABoxsLabelWrapsAndShrinksInsideTheBox) {
  DrawList frame = Frame();
  DrawItem box;
  box.kind = DrawItem::Kind::Box;
  // At 50 pixels wide the box has no room for both words side by side, so the label breaks at the
  // space.
  box.rect = {20, 20, 50, 80};
  box.color = {0.35f, 0.7f, 0.9f, 1};
  box.label = "Joe Brennan";
  frame.items.push_back(box);
  window_->Render(frame);
  const auto& texts = window_->paintedTexts();
  ASSERT_EQ(texts.size(), 2u);  // "Joe", "Brennan"
  EXPECT_EQ(texts[0].text, "Joe");
  for (const auto& t : texts) {
    EXPECT_FALSE(t.cut) << t.text;
    EXPECT_GE(t.rect.x, box.rect.x);
    EXPECT_LE(t.rect.x + t.rect.w, box.rect.x + box.rect.w) << t.text;
  }
}

TEST_F(SdlWindowTest, AHighlightedBoxIsOutlinedAroundItsOwnOutline) {
  for (const bool highlighted : {false, true}) {
    SCOPED_TRACE(highlighted);
    DrawList frame = Frame();
    DrawItem box;
    box.kind = DrawItem::Kind::Box;
    box.rect = {40, 40, 40, 60};
    box.color = {0.35f, 0.7f, 0.9f, 1};
    box.highlighted = highlighted;
    frame.items.push_back(box);
    const FramePixels p = Draw(frame);
    // Three pixels out from the box, on each side: the selection's yellow, or the ground.
    for (const auto& [x, y] : {std::pair{37, 70}, {82, 70}, {60, 37}, {60, 102}}) {
      // The box covers x 40 to 79 and y 40 to 99, so 37 and 82, and 37 and 102, are each three
      // pixels out from its outermost pixels.
      const auto px = p.at(x, y);
      // One check serves both rounds: with the box highlighted the pixel must be yellow, otherwise
      // it must not be.
      EXPECT_EQ(px.r > 200 && px.g > 180 && px.b < 120, highlighted) << x << "," << y;
    }
  }
}

TEST_F(SdlWindowTest, BoxLabelsGoOverEveryBoxNotUnderANearerOne) {
  DrawList frame = Frame();
  DrawItem far;
  far.kind = DrawItem::Kind::Box;
  far.rect = {20, 20, 160, 80};
  far.color = {0.5f, 0.5f, 0.5f, 1};
  far.label = "Kitchen";
  // Same place and size as the first box and later in the list, so it lies over the whole of it,
  // label included.
  DrawItem near = far;
  near.color = {0, 0, 0, 1};  // its fill darkens what lies under it
  near.label.clear();
  frame.items.push_back(far);
  frame.items.push_back(near);
  const FramePixels p = Draw(frame);
  ASSERT_EQ(window_->paintedTexts().size(), 1u);
  const PixelRect label = window_->paintedTexts()[0].rect;
  int brightest = 0;
  for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.h); ++y) {
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.w); ++x) brightest = std::max(brightest, int(p.at(x, y).r));
  }
  // A box's fill covers about a quarter. Had the black one gone over the label, white letters
  // would drop to about 191, below this limit.
  EXPECT_GT(brightest, 215);
}

TEST_F(SdlWindowTest, AlphaBlendsAndStatesShowPressedAndDisabled) {
  struct Case {
    Color color;
    ControlState state;
    Color32 expected;
  };
  const Case cases[] = {
      {{1, 1, 1, 0.5f}, ControlState::None, {128, 128, 128, 255}},
      {{1, 1, 1, 1}, ControlState::Normal, {255, 255, 255, 255}},
      {{1, 1, 1, 1}, ControlState::Pressed, {166, 166, 166, 255}},
      // Greyed and faded: grey 0.75 at 0.6 over black.
      {{1, 1, 1, 1}, ControlState::Disabled, {115, 115, 115, 255}},
      {{1, 1, 1, 0}, ControlState::None, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    DrawList frame = Frame();
    DrawItem item = RectItem({10, 10, 60, 60}, c.color);
    item.state = c.state;
    frame.items.push_back(item);
    const FramePixels p = Draw(frame);
    SCOPED_TRACE(static_cast<int>(c.state));
    // Near the middle of the rect, where neither its outline nor a state's border is in the way.
    const Color32 got = p.at(40, 40);
    EXPECT_TRUE(Near(got, c.expected)) << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

TEST_F(SdlWindowTest, FocusedControlsAreOutlinedAndLabelsShow) {
  DrawList frame = Frame();
  DrawItem item = RectItem({10, 10, 120, 40}, {0.2f, 0.2f, 0.2f, 1});
  item.state = ControlState::Focused;
  item.label = "icon_coin";
  frame.items.push_back(item);
  const FramePixels p = Draw(frame);
  // The strip is the top two rows, 240 pixels; more than 100 in the focus colour means a line
  // along the edge rather than a few specks.
  EXPECT_GT(Count(p, 10, 10, 130, 12, [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 100; }), 100);
  // The label, light on the dark fill, near the middle.
  EXPECT_GT(Count(p, 20, 20, 120, 40, [](Color32 c) { return c.r > 150; }), 20);
}

TEST_F(SdlWindowTest, TextRunsShowInTheirColoursWrappedAndClippedToTheRect) {
  DrawList frame = Frame();
  // The two runs share one flow of text: green starts on the red word's line and carries on below
  // it, which the counts by area check.
  frame.items.push_back(TextItem({10, 10, 90, 100}, {{"Red ", {1, 0, 0, 1}, 16, true, false},
                                                    {"green words wrap here", {0, 1, 0, 1}, 16, false, true}}));
  const FramePixels p = Draw(frame);
  const auto red = [](Color32 c) { return c.r > 150 && c.g < 80; };
  const auto green = [](Color32 c) { return c.g > 150 && c.r < 80; };
  const auto lit = [](Color32 c) { return !IsBackground(c); };
  EXPECT_GT(Count(p, 10, 10, 100, 30, red), 10);
  EXPECT_GT(Count(p, 10, 10, 100, 30, green), 10);
  // Wrapped: green on a later line, and nothing right of the rect.
  EXPECT_GT(Count(p, 10, 30, 100, 110, green), 10);
  EXPECT_EQ(Count(p, 100, 0, 200, 120, lit), 0);

  // A word too wide for its rect is cut at the rect's edge.
  DrawList narrow = Frame();
  narrow.items.push_back(TextItem({10, 10, 30, 30}, {{"Unbreakable", {1, 1, 1, 1}, 20}}));
  const FramePixels q = Draw(narrow);
  EXPECT_GT(Count(q, 10, 10, 40, 40, lit), 10);
  // The rect ends at x 40, so any lit pixel from there on would be a letter reaching past the cut.
  EXPECT_EQ(Count(q, 40, 0, 200, 120, lit), 0);
}

// Names in Chinese, Japanese or Korean letters read, drawn by the fallback face on the main
// face's line; without it each letter is the same empty box.
TEST(SdlWindowFallbackTest, LettersTheMainFaceLacksAreDrawnByTheFallbackOnTheSameLine) {
  const auto open = [](const std::string& fallback) {
    WindowOptions options;
    options.width = 200;
    options.height = 60;
    options.visible = false;
    options.fallbackFont = fallback;
    std::string error;
    auto window = SdlWindow::Open(options, error);
    // ASSERT cannot be used in a lambda that returns a value, so a failed open is only noted here;
    // the caller checks for null before painting.
    EXPECT_TRUE(window) << error;
    return window;
  };
  const auto paint = [](SdlWindow& window, const std::string& text) {
    DrawList frame;
    frame.width = 200;
    frame.height = 60;
    frame.background = kBackground;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = {10, 10, 180, 40};
    item.runs = {{text, {1, 1, 1, 1}, 20}};
    frame.items.push_back(item);
    window.Render(frame);
    return window.ReadPixels();
  };
  // Compares the full height of the columns from x0 up to but not including x1, with no tolerance.
  const auto same = [](const FramePixels& a, const FramePixels& b, int x0, int x1) {
    for (int y = 0; y < 60; ++y)
      for (int x = x0; x < x1; ++x)
        if (!Near(a.at(x, y), b.at(x, y), 0)) return false;
    return true;
  };
  const auto lit = [](Color32 c) { return !IsBackground(c); };

  const auto boxes = open("");
  // Takes the fallback the options name by default, so this also checks that the default font can
  // be loaded and has these letters.
  const auto letters = open(WindowOptions{}.fallbackFont);
  ASSERT_TRUE(boxes && letters);
  EXPECT_TRUE(same(paint(*boxes, "李明"), paint(*boxes, "王芳"), 0, 200)) << "without the fallback both are boxes";
  const FramePixels li = paint(*letters, "李明");
  EXPECT_FALSE(same(li, paint(*letters, "王芳"), 0, 200)) << "the fallback draws each letter";
  EXPECT_GT(Count(li, 10, 10, 190, 50, lit), 40);
  // The rect spans y 10 to 50; a fallback face set on the wrong line or too tall would light
  // pixels above or below it.
  EXPECT_EQ(Count(li, 0, 0, 200, 10, lit) + Count(li, 0, 50, 200, 60, lit), 0) << "inside the text's rect";

  // In a mixed line the main face's letters stay where they stand alone, and the others follow.
  const FramePixels mixed = paint(*letters, "Li 李明");
  const FramePixels latin = paint(*letters, "Li ");
  // Columns 0 to 30 hold the first word. They must match exactly, so adding letters from the other
  // face must not shift or resize the main face's.
  EXPECT_TRUE(same(mixed, latin, 0, 30));
  EXPECT_GT(Count(mixed, 40, 10, 190, 50, lit), 40);
  EXPECT_EQ(Count(latin, 40, 10, 190, 50, lit), 0);
}

TEST_F(SdlWindowTest, ItemsOfAScrollListPaintOnlyInsideItsClip) {
  DrawList frame = Frame();
  // The visible area is x 40 to 140 and y 30 to 90. The red rect passes it above, below and on the
  // left, the text on the right.
  const PixelRect list{40, 30, 100, 60};
  DrawItem rect = RectItem({20, 10, 60, 100}, {1, 0, 0, 1});  // past the list's top and bottom
  rect.label = "Row";
  rect.clip = list;
  frame.items.push_back(rect);
  DrawItem text = TextItem({90, 20, 100, 90}, {{"Words that run past the list", {0, 1, 0, 1}, 16}});
  text.clip = list;
  frame.items.push_back(text);
  DrawItem gone = RectItem({150, 0, 40, 20}, {0, 0, 1, 1});  // wholly outside it
  gone.clip = list;
  frame.items.push_back(gone);
  const FramePixels p = Draw(frame);
  const auto lit = [](Color32 c) { return !IsBackground(c); };
  EXPECT_TRUE(Near(p.at(60, 50), {255, 0, 0, 255}));
  EXPECT_GT(Count(p, 90, 30, 140, 90, [](Color32 c) { return c.g > 150 && c.r < 80; }), 10);
  // These four areas together cover the whole window outside the list, so nothing painted past any
  // of its sides can go unseen.
  EXPECT_EQ(Count(p, 0, 0, 200, 30, lit), 0) << "above the list";
  EXPECT_EQ(Count(p, 0, 90, 200, 120, lit), 0) << "below it";
  EXPECT_EQ(Count(p, 0, 0, 40, 120, lit), 0) << "left of it";
  EXPECT_EQ(Count(p, 140, 0, 200, 120, lit), 0) << "right of it";

  // Unclipped, the same items reach past it.
  for (DrawItem& item : frame.items) item.clip.reset();
  const FramePixels q = Draw(frame);
  // Without the clip the red rect alone covers 60 x 20 pixels above the list, which shows that it
  // was the clip that kept them dark.
  EXPECT_GT(Count(q, 0, 0, 200, 30, lit), 100);
}

TEST_F(SdlWindowTest, BoxesAndCaretsShow) {
  DrawList frame = Frame();
  DrawItem box;
  box.kind = DrawItem::Kind::Box;
  box.rect = {10, 10, 120, 60};
  box.color = {0, 1, 1, 1};
  box.label = "Power Plant\nLevel 2";
  frame.items.push_back(box);
  DrawItem caret;
  caret.kind = DrawItem::Kind::Caret;
  caret.rect = {150, 20, 2, 30};
  caret.color = {1, 1, 1, 1};
  frame.items.push_back(caret);
  const FramePixels p = Draw(frame);
  EXPECT_TRUE(Near(p.at(10, 40), {0, 255, 255, 255}));  // the outline
  const Color32 inside = p.at(20, 15);                  // the translucent fill
  // Full cyan would be 255; 64 is a quarter of it over black, so the fill is far fainter than the
  // outline checked above.
  EXPECT_TRUE(Near(inside, {0, 64, 64, 255}, 2)) << int(inside.g);
  // Higher than the fill's 64, so only the label's letters count.
  EXPECT_GT(Count(p, 20, 20, 120, 60, [](Color32 c) { return c.g > 150; }), 30);
  EXPECT_TRUE(Near(p.at(150, 30), {255, 255, 255, 255}));
}

TEST_F(SdlWindowTest, ASteadyFrameRendersNoTextAnewAndTheCacheStaysBounded) {
  DrawList frame = Frame();
  frame.items.push_back(TextItem({0, 0, 200, 40}, {{"Steady", {1, 1, 1, 1}, 16}}));
  window_->Render(frame);
  // The counter only tells how many renders there were so far, so the steady frame is judged by it
  // not growing.
  const int rendered = window_->textRenders();
  EXPECT_GT(rendered, 0);
  window_->Render(frame);
  EXPECT_EQ(window_->textRenders(), rendered);

  WindowOptions options;
  options.visible = false;
  options.width = 100;
  options.height = 100;
  // Far fewer than the 30 texts drawn below, so the cache has to drop entries, even within a
  // single frame.
  options.textCacheSize = 8;
  std::string error;
  auto small = SdlWindow::Open(options, error);
  ASSERT_TRUE(small) << error;
  DrawList many;
  for (int i = 0; i < 30; ++i) {
    // The list grows by one new text per round. From the ninth on, one frame holds more texts than
    // the cache may keep, and the limit must hold even then.
    many.items.push_back(TextItem({0, 0, 100, 100}, {{"t" + std::to_string(i), {1, 1, 1, 1}, 12}}));
    small->Render(many);
    EXPECT_LE(small->cachedTexts(), 8u);
  }
}

TEST_F(SdlWindowTest, ScreenshotsArePngsOfTheLastFrameAndBadPathsAreErrors) {
  std::string error;
  // Nothing has been rendered yet, so there is no picture to save and the call must fail with a
  // reason.
  EXPECT_FALSE(window_->SaveScreenshot("/tmp/never.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;

  DrawList frame = Frame();
  frame.items.push_back(RectItem({0, 0, 100, 120}, {0, 1, 0, 1}));
  window_->Render(frame);
  std::string dir = (std::filesystem::temp_directory_path() / "sdlwindow-XXXXXX").string();
  // mkdtemp replaces the X's in place with a unique ending, which is why the string is not const.
  // The folder is new, so the file read back can only come from this run.
  ASSERT_TRUE(mkdtemp(dir.data()));
  const std::string path = dir + "/shot.png";
  ASSERT_TRUE(window_->SaveScreenshot(path, error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_TRUE(loaded) << IMG_GetError();
  // A PNG may load in several pixel layouts; converting gives four bytes per pixel in the order
  // red, green, blue, alpha. The result is a separate surface, so the loaded one can be freed at
  // once.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->w, 200);
  EXPECT_EQ(rgba->h, 120);
  // Rows are pitch bytes apart, which may be more than four times the width because of padding, so
  // the step to row 60 uses the pitch.
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + 60 * rgba->pitch;
  // Four bytes per pixel and green second: this is the green of x 50, inside the rect that ends at
  // x 100.
  EXPECT_EQ(row[50 * 4 + 1], 255);   // green on the left
  EXPECT_EQ(row[150 * 4 + 1], 0);    // background on the right
  SDL_FreeSurface(rgba);

  // Emptied so that the text found below must come from this failure and not from an earlier
  // message.
  error.clear();
  EXPECT_FALSE(window_->SaveScreenshot(dir + "/no/such/folder/shot.png", error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(SdlWindowOpenTest, MissingFontsAndBadSizesAreClearErrors) {
  WindowOptions options;
  options.visible = false;
  options.fontDir = "/nonexistent/fonts";
  std::string error;
  EXPECT_FALSE(SdlWindow::Open(options, error));
  EXPECT_NE(error.find("missing font '/nonexistent/fonts/DejaVuSans.ttf'"), std::string::npos) << error;

  // Back to the defaults, so the missing font folder no longer applies and the bad size is what
  // fails.
  options = {};
  options.visible = false;
  options.width = 0;
  error.clear();
  EXPECT_FALSE(SdlWindow::Open(options, error));
  EXPECT_NE(error.find("positive size"), std::string::npos) << error;
}

// What the client loads for --window and --screenshot: this window, its errors unchanged.
TEST(WindowModuleEntryTest, OpensTheSdlWindow) {
  const WindowModule* module = burrow_window_module();
  ASSERT_NE(module, nullptr);
  // The module and its user must agree on this number, since options and window cross between them
  // as C++ types.
  EXPECT_EQ(module->abi, kWindowModuleAbi);
  WindowOptions options;
  options.width = 64;
  options.height = 48;
  options.visible = false;
  std::string error;
  const std::unique_ptr<IWindow> window = module->open(options, error);
  ASSERT_TRUE(window) << error;
  // The module hands out only the interface; the cast shows that the object behind it is this
  // window and not another kind.
  EXPECT_NE(dynamic_cast<SdlWindow*>(window.get()), nullptr);
  EXPECT_EQ(window->width(), 64);
  EXPECT_EQ(window->height(), 48);

  options.width = 0;
  EXPECT_FALSE(module->open(options, error));
  // The same message as from SdlWindow::Open, so the module passes the reason on to its caller.
  EXPECT_NE(error.find("positive size"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
