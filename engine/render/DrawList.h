#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RichText.h"
#include "engine/Texture.h"

namespace engine {
class Component;
class Engine;
class GameObject;
class PointerTouches;
class Renderer;
}  // namespace engine

namespace engine::render {

// A rectangle of the window in pixels: (0, 0) at the top left, y growing down (the engine's
// screen and touches have y growing up; the builder and the input turn one into the other).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  // The part of both; empty (zero size) when they do not overlap.
  PixelRect Intersect(const PixelRect& o) const;
  bool Empty() const { return !(w > 0 && h > 0); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

using engine::ParseRichText;
using engine::TextRun;

// How a control shows.
enum class ControlState { None, Normal, Pressed, Disabled, Focused };

// A picture of the schematic drawing where a sprite has no art: a shape in its colour with a
// smaller mark inside, both centred in the image.
struct DrawnIcon {
  enum class Shape { None, Circle, Square, Diamond, Triangle, Star, Shield, Figure, Drop, Cross, Bars };
  Shape shape = Shape::Square;
  Color color{0.55f, 0.55f, 0.6f, 1};
  Shape mark = Shape::None;
  Color markColor = Color::white();
  friend bool operator==(const DrawnIcon&, const DrawnIcon&) = default;
};

// One thing to paint.
struct DrawItem {
  enum class Kind {
    Rect,   // an image: filled in its colour (the first `fill` of it, from the left), with its
            // sprite as `icon` where there is no art; or a raw image's `texture` stretched over
            // it, tinted by the colour
    Text,   // `runs` inside `rect`
    Box,    // a scene object carrying a renderer: an outlined box with `label`'s lines
    Caret,  // the focused input field's caret
  };
  Kind kind = Kind::Rect;
  PixelRect rect;
  Color color = Color::white();  // canvas-group alpha already applied
  float fill = 1;
  // "\n" between lines; a control's rect: the word the options give it when no text lies on
  // or under it (never its object's name), and a toggle's "on" or "off"
  std::string label;
  // An image's sprite, drawn from shapes.
  std::optional<DrawnIcon> icon;
  // A raw image's picture; a raw image without one comes with a clear colour (nothing drawn,
  // still touched as its raycastTarget says).
  TextureRef texture;
  std::vector<TextRun> runs;
  ControlState state = ControlState::None;
  // Takes part in the hit test: a graphic that is a raycast target, or a control's own rect,
  // with no canvas group above it letting rays through.
  bool raycastTarget = false;
  // The graphic, renderer or control drawn; reads as absent once destroyed.
  Ref<Component> source;
  // Inside a scroll list: only this part of the window shows it and takes its touches.
  std::optional<PixelRect> clip;
  // A box drawn with a selection outline around it.
  bool highlighted = false;

  // Where it shows: its rect, cut to its clip.
  PixelRect VisibleRect() const { return clip ? rect.Intersect(*clip) : rect; }
  bool Shows(Vector2 pixel) const { return rect.Contains(pixel) && (!clip || clip->Contains(pixel)); }
};

// A scroll list as drawn: the window's part its content shows through and how far the
// content reaches past it, for the input to scroll it by.
struct ScrollView {
  PixelRect viewport;  // cut to any list it lies in
  Vector2 range{};     // pixels the content can move across and up; 0 where it fits
  float canvasScale = 1;
  Ref<Component> source;  // the ui::ScrollRect
};

// A whole frame, back to front: the scene's boxes, then every shown canvas in sorting order.
struct DrawList {
  int width = 0;
  int height = 0;
  Color background{0.08f, 0.08f, 0.1f, 1};
  std::vector<DrawItem> items;
  // Every scroll list drawn, back to front.
  std::vector<ScrollView> scrollViews;

  // The last item drawn for `c`; null when it is not drawn.
  const DrawItem* Find(const Component& c) const;
  const DrawItem* Find(const Component& c, DrawItem::Kind kind) const;
};

// What the window's input adds to the tree: the control held down and the focused field.
struct UiState {
  Ref<Component> pressed;
  Ref<Component> focused;
  bool caretVisible = true;
};

struct DrawOptions {
  UiState ui;
  // The lines shown on a renderer's box (a room's kind and level); none: its name; no lines:
  // an unlabelled box.
  std::function<std::optional<std::vector<std::string>>(const Renderer&)> describe;
  // Whether a renderer's box shows as selected; none: no box does.
  std::function<bool(const Renderer&)> highlighted;
  // The word a control without text of its own reads by, for its meaning; empty or none: it
  // shows unlabelled (its icon says what it is).
  std::function<std::string(const GameObject&)> controlLabel;
  // How a sprite is drawn; none, or no answer: a plain grey square.
  std::function<std::optional<DrawnIcon>(const std::string& sprite)> icon;
  // Window pixels per canvas unit on screen-space canvases (fonts, margins, sizes).
  float canvasScale = 1;
};

// Lays out and lists what the current frame of `engine` shows on a `width` × `height` window.
//
// Layout. A screen-space canvas covers the window; a world-space one is centred on its
// object's projection through the main camera, its rect transform's size read in canvas units
// (Canvas::pixelsPerUnit a world unit), and is skipped behind the camera or facing away from
// it. A ui::ScrollRect's content is drawn moved by its scroll position (at the top, or left,
// where it was laid out; at the bottom, or right, its end against the list's), and all
// that lies under the ScrollRect is clipped to its rect. Below a canvas, one rule:
//  - a RectTransform a builder placed (anything changed from the defaults: centred anchors and
//    pivot, no offset, 100 × 100) keeps its literal place in its parent's rect: anchors, pivot,
//    anchored position and size delta;
//  - everything else (a RectTransform left at its defaults, or an object without one) is
//    flowed: such children stack top to bottom inside their parent, in child order, 16 units
//    in from its sides and top and 8 apart, as wide as that leaves and as tall as their
//    content: a text's lines (its font size × 1.25 each, wrapped at the width), a control's
//    flowed children and at least 56 units, an image at least 48, a container its own flowed
//    children plus margins (nothing: no height). Inactive children take no room.
// Either way the transform's localScale scales the rect about its pivot (a flowed rect about
// its centre) and everything inside it; the flow leaves room for the unscaled size. A child
// carrying ui::LaidBeside is neither: its rect transform's size stands just outside its
// parent's rect, on the first side (right, left, below, above) with room in the window (or
// the list or viewport it is drawn in) that covers the least of the words drawn so far on its
// canvas and the scene's name tags (its parent's own count most) and of other controls;
// failing a clear side, inside its parent at one end. It is drawn after the rest of its root
// canvas. LaidOutRect does not place it so.
//
// The scene's boxes come from the main camera of `engine` projecting each shown renderer's
// box (Renderer::size) onto the camera's screen, stretched to the window; far before near
// (by their farthest corner), skipped behind the camera or off the window, under a OneSided
// object seen from beside or behind, or hidden: wholly behind a nearer opaque box (its
// renderer's colour fully opaque) covering it on screen. A world-space canvas is skipped
// likewise.
DrawList BuildDrawList(const Engine& engine, int width, int height, const DrawOptions& options = {});

// The top-most control under `pixel` in `frame` that takes input (a raycast target over it
// blocks what lies below); null when none. An image with an alpha threshold lets touches on
// its transparent pixels through.
Component* HitTest(const DrawList& frame, Vector2 pixel);
// The scroll list a finger at `pixel` works: the one holding the top-most graphic under it, or
// where nothing takes touches there, the top-most list under it; null when none.
const ScrollView* ScrollViewAt(const DrawList& frame, Vector2 pixel);
// Every graphic and control drawn under `pixel` that touches can reach, top-most first, each
// once (whether or not it takes input now).
std::vector<Component*> RaycastAll(const DrawList& frame, Vector2 pixel);

// Window pixels per canvas unit: the screens are laid out for a 1080 × 1920 phone.
float CanvasScaleFor(int width, int height);

// The window the screens are laid out for: its size and canvas scale.
struct ScreenLayout {
  int width = 0;
  int height = 0;
  float canvasScale = 1;
  // The device screen's size (engine::ScreenSize) at its canvas scale.
  static ScreenLayout Current();
};

// Where `object` is laid out on `layout`'s window (as BuildDrawList would place it, also
// while it or a parent is hidden); none when it is not under a canvas, or under a
// world-space canvas the main camera does not see.
std::optional<PixelRect> LaidOutRect(const GameObject& object, const ScreenLayout& layout = ScreenLayout::Current());
// Places `object` (a child of a laid-out object) over `rect` of the window: centred anchors,
// its own pivot and scale kept, its size and offset in its parent's canvas units. False when
// its parent is not laid out.
bool PlaceOver(GameObject& object, const PixelRect& rect, const ScreenLayout& layout = ScreenLayout::Current());
// Re-parents `object` so that it stays where it is shown: an interface object keeps its place
// on the window, another its place in the world.
void SetParentKeepingScreenPlace(GameObject& object, GameObject* parent,
                                 const ScreenLayout& layout = ScreenLayout::Current());

// Turns a window's pointer and keyboard into the engine's input: the mouse is the first
// touch, a press and release on the same control click it (a scene object's pointer area gets
// both), a click on an input field focuses it and typed keys go to the focused field. Where
// no interface control or graphic takes the press, or only a pointer area on a world-space
// canvas does, the nearest clickable object of the current engine under it (ClickableObject)
// takes it instead and hears the release wherever the finger leaves. A press
// that moves far enough is a drag: the pressed control's drag handler (Pointer.h) hears its
// begin and end; one over a scroll list with no drag handler scrolls the list with the finger
// instead, and gives no tap. The wheel over a scroll list scrolls it.
class UiInput {
 public:
  explicit UiInput(std::shared_ptr<PointerTouches> touches);

  // Pixels as in the draw list; `frame` is what the player saw when acting.
  void PointerDown(Vector2 pixel, const DrawList& frame);
  void PointerMove(Vector2 pixel);
  void PointerUp(Vector2 pixel, const DrawList& frame);
  // Positive: away from the player: a scroll list under the pointer (its last place) moves
  // towards its top, elsewhere the game zooms in.
  void Wheel(float steps, const DrawList& frame);
  // Canvas units a wheel step scrolls a list by.
  static constexpr float kWheelStep = 120;
  void TextTyped(const std::string& utf8);
  void Backspace();
  void Submit();

  // Called on wheel steps off the scroll lists, where the game zooms.
  std::function<void(float steps)> onWheel;

  const UiState& state() const { return state_; }

 private:
  void Release(Component* down, Vector2 pixel, const DrawList& frame);
  void Scroll(Vector2 pixel);

  std::shared_ptr<PointerTouches> touches_;
  UiState state_;
  int height_ = 0;  // of the frame last acted on, to turn y around
  Vector2 downPixel_{};
  bool dragging_ = false;  // the finger moved past the drag threshold
  Ref<Component> drag_;    // the drag handler told of it
  Vector2 pointer_{};      // where the pointer was last
  // The scroll list under the finger as it went down, and its position then.
  std::optional<ScrollView> scroll_;
  Vector2 scrollStart_{};
  bool scrolling_ = false;  // the drag moves that list
};

// Paints frames; a window or an off-screen surface.
class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void Render(const DrawList& frame) = 0;
  // The last rendered frame as a PNG; false with `error` set when it can't be written.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

// A desktop window (or its off-screen stand-in) that also reports the player's input.
class IWindow : public IRenderer {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Hands the pending pointer, wheel and key events to `input`; false once the window closed.
  virtual bool PumpEvents(UiInput& input, const DrawList& lastFrame) = 0;
  // Minimised or without focus, as of the last pump: where a phone's game would be in the
  // background.
  virtual bool away() const { return false; }
};

}  // namespace engine::render
