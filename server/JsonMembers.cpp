#include "server/JsonMembers.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace platform::server {
namespace json = engine::json;
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A text dump writes as it stands, between quotes: printable ASCII but for quote and backslash.
bool PlainText(std::string_view text) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7E; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();
  for (const char c : text) {
    if (!kPlain[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// `before`, then `text` between quotes, then `after` (0 for none), in one append.
void AppendText(std::string& out, std::string_view text, char before = 0, char after = 0) {
  if (!PlainText(text)) {
    if (before) out += before;
    out += json::Value(std::string(text)).dump();
    if (after) out += after;
    return;
  }
  const size_t at = out.size();
  const size_t n = text.size();
  out.resize(at + n + 2 + (before ? 1 : 0) + (after ? 1 : 0));
  char* p = out.data() + at;
  if (before) *p++ = before;
  *p++ = '"';
  std::memcpy(p, text.data(), n);
  p += n;
  *p++ = '"';
  if (after) *p = after;
}

template <class Int>
void AppendInteger(std::string& out, Int n) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, written.ptr);
}

// Past the string that starts at `at` (its opening quote). The text is known to be JSON.
size_t SkipString(std::string_view text, size_t at) {
  // From quote to quote (memchr runs many bytes a step); a quote after an odd number of
  // backslashes is escaped.
  for (size_t i = at + 1; i < text.size();) {
    const void* found = std::memchr(text.data() + i, '"', text.size() - i);
    if (!found) break;
    const size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
    size_t slashes = 0;
    while (quote - slashes > at + 1 && text[quote - slashes - 1] == '\\') ++slashes;
    if (slashes % 2 == 0) return quote + 1;
    i = quote + 1;
  }
  return text.size();
}

// Past the value that starts at `at`.
size_t SkipValue(std::string_view text, size_t at) {
  if (text[at] == '"') return SkipString(text, at);
  if (text[at] != '{' && text[at] != '[') {
    size_t i = at;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i;
  }
  int depth = 0;
  for (size_t i = at; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      i = SkipString(text, i);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return i + 1;
    ++i;
  }
  return text.size();
}

size_t SkipSpace(std::string_view text, size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// Equal and of the same kinds throughout, so that both dump the same text (an integer and
// the equal float are equal values but not the same text).
bool SameValue(const json::Value& a, const json::Value& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SameValue(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !SameValue(x.value(), y.value())) return false;
    }
    return true;
  }
  return a == b;
}

bool SameKeys(const json::Value& a, const json::Value& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x.key() != y.key()) return false;
  }
  return true;
}

// Writes a text (well-formed JSON) over to another value in one walk: the runs that stay are
// copied as they stand, and only the values that differ are written anew. Positions are the
// text's own; everything before `cursor_` has gone to the output.
class Rewriter {
 public:
  Rewriter(std::string_view text, size_t start, std::string& out) : text_(text), out_(out), cursor_(start) {}

  // The value at [begin, end), which parses to `before`, becomes `after`.
  void Value(size_t begin, size_t end, const json::Value& before, const json::Value& after) {
    if (before.type() == after.type()) {
      if (before.is_object() && ObjectOver(begin, before, after)) return;
      if (before.is_array() && ArrayOver(begin, end, before, after)) return;
      if (!before.is_object() && !before.is_array() && SameValue(before, after)) return;
    }
    Flush(begin);
    AppendDumped(out_, after);
    cursor_ = end;
  }
  void Finish(size_t end) { Flush(end); }

 private:
  struct Span {
    size_t begin;
    size_t end;
  };

  void Flush(size_t upTo) {
    out_.append(text_.data() + cursor_, upTo - cursor_);
    cursor_ = upTo;
  }

