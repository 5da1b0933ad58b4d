#pragma once

// JSON text to JSON text, without building a Value on the way.

#include <string>
#include <string_view>

namespace engine::json {

// The compact text of a JSON text, exactly as ParseValue(text).dump() writes it (keys
// sorted, the last of repeated keys kept); fails as ParseValue does.
std::string CompactText(std::string_view text);

// The text without the white space between its tokens (and without a byte-order mark), its
// keys, repeated ones and escapes kept as written: much cheaper than CompactText where the
// order of keys doesn't matter. Fails as ParseValue does.
std::string MinifiedText(std::string_view text);

}  // namespace engine::json
