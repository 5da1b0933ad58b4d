#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderSettings.h"
#include "engine/Renderer.h"
#include "engine/ScreenSize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::render {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

const DrawItem* DrawList::Find(const Component& c) const {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->source.get() == &c) return &*it;
  }
  return nullptr;
}

const DrawItem* DrawList::Find(const Component& c, DrawItem::Kind kind) const {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->kind == kind && it->source.get() == &c) return &*it;
  }
  return nullptr;
}

namespace {

using ui::RectTransform;

// The flow's measures, in canvas units.
constexpr float kMargin = 16;
constexpr float kGap = 8;
constexpr float kLineHeight = 1.25f;  // of the font size
constexpr float kCharWidth = 0.55f;   // of the font size, for wrapping
constexpr float kCapitalWidth = 0.7f;  // a capital's or a digit's ink, of the font size
constexpr float kControlHeight = 56;
constexpr float kImageHeight = 48;
constexpr float kFieldFontSize = 32;
constexpr float kLabelSize = 14;  // the window's largest label, in pixels on a 540 × 960 window

// The colours of a control's own rect, where there is no art.
constexpr Color kControlNormal{0.24f, 0.32f, 0.45f, 1};
constexpr Color kControlPressed{0.14f, 0.2f, 0.3f, 1};
constexpr Color kControlDisabled{0.3f, 0.3f, 0.3f, 0.6f};
constexpr Color kFieldNormal{0.15f, 0.15f, 0.18f, 1};
constexpr Color kFieldFocused{0.2f, 0.2f, 0.28f, 1};

bool AtDefaults(const RectTransform& rt) {
  const RectTransform d;
  return rt.anchorMin == d.anchorMin && rt.anchorMax == d.anchorMax && rt.pivot == d.pivot &&
         rt.anchoredPosition3D == d.anchoredPosition3D && rt.sizeDelta == d.sizeDelta;
}

// Whether `o` or anything under it has a text (shown or not), a marker laid beside it aside.
bool HasOwnText(const GameObject& o) {
  if (o.GetComponent<ui::Text>()) return true;
  for (const GameObject* child : o.children()) {
    if (!child->GetComponent<ui::LaidBeside>() && HasOwnText(*child)) return true;
  }
  return false;
}

// The placed rect transform of `o`, or null when `o` is flowed.
const RectTransform* Placed(const GameObject& o) {
  const auto* rt = o.GetComponent<RectTransform>();
  return rt && !AtDefaults(*rt) ? rt : nullptr;
}

template <class T>
const T* Enabled(const GameObject& o) {
  const T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

// How wide a line's ink is, in font sizes: capitals and digits run wider than the average
// the wrapping counts with, and a marker kept clear of a word needs its whole width.
float InkWidth(std::string_view line) {
  float width = 0;
  for (char ch : line) {
    if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;
    const bool wide = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    width += wide ? kCapitalWidth : kCharWidth;
  }
  return width;
}

// Lines of `plain` at `fontSize` wrapped at `width` (all in pixels).
int LineCount(std::string_view plain, float fontSize, float width) {
  if (plain.empty()) return 0;
  const float perLine = std::max(1.0f, std::floor(width / std::max(1.0f, fontSize * kCharWidth)));
  int lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = plain.find('\n', start);
    const std::string_view line = plain.substr(start, end == std::string_view::npos ? plain.npos : end - start);
    lines += std::max(1, static_cast<int>(std::ceil(static_cast<float>(Utf8Length(line)) / perLine)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

float TextHeight(const ui::Text& t, float width, float scale) {
  const float size = static_cast<float>(t.fontSize) * scale;
  return static_cast<float>(LineCount(t.plainText(), size, width)) * size * kLineHeight;
}

float FlowedHeight(const GameObject& o, float width, float scale);

// The room the flowed children of `o` take (margins included) when `o` is `width` wide.
float FlowedChildrenHeight(const GameObject& o, float width, float scale) {
  float total = 0;
  int count = 0;
  for (const GameObject* child : o.children()) {
    if (!child->activeSelf() || child->destroyed() || Placed(*child)) continue;
    const float h = FlowedHeight(*child, width - 2 * kMargin * scale, scale);
    if (h <= 0) continue;
    total += h;
    ++count;
  }
  return count == 0 ? 0 : total + 2 * kMargin * scale + static_cast<float>(count - 1) * kGap * scale;
}

// The height of a flowed object `width` wide, without its localScale: scaling zooms the
// whole laid-out subtree, so the unscaled size is the one laid out at its parent's scale.
float FlowedHeight(const GameObject& o, float width, float scale) {
  float h = 0;
  if (const auto* t = Enabled<ui::Text>(o)) h += TextHeight(*t, width, scale);
  h += FlowedChildrenHeight(o, width, scale);
  if (Enabled<ui::Selectable>(o) && !o.GetComponent<ui::PointerArea>()) h = std::max(h, kControlHeight * scale);
  if (Enabled<ui::Image>(o) || Enabled<ui::RawImage>(o)) h = std::max(h, kImageHeight * scale);
  return h;
}

// Scales `r` by `scale` about the point at `pivot` (0..1 across, 0..1 up from the bottom).
PixelRect ScaleAbout(PixelRect r, Vector2 pivot, Vector3 scale) {
  const float px = r.x + pivot.x * r.w;
  const float py = r.y + (1 - pivot.y) * r.h;
  const float w = r.w * scale.x, h = r.h * scale.y;
  return {px - pivot.x * w, py - (1 - pivot.y) * h, w, h};
}

// A placed rect transform inside `parent` (window pixels, y down), before its localScale.
PixelRect Literal(const RectTransform& rt, const PixelRect& parent, float scale) {
  const float ax0 = parent.x + rt.anchorMin.x * parent.w;
  const float ax1 = parent.x + rt.anchorMax.x * parent.w;
  const float bottom = parent.y + parent.h;
  const float ay0 = bottom - rt.anchorMin.y * parent.h;  // y down: the lower anchor edge
  const float ay1 = bottom - rt.anchorMax.y * parent.h;
  const float w = (ax1 - ax0) + rt.sizeDelta.x * scale;
  const float h = (ay0 - ay1) + rt.sizeDelta.y * scale;
  const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition3D.x * scale;
  const float py = ay0 - (ay0 - ay1) * rt.pivot.y - rt.anchoredPosition3D.y * scale;
  return {px - rt.pivot.x * w, py - (1 - rt.pivot.y) * h, w, h};
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// How far a scroll list's content, laid out at `content` inside `viewport`, reaches past its
// right and bottom edges.
Vector2 ScrollRange(const ui::ScrollRect& scroll, const PixelRect& content, const PixelRect& viewport) {
  const float across = std::max(0.0f, content.x + content.w - (viewport.x + viewport.w));
  const float up = std::max(0.0f, content.y + content.h - (viewport.y + viewport.h));
  return {scroll.horizontal ? across : 0, scroll.vertical ? up : 0};
}

// `content` moved to the list's scroll position: at 0 across and 1 up it stays where it was
// laid out.
PixelRect Scrolled(const ui::ScrollRect& scroll, PixelRect content, Vector2 range) {
  const Vector2 at = scroll.normalizedPosition();
  content.x -= at.x * range.x;
  content.y -= (1 - at.y) * range.y;
  return content;
}

// The enabled scroll list whose content `child` is, from the nearest one above it in its
// canvas; null when none.
const ui::ScrollRect* ScrollingOf(const GameObject& child) {
  const auto* rt = child.GetComponent<RectTransform>();
  if (!rt) return nullptr;
  for (const GameObject* o = child.parent(); o; o = o->parent()) {
    if (const auto* scroll = o->GetComponent<ui::ScrollRect>(); scroll && scroll->enabled()) {
      return scroll->content.get() == rt ? scroll : nullptr;
    }
    if (o->GetComponent<ui::Canvas>()) break;
  }
  return nullptr;
}

// The main camera's view over the window, centred on its viewport: Camera::WorldToScreenPoint
// with the camera's place and lens read once a frame rather than once a point.
struct Projector {
  const Camera* camera = nullptr;
  float width = 0, height = 0;
  // The viewport in window pixels (y down); what the world draws is cut to it.
  PixelRect view{};
  std::optional<PixelRect> clip;
  Vector3 position{};
  Quaternion toView{};
  float nearPlane = 0;
  float sx = 0, sy = 0;  // view units to -1..1 (divided by depth when in perspective)
  bool orthographic = false;

  Projector(const Camera* c, float w, float h) : camera(c), width(w), height(h) {
    view = {0, 0, w, h};
    if (!camera) return;
    const Camera::Viewport& v = camera->viewport;
    view = {v.x * w, (1 - v.y - v.height) * h, v.width * w, v.height * h};
    if (!v.whole()) clip = view;
    position = camera->transform().position();
    toView = camera->transform().rotation().inverse();
    nearPlane = camera->nearClipPlane;
    orthographic = camera->orthographic;
    const float aspect = camera->aspect();
    const float half = orthographic ? camera->orthographicSize : std::tan(camera->fieldOfView * 0.5f * Mathf::kDeg2Rad);
    sx = half > 0 ? 1.0f / (half * aspect) : 0;
    sy = half > 0 ? 1.0f / half : 0;
  }

  // False behind the camera (nearer than its near plane).
  bool Project(Vector3 world, Vector2& pixel, float& depth) const {
    const Vector3 local = toView * (world - position);
    depth = local.z;
    if (!(local.z >= nearPlane)) return false;
    const float perspective = orthographic ? 1.0f : 1.0f / local.z;
    const float nx = local.x * sx * perspective, ny = local.y * sy * perspective;
    if (!std::isfinite(nx) || !std::isfinite(ny)) return false;
    pixel = {view.x + 0.5f * view.w + nx * 0.5f * width, view.y + 0.5f * view.h - ny * 0.5f * height};
    return true;
  }
};

// The shown components of type T (as Engine::FindObjectsOfType lists them: active objects,
// in their order), kept from one frame to the next. While Engine::lookupEpoch stands still no
// search can find more than the last one did, so that one's finds less those gone or hidden
// since are the answer, without a cast of every component of the scene.
template <class T>
class ShownOfType {
 public:
  const std::vector<const T*>& Get(const Engine& engine) {
    if (&engine != engine_ || epoch_ != Engine::lookupEpoch()) {
      engine_ = &engine;
      epoch_ = Engine::lookupEpoch();
      found_.clear();
      for (const T* t : engine.FindObjectsOfType<T>()) found_.push_back({t->ref(), t});
    }
    shown_.clear();
    for (const Found& f : found_) {
      const Component* c = f.life.get();
      if (c && !c->destroyed() && c->gameObject().activeInHierarchy()) shown_.push_back(f.found);
    }
    return shown_;
  }

 private:
  struct Found {
    Ref<Component> life;
    const T* found;
  };
  const Engine* engine_ = nullptr;
  uint64_t epoch_ = 0;
  std::vector<Found> found_;
  std::vector<const T*> shown_;
};

// Within 45 degrees of the line of sight.
constexpr float kOneSidedMinCosine = 0.7071f;

struct Builder {
  const DrawOptions& options;
  DrawList& out;
  Projector projector;
  // The opaque boxes of the frame: what lies wholly behind one of them, inside its rect, is hidden.
  struct Occluder {
    PixelRect rect;
    float farthest = 0;
  };
  std::vector<Occluder> occluders;
  mutable std::unordered_map<const GameObject*, bool> oneSidedSeen;

  // False when `o` or a parent is one-sided and the camera does not look at its front.
  bool SeenFromFront(const GameObject& o) const {
    for (const GameObject* p = &o; p; p = p->parent()) {
      if (!p->GetComponent<OneSided>()) continue;
      auto [it, added] = oneSidedSeen.try_emplace(p, true);
      if (added) {
        const Transform& t = p->transform();
        Vector3 sight = projector.camera->transform().forward();
        if (!projector.orthographic) sight = t.position() - projector.position;
        const float length = sight.magnitude();
        it->second = length > 0 && Vector3::Dot(t.forward(), sight) / length > kOneSidedMinCosine;
      }
      if (!it->second) return false;
    }
    return true;
  }

  static bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  bool Occluded(const PixelRect& rect, float nearest) const {
    for (const Occluder& o : occluders) {
      if (o.farthest < nearest && Inside(rect, o.rect)) return true;
    }
    return false;
  }

  struct Context {
    float alpha = 1;
    bool raycasts = true;  // no canvas group above lets rays through
    float scale = 1;       // window pixels per canvas unit
    std::optional<PixelRect> clip;            // inside a scroll list: the part shown
    const ui::ScrollRect* scroll = nullptr;  // the nearest scroll list above
  };

  // Markers laid beside their parents (ui::LaidBeside), drawn once the rest of their canvas is.
  struct Beside {
    const GameObject* object;
    const GameObject* target;
    PixelRect targetRect;
    Context ctx;
  };
  std::vector<Beside> besides;

  ControlState StateOf(const ui::Selectable& s) const {
    if (!s.CanBeUsed()) return ControlState::Disabled;
    if (options.ui.pressed.get() == &s) return ControlState::Pressed;
    if (options.ui.focused.get() == &s) return ControlState::Focused;
    return ControlState::Normal;
  }

  void Emit(DrawItem item, const Context& ctx) {
    if (ctx.clip) {
      if (item.rect.Intersect(*ctx.clip).Empty()) return;  // scrolled out of sight
      item.clip = ctx.clip;
    }
    out.items.push_back(std::move(item));
  }

  void DrawControl(const ui::Selectable& s, const PixelRect& rect, const Context& ctx) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.rect = rect;
    item.state = StateOf(s);
    item.raycastTarget = ctx.raycasts;
    item.source = s.ref();
    const bool field = dynamic_cast<const ui::InputField*>(&s) != nullptr;
    const bool tapArea = dynamic_cast<const ui::PointerArea*>(&s) != nullptr;
    if (tapArea) {
      item.color = Color::clear();  // a tap area: nothing to see
    } else if (item.state == ControlState::Disabled) {
      item.color = kControlDisabled;
    } else if (item.state == ControlState::Pressed) {
      item.color = kControlPressed;
    } else if (field) {
      item.color = item.state == ControlState::Focused ? kFieldFocused : kFieldNormal;
    } else {
      item.color = kControlNormal;
    }
    // A control with no text of its own reads by the word it is given, never by its
    // object's name: that is the code's, not the player's.
    if (!field && !tapArea && !HasOwnText(s.gameObject()) && options.controlLabel) {
      item.label = options.controlLabel(s.gameObject());
    }
    if (const auto* toggle = dynamic_cast<const ui::Toggle*>(&s)) {
      item.label += (item.label.empty() ? "" : ": ") + std::string(toggle->isOn() ? "on" : "off");
    }
    item.color = Faded(item.color, ctx.alpha);
    Emit(std::move(item), ctx);
  }

  void DrawField(const ui::InputField& field, const PixelRect& rect, const Context& ctx) {
    const float size = kFieldFontSize * ctx.scale;
    const float pad = kMargin * ctx.scale * 0.5f;
    if (!field.text.empty()) {
      DrawItem text;
      text.kind = DrawItem::Kind::Text;
      text.rect = {rect.x + pad, rect.y, std::max(0.0f, rect.w - 2 * pad), rect.h};
      text.color = Faded(Color::white(), ctx.alpha);
      text.runs.push_back({field.text, text.color, size, false, false});
      text.source = field.ref();
      Emit(std::move(text), ctx);
    }
    if (options.ui.focused.get() == &field && options.ui.caretVisible) {
      DrawItem caret;
      caret.kind = DrawItem::Kind::Caret;
      const float x = rect.x + pad + static_cast<float>(Utf8Length(field.text)) * size * kCharWidth;
      caret.rect = {std::min(x, rect.x + rect.w - pad), rect.y + (rect.h - size) * 0.5f, std::max(1.0f, 2 * ctx.scale),
                    size};
      caret.color = Faded(Color::white(), ctx.alpha);
      caret.source = field.ref();
      Emit(std::move(caret), ctx);
    }
  }

  // Draws `o` in `rect`, then its children; `o` is active.
  void DrawObject(const GameObject& o, const PixelRect& rect, Context ctx) {
    if (const auto* canvas = o.GetComponent<ui::Canvas>(); canvas && !canvas->enabled()) return;
    if (const auto* group = Enabled<ui::CanvasGroup>(o)) {
      ctx.alpha *= group->alpha;
      if (group->alpha <= 0) return;
      if (!group->blocksRaycasts) ctx.raycasts = false;
    }
    if (const auto* scroll = Enabled<ui::ScrollRect>(o)) {
      ctx.scroll = scroll;
      ctx.clip = ctx.clip ? ctx.clip->Intersect(rect) : rect;
    }
    if (const auto* s = Enabled<ui::Selectable>(o)) DrawControl(*s, rect, ctx);
    if (const auto* image = Enabled<ui::Image>(o)) {
      DrawItem item;
      item.kind = DrawItem::Kind::Rect;
      item.rect = rect;
      item.color = Faded(image->color, ctx.alpha);
      item.fill = image->type == ui::Image::Type::Filled ? image->fillAmount() : 1.0f;
      // A sprite has no art here: it is drawn from shapes (a bar's sprite stays its fill).
      if (image->sprite && image->type != ui::Image::Type::Filled) {
        if (options.icon) item.icon = options.icon(image->sprite->name);
        if (!item.icon) item.icon.emplace();
      }
      item.raycastTarget = ctx.raycasts && image->raycastTarget;
      item.source = image->ref();
      Emit(std::move(item), ctx);
    }
    if (const auto* raw = Enabled<ui::RawImage>(o)) {
      DrawItem item;
      item.kind = DrawItem::Kind::Rect;
      item.rect = rect;
      item.texture = raw->texture && raw->texture->valid() ? raw->texture : nullptr;
      item.color = item.texture ? Faded(raw->color, ctx.alpha) : Color{0, 0, 0, 0};
      item.raycastTarget = ctx.raycasts && raw->raycastTarget;
      item.source = raw->ref();
      Emit(std::move(item), ctx);
    }
    float textHeight = 0;
    if (const auto* text = Enabled<ui::Text>(o)) {
      DrawItem item;
      item.kind = DrawItem::Kind::Text;
      item.rect = rect;
      item.color = Faded(text->color, ctx.alpha);
      if (text->richText || text->text.empty()) {
        item.runs = ParseRichText(text->text, item.color, static_cast<float>(text->fontSize));
      } else {
        item.runs = {TextRun{text->text, item.color, static_cast<float>(text->fontSize)}};
      }
      for (TextRun& run : item.runs) run.size *= ctx.scale;
      item.raycastTarget = ctx.raycasts && text->raycastTarget;
      item.source = text->ref();
      Emit(std::move(item), ctx);
      textHeight = TextHeight(*text, rect.w, ctx.scale);
    }
    if (const auto* field = Enabled<ui::InputField>(o)) DrawField(*field, rect, ctx);
    DrawChildren(o, rect, textHeight, ctx);
  }

  void DrawChildren(const GameObject& o, const PixelRect& rect, float textHeight, const Context& ctx) {
    const float margin = kMargin * ctx.scale;
    float cursor = rect.y + (textHeight > 0 ? textHeight : 0) + margin;
    for (const GameObject* child : o.children()) {
      if (!child->activeSelf() || child->destroyed()) continue;
      const Vector3 localScale = child->transform().localScale;
      Context inner = ctx;
      inner.scale = ctx.scale * localScale.x;
      if (Enabled<ui::LaidBeside>(*child)) {
        besides.push_back({child, &o, rect, inner});
        continue;
      }
      PixelRect r;
      if (const RectTransform* rt = Placed(*child)) {
        r = ScaleAbout(Literal(*rt, rect, ctx.scale), rt->pivot, localScale);
      } else {
        const float w = rect.w - 2 * margin;
        const float h = FlowedHeight(*child, w, ctx.scale);
        r = ScaleAbout({rect.x + margin, cursor, w, h}, {0.5f, 0.5f}, localScale);
        if (h > 0) cursor += h + kGap * ctx.scale;
      }
      if (ctx.scroll && ctx.scroll->content.get() == child->GetComponent<RectTransform>()) {
        const Vector2 range = ScrollRange(*ctx.scroll, r, rect);
        r = Scrolled(*ctx.scroll, r, range);
        out.scrollViews.push_back({*ctx.clip, range, ctx.scale, ctx.scroll->ref()});
        inner.scroll = nullptr;  // its content found; a list further in brings its own
      }
      DrawObject(*child, r, inner);
    }
  }

  // The rect and scale of a root canvas; false when the main camera does not see it.
  bool CanvasRect(const ui::Canvas& canvas, PixelRect& rect, Context& ctx) const {
    const GameObject& o = canvas.gameObject();
    rect = {0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
    ctx.scale = options.canvasScale;
    if (canvas.renderMode != ui::Canvas::RenderMode::WorldSpace) return true;
    if (!projector.camera) return false;
    ctx.clip = projector.clip;
    const Transform& t = o.transform();
    const Transform& cam = projector.camera->transform();
    if (Vector3::Dot(t.forward(), cam.forward()) <= 0.1f) return false;  // seen from behind or edge on
    if (!SeenFromFront(o)) return false;
    Vector2 centre, up;
    float depth = 0, upDepth = 0;
    const Vector3 position = t.position();
    if (!projector.Project(position, centre, depth) || !projector.Project(position + cam.up(), up, upDepth)) return false;
    const float pixelsPerWorldUnit = Vector2::Distance(centre, up);
    ctx.scale = pixelsPerWorldUnit / std::max(0.0001f, canvas.pixelsPerUnit) * t.lossyScale().x;
    const auto* rt = o.GetComponent<RectTransform>();
    const Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const float w = size.x * ctx.scale, h = size.y * ctx.scale;
    rect = {centre.x - pivot.x * w, centre.y - (1 - pivot.y) * h, w, h};
    return !Occluded(rect, depth);
  }

  void DrawCanvas(const ui::Canvas& canvas) {
    PixelRect rect;
    Context ctx;
    if (!CanvasRect(canvas, rect, ctx)) return;
    const size_t first = out.items.size();
    DrawObject(canvas.gameObject(), rect, ctx);
    // By index: a marker may bring markers of its own.
    for (size_t i = 0; i < besides.size(); ++i) {
      const Beside b = besides[i];
      DrawObject(*b.object, PlaceBeside(b, first), b.ctx);
    }
    besides.clear();
  }

  static bool Within(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parent()) {
      if (o == &ancestor) return true;
    }
    return false;
  }

  // About where a text's letters lie: from its rect's top left (a control's label: centred),
  // as wide as its longest line and as tall as its lines.
  PixelRect InkOf(const DrawItem& item) const {
    std::string plain;
    float size = 0;
    const bool label = item.kind != DrawItem::Kind::Text;
    if (label) {
      // As the window sizes labels: a control's to a third of its height, a box's lines to fit
      // it, none past the window's label size.
      plain = item.label;
      const float lines = static_cast<float>(std::count(plain.begin(), plain.end(), '\n') + 1);
      const float largest = kLabelSize * std::max(1.0f, std::min(static_cast<float>(out.width) / 540.0f,
                                                                  static_cast<float>(out.height) / 960.0f));
      size = std::min(item.kind == DrawItem::Kind::Box ? item.rect.h / (lines * kLineHeight) : item.rect.h * 0.35f,
                      largest);
    } else {
      for (const TextRun& run : item.runs) {
        plain += run.text;
        size = std::max(size, run.size);
      }
    }
    if (plain.empty() || size <= 0) return {};
    float longest = 0;  // in font sizes
    for (size_t start = 0; start <= plain.size();) {
      const size_t end = std::min(plain.find('\n', start), plain.size());
      longest = std::max(longest, InkWidth(std::string_view(plain).substr(start, end - start)));
      start = end + 1;
    }
    const float w = std::min(item.rect.w, longest * size);
    const float h =
        std::min(item.rect.h, static_cast<float>(LineCount(plain, size, item.rect.w)) * size * kLineHeight);
    if (!label) return {item.rect.x, item.rect.y, w, h};
    // A box's label stands at its top, as a sign.
    const float top = item.kind == DrawItem::Kind::Box ? item.rect.y : item.rect.y + (item.rect.h - h) / 2;
    return {item.rect.x + (item.rect.w - w) / 2, top, w, h};
  }

  // A marker's rect beside its parent: of the sides with room on the window (or the list or
  // viewport it is drawn in), the first covering the least of the texts drawn so far on its
  // canvas, its parent's own counting most, then other controls; failing a clear side, inside
  // its parent at one end.
  PixelRect PlaceBeside(const Beside& b, size_t first) const {
    const auto* rt = b.object->GetComponent<RectTransform>();
    const Vector2 size = rt ? rt->sizeDelta : Vector2{kImageHeight, kImageHeight};
    const float w = size.x * b.ctx.scale, h = size.y * b.ctx.scale;
    const float gap = b.object->GetComponent<ui::LaidBeside>()->gap * b.ctx.scale;
    const PixelRect& t = b.targetRect;
    PixelRect bounds{0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
    if (b.ctx.clip) bounds = bounds.Intersect(*b.ctx.clip);
    const float x = t.x + (t.w - w) / 2, y = t.y + (t.h - h) / 2;
    const PixelRect candidates[] = {
        {t.x + t.w + gap, y, w, h},      // right
        {t.x - gap - w, y, w, h},        // left
        {x, t.y + t.h + gap, w, h},      // below
        {x, t.y - gap - h, w, h},        // above
        {t.x + t.w - gap - w, y, w, h},  // inside, at its right end
        {t.x + gap, y, w, h},            // inside, at its left end
    };
    struct Avoid {
      PixelRect rect;
      float weight;
    };
    std::vector<Avoid> avoid;
    for (size_t i = 0; i < out.items.size(); ++i) {
      const DrawItem& item = out.items[i];
      // The scene's name tags, and what the canvas drew so far.
      if (i < first && item.kind != DrawItem::Kind::Box) continue;
      const Component* source = item.source.get();
      const bool own = source && Within(&source->gameObject(), *b.target);
      const bool lettered = item.kind == DrawItem::Kind::Text || !item.label.empty();
      if (lettered) avoid.push_back({InkOf(item).Intersect(item.VisibleRect()), own ? 10.0f : 1.0f});
      // Another control, not a panel the parent lies on.
      const PixelRect shown = item.VisibleRect();
      if (item.kind == DrawItem::Kind::Rect && item.raycastTarget && !own && !Inside(t, shown)) {
        avoid.push_back({shown, 1.0f});
      }
    }
    const auto inside = [](float at, float length, float from, float room) {
      return length >= room ? from : std::clamp(at, from, from + room - length);
    };
    // A side without room for it is no side: moved back it would lie on its parent.
    const bool room[] = {
        candidates[0].x + w <= bounds.x + bounds.w, candidates[1].x >= bounds.x,
        candidates[2].y + h <= bounds.y + bounds.h, candidates[3].y >= bounds.y, true, true,
    };
    PixelRect best{};
    float bestCost = INFINITY;
    for (size_t i = 0; i < std::size(candidates); ++i) {
      if (!room[i]) continue;
      PixelRect c = candidates[i];
      c.x = inside(c.x, c.w, bounds.x, bounds.w);
      c.y = inside(c.y, c.h, bounds.y, bounds.h);
      float cost = 0;
      for (const Avoid& a : avoid) {
        const PixelRect over = c.Intersect(a.rect);
        if (!over.Empty()) cost += over.w * over.h * a.weight;
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = c;
      }
    }
    return best;  // its context's scale has its own localScale in it
  }

  // The rect of `child` of `parent` laid out in `rect`, as DrawChildren places it (also when
  // `child` itself is inactive); `ctx` becomes the child's.
  static PixelRect ChildRect(const GameObject& parent, const PixelRect& rect, const GameObject& child, Context& ctx) {
    const Vector3 localScale = child.transform().localScale;
    PixelRect r;
    if (const RectTransform* rt = Placed(child)) {
      r = ScaleAbout(Literal(*rt, rect, ctx.scale), rt->pivot, localScale);
    } else {
      const float margin = kMargin * ctx.scale;
      const auto* text = Enabled<ui::Text>(parent);
      const float textHeight = text ? TextHeight(*text, rect.w, ctx.scale) : 0;
      float cursor = rect.y + textHeight + margin;
      const float w = rect.w - 2 * margin;
      for (const GameObject* sibling : parent.children()) {
        if (sibling == &child) break;
        if (!sibling->activeSelf() || sibling->destroyed() || Placed(*sibling)) continue;
        const float h = FlowedHeight(*sibling, w, ctx.scale);
        if (h > 0) cursor += h + kGap * ctx.scale;
      }
      r = ScaleAbout({rect.x + margin, cursor, w, FlowedHeight(child, w, ctx.scale)}, {0.5f, 0.5f}, localScale);
    }
    if (const ui::ScrollRect* scroll = ScrollingOf(child)) r = Scrolled(*scroll, r, ScrollRange(*scroll, r, rect));
    ctx.scale *= localScale.x;
    return r;
  }

  // Where `o` lies and its canvas scale; false when it is under no canvas the window shows.
  bool Locate(const GameObject& o, PixelRect& rect, Context& ctx) const {
    std::vector<const GameObject*> chain;  // o up to its root canvas
    const ui::Canvas* root = nullptr;
    for (const GameObject* p = &o; p; p = p->parent()) {
      chain.push_back(p);
      if (const auto* canvas = p->GetComponent<ui::Canvas>()) root = canvas;
    }
    if (!root) return false;
    while (chain.back() != &root->gameObject()) chain.pop_back();
    if (!CanvasRect(*root, rect, ctx)) return false;
    for (size_t i = chain.size() - 1; i > 0; --i) rect = ChildRect(*chain[i], rect, *chain[i - 1], ctx);
    return true;
  }

  void DrawBoxes(const Engine& engine) {
    if (!projector.camera) return;
    struct Box {
      float farthest;
      float nearest;
      DrawItem item;
    };
    std::vector<Box> boxes;
    const PixelRect window = projector.view;
    thread_local ShownOfType<Renderer> renderers;
    for (const Renderer* r : renderers.Get(engine)) {
      if (!r->enabled() || !r->isVisible || !SeenFromFront(r->gameObject())) continue;
      // The object's place once; its corners from there (as TransformPoint would, without
      // walking the parents eight times).
      const Transform& t = r->transform();
      const Vector3 origin = t.position();
      const Quaternion rotation = t.rotation();
      const Vector3 half = Vector3::Scale(r->size * 0.5f, t.lossyScale());
      float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, farthest = -INFINITY,
            nearest = INFINITY;
      bool behind = false;
      for (int corner = 0; corner < 8 && !behind; ++corner) {
        const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
        Vector2 p;
        float depth = 0;
        behind = !projector.Project(origin + rotation * local, p, depth);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        farthest = std::max(farthest, depth);
        nearest = std::min(nearest, depth);
      }
      if (behind) continue;
      const PixelRect rect{minX, minY, maxX - minX, maxY - minY};
      if (rect.w <= 0 || rect.h <= 0 || rect.Intersect(window).Empty()) continue;
      DrawItem item;
      item.kind = DrawItem::Kind::Box;
      item.rect = rect;
      item.clip = projector.clip;
      item.color = r->color;
      if (RenderSettings::fog) {
        const float f = RenderSettings::FogAmount(Vector3::Distance(origin, projector.position));
        const Color& fog = RenderSettings::fogColor;
        item.color = {r->color.r + (fog.r - r->color.r) * f, r->color.g + (fog.g - r->color.g) * f,
                      r->color.b + (fog.b - r->color.b) * f, r->color.a};
      }
      std::optional<std::vector<std::string>> lines;
      if (options.describe) lines = options.describe(*r);
      if (!lines) lines.emplace().push_back(r->gameObject().name());
      for (size_t i = 0; i < lines->size(); ++i) item.label += (i ? "\n" : "") + (*lines)[i];
      if (options.highlighted) item.highlighted = options.highlighted(*r);
      item.source = r->ref();
      if (r->color.a >= 1) occluders.push_back({rect, farthest});
      boxes.push_back({farthest, nearest, std::move(item)});
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.farthest > b.farthest; });
    for (Box& b : boxes) {
      if (!Occluded(b.item.rect, b.nearest)) out.items.push_back(std::move(b.item));
    }
  }
};

bool UnderAnotherCanvas(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (p->GetComponent<ui::Canvas>()) return true;
  }
  return false;
}

// Whether the touch test takes `pixel` of an item: an image with an alpha threshold, or a
// control on one, takes only its pixels opaque enough.
bool AlphaAccepts(const DrawItem& item, Vector2 pixel) {
  const Component* source = item.source.get();
  const auto* image = dynamic_cast<const ui::Image*>(source);
  if (!image && dynamic_cast<const ui::Selectable*>(source)) image = source->GetComponent<ui::Image>();
  if (!image || image->alphaHitTestMinimumThreshold <= 0) return true;
  if (image->alphaHitTestMinimumThreshold > 1) return false;
  if (!image->sprite || item.rect.w <= 0 || item.rect.h <= 0) return true;
  const float u = (pixel.x - item.rect.x) / item.rect.w;
  const float v = (pixel.y - item.rect.y) / item.rect.h;
  return image->sprite->AlphaAt(u, v) >= image->alphaHitTestMinimumThreshold;
}

}  // namespace

Component* HitTest(const DrawList& frame, Vector2 pixel) {
  for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it) {
    if (!it->raycastTarget || !it->Shows(pixel) || !AlphaAccepts(*it, pixel)) continue;
    Component* target = it->source.get();
    if (!target || target->destroyed()) continue;  // gone since the frame was drawn
    // The first control at or above the target, inside its canvas, decides.
    for (const GameObject* o = &target->gameObject(); o; o = o->parent()) {
      if (auto* s = o->GetComponent<ui::Selectable>()) return s->CanBeUsed() ? s : nullptr;
      if (o->GetComponent<ui::Canvas>()) break;
    }
    return nullptr;
  }
  return nullptr;
}

std::vector<Component*> RaycastAll(const DrawList& frame, Vector2 pixel) {
  std::vector<Component*> hits;
  for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it) {
    if (!it->raycastTarget || !it->Shows(pixel) || !AlphaAccepts(*it, pixel)) continue;
    Component* target = it->source.get();
    if (!target || target->destroyed()) continue;
    if (std::find(hits.begin(), hits.end(), target) == hits.end()) hits.push_back(target);
  }
  return hits;
}

const ScrollView* ScrollViewAt(const DrawList& frame, Vector2 pixel) {
  const auto viewOf = [&frame](const ui::ScrollRect* scroll) -> const ScrollView* {
    for (auto it = frame.scrollViews.rbegin(); it != frame.scrollViews.rend(); ++it) {
      if (it->source.get() == scroll) return &*it;
    }
    return nullptr;
  };
  const std::vector<Component*> hits = RaycastAll(frame, pixel);
  if (hits.empty()) {
    for (auto it = frame.scrollViews.rbegin(); it != frame.scrollViews.rend(); ++it) {
      if (it->source && it->viewport.Contains(pixel)) return &*it;
    }
    return nullptr;
  }
  // The nearest list above the top-most graphic, inside its canvas.
  // A canvas nested in a list's row (a footer drawn on its own) does not end the search; the
  // screen's own canvas does.
  const auto rootCanvas = [](const GameObject& o) {
    if (!o.GetComponent<ui::Canvas>()) return false;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
      if (p->GetComponent<ui::Canvas>()) return false;
    }
    return true;
  };
  for (const GameObject* o = &hits.front()->gameObject(); o; o = o->parent()) {
    if (const auto* scroll = o->GetComponent<ui::ScrollRect>()) {
      if (const ScrollView* view = viewOf(scroll); view && view->viewport.Contains(pixel)) return view;
    }
    if (rootCanvas(*o)) break;
  }
  return nullptr;
}

