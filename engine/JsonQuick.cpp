#include <simdjson.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/Json.h"

namespace engine::json {
namespace detail {

struct QuickTree::Scratch {
  simdjson::dom::parser parser;
  std::vector<Node> nodes;
};

namespace {

// Parsers keep their buffers between texts; a tree borrows one, so a text decoded while
// another is still held gets a parser of its own.
thread_local std::vector<std::unique_ptr<QuickTree::Scratch>> pool;
constexpr size_t kPoolSize = 4;
// A parser grown past this by one large text is let go rather than kept.
constexpr size_t kKeepCapacity = 8u << 20;

// Whether the text may hold the number -0: a Value keeps it as a signed integer where a
// plain 0 is unsigned, and simdjson gives both as the same integer. A hit inside a text is
// harmless: the caller only takes the slower road.
bool MayHoldNegativeZero(std::string_view text) {
  for (size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
    const char next = at + 2 < text.size() ? text[at + 2] : ' ';
    if (next != '.' && next != 'e' && next != 'E' && !(next >= '0' && next <= '9')) return true;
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
        n.i = int64_t(e);
        sawZero = sawZero || n.i == 0;
        break;
      case element_type::UINT64:
        n.kind = Node::kUint;
        n.u = uint64_t(e);
        break;
      case element_type::DOUBLE:
        n.kind = Node::kDouble;
        n.d = double(e);
        break;
      case element_type::STRING: {
        const std::string_view text(e);
        n.kind = Node::kString;
        n.s = text.data();
        n.size = static_cast<uint32_t>(text.size());
        break;
      }
      case element_type::BOOL:
        n.kind = bool(e) ? Node::kTrue : Node::kFalse;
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
  if (pool.size() < kPoolSize && held->parser.capacity() <= kKeepCapacity) {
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
  if (scratch_->parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return false;
  scratch_->nodes.clear();
  Walker walker(scratch_->nodes, maxDepth);
  if (!walker.Walk(root, 0)) return false;
  if (walker.sawZero && MayHoldNegativeZero(text)) return false;
  nodes_ = scratch_->nodes.data();
  return true;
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
        map.insert_or_assign(std::string(nodes[k].text()), QuickToValue(nodes, k + 1));
      }
      return out;
    }
  }
  return nullptr;
}

}  // namespace detail

Value ParseValue(std::string_view text) {
  {
    detail::QuickTree tree;
    if (tree.Parse(text, kMaxDepth)) return detail::QuickToValue(tree.nodes(), 0);
  }
  return detail::ParseValueSlowly(text);
}

}  // namespace engine::json
