#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::render {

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
constexpr float kControlHeight = 56;
constexpr float kImageHeight = 48;
constexpr float kFieldFontSize = 32;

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
  if (Enabled<ui::Image>(o)) h = std::max(h, kImageHeight * scale);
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

// The main camera's view stretched over the window: Camera::WorldToScreenPoint with the
// camera's place and lens read once a frame rather than once a point.
struct Projector {
  const Camera* camera = nullptr;
  float width = 0, height = 0;
  Vector3 position{};
  Quaternion toView{};
  float nearPlane = 0;
  float sx = 0, sy = 0;  // view units to -1..1 (divided by depth when in perspective)
  bool orthographic = false;

  Projector(const Camera* c, float w, float h) : camera(c), width(w), height(h) {
    if (!camera) return;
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
    pixel = {(nx + 1.0f) * 0.5f * width, (1.0f - ny) * 0.5f * height};
    return true;
  }
};

struct Builder {
  const DrawOptions& options;
  DrawList& out;
  Projector projector;

  struct Context {
    float alpha = 1;
    bool raycasts = true;  // no canvas group above lets rays through
    float scale = 1;       // window pixels per canvas unit
  };

  ControlState StateOf(const ui::Selectable& s) const {
    if (!s.CanBeUsed()) return ControlState::Disabled;
    if (options.ui.pressed.get() == &s) return ControlState::Pressed;
    if (options.ui.focused.get() == &s) return ControlState::Focused;
    return ControlState::Normal;
  }

