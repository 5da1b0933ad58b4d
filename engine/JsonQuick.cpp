#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonText.h"

namespace engine::json {
namespace detail {

// The text with the padding simdjson reads past its end, in a buffer grown, never cleared,
// as texts come and go.
struct PaddedInput {
  std::unique_ptr<char[]> data;
  size_t capacity = 0;

  char* Hold(std::string_view text) {
    const size_t padded = text.size() + simdjson::SIMDJSON_PADDING;
    if (capacity < padded) {
      capacity = std::max(padded, capacity * 2);
      data = std::make_unique_for_overwrite<char[]>(capacity);
    }
    std::copy(text.begin(), text.end(), data.get());
    std::fill(data.get() + text.size(), data.get() + padded, '\0');
    return data.get();
  }
};

struct QuickTree::Scratch {
  simdjson::dom::parser parser;
  std::vector<Node> nodes;
  PaddedInput input;
};

namespace {

// Parsers keep their buffers between texts; a tree borrows one, so a text decoded while
// another is still held gets a parser of its own.
thread_local std::vector<std::unique_ptr<QuickTree::Scratch>> pool;
constexpr size_t kPoolSize = 4;
// A parser grown past this by one large text is let go rather than kept.
constexpr size_t kKeepCapacity = 8u << 20;
// Marks, in the unused size of a number, a zero the text may have written as -0.
constexpr uint32_t kMaybeNegativeZero = 1;

// Whether the text holds the number -0: a Value keeps it as a signed integer where a plain
// 0 is unsigned, and simdjson gives both as the same integer. Looked for only when the text
// has a zero; the quick look may hit inside a text, the exact one skips texts.
bool HoldsNegativeZero(std::string_view text) {
  const auto isZeroEnd = [&](size_t at) {  // at: just past "-0"
    const char next = at < text.size() ? text[at] : ' ';
    return next != '.' && next != 'e' && next != 'E' && !(next >= '0' && next <= '9');
  };
  bool candidate = false;
  for (size_t at = text.find("-0"); at != std::string_view::npos && !candidate; at = text.find("-0", at + 2)) {
    candidate = isZeroEnd(at + 2);
  }
  if (!candidate) return false;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0' && isZeroEnd(i + 2)) {
      return true;
    }
  }
  return false;
}

class Walker {
 public:
  Walker(std::vector<Node>& nodes, size_t maxDepth) : nodes_(nodes), maxDepth_(maxDepth) {}

  bool sawZero = false;

  bool Walk(simdjson::dom::element e, size_t depth) {
    using simdjson::dom::element_type;
    const size_t at = nodes_.size();
    Node& n = nodes_.emplace_back();
    switch (e.type()) {
      case element_type::ARRAY: {
        if (depth >= maxDepth_) return false;
        n.kind = Node::kArray;
        uint32_t count = 0;
        for (simdjson::dom::element item : simdjson::dom::array(e)) {
          if (!Walk(item, depth + 1)) return false;
          ++count;
        }
        nodes_[at].size = count;
        break;
      }
      case element_type::OBJECT: {
        if (depth >= maxDepth_) return false;
        n.kind = Node::kObject;
        uint32_t count = 0;
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(e)) {
          Node& key = nodes_.emplace_back();
          key.kind = Node::kString;
          key.s = member.key.data();
          key.size = static_cast<uint32_t>(member.key.size());
          key.end = static_cast<uint32_t>(nodes_.size());
          if (!Walk(member.value, depth + 1)) return false;
          ++count;
        }
        nodes_[at].size = count;
        break;
      }
      case element_type::INT64:
        n.kind = Node::kInt;
        n.i = e.get_int64().value_unsafe();
        sawZero = sawZero || n.i == 0;
        break;
      case element_type::UINT64:
        n.kind = Node::kUint;
        n.u = e.get_uint64().value_unsafe();
        break;
      case element_type::DOUBLE:
        n.kind = Node::kDouble;
        n.d = e.get_double().value_unsafe();
        break;
      case element_type::STRING: {
        const std::string_view text = e.get_string().value_unsafe();
        n.kind = Node::kString;
        n.s = text.data();
        n.size = static_cast<uint32_t>(text.size());
        break;
      }
      case element_type::BOOL:
        n.kind = e.get_bool().value_unsafe() ? Node::kTrue : Node::kFalse;
        break;
      case element_type::NULL_VALUE:
        n.kind = Node::kNull;
        break;
    }
    nodes_[at].end = static_cast<uint32_t>(nodes_.size());
    return true;
  }

