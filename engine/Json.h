#pragma once

// Plain JSON records: a record declares its fields once, and this header reads and writes it.
//
//   struct PulledInfo {
//     int64_t playfabTime = 0;
//     BURROW_JSON_RECORD(PulledInfo, playfabTime)
//   };
//   PulledInfo p = engine::json::Parse<PulledInfo>(text);
//
// Reading: keys match fields by exact name; unknown keys are ignored; a missing key (or a
// null) keeps the value the record was created with; enumerations come as integers; nested
// records, lists, optionals and maps of text to records are read the same way. The top level
// must be an object; empty text, text that is not JSON and values of the wrong type fail with
// a JsonError naming the field.
//
// Writing (the wire form of request parameters): keys in declaration order, properties
// before fields; floats in the shortest form that reads back as the same 32-bit value;
// enumerations by member name; absent optionals and null pointers as null.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

// A generic JSON value (raw cloud-function results) and an insertion-ordered one
// (request parameters, written in the order they were set).
using Value = nlohmann::json;
using OrderedValue = nlohmann::ordered_json;

class LazyValue;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class M>
struct Field {
  const char* name;
  M T::*member;
};
template <class T, class M>
Field(const char*, M T::*) -> Field<T, M>;

// A read-only computed value written ahead of the fields.
template <class T, class F>
struct Property {
  const char* name;
  F get;
};
template <class T, class F>
Property<T, F> MakeProperty(const char* name, F get) {
  return {name, get};
}

template <class T>
concept Record = requires { T::JsonFields(); };

template <class T>
concept HasProperties = requires { T::JsonProperties(); };

// An enumeration with member names: declared with BURROW_JSON_ENUM next to the enumeration.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { JsonEnumNames(e); };

template <class E>
const char* EnumName(E value) {
  if constexpr (NamedEnum<E>) {
    for (const auto& [v, name] : JsonEnumNames(E{})) {
      if (v == value) return name;
    }
  }
  return nullptr;
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : JsonEnumNames(E{})) {
    if (name == n) return v;
  }
  return std::nullopt;
}