float CanvasScaleFor(int width, int height) {
  return std::min(static_cast<float>(width) / 1080.0f, static_cast<float>(height) / 1920.0f);
}

ScreenLayout ScreenLayout::Current() {
  const int width = ScreenSize::width(), height = ScreenSize::height();
  return {width, height, CanvasScaleFor(width, height)};
}

namespace {

// A builder that only lays out, for `layout`'s window.
struct LayoutProbe {
  DrawOptions options;
  DrawList out;
  std::optional<Builder> builder;

  LayoutProbe(const Engine& engine, const ScreenLayout& layout) {
    options.canvasScale = layout.canvasScale;
    out.width = std::max(0, layout.width);
    out.height = std::max(0, layout.height);
    builder.emplace(Builder{options, out, {engine.mainCamera(), static_cast<float>(out.width), static_cast<float>(out.height)}, {}, {}, {}});
  }
};

}  // namespace

std::optional<PixelRect> LaidOutRect(const GameObject& object, const ScreenLayout& layout) {
  LayoutProbe probe(object.engine(), layout);
  PixelRect rect;
  Builder::Context ctx;
  if (!probe.builder->Locate(object, rect, ctx)) return std::nullopt;
  return rect;
}

bool PlaceOver(GameObject& object, const PixelRect& rect, const ScreenLayout& layout) {
  GameObject* parent = object.parent();
  if (!parent) return false;
  LayoutProbe probe(object.engine(), layout);
  PixelRect area;
  Builder::Context ctx;
  if (!probe.builder->Locate(*parent, area, ctx) || ctx.scale <= 0) return false;
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) rt = &object.AddComponent<RectTransform>();
  const Vector3 scale = object.transform().localScale;
  const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {rect.w / ctx.scale / sx, rect.h / ctx.scale / sy};
  // The pivot's point of `rect`, from the parent's centre (y up in canvas units).
  const float px = rect.x + rt->pivot.x * rect.w;
  const float py = rect.y + (1 - rt->pivot.y) * rect.h;
  rt->anchoredPosition3D = {(px - (area.x + 0.5f * area.w)) / ctx.scale, ((area.y + 0.5f * area.h) - py) / ctx.scale,
                            rt->anchoredPosition3D.z};
  // Exactly the defaults would read as flowed: a depth nobody sees keeps it placed.
  if (AtDefaults(*rt)) rt->anchoredPosition3D.z = 1e-4f;
  return true;
}

void SetParentKeepingScreenPlace(GameObject& object, GameObject* parent, const ScreenLayout& layout) {
  const std::optional<PixelRect> shown = LaidOutRect(object, layout);
  const Vector3 position = object.transform().position();
  const Quaternion rotation = object.transform().rotation();
  object.SetParent(parent);
  if (shown && PlaceOver(object, *shown, layout)) return;
  object.transform().set_position(position);
  object.transform().set_rotation(rotation);
}

DrawList BuildDrawList(const Engine& engine, int width, int height, const DrawOptions& options) {
  DrawList out;
  out.width = std::max(0, width);
  out.height = std::max(0, height);
  Builder builder{options, out, {engine.mainCamera(), static_cast<float>(out.width), static_cast<float>(out.height)}, {}, {}, {}};
  builder.DrawBoxes(engine);
  std::vector<const ui::Canvas*> roots;
  thread_local ShownOfType<ui::Canvas> canvases;
  for (const ui::Canvas* c : canvases.Get(engine)) {
    if (c->enabled() && !UnderAnotherCanvas(c->gameObject())) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const ui::Canvas* c : roots) builder.DrawCanvas(*c);
  return out;
}

}  // namespace engine::render
