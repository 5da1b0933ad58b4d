/*
 * Checks bytes for valid UTF-8 and turns them into bounded, escaped text. Shorten and IsUtf8 both
 * walk the input from the front and ask Utf8Sequence how far to step at bytes from 0x80 up. A
 * malformed byte ends IsUtf8 with false, while Shorten escapes it and goes on.
 */
#include "server/ClientText.h"

#include <cstdint>
#include <cstdio>

namespace platform::server {
namespace {

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when there is none
// (overlong forms, surrogates and points past U+10FFFF are none).
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, point = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, point = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, point = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // Both callers pass `at` below text.size(), so the subtraction can't wrap. For a\xc3, 1 byte is
  // left at index 1 where 2 are needed, which gives 0.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(at + i) & 0x3f);
  }
  // The lead byte alone doesn't settle this: \xed\xa0\x80 decodes to 0xd800 and \xf4\x90\x80\x80
  // to 0x110000.
  if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return length;
}

std::string Hex(const char* format, unsigned value) {
  char out[12];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    char32_t point = 0;
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const size_t used = Utf8Sequence(text, at, point)) {
      at += used;
    } else {
      return false;
    }
  }
  return true;
}

std::string Shorten(std::string_view text, size_t max) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::string piece;
    size_t used = 1;
    if (c == '\\') {
      piece = "\\\\";
    } else if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c >= ' ' && c < 0x7f) {
      piece.assign(1, static_cast<char>(c));
    } else if (c < 0x80) {
      piece = Hex("\\x%02x", c);
    } else {
      char32_t point = 0;
      used = Utf8Sequence(text, at, point);
      if (used == 0) {
        // Steps over one byte only, so the next byte is tried as a fresh start.
        used = 1;
        piece = Hex("\\x%02x", c);
      } else if (point <= 0x9f || point == 0x2028 || point == 0x2029) {
        piece = Hex("\\u%04x", static_cast<unsigned>(point));
      } else {
        piece.assign(text.substr(at, used));
      }
    }
    // Stops at the first piece that doesn't fit, so the output stands for an unbroken prefix:
    // abc\n at 4 would reach 5 and stays abc.
    if (out.size() + piece.size() > max) break;
    out += piece;
    at += used;
  }
  if (at < text.size()) out += "...";
  return out;
}

}  // namespace platform::server