 private:
  std::vector<Node>& nodes_;
  size_t maxDepth_;
};

}  // namespace

QuickTree::~QuickTree() {
  if (!scratch_) return;
  std::unique_ptr<Scratch> held(scratch_);
  if (pool.size() < kPoolSize && held->parser.capacity() <= kKeepCapacity && held->input.capacity <= kKeepCapacity) {
    held->nodes.clear();
    pool.push_back(std::move(held));
  }
}

bool QuickTree::Parse(std::string_view text, size_t maxDepth) {
  // Node offsets are 32-bit; such a text takes the Value road.
  if (text.size() >= std::numeric_limits<uint32_t>::max() / 2) return false;
  if (!scratch_) {
    if (pool.empty()) {
      scratch_ = new Scratch;
    } else {
      scratch_ = pool.back().release();
      pool.pop_back();
    }
  }
  simdjson::dom::element root;
  const char* input = scratch_->input.Hold(text);
  size_ = text.size();
  if (scratch_->parser.parse(input, text.size(), false).get(root) != simdjson::SUCCESS) return false;
  scratch_->nodes.clear();
  Walker walker(scratch_->nodes, maxDepth);
  if (!walker.Walk(root, 0)) return false;
  // Records read either zero alike; a Value built from the tree leaves these to the Value road.
  if (walker.sawZero && HoldsNegativeZero(text)) {
    for (Node& n : scratch_->nodes) {
      if (n.kind == Node::kInt && n.i == 0) n.size = kMaybeNegativeZero;
    }
  }
  nodes_ = scratch_->nodes.data();
  return true;
}

std::string_view QuickTree::text() const {
  return scratch_ ? std::string_view(scratch_->input.data.get(), size_) : std::string_view();
}

Value QuickToValue(const Node* nodes, uint32_t at) {
  const Node& n = nodes[at];
  switch (n.kind) {
    case Node::kNull:
      return nullptr;
    case Node::kFalse:
      return false;
    case Node::kTrue:
      return true;
    case Node::kInt:
      if (n.size == kMaybeNegativeZero) throw QuickFail{};
      // A number written without a sign parses as unsigned in a Value.
      if (n.i >= 0) return static_cast<uint64_t>(n.i);
      return n.i;
    case Node::kUint:
      return n.u;
    case Node::kDouble:
      return n.d;
    case Node::kString:
      return std::string(n.s, n.size);
    case Node::kArray: {
      Value out = Value::array();
      auto& list = out.get_ref<Value::array_t&>();
      list.reserve(n.size);
      for (uint32_t i = at + 1; i < n.end; i = nodes[i].end) list.push_back(QuickToValue(nodes, i));
      return out;
    }
    case Node::kObject: {
      Value out = Value::object();
      auto& map = out.get_ref<Value::object_t&>();
      for (uint32_t k = at + 1; k < n.end; k = nodes[k + 1].end) {
        const std::string_view key = nodes[k].text();
        // Compact texts (the stored state, the title data) come with their keys in order.
        if (map.empty() || std::string_view(map.rbegin()->first) < key) {
          map.emplace_hint(map.end(), std::string(key), QuickToValue(nodes, k + 1));
        } else {
          map.insert_or_assign(std::string(key), QuickToValue(nodes, k + 1));
        }
      }
      return out;
    }
  }
  return nullptr;
}

namespace {

// The bytes a text writes escaped.
constexpr auto kEscaped = [] {
  std::array<bool, 256> escaped{};
  for (int c = 0; c < 0x20; ++c) escaped[static_cast<size_t>(c)] = true;
  escaped['"'] = escaped['\\'] = true;
  return escaped;
}();

// Writes nodes as Value::dump() writes the Value they make, straight into the text's bytes
// (room is made per value, not per byte).
class CompactWriter {
 public:
  CompactWriter(const Node* nodes, std::string& out, size_t expected) : nodes_(nodes), out_(out) {
    out_.resize(expected + 64);
    p_ = out_.data();
    end_ = p_ + out_.size();
  }
  // Cuts the text to what was written.
  void Finish() { out_.resize(static_cast<size_t>(p_ - out_.data())); }

