/*
 * Forwards text and locale calls to a table of function pointers supplied by a separately opened
 * ICU module. Each public function asks Functions() first and uses a simpler rule or an empty
 * result when that returns null. The first call settles the answer for the life of the process, so
 * a failed opening is not tried again.
 */
#include "engine/Unicode.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Module.h"

namespace engine::unicode {
namespace {

// The module's functions, opened once; null when it can't be (said once, as an error).
const UnicodeFunctions* Functions() {
  // A function-local static is initialised once: threads arriving during the first call wait for
  // it, and later ones reuse the result.
  static const UnicodeFunctions* const functions = []() -> const UnicodeFunctions* {
    static const ModuleKind kKind{"ICU module", "an", "burrow_unicode_module"};
    std::string error;
    std::string path = BesideExecutable("burrow-icu.so", error);
    // Executables of the build other than the client (tests, the server) use the client's.
    if (!path.empty() && !std::filesystem::exists(path)) path = BURROW_MODULE_DIR "/burrow-icu.so";
    void* handle = nullptr;
    void* entry = path.empty() ? nullptr : OpenModule(path, kKind, handle, error);
    if (entry) {
      const UnicodeModule* module = reinterpret_cast<const UnicodeModule* (*)()>(entry)();
      // The number is compared before the table is used, because a table laid out differently
      // would send calls through the wrong pointers.
      if (module && module->abi == kUnicodeModuleAbi && module->functions) return module->functions;
      error = "'" + path + "' comes from another build";
    }
    Log::Error("Unicode: " + error + "; numbers, dates and names fall back to plain ASCII rules");
    return nullptr;
  }();
  return functions;
}

}  // namespace

NumberFormatInfo NumberFormatFor(const std::string& localeId) {
  const UnicodeFunctions* f = Functions();
  return f ? f->numberFormatFor(localeId) : NumberFormatInfo{};
}

std::optional<std::string> ShortDate(int64_t epochMs, const std::string& timeZoneId, const std::string& localeId) {
  const UnicodeFunctions* f = Functions();
  return f ? f->shortDate(epochMs, timeZoneId, localeId) : std::nullopt;
}

bool IsAlphanumeric(char32_t c) {
  if (const UnicodeFunctions* f = Functions()) return f->isAlphanumeric(c);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string ToLower(std::string_view text) {
  if (const UnicodeFunctions* f = Functions()) return f->toLower(text);
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 sequences are 0x80 or above, so they never fall in this range and
    // pass through whole.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ToUpper(std::string_view text) {
  if (const UnicodeFunctions* f = Functions()) return f->toUpper(text);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  if (const UnicodeFunctions* f = Functions()) return f->utf16Length(text);
  // Lead bytes only: one unit each, two for a four-byte sequence.
  size_t units = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx. "a😀b" is 61, F0 9F 98 80, 62: its lead bytes add
    // 1 + 2 + 1 = 4 units.
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::optional<std::string> ReplaceAll(std::string_view pattern, std::string_view text, std::string_view replacement,
                                      std::string& error) {
  if (const UnicodeFunctions* f = Functions()) return f->replaceAll(pattern, text, replacement, error);
  error = "the ICU module could not be opened";
  return std::nullopt;
}

}  // namespace engine::unicode
