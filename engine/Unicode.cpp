#include "engine/Unicode.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Module.h"

namespace engine::unicode {
namespace {

// The module's functions, opened once; null when it can't be (said once, as an error).
const UnicodeFunctions* Functions() {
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

std::optional<std::string> ReplaceAll(std::string_view pattern, std::string_view text, std::string_view replacement,
                                      std::string& error) {
  if (const UnicodeFunctions* f = Functions()) return f->replaceAll(pattern, text, replacement, error);
  error = "the ICU module could not be opened";
  return std::nullopt;
}

}  // namespace engine::unicode
