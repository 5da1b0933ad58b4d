#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Removes rich-text tags; anything else in angle brackets stays.
std::string StripRichText(const std::string& text);
// Whether `tag` (what stands between '<' and '>') is a rich-text tag that StripRichText removes.
bool IsRichTextTag(std::string_view tag);

// A stretch of text in one style, as the rich-text tags leave it.
struct TextRun {
  std::string text;
  Color color = Color::white();
  float size = 32;
  bool bold = false;
  bool italic = false;
};

// Splits rich text into runs, starting from `color` and `size`: <b>, <i>, <color=…> (#rgb,
// #rgba, #rrggbb, #rrggbbaa or a colour name) and <size=N> nest and end at their closing tag;
// the other tags StripRichText knows are dropped without effect, and anything else in angle
// brackets stays as text, so the runs read exactly as StripRichText's text.
std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size);

}  // namespace engine
