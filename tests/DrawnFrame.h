#pragma once

// Reading a drawn frame as a player does: the words on it and where a click on them lands.
// Shared by the in-process window roads and the second player's program.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace burrow::tests {

// Where a click on a drawn thing lands.
inline engine::Vector2 Centre(const engine::render::PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
// A text item's runs as one text.
inline std::string PlainText(const engine::render::DrawItem& item) {
  std::string text;
  for (const auto& run : item.runs) text += run.text;
  return text;
}
// The centre of the top-most drawn text reading `text` whose centre a control takes.
inline std::optional<engine::Vector2> ControlReading(const engine::render::DrawList& frame, std::string_view text) {
  for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it) {
    if (it->kind != engine::render::DrawItem::Kind::Text || PlainText(*it) != text) continue;
    const engine::Vector2 at = Centre(it->VisibleRect());
    if (engine::render::HitTest(frame, at)) return at;
  }
  return std::nullopt;
}
// Whether the frame reads `text` as one whole line.
inline bool Reads(const engine::render::DrawList& frame, std::string_view text) {
  for (const engine::render::DrawItem& item : frame.items) {
    if (item.kind == engine::render::DrawItem::Kind::Text && PlainText(item) == text) return true;
  }
  return false;
}
// The frame's texts and labels, for a failure's message.
inline std::string ShownOn(const engine::render::DrawList& frame) {
  std::string out;
  for (const engine::render::DrawItem& item : frame.items) {
    const std::string text = item.kind == engine::render::DrawItem::Kind::Text ? PlainText(item) : item.label;
    if (!text.empty()) out += "[" + text + "] ";
  }
  return out;
}

}  // namespace burrow::tests
