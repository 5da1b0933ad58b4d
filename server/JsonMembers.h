#pragma once

// The top-level members of a stored JSON object, read and replaced in its text without
// parsing or writing the rest, so that changing two numbers of a large record costs two
// numbers.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace platform::server {

// What Value::dump() writes for `value`, written faster: texts of plain characters and whole
// numbers directly, anything else (escapes, other characters, fractions) by dump itself.
std::string Dumped(const engine::json::Value& value);
void AppendDumped(std::string& out, const engine::json::Value& value);

struct MemberText {
  std::string key;   // unescaped
  size_t begin = 0;  // where the member's key starts in the object's text
  size_t value = 0;  // where its value starts
  size_t end = 0;    // just past its value
};

// The members of `text`, in their order; none when it is not a well-formed JSON object or
// holds a key twice (the caller then reads it whole).
std::optional<std::vector<MemberText>> ObjectMembers(std::string_view text);
// The same for a text known to be well-formed JSON, without checking it again.
std::optional<std::vector<MemberText>> WellFormedObjectMembers(std::string_view text);

// The members of `names` among `members` (those there are), as an object; throws
// engine::json::JsonError as ParseValue does.
engine::json::Value PickMembers(std::string_view text, const std::vector<MemberText>& members,
                                std::initializer_list<std::string_view> names);

// `text` (an object whose ObjectMembers are `members`) with the members of `changes` (an
// object) written over it: one it has is replaced where it stands, one it lacks goes before
// the first member whose key sorts after its own. A text that Value::dump wrote stays what
// dump would write for the result.
std::string WithMembers(std::string_view text, const std::vector<MemberText>& members,
                        const engine::json::Value& changes);

// `text` (well-formed JSON that parses to `before`) rewritten to hold `after`: the parts that
// differ are written anew, the rest is kept as it stands, so that changing one entry of a
// long list costs that entry. A text that Value::dump wrote for `before` becomes what dump
// writes for `after`.
std::string RewrittenText(std::string_view text, const engine::json::Value& before,
                          const engine::json::Value& after);

// `text` (well-formed JSON, an object parsed to `value` but for the entries `changed` of its
// list member `list`) with those entries written anew from `value` and the rest kept as it
// stands; none when the text's members or the list's length differ from `value`'s.
std::optional<std::string> WithEntries(std::string_view text, const engine::json::Value& value,
                                       std::string_view list, const std::vector<size_t>& changed);

}  // namespace platform::server