  void Emit(DrawItem item) { out.items.push_back(std::move(item)); }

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
    // A control with no text of its own reads by its object's name.
    if (!field && !tapArea && !s.gameObject().GetComponentInChildren<ui::Text>()) item.label = s.gameObject().name();
    if (const auto* toggle = dynamic_cast<const ui::Toggle*>(&s)) {
      item.label += (item.label.empty() ? "" : ": ") + std::string(toggle->isOn() ? "on" : "off");
    }
    item.color = Faded(item.color, ctx.alpha);
    Emit(std::move(item));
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
      Emit(std::move(text));
    }
    if (options.ui.focused.get() == &field && options.ui.caretVisible) {
      DrawItem caret;
      caret.kind = DrawItem::Kind::Caret;
      const float x = rect.x + pad + static_cast<float>(Utf8Length(field.text)) * size * kCharWidth;
      caret.rect = {std::min(x, rect.x + rect.w - pad), rect.y + (rect.h - size) * 0.5f, std::max(1.0f, 2 * ctx.scale),
                    size};
      caret.color = Faded(Color::white(), ctx.alpha);
      caret.source = field.ref();
      Emit(std::move(caret));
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
    if (const auto* s = Enabled<ui::Selectable>(o)) DrawControl(*s, rect, ctx);
    if (const auto* image = Enabled<ui::Image>(o)) {
      DrawItem item;
      item.kind = DrawItem::Kind::Rect;
      item.rect = rect;
      item.color = Faded(image->color, ctx.alpha);
      item.fill = image->type == ui::Image::Type::Filled ? image->fillAmount() : 1.0f;
      if (image->sprite) item.label = image->sprite->name;
      item.raycastTarget = ctx.raycasts && image->raycastTarget;
      item.source = image->ref();
      Emit(std::move(item));
    }
    float textHeight = 0;
    if (const auto* text = Enabled<ui::Text>(o)) {
      DrawItem item;
      item.kind = DrawItem::Kind::Text;
      item.rect = rect;
      item.color = Faded(text->color, ctx.alpha);
      item.runs = ParseRichText(text->text, item.color, static_cast<float>(text->fontSize));
      for (TextRun& run : item.runs) run.size *= ctx.scale;
      item.raycastTarget = ctx.raycasts && text->raycastTarget;
      item.source = text->ref();
      Emit(std::move(item));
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
      PixelRect r;
      if (const RectTransform* rt = Placed(*child)) {
        r = ScaleAbout(Literal(*rt, rect, ctx.scale), rt->pivot, localScale);
      } else {
        const float w = rect.w - 2 * margin;
        const float h = FlowedHeight(*child, w, ctx.scale);
        r = ScaleAbout({rect.x + margin, cursor, w, h}, {0.5f, 0.5f}, localScale);
        if (h > 0) cursor += h + kGap * ctx.scale;
      }
      DrawObject(*child, r, inner);
    }
  }

  void DrawCanvas(const ui::Canvas& canvas) {
    const GameObject& o = canvas.gameObject();
    const float width = static_cast<float>(out.width), height = static_cast<float>(out.height);
    Context ctx;
    PixelRect rect{0, 0, width, height};
    ctx.scale = options.canvasScale;
    if (canvas.renderMode == ui::Canvas::RenderMode::WorldSpace) {
      if (!projector.camera) return;
      const Transform& t = o.transform();
      const Transform& cam = projector.camera->transform();
      if (Vector3::Dot(t.forward(), cam.forward()) <= 0.1f) return;  // seen from behind or edge on
      Vector2 centre, up;
      float depth = 0, upDepth = 0;
      const Vector3 position = t.position();
      if (!projector.Project(position, centre, depth) || !projector.Project(position + cam.up(), up, upDepth)) return;
      const float pixelsPerWorldUnit = Vector2::Distance(centre, up);
      ctx.scale = pixelsPerWorldUnit / std::max(0.0001f, canvas.pixelsPerUnit) * t.lossyScale().x;
      const auto* rt = o.GetComponent<RectTransform>();
      const Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
      const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
      const float w = size.x * ctx.scale, h = size.y * ctx.scale;
      rect = {centre.x - pivot.x * w, centre.y - (1 - pivot.y) * h, w, h};
    }
    DrawObject(o, rect, ctx);
  }

  void DrawBoxes(const Engine& engine) {
    if (!projector.camera) return;
    struct Box {
      float farthest;
      DrawItem item;
    };
    std::vector<Box> boxes;
    const PixelRect window{0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
    for (const Renderer* r : engine.FindObjectsOfType<Renderer>()) {
      if (!r->enabled() || !r->isVisible) continue;
      // The object's place once; its corners from there (as TransformPoint would, without
      // walking the parents eight times).
      const Transform& t = r->transform();
      const Vector3 origin = t.position();
      const Quaternion rotation = t.rotation();
      const Vector3 half = Vector3::Scale(r->size * 0.5f, t.lossyScale());
      float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, farthest = -INFINITY;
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
      }
      if (behind) continue;
      const PixelRect rect{minX, minY, maxX - minX, maxY - minY};
      if (rect.w <= 0 || rect.h <= 0 || rect.x >= window.w || rect.y >= window.h || rect.x + rect.w <= 0 ||
          rect.y + rect.h <= 0) {
        continue;
      }
      DrawItem item;
      item.kind = DrawItem::Kind::Box;
      item.rect = rect;
      item.color = r->color;
      std::vector<std::string> lines;
      if (options.describe) lines = options.describe(*r);
      if (lines.empty()) lines.push_back(r->gameObject().name());
      for (size_t i = 0; i < lines.size(); ++i) item.label += (i ? "\n" : "") + lines[i];
      item.source = r->ref();
      boxes.push_back({farthest, std::move(item)});
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.farthest > b.farthest; });
    for (Box& b : boxes) Emit(std::move(b.item));
  }
};

bool UnderAnotherCanvas(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (p->GetComponent<ui::Canvas>()) return true;
  }
  return false;
}

}  // namespace

DrawList BuildDrawList(const Engine& engine, int width, int height, const DrawOptions& options) {
  DrawList out;
  out.width = std::max(0, width);
  out.height = std::max(0, height);
  Builder builder{options, out, {engine.mainCamera(), static_cast<float>(out.width), static_cast<float>(out.height)}};
  builder.DrawBoxes(engine);
  std::vector<const ui::Canvas*> roots;
  for (const ui::Canvas* c : engine.FindObjectsOfType<ui::Canvas>()) {
    if (c->enabled() && !UnderAnotherCanvas(c->gameObject())) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const ui::Canvas* c : roots) builder.DrawCanvas(*c);
  return out;
}

}  // namespace engine::render
