#pragma once

// What the client asks of ICU. ICU comes as a module (burrow-icu.so, built beside the
// executable) opened the first time one of these is called, so that a run that never
// formats a date, checks a name or cleans a text for translation never loads ICU's
// libraries and data. Safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Application.h"

namespace engine::unicode {

// How the locale ("" for the process's default) writes numbers; the defaults when ICU
// doesn't know the locale.
NumberFormatInfo NumberFormatFor(const std::string& localeId);

// The short date of `epochMs` in the locale ("": the default) and time zone ("": the
// default); none when ICU has no date format for the locale.
std::optional<std::string> ShortDate(int64_t epochMs, const std::string& timeZoneId, const std::string& localeId);

// Whether the code point is a letter or a digit of any script.
bool IsAlphanumeric(char32_t c);

// The lower- and upper-case forms of a UTF-8 text by the root locale's rules, for every
// script (Cyrillic, accented Latin, Greek...); letters without case are unaffected. Without
// the module only ASCII letters change.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// How many UTF-16 code units the UTF-8 text takes (a code point past U+FFFF takes two).
size_t Utf16Length(std::string_view text);

// `text` with every match of the regular expression `pattern` replaced by `replacement`;
// none with `error` set when the pattern is bad or the module can't be opened.
std::optional<std::string> ReplaceAll(std::string_view pattern, std::string_view text, std::string_view replacement,
                                      std::string& error);

// The module's side: one table of the functions above, handed out by its entry.
struct UnicodeFunctions {
  NumberFormatInfo (*numberFormatFor)(const std::string& localeId);
  std::optional<std::string> (*shortDate)(int64_t epochMs, const std::string& timeZoneId,
                                          const std::string& localeId);
  bool (*isAlphanumeric)(char32_t c);
  std::optional<std::string> (*replaceAll)(std::string_view pattern, std::string_view text,
                                           std::string_view replacement, std::string& error);
  std::string (*toLower)(std::string_view text);
  std::string (*toUpper)(std::string_view text);
  size_t (*utf16Length)(std::string_view text);
};

// Changed whenever the table or the records it passes change, so that a module of another
// build is refused rather than called.
inline constexpr int kUnicodeModuleAbi = 2;

struct UnicodeModule {
  int abi;
  const UnicodeFunctions* functions;
};

}  // namespace engine::unicode
