#pragma once

// JSON text to JSON text, without building a Value on the way.

#include <memory>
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

// MinifiedText for many texts in a row, its parser's buffers kept from one to the next.
class Minifier {
 public:
  Minifier();
  ~Minifier();
  Minifier(const Minifier&) = delete;
  Minifier& operator=(const Minifier&) = delete;

  std::string Minified(std::string_view text);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine::json