// The member name of an enumeration value, or its number as text when it has none.
template <class E>
std::string EnumToString(E value) {
  const char* name = EnumName(value);
  return name ? std::string(name) : std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The shortest decimal text that reads back as the same float ("12", "0.5", "1e+20").
inline std::string FloatText(float f) {
  if (!std::isfinite(f)) return std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

// A float as a JSON number that the writer prints in its shortest 32-bit form.
inline OrderedValue FloatValue(float f) {
  if (!std::isfinite(f)) return nullptr;  // JSON has no NaN or infinity
  const std::string text = FloatText(f);
  const double d = std::strtod(text.c_str(), nullptr);
  if (d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
  return d;  // the double nearest the short text prints as that text
}

namespace detail {

// Where a value sits in the document, rendered only when something fails there.
struct Path {
  const Path* parent = nullptr;
  const char* key = nullptr;  // a field or map key
  const std::string* mapKey = nullptr;
  size_t index = 0;  // a list index, when neither key is set

  std::string str() const {
    if (!parent) return {};
    std::string head = parent->str();
    if (key || mapKey) {
      if (!head.empty()) head += '.';
      head += key ? std::string(key) : *mapKey;
    } else {
      head += "[" + std::to_string(index) + "]";
    }
    return head;
  }
};

[[noreturn]] inline void Fail(const Path& at, const std::string& what) {
  const std::string path = at.str();
  throw JsonError(path.empty() ? what : "'" + path + "': " + what);
}

inline const char* TypeName(const Value& v) { return v.type_name(); }

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsLazyValue : std::false_type {};
template <>
struct IsLazyValue<LazyValue> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// The quick road: text parsed by simdjson into a flat list of nodes, read straight into
// records without building a Value. It only ever takes the road when the result is the
// one the Value road gives; anything it is unsure of (an error, a value out of range, a
// byte-order mark) sends the caller back to the Value road, which then reports
// exactly as it always has.
struct Node {
  enum Kind : uint8_t { kNull, kFalse, kTrue, kInt, kUint, kDouble, kString, kArray, kObject };
  Kind kind = kNull;
  uint32_t size = 0;  // bytes of a text; items of a list; members of an object
  uint32_t end = 0;   // the index just past this value and all it holds
  union {
    int64_t i;
    uint64_t u;
    double d;
    const char* s;
  };
  std::string_view text() const { return {s, size}; }
};

// Thrown inside the quick road only; never leaves this header's functions.
struct QuickFail {};

// A parsed text: nodes in document order, an object's members as key, value pairs. The
// texts live in a parser borrowed from the thread's pool until this is destroyed.
class QuickTree {
 public:
  QuickTree() = default;
  QuickTree(const QuickTree&) = delete;
  QuickTree& operator=(const QuickTree&) = delete;
  ~QuickTree();

  // False when the text is not taken (malformed, too deep, a number simdjson leaves out).
  bool Parse(std::string_view text, size_t maxDepth);
  const Node* nodes() const { return nodes_; }
  // The text parsed.
  std::string_view text() const;

  struct Scratch;  // a parser and its node list, pooled per thread

 private:
  Scratch* scratch_ = nullptr;
  const Node* nodes_ = nullptr;
  size_t size_ = 0;
};

}  // namespace detail

// Lets go of the buffers the calling thread's parsers keep between texts; they grow to the
// largest text parsed, and a start-up parses a few large ones it never parses again.
void ReleaseParserBuffers();

namespace detail {

// The value as the Value road would have built it from the same text.
Value QuickToValue(const Node* nodes, uint32_t at);

// A parsed text kept for the lazy values that point into it.
struct QuickDocument {
  QuickTree tree;
};

// What the quick road reads from: the nodes, and the document holding them when lazy values
// may keep it (else they get a Value of their own).
struct QuickSource {
  const Node* nodes;
  const std::shared_ptr<const QuickDocument>* document = nullptr;
};

template <class T>
void QuickRead(const QuickSource& src, uint32_t at, T& out);

template <class I>
void QuickReadInteger(const Node& n, I& out) {
  switch (n.kind) {
    case Node::kInt:
      if (n.i >= 0) {
        if (static_cast<uint64_t>(n.i) > static_cast<uint64_t>(std::numeric_limits<I>::max())) throw QuickFail{};
      } else if constexpr (std::is_signed_v<I>) {
        if (n.i < static_cast<int64_t>(std::numeric_limits<I>::min())) throw QuickFail{};
      } else {
        throw QuickFail{};
      }
      out = static_cast<I>(n.i);
      return;
    case Node::kUint:
      if (n.u > static_cast<uint64_t>(std::numeric_limits<I>::max())) throw QuickFail{};
      out = static_cast<I>(n.u);
      return;
    case Node::kDouble: {
      const double d = n.d;
      if (d != std::floor(d)) throw QuickFail{};
      const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
      const double lowest = std::is_signed_v<I> ? -limit : 0.0;
      if (!(d >= lowest && d < limit)) throw QuickFail{};
      out = static_cast<I>(d);
      return;
    }
    default:
      throw QuickFail{};
  }
}

template <class T>
const auto& QuickFieldNames() {
  static const auto names = std::apply(
      [](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{std::string_view(field.name)...}; },
      T::JsonFields());
  return names;
}

template <class T>
void QuickReadRecord(const QuickSource& src, uint32_t at, T& out) {
  const Node* nodes = src.nodes;
  const Node& obj = nodes[at];
  if (obj.kind != Node::kObject) throw QuickFail{};
  const auto& names = QuickFieldNames<T>();
  constexpr size_t kCount = std::tuple_size_v<decltype(T::JsonFields())>;
  if constexpr (kCount > 0) {
    // The last of repeated keys counts, as in a parsed Value; 0 marks a key not present.
    std::array<uint32_t, kCount> found{};
    for (uint32_t k = at + 1; k < obj.end; k = nodes[k + 1].end) {
      const std::string_view key = nodes[k].text();
      for (size_t f = 0; f < kCount; ++f) {
        if (names[f].size() == key.size() && std::char_traits<char>::compare(names[f].data(), key.data(), key.size()) == 0) {
          found[f] = k + 1;
          break;
        }
      }
    }
    std::apply(
        [&](const auto&... field) {
          size_t f = 0;
          (
              [&] {
                const uint32_t v = found[f++];
                if (v == 0 || nodes[v].kind == Node::kNull) return;
                QuickRead(src, v, out.*(field.member));
              }(),
              ...);
        },
        T::JsonFields());
  }
}

template <class T>
void QuickRead(const QuickSource& src, uint32_t at, T& out) {
  const Node* nodes = src.nodes;
  const Node& n = nodes[at];
  if constexpr (std::is_same_v<T, bool>) {
    if (n.kind != Node::kTrue && n.kind != Node::kFalse) throw QuickFail{};
    out = n.kind == Node::kTrue;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    QuickReadInteger(n, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    QuickReadInteger(n, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (n.kind == Node::kInt) {
      d = static_cast<double>(n.i);
    } else if (n.kind == Node::kUint) {
      d = static_cast<double>(n.u);
    } else if (n.kind == Node::kDouble) {
      d = n.d;
    } else {
      throw QuickFail{};
    }
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) throw QuickFail{};
    out = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (n.kind != Node::kString) throw QuickFail{};
    out.assign(n.s, n.size);
  } else if constexpr (std::is_same_v<T, Value>) {
    out = QuickToValue(nodes, at);
  } else if constexpr (IsLazyValue<T>::value) {
    out = src.document ? T(*src.document, at) : T(QuickToValue(nodes, at));
  } else if constexpr (IsOptional<T>::value) {
    if (n.kind == Node::kNull) {
      out.reset();
    } else {
      typename T::value_type inner{};
      QuickRead(src, at, inner);
      out = std::move(inner);
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    if (n.kind == Node::kNull) {
      out.reset();
    } else {
      auto inner = std::make_shared<typename T::element_type>();
      QuickRead(src, at, *inner);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (n.kind != Node::kArray) throw QuickFail{};
    T list;
    list.reserve(n.size);
    for (uint32_t i = at + 1; i < n.end; i = nodes[i].end) {
      typename T::value_type item{};
      if (nodes[i].kind != Node::kNull) QuickRead(src, i, item);
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else if constexpr (IsStringMap<T>::value) {
    if (n.kind != Node::kObject) throw QuickFail{};
    T map;
    for (uint32_t k = at + 1; k < n.end; k = nodes[k + 1].end) {
      typename T::mapped_type item{};
      if (nodes[k + 1].kind != Node::kNull) QuickRead(src, k + 1, item);
      map.insert_or_assign(std::string(nodes[k].text()), std::move(item));
    }
    out = std::move(map);
  } else if constexpr (Record<T>) {
    QuickReadRecord(src, at, out);
  } else {
    static_assert(Record<T>, "not a JSON record type: declare it with BURROW_JSON_RECORD");
  }
}

template <class T>
void Read(const Value& v, T& out, const Path& path);

template <class I>
void ReadInteger(const Value& v, I& out, const Path& path) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(path, "number out of range");
      out = static_cast<I>(u);
      return;
    }
    const auto i = v.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          i > static_cast<int64_t>(std::numeric_limits<I>::max())) {
        Fail(path, "number out of range");
      }
    } else {
      if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<I>::max()) Fail(path, "number out of range");
    }
    out = static_cast<I>(i);
    return;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d != std::floor(d)) Fail(path, "expected a whole number, got " + v.dump());
    // 2^digits is exact in a double, where (double)max may round up past the range.
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double lowest = std::is_signed_v<I> ? -limit : 0.0;
    if (!(d >= lowest && d < limit)) Fail(path, "number out of range");
    out = static_cast<I>(d);
    return;
  }
  Fail(path, std::string("expected a number, got ") + TypeName(v));
}

template <class T>
void ReadRecord(const Value& v, T& out, const Path& path) {
  if (!v.is_object()) Fail(path, std::string("expected an object, got ") + TypeName(v));
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              const auto it = v.find(field.name);
              if (it == v.end() || it->is_null()) return;
              const Path at{&path, field.name, nullptr, 0};
              Read(*it, out.*(field.member), at);
            }(),
            ...);
      },
      T::JsonFields());
}