  void Write(uint32_t at) {
    const Node& n = nodes_[at];
    switch (n.kind) {
      case Node::kNull:
        Put("null", 4);
        return;
      case Node::kFalse:
        Put("false", 5);
        return;
      case Node::kTrue:
        Put("true", 4);
        return;
      case Node::kInt:
        Number(n.i);
        return;
      case Node::kUint:
        Number(n.u);
        return;
      case Node::kDouble:
        // The Value's own shortest form and spelling ("100.0", "1e-07"); parsed numbers are finite.
        Room(64);
        p_ = nlohmann::detail::to_chars(p_, p_ + 64, n.d);
        return;
      case Node::kString:
        Text(n.text());
        return;
      case Node::kArray: {
        Put('[');
        for (uint32_t i = at + 1; i < n.end; i = nodes_[i].end) {
          if (i != at + 1) Put(',');
          Write(i);
        }
        Put(']');
        return;
      }
      case Node::kObject:
        Object(at);
        return;
    }
  }

 private:
  const Node* nodes_;
  std::string& out_;
  char* p_ = nullptr;
  char* end_ = nullptr;
  std::vector<uint32_t> keys_;

  void Room(size_t bytes) {
    if (static_cast<size_t>(end_ - p_) >= bytes) return;
    const size_t used = static_cast<size_t>(p_ - out_.data());
    out_.resize(std::max(out_.size() * 2, used + bytes));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }
  void Put(char c) {
    Room(1);
    *p_++ = c;
  }
  void Put(const char* bytes, size_t size) {
    Room(size);
    std::memcpy(p_, bytes, size);
    p_ += size;
  }

  template <class N>
  void Number(N value) {
    Room(24);
    p_ = std::to_chars(p_, p_ + 24, value).ptr;
  }

  void Object(uint32_t at) {
    const Node& n = nodes_[at];
    // Keys in byte order, as the Value's map holds them; of repeated keys the last one. The
    // keys of all open objects share one list, each object sorting its own end of it.
    const size_t from = keys_.size();
    for (uint32_t k = at + 1; k < n.end; k = nodes_[k + 1].end) keys_.push_back(k);
    const auto begin = keys_.begin() + static_cast<std::ptrdiff_t>(from);
    const auto less = [this](uint32_t a, uint32_t b) { return nodes_[a].text() < nodes_[b].text(); };
    if (!std::is_sorted(begin, keys_.end(), less)) {
      if (keys_.size() - from <= 16) {
        // Small objects, the most: an insertion sort (stable) without a buffer.
        for (auto i = begin + 1; i != keys_.end(); ++i) {
          const uint32_t key = *i;
          auto j = i;
          for (; j != begin && less(key, *(j - 1)); --j) *j = *(j - 1);
          *j = key;
        }
      } else {
        std::stable_sort(begin, keys_.end(), less);
      }
    }
    Put('{');
    bool first = true;
    const size_t count = keys_.size() - from;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t key = keys_[from + i];
      if (i + 1 < count && nodes_[key].text() == nodes_[keys_[from + i + 1]].text()) continue;
      if (!first) Put(',');
      first = false;
      Text(nodes_[key].text());
      Put(':');
      Write(key + 1);  // may grow keys_: indexes, not iterators, from here on
    }
    keys_.resize(from);
    Put('}');
  }

  void Text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    Room(text.size() * 6 + 2);  // every byte escaped at worst
    *p_++ = '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (!kEscaped[c]) continue;
      std::memcpy(p_, text.data() + plain, i - plain);
      p_ += i - plain;
      plain = i + 1;
      *p_++ = '\\';
      switch (c) {
        case '"': *p_++ = '"'; break;
        case '\\': *p_++ = '\\'; break;
        case '\b': *p_++ = 'b'; break;
        case '\f': *p_++ = 'f'; break;
        case '\n': *p_++ = 'n'; break;
        case '\r': *p_++ = 'r'; break;
        case '\t': *p_++ = 't'; break;
        default:
          *p_++ = 'u';
          *p_++ = '0';
          *p_++ = '0';
          *p_++ = kHex[c >> 4];
          *p_++ = kHex[c & 15];
      }
    }
    std::memcpy(p_, text.data() + plain, text.size() - plain);
    p_ += text.size() - plain;
    *p_++ = '"';
  }
};

}  // namespace

}  // namespace detail

std::string CompactText(std::string_view text) {
  {
    detail::QuickTree tree;
    if (tree.Parse(text, kMaxDepth)) {
      std::string out;
      detail::CompactWriter writer(tree.nodes(), out, text.size());
      writer.Write(0);
      writer.Finish();
      return out;
    }
  }
  return detail::ParseValueSlowly(text).dump();
}

void ReleaseParserBuffers() { detail::pool.clear(); }

struct Minifier::Parts {
  simdjson::dom::parser parser;
  detail::PaddedInput input;