  // The members' values in the text, in the order of the object's keys (as dump writes them);
  // false, with nothing written, when the text holds its members otherwise or `after` has
  // other keys.
  bool ObjectOver(size_t begin, const json::Value& before, const json::Value& after) {
    if (!SameKeys(before, after)) return false;
    std::vector<Span> values;
    values.reserve(before.size());
    size_t at = SkipSpace(text_, begin + 1);  // past '{'
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (!values.empty()) {
        if (text_[at] != ',') return false;
        at = SkipSpace(text_, at + 1);
      }
      if (text_[at] != '"') return false;
      const size_t keyEnd = SkipString(text_, at);
      const std::string_view key = text_.substr(at + 1, keyEnd - at - 2);
      // An escaped key is not compared by its spelling.
      if (key != it.key() || key.find('\\') != std::string_view::npos) return false;
      const size_t value = SkipSpace(text_, SkipSpace(text_, keyEnd) + 1);  // past ':'
      const size_t end = SkipValue(text_, value);
      values.push_back({value, end});
      at = SkipSpace(text_, end);
    }
    if (text_[at] != '}') return false;
    size_t i = 0;
    for (auto b = before.begin(), a = after.begin(); b != before.end(); ++b, ++a, ++i) {
      if (!SameValue(b.value(), a.value())) Value(values[i].begin, values[i].end, b.value(), a.value());
    }
    return true;
  }

  // Entries of the same place rewritten where they stand; a list grown or shrunk is written
  // again with the unchanged entries copied, so that an entry added or dropped costs that entry.
  bool ArrayOver(size_t begin, size_t end, const json::Value& before, const json::Value& after) {
    std::vector<Span> items;
    items.reserve(before.size());
    size_t at = SkipSpace(text_, begin + 1);  // past '['
    while (text_[at] != ']') {
      if (!items.empty()) {
        if (text_[at] != ',') return false;
        at = SkipSpace(text_, at + 1);
      }
      const size_t itemEnd = SkipValue(text_, at);
      items.push_back({at, itemEnd});
      at = SkipSpace(text_, itemEnd);
    }
    if (items.size() != before.size()) return false;
    if (before.size() == after.size()) {
      for (size_t i = 0; i < items.size(); ++i) {
        if (!SameValue(before[i], after[i])) Value(items[i].begin, items[i].end, before[i], after[i]);
      }
      return true;
    }
    // Written as dump writes a list: '[' entries ',' ... ']'.
    Flush(begin);
    out_ += '[';
    cursor_ = begin + 1;
    const size_t n = before.size();
    const size_t m = after.size();
    size_t i = 0;
    const auto keep = [&](size_t k) {
      cursor_ = items[k].begin;
      Flush(items[k].end);
    };
    for (size_t j = 0; j < m; ++j) {
      if (j > 0) out_ += ',';
      if (i < n && SameValue(before[i], after[j])) {
        keep(i++);
      } else if (i + 1 < n && SameValue(before[i + 1], after[j])) {
        keep(i + 1);  // before[i] dropped
        i += 2;
      } else if (i < n && j + 1 < m && SameValue(before[i], after[j + 1])) {
        AppendDumped(out_, after[j]);  // added before before[i]
      } else if (i < n) {
        cursor_ = items[i].begin;
        Value(items[i].begin, items[i].end, before[i], after[j]);
        Flush(items[i].end);
        ++i;
      } else {
        AppendDumped(out_, after[j]);
      }
    }
    out_ += ']';
    cursor_ = end;
    return true;
  }

  std::string_view text_;
  std::string& out_;
  size_t cursor_;
};

}  // namespace

