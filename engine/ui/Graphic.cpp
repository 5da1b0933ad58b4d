#include "engine/ui/Graphic.h"

#include <array>

namespace engine::ui {

bool IsRichTextTag(std::string_view tag) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const auto eq = tag.find('=');
  const std::string_view name = tag.substr(0, eq);
  const bool has_value = eq != std::string_view::npos;
  static constexpr std::array<std::string_view, 6> kPlain = {"b", "i", "u", "s", "sub", "sup"};
  static constexpr std::array<std::string_view, 4> kValued = {"color", "size", "material", "quad"};
  for (auto t : kPlain) {
    if (name == t) return !has_value;
  }
  for (auto t : kValued) {
    if (name == t) return closing ? !has_value : has_value;
  }
  return false;
}

std::string StripRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string::npos && IsRichTextTag(std::string_view(text).substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Text::plainText() const { return StripRichText(text); }

}  // namespace engine::ui