  // Whether simdjson takes the text, nested no deeper than ParseValue takes. The parser only
  // grows.
  bool Takes(std::string_view text) {
    if (parser.capacity() < text.size() || parser.max_depth() != kMaxDepth) {
      if (parser.allocate(std::max(text.size(), parser.capacity()), kMaxDepth) != simdjson::SUCCESS) return false;
    }
    simdjson::dom::element root;
    return parser.parse(input.Hold(text), text.size(), false).get(root) == simdjson::SUCCESS;
  }
};

Minifier::Minifier() : parts_(std::make_unique<Parts>()) {}
Minifier::~Minifier() = default;

std::string Minifier::Minified(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // Checked whole first, since minifying checks next to nothing; what simdjson refuses and
  // the plain parser may still take (numbers beyond 64 bits) goes the long way.
  if (text.size() < std::numeric_limits<uint32_t>::max() / 2 && parts_->Takes(text)) {
    std::string out(text.size(), '\0');
    size_t length = 0;
    if (simdjson::minify(text.data(), text.size(), out.data(), length) == simdjson::SUCCESS) {
      out.resize(length);
      return out;
    }
  }
  return CompactText(text);
}

std::string MinifiedText(std::string_view text) { return Minifier().Minified(text); }

std::optional<LazyValue> LazyValue::Parse(std::string_view text, size_t maxDepth) {
  auto document = std::make_shared<detail::QuickDocument>();
  if (!document->tree.Parse(text, std::min(maxDepth, kMaxDepth))) return std::nullopt;
  return LazyValue(std::move(document), 0);
}

bool LazyValue::is_null() const {
  if (!document_) return !value_ || value_->is_null();
  return document_->tree.nodes()[at_].kind == detail::Node::kNull;
}

bool LazyValue::is_object() const {
  if (!document_) return value_ && value_->is_object();
  return document_->tree.nodes()[at_].kind == detail::Node::kObject;
}

bool LazyValue::is_array() const {
  if (!document_) return value_ && value_->is_array();
  return document_->tree.nodes()[at_].kind == detail::Node::kArray;
}

std::optional<LazyValue> LazyValue::find(std::string_view key) const {
  if (!document_) {
    if (!is_object()) return std::nullopt;
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return LazyValue(*it);
  }
  const detail::Node* nodes = document_->tree.nodes();
  const detail::Node& n = nodes[at_];
  if (n.kind != detail::Node::kObject) return std::nullopt;
  uint32_t found = 0;
  for (uint32_t k = at_ + 1; k < n.end; k = nodes[k + 1].end) {
    if (nodes[k].text() == key) found = k + 1;
  }
  if (found == 0) return std::nullopt;
  return LazyValue(document_, found);
}

std::vector<LazyValue> LazyValue::items() const {
  std::vector<LazyValue> out;
  if (!document_) {
    if (value_ && value_->is_array()) out.assign(value_->begin(), value_->end());
    return out;
  }
  const detail::Node* nodes = document_->tree.nodes();
  const detail::Node& n = nodes[at_];
  if (n.kind != detail::Node::kArray) return out;
  out.reserve(n.size);
  for (uint32_t i = at_ + 1; i < n.end; i = nodes[i].end) out.emplace_back(document_, i);
  return out;
}

Value LazyValue::ToValue() const {
  if (!document_) return value_ ? *value_ : Value();
  const detail::Node* nodes = document_->tree.nodes();
  try {
    return detail::QuickToValue(nodes, at_);
  } catch (const detail::QuickFail&) {
  }
  // It holds a zero that may be -0, which only the Value road tells apart: the whole text is
  // parsed that way, and the nodes lead to this value in it.
  const Value whole = detail::ParseValueSlowly(document_->tree.text());
  const Value* value = &whole;
  uint32_t i = 0;
  while (i != at_) {
    const detail::Node& n = nodes[i];
    if (n.kind == detail::Node::kArray) {
      size_t index = 0;
      uint32_t item = i + 1;
      for (; nodes[item].end <= at_; item = nodes[item].end) ++index;
      value = &value->at(index);
      i = item;
    } else {
      uint32_t key = i + 1;
      while (nodes[key + 1].end <= at_) key = nodes[key + 1].end;
      value = &value->at(std::string(nodes[key].text()));
      i = key + 1;
    }
  }
  return *value;
}

Value ParseValue(std::string_view text) {
  {
    detail::QuickTree tree;
    if (tree.Parse(text, kMaxDepth)) {
      try {
        return detail::QuickToValue(tree.nodes(), 0);
      } catch (const detail::QuickFail&) {
      }
    }
  }
  return detail::ParseValueSlowly(text);
}

}  // namespace engine::json