std::optional<std::vector<MemberText>> ObjectMembers(std::string_view text) {
  // Checked whole first, so that what follows walks well-formed JSON only. The parser keeps
  // its buffers for the thread's next text.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
  if (root.type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
  return WellFormedObjectMembers(text);
}

std::optional<std::vector<MemberText>> WellFormedObjectMembers(std::string_view text) {
  const size_t open = SkipSpace(text, 0);
  if (open >= text.size() || text[open] != '{') return std::nullopt;
  std::vector<MemberText> members;
  size_t at = open + 1;  // past '{'
  for (;;) {
    at = SkipSpace(text, at);
    if (text[at] == '}') break;
    if (text[at] == ',') at = SkipSpace(text, at + 1);
    MemberText m;
    m.begin = at;
    const size_t keyEnd = SkipString(text, at);
    const std::string_view quoted = text.substr(at, keyEnd - at);
    if (quoted.find('\\') == std::string_view::npos) {
      m.key = std::string(quoted.substr(1, quoted.size() - 2));
    } else {
      m.key = json::ParseValue(quoted).get<std::string>();
    }
    m.value = SkipSpace(text, SkipSpace(text, keyEnd) + 1);  // past ':'
    m.end = SkipValue(text, m.value);
    at = m.end;
    members.push_back(std::move(m));
  }
  std::vector<std::string_view> keys;
  keys.reserve(members.size());
  for (const MemberText& m : members) keys.push_back(m.key);
  std::sort(keys.begin(), keys.end());
  if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;
  return members;
}

json::Value PickMembers(std::string_view text, const std::vector<MemberText>& members,
                        std::initializer_list<std::string_view> names) {
  // One parse for all of them: an object of their texts as they stand.
  std::string picked = "{";
  for (const MemberText& m : members) {
    if (std::find(names.begin(), names.end(), m.key) == names.end()) continue;
    if (picked.size() > 1) picked += ',';
    picked += text.substr(m.begin, m.end - m.begin);
  }
  picked += '}';
  return json::ParseValue(picked);
}

std::string WithMembers(std::string_view text, const std::vector<MemberText>& members, const json::Value& changes) {
  const auto stored = [&](const std::string& key) {
    return std::any_of(members.begin(), members.end(), [&](const MemberText& m) { return m.key == key; });
  };
  std::string out;
  out.reserve(text.size() + 64);
  out += '{';
  const auto separate = [&] {
    if (out.size() > 1) out += ',';
  };
  // The additions, in key order, each before the first stored member that sorts after it.
  auto addition = changes.begin();
  const auto addUpTo = [&](const std::string* key) {
    for (; addition != changes.end() && (!key || addition.key() < *key); ++addition) {
      if (stored(addition.key())) continue;
      separate();
      AppendText(out, addition.key());
      out += ':';
      AppendDumped(out, addition.value());
    }
  };
  for (const MemberText& m : members) {
    addUpTo(&m.key);
    separate();
    const auto replaced = changes.find(m.key);
    if (replaced == changes.end()) {
      out += text.substr(m.begin, m.end - m.begin);
    } else {
      out += text.substr(m.begin, m.value - m.begin);  // the key and ':'
      AppendDumped(out, *replaced);
    }
  }
  addUpTo(nullptr);
  out += '}';
  return out;
}

std::string RewrittenText(std::string_view text, const json::Value& before, const json::Value& after) {
  const size_t begin = SkipSpace(text, 0);
  // The text is that one value: it ends where its trailing space starts.
  size_t end = text.size();
  while (end > begin && IsSpace(text[end - 1])) --end;
  std::string out;
  out.reserve(text.size() + 64);
  Rewriter rewriter(text, begin, out);
  rewriter.Value(begin, end, before, after);
  rewriter.Finish(end);
  return out;
}

std::optional<std::string> WithEntries(std::string_view text, const json::Value& value, std::string_view list,
                                       const std::vector<size_t>& changed) {
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find(list);
  if (found == value.end() || !found->is_array()) return std::nullopt;
  const json::Value& entries = *found;
  std::vector<bool> rewrite(entries.size(), false);
  for (const size_t i : changed) {
    if (i >= entries.size()) return std::nullopt;
    rewrite[i] = true;
  }
  std::string out;
  out.reserve(text.size() + 256);
  size_t cursor = 0;
  // One walk of the text: the members, and the list's entries where it stands.
  std::vector<std::string_view> keys;
  bool listSeen = false;
  size_t at = SkipSpace(text, 0);
  if (at >= text.size() || text[at] != '{') return std::nullopt;
  at = SkipSpace(text, at + 1);
  while (at < text.size() && text[at] != '}') {
    if (text[at] == ',') at = SkipSpace(text, at + 1);
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    const size_t keyEnd = SkipString(text, at);
    const std::string_view key = text.substr(at + 1, keyEnd - at - 2);
    if (key.find('\\') != std::string_view::npos || !value.contains(key)) return std::nullopt;
    keys.push_back(key);
    at = SkipSpace(text, SkipSpace(text, keyEnd) + 1);  // past ':'
    if (at >= text.size()) return std::nullopt;
    if (key != list) {
      at = SkipSpace(text, SkipValue(text, at));
      continue;
    }
    if (text[at] != '[') return std::nullopt;
    listSeen = true;
    size_t count = 0;
    at = SkipSpace(text, at + 1);  // past '['
    while (at < text.size() && text[at] != ']') {
      if (count > 0) {
        if (text[at] != ',') return std::nullopt;
        at = SkipSpace(text, at + 1);
      }
      if (at >= text.size() || count >= entries.size()) return std::nullopt;
      const size_t entryEnd = SkipValue(text, at);
      if (rewrite[count]) {
        out += text.substr(cursor, at - cursor);
        AppendDumped(out, entries[count]);
        cursor = entryEnd;
      }
      ++count;
      at = SkipSpace(text, entryEnd);
    }
    if (count != entries.size() || at >= text.size()) return std::nullopt;
    at = SkipSpace(text, at + 1);  // past ']'
  }
  if (!listSeen || keys.size() != value.size()) return std::nullopt;
  std::sort(keys.begin(), keys.end());
  if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;
  out += text.substr(cursor);
  return out;
}

void AppendDumped(std::string& out, const json::Value& value) {
  switch (value.type()) {
    case json::Value::value_t::object: {
      const json::Value::object_t& members = value.get_ref<const json::Value::object_t&>();
      if (members.empty()) {
        out += "{}";
        return;
      }
      char separator = '{';
      for (const auto& [key, member] : members) {
        AppendText(out, key, separator, ':');
        separator = ',';
        AppendDumped(out, member);
      }
      out += '}';
      return;
    }
    case json::Value::value_t::array: {
      out += '[';
      bool first = true;
      for (const json::Value& entry : value.get_ref<const json::Value::array_t&>()) {
        if (!first) out += ',';
        first = false;
        AppendDumped(out, entry);
      }
      out += ']';
      return;
    }
    case json::Value::value_t::string:
      AppendText(out, value.get_ref<const std::string&>());
      return;
    case json::Value::value_t::number_integer:
      AppendInteger(out, value.get<int64_t>());
      return;
    case json::Value::value_t::number_unsigned:
      AppendInteger(out, value.get<uint64_t>());
      return;
    case json::Value::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case json::Value::value_t::null:
      out += "null";
      return;
    default:
      out += value.dump();
      return;
  }
}

std::string Dumped(const json::Value& value) {
  std::string out;
  out.reserve(256);
  AppendDumped(out, value);
  return out;
}

}  // namespace platform::server
