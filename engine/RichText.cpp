/*
 * Turns text with inline tags into plain text or into a list of styled runs. StripRichText and
 * ParseRichText scan alike: each takes what stands between a '<' and the next '>' and lets
 * IsRichTextTag decide whether it is markup, so a change to one scan must be matched in the other.
 * ParseRichText also keeps a stack of styles, its top being the current look, and gathers
 * characters until a tag makes it flush them as a run. No state outlives a call.
 */
#include "engine/RichText.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>


namespace engine {
namespace {

// Gives -1 for a character that is no hex digit, which ParseColor takes as a failed parse.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both its own opening and closing mark.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<Color> ParseColor(std::string_view v) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    std::array<int, 8> d{};
    // Digits past the eighth are not looked at; the switch on the length turns such values down.
    for (size_t i = 0; i < v.size() && i < d.size(); ++i) {
      d[i] = HexDigit(v[i]);
      if (d[i] < 0) return std::nullopt;
    }
    // A single digit over 15 equals that digit doubled over 255: 8 gives 8/15, the same as
    // 0x88/255.
    const auto one = [&](size_t i) { return static_cast<float>(d[i]) / 15.0f; };
    const auto two = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
    switch (v.size()) {
      case 3: return Color{one(0), one(1), one(2), 1};
      case 4: return Color{one(0), one(1), one(2), one(3)};
      case 6: return Color{two(0), two(2), two(4), 1};
      case 8: return Color{two(0), two(2), two(4), two(6)};
      default: return std::nullopt;
    }
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNamed[] = {
      {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.65f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
  };
  for (const Named& n : kNamed) {
    // Names match exactly, so "Red" finds nothing.
    if (n.name == v) return n.color;
  }
  return std::nullopt;
}

// "30", "30px" or "150%" (of the size around it).
std::optional<float> ParseSize(std::string_view v, float current) {
  v = Unquote(v);
  bool percent = false;
  if (v.ends_with('%')) {
    percent = true;
    v.remove_suffix(1);
  } else if (v.ends_with("px")) {
    v.remove_suffix(2);
  }
  float n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The number must fill the whole value, so "30em" fails, as do zero and negative sizes.
  if (ec != std::errc{} || end != v.data() + v.size() || n <= 0) return std::nullopt;
  // With 32 around it, "150%" gives 48, and a "50%" nested in that gives 24.
  return percent ? current * n / 100.0f : n;
}

// Each entry holds the complete look, not just what its tag changed, so dropping entries restores
// the earlier one.
struct Style {
  std::string tag;  // the tag that opened it; empty for the base
  Color color;
  float size;
  bool bold = false;
  bool italic = false;
};

}  // namespace

bool IsRichTextTag(std::string_view tag) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const auto eq = tag.find('=');
  const std::string_view name = tag.substr(0, eq);
  const bool has_value = eq != std::string_view::npos;
  static constexpr std::array<std::string_view, 6> kPlain = {"b", "i", "u", "s", "sub", "sup"};
  static constexpr std::array<std::string_view, 4> kValued = {"color", "size", "material", "quad"};
  for (auto t : kPlain) {
    // "b=1" is therefore ordinary text, and so are "color" without a value and "/color=red".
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
    // Only the '<' is kept before the scan moves on, so in "a < b <b>" the later tag is still
    // found.
    out += text[i];
  }
  return out;
}

std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size) {
  std::vector<Style> stack{{{}, color, size}};
  std::vector<TextRun> runs;
  std::string pending;
  const auto flush = [&] {
    if (pending.empty()) return;
    // Reads the top of the stack, so it has to run before a tag changes the stack.
    const Style& s = stack.back();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Joins text split by a tag without effect: "a<u>b</u>" ends as the single run "ab".
      if (last.color == s.color && last.size == s.size && last.bold == s.bold && last.italic == s.italic) {
        last.text += pending;
        pending.clear();
        return;
      }
    }
    runs.push_back({std::move(pending), s.color, s.size, s.bold, s.italic});
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      const std::string_view tag =
          close == std::string::npos ? std::string_view{} : std::string_view(text).substr(i + 1, close - i - 1);
      if (close != std::string::npos && IsRichTextTag(tag)) {
        flush();
        i = close;
        if (tag.front() == '/') {
          const std::string_view name = tag.substr(1);
          // Closes the latest style this tag opened; a stray closing tag does nothing.
          for (size_t k = stack.size(); k-- > 1;) {
            if (stack[k].tag == name) {
              // Styles opened inside go too: in "<b><i>x</b>y" the y is plain, and a later "</i>"
              // finds no match.
              stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k), stack.end());
              break;
            }
          }
          continue;
        }
        const auto eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        Style next = stack.back();
        next.tag = std::string(name);
        if (name == "b") {
          next.bold = true;
        } else if (name == "i") {
          next.italic = true;
        } else if (name == "color") {
          // Scales by the alpha passed in, not the enclosing style's, so nested colours don't fade
          // twice.
          if (auto c = ParseColor(value)) next.color = {c->r, c->g, c->b, c->a * color.a};
        } else if (name == "size") {
          if (auto n = ParseSize(value, next.size)) next.size = *n;
        } else {
          continue;  // underline, strike-through, sub/superscript, materials and quads: no look here
        }
        // Pushed even when the value didn't parse, so that its closing tag ends this entry and not
        // an outer one of the same name.
        stack.push_back(std::move(next));
        continue;
      }
    }
    pending += text[i];
  }
  flush();
  return runs;
}

}  // namespace engine