template <class T>
void Read(const Value& v, T& out, const Path& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) Fail(path, std::string("expected true or false, got ") + TypeName(v));
    out = v.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadInteger(v, raw, path);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(v, out, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) Fail(path, std::string("expected a number, got ") + TypeName(v));
    const double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      Fail(path, "number out of range");
    }
    out = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) Fail(path, std::string("expected a text, got ") + TypeName(v));
    out = v.get<std::string>();
  } else if constexpr (std::is_same_v<T, Value>) {
    out = v;
  } else if constexpr (IsLazyValue<T>::value) {
    out = T(v);
  } else if constexpr (IsOptional<T>::value) {
    if (v.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      Read(v, inner, path);
      out = std::move(inner);
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    if (v.is_null()) {
      out.reset();
    } else {
      auto inner = std::make_shared<typename T::element_type>();
      Read(v, *inner, path);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!v.is_array()) Fail(path, std::string("expected a list, got ") + TypeName(v));
    T list;
    list.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      typename T::value_type item{};
      if (!v[i].is_null()) Read(v[i], item, Path{&path, nullptr, nullptr, i});
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else if constexpr (IsStringMap<T>::value) {
    if (!v.is_object()) Fail(path, std::string("expected an object, got ") + TypeName(v));
    T map;
    for (auto it = v.begin(); it != v.end(); ++it) {
      typename T::mapped_type item{};
      const std::string& key = it.key();
      if (!it->is_null()) Read(*it, item, Path{&path, nullptr, &key, 0});
      map.emplace(it.key(), std::move(item));
    }
    out = std::move(map);
  } else if constexpr (Record<T>) {
    ReadRecord(v, out, path);
  } else {
    static_assert(Record<T>, "not a JSON record type: declare it with BURROW_JSON_RECORD");
  }
}

template <class T>
OrderedValue Write(const T& value);

template <class T>
OrderedValue WriteRecord(const T& record) {
  OrderedValue out = OrderedValue::object();
  if constexpr (HasProperties<T>) {
    std::apply([&](const auto&... p) { ((out[p.name] = Write(p.get(record))), ...); }, T::JsonProperties());
  }
  std::apply([&](const auto&... f) { ((out[f.name] = Write(record.*(f.member))), ...); }, T::JsonFields());
  return out;
}

template <class T>
OrderedValue Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return EnumToString(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatValue(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, const char*>) {
    return value ? OrderedValue(value) : OrderedValue(nullptr);
  } else if constexpr (std::is_same_v<T, OrderedValue>) {
    return value;
  } else if constexpr (std::is_same_v<T, Value>) {
    return OrderedValue(value);
  } else if constexpr (IsLazyValue<T>::value) {
    return OrderedValue(value.ToValue());
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return nullptr;
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : OrderedValue(nullptr);
  } else if constexpr (IsSharedPtr<T>::value) {
    return value ? Write(*value) : OrderedValue(nullptr);
  } else if constexpr (IsVector<T>::value) {
    OrderedValue out = OrderedValue::array();
    for (const auto& item : value) out.push_back(Write(item));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    OrderedValue out = OrderedValue::object();
    for (const auto& [k, item] : value) out[k] = Write(item);
    return out;
  } else if constexpr (Record<T>) {
    return WriteRecord(value);
  } else {
    static_assert(Record<T>, "not a JSON record type: declare it with BURROW_JSON_RECORD");
  }
}

// Write's result as a plain Value, made without the ordered one in between.
template <class T>
Value WritePlain(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Value>) {
    return value;
  } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, float> || std::is_same_v<T, OrderedValue> ||
                       std::is_same_v<T, const char*> || std::is_same_v<T, std::nullptr_t>) {
    return Value(Write(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (IsLazyValue<T>::value) {
    return value.ToValue();
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    return value ? WritePlain(*value) : Value(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Value out = Value::array();
    auto& list = out.get_ref<Value::array_t&>();
    list.reserve(value.size());
    for (const auto& item : value) list.push_back(WritePlain(item));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    Value out = Value::object();
    auto& map = out.get_ref<Value::object_t&>();
    for (const auto& [k, item] : value) map.insert_or_assign(k, WritePlain(item));
    return out;
  } else if constexpr (Record<T>) {
    Value out = Value::object();
    auto& map = out.get_ref<Value::object_t&>();
    if constexpr (HasProperties<T>) {
      std::apply([&](const auto&... p) { (map.insert_or_assign(p.name, WritePlain(p.get(value))), ...); },
                 T::JsonProperties());
    }
    std::apply([&](const auto&... f) { (map.insert_or_assign(f.name, WritePlain(value.*(f.member))), ...); },
               T::JsonFields());
    return out;
  } else {
    static_assert(Record<T>, "not a JSON record type: declare it with BURROW_JSON_RECORD");
  }
}

}  // namespace detail

// Reads a record (or list, map, ...) from a parsed value.
template <class T>
T FromValue(const Value& v) {
  T out{};
  if constexpr (Record<T> || detail::IsStringMap<T>::value) {
    if (!v.is_object()) throw JsonError(std::string("expected a JSON object, got ") + v.type_name());
  }
  detail::Read(v, out, detail::Path{});
  return out;
}

namespace detail {

// Reads text that failed to parse a second time, without building anything, to say where
// it breaks. Only run on the failure path.
class FailureLocator : public nlohmann::json_sax<Value> {
 public:
  explicit FailureLocator(size_t maxDepth) : maxDepth_(maxDepth) {}

  std::string path;     // "items[2].amount", or empty at the top level
  std::string message;  // what is wrong there

  bool null() override { return Done(); }
  bool boolean(bool) override { return Done(); }
  bool number_integer(number_integer_t) override { return Done(); }
  bool number_unsigned(number_unsigned_t) override { return Done(); }
  bool number_float(number_float_t, const string_t&) override { return Done(); }
  bool string(string_t&) override { return Done(); }
  bool binary(binary_t&) override { return Done(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& k) override {
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& e) override {
    path = Where();
    if (e.id == 406) {  // a number beyond the range of a double
      message = "number out of range: " + lastToken.substr(0, 40);
    } else {
      message = std::string("not valid JSON: ") + e.what();
    }
    return false;
  }

 private:
  struct Frame {
    bool array;
    size_t count;     // values read so far, for a list
    std::string key;  // the key being read, for an object; cleared once its value is read
  };
  size_t maxDepth_;
  std::vector<Frame> frames_;

  std::string Where() const {
    std::string at;
    for (const Frame& f : frames_) {
      if (f.array) {
        at += "[" + std::to_string(f.count) + "]";
      } else if (!f.key.empty()) {
        if (!at.empty()) at += '.';
        at += f.key;
      }
    }
    return at;
  }
  bool Open(bool array) {
    if (frames_.size() >= maxDepth_) {
      path = Where();
      message = "nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    frames_.push_back(Frame{array, 0, {}});
    return true;
  }
  bool Done() {
    if (!frames_.empty()) {
      if (frames_.back().array) {
        ++frames_.back().count;
      } else {
        frames_.back().key.clear();
      }
    }
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return Done();
  }
};

// Whether no list or object in the text is nested deeper than `maxDepth`.
inline bool WithinDepth(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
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
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace detail

// Copying, printing or comparing a value recurses as deep as it is nested.
inline constexpr size_t kMaxDepth = 256;

// Parses JSON text; fails with a JsonError on empty or malformed text, a number beyond the
// range of a double or nesting deeper than kMaxDepth, naming where it breaks.
Value ParseValue(std::string_view text);

namespace detail {

// The Value road, kept for what the quick road does not take and for its exact errors.
inline Value ParseValueSlowly(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw JsonError("empty JSON text");
  const auto located = [text](const std::string& fallback) {
    detail::FailureLocator locator(kMaxDepth);
    (void)Value::sax_parse(text.data(), text.data() + text.size(), &locator);
    if (locator.message.empty()) return JsonError(fallback);
    return JsonError(locator.path.empty() ? locator.message : "'" + locator.path + "': " + locator.message);
  };
  if (!detail::WithinDepth(text, kMaxDepth)) throw located("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    return Value::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw located(std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace detail

template <class T>
T Parse(std::string_view text) {
  {
    detail::QuickTree tree;
    if (tree.Parse(text, kMaxDepth)) {
      const detail::Node& top = tree.nodes()[0];
      if (!(Record<T> || detail::IsStringMap<T>::value) || top.kind == detail::Node::kObject) {
        try {
          T out{};
          detail::QuickRead(detail::QuickSource{tree.nodes()}, 0, out);
          return out;
        } catch (const detail::QuickFail&) {
        }
      }
    }
  }
  return FromValue<T>(detail::ParseValueSlowly(text));
}

// A JSON value not read yet: a Value, or a place in a text parsed and kept as parsed, which
// is read straight into the record its reader names, with no Value made in between. Reading
// gives what FromValue gives for the Value the text makes, errors alike. Copies are cheap and
// share what they hold, the parsed text living as long as any of them.
class LazyValue {
 public:
  LazyValue() = default;
  LazyValue(Value value) : value_(std::make_shared<const Value>(std::move(value))) {}
  LazyValue(std::shared_ptr<const detail::QuickDocument> document, uint32_t at)
      : document_(std::move(document)), at_(at) {}

  // The text parsed and kept; none when the quick road does not take it (malformed text,
  // lists and objects nested deeper than `maxDepth`, among others), for the caller to parse
  // as a Value and report as it always has.
  static std::optional<LazyValue> Parse(std::string_view text, size_t maxDepth = kMaxDepth);

  bool is_null() const;
  bool is_object() const;
  bool is_array() const;
  // An object's member (the last of repeated keys); none when it has none or is no object.
  std::optional<LazyValue> find(std::string_view key) const;
  // A list's items in order; none when it is no list.
  std::vector<LazyValue> items() const;

  // The value as ParseValue gives it.
  Value ToValue() const;

  // FromValue<T>(ToValue()), without making the Value where the quick road takes the record.
  template <class T>
  T Read() const {
    if (!document_) return FromValue<T>(value_ ? *value_ : Value());
    try {
      T out{};
      detail::QuickRead(detail::QuickSource{document_->tree.nodes(), &document_}, at_, out);
      return out;
    } catch (const detail::QuickFail&) {
    }
    return FromValue<T>(ToValue());
  }

 private:
  std::shared_ptr<const detail::QuickDocument> document_;
  uint32_t at_ = 0;
  std::shared_ptr<const Value> value_;
};

// The wire form of a value.
template <class T>
OrderedValue ToValue(const T& value) {
  return detail::Write(value);
}

// The same as Value(ToValue(value)), for a reader that needs no key order.
template <class T>
Value ToPlainValue(const T& value) {
  return detail::WritePlain(value);
}

template <class T>
std::string Dump(const T& value) {
  return detail::Write(value).dump();
}

}  // namespace engine::json

#define BURROW_JSON_DETAIL_FIELD(member) ::engine::json::Field{#member, &BurrowJsonSelf::member},

// Declares the JSON fields of a record, in order; put it inside the record.
#define BURROW_JSON_RECORD(Type, ...)                                          \
  using BurrowJsonSelf = Type;                                                         \
  static auto JsonFields() {                                                   \
    return std::tuple{NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BURROW_JSON_DETAIL_FIELD, __VA_ARGS__))}; \
  }

#define BURROW_JSON_DETAIL_ENUM(member) std::pair{BurrowJsonEnum::member, #member},

// Declares the member names of an enumeration; put it in the enumeration's namespace, after it.
#define BURROW_JSON_ENUM(Enum, ...)                                                       \
  [[maybe_unused]] inline auto JsonEnumNames(Enum) {                                      \
    using BurrowJsonEnum = Enum;                                                                  \
    return std::array{NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BURROW_JSON_DETAIL_ENUM, __VA_ARGS__))}; \
  }

// A record without fields.
#define BURROW_JSON_EMPTY_RECORD(Type) \
  static auto JsonFields() { return std::tuple<>{}; }
