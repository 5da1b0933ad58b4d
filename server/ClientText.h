#pragma once

// Text from a client as messages and log lines may show it: cut to a fixed length and kept
// on one line of printable text, whatever bytes were sent.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::server {

// Values (ids, names, codes) and whole lists of them.
inline constexpr size_t kClientTextMax = 80;
inline constexpr size_t kClientListMax = 240;

// At most `max` characters of escaped text, then "..." when some of `text` is left out.
// Kept as sent: printable ASCII but '\', and valid UTF-8 past it. Escaped: '\' as "\\",
// line breaks and tabs as \n \r \t, other control bytes, DEL and bytes of no valid UTF-8
// sequence as \xHH, and the control and line-separating code points past ASCII (U+0080 to
// U+009F, U+2028, U+2029) as \uHHHH. An escape is never split by the cut.
std::string Shorten(std::string_view text, size_t max = kClientTextMax);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or points past U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace platform::server
