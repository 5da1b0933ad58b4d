// ICU behind the functions of engine/Unicode.h, built as the module burrow-icu.so. It needs
// nothing of the executable's, only ICU.

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/regex.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/Unicode.h"

namespace {

using engine::NumberFormatInfo;

icu::Locale LocaleOf(const std::string& localeId) {
  return localeId.empty() ? icu::Locale::getDefault() : icu::Locale(localeId.c_str());
}

// ICU carries its own locale data, so the separators are right for any locale without
// glibc's locale packages installed, and the process-wide C locale is never touched.
NumberFormatInfo NumberFormatFor(const std::string& localeId) {
  // Every failure below returns this whole, so a caller never gets a mix of ICU's values and
  // defaults.
  const NumberFormatInfo fallback;
  const icu::Locale locale = LocaleOf(localeId);
  if (locale.isBogus()) return fallback;

  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return fallback;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  // The cast gives null for a null format as well as for another kind of format, so one check
  // covers both.
  const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
  if (U_FAILURE(status) || !decimal) return fallback;

  NumberFormatInfo info;
  // toUTF8String appends to its argument, so the defaults have to be emptied first.
  info.decimalSeparator.clear();
  info.groupSeparator.clear();
  info.negativeSign.clear();
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(info.decimalSeparator);
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(info.groupSeparator);
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol).toUTF8String(info.negativeSign);
  // An empty group separator is accepted, but a number can't be written without a decimal
  // separator or minus sign.
  if (info.decimalSeparator.empty() || info.negativeSign.empty()) return fallback;

  info.groupSizes.clear();
  const int32_t primary = decimal->getGroupingSize();
  const int32_t secondary = decimal->getSecondaryGroupingSize();
  // Sizes run leftwards from the decimal separator. Sizes 3 and 2 give {3, 2}, as in 12,34,567; 3
  // with no different secondary gives {3}; no grouping leaves the list empty.
  if (decimal->isGroupingUsed() && primary > 0) {
    info.groupSizes.push_back(primary);
    if (secondary > 0 && secondary != primary) info.groupSizes.push_back(secondary);
  }
  return info;
}

std::optional<std::string> ShortDate(int64_t epochMs, const std::string& timeZoneId, const std::string& localeId) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, LocaleOf(localeId)));
  if (!format) return std::nullopt;
  // The format takes ownership of the zone, so it must not be deleted here. ICU turns an id it
  // doesn't know into a zone that behaves as GMT.
  if (!timeZoneId.empty()) format->adoptTimeZone(icu::TimeZone::createTimeZone(timeZoneId.c_str()));
  icu::UnicodeString text;
  // UDate is a double counting milliseconds since the epoch, so the value needs no scaling.
  format->format(static_cast<UDate>(epochMs), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool IsAlphanumeric(char32_t c) { return u_isalnum(static_cast<UChar32>(c)); }

// The length is passed explicitly, so the view needs no terminating null. Malformed bytes become
// U+FFFD instead of failing.
icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::optional<std::string> ReplaceAll(std::string_view pattern, std::string_view text, std::string_view replacement,
                                      std::string& error) {
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexMatcher matcher(FromUtf8(pattern), 0, status);
  if (U_FAILURE(status)) {
    error = std::string("bad pattern: ") + u_errorName(status);
    return std::nullopt;
  }
  // The matcher refers to this string without copying it, so it must be a named local that
  // outlives replaceAll.
  const icu::UnicodeString input = FromUtf8(text);
  matcher.reset(input);
  // The replacement is a template: $1 stands for the first captured group and a backslash makes
  // the next character literal. Pattern (a)(b) with $2$1 turns "ab" into "ba"; naming a group the
  // pattern lacks sets a failing status.
  const icu::UnicodeString replaced = matcher.replaceAll(FromUtf8(replacement), status);
  if (U_FAILURE(status)) {
    error = std::string("replacing failed: ") + u_errorName(status);
    return std::nullopt;
  }
  std::string out;
  replaced.toUTF8String(out);
  return out;
}

// The root locale, so that a Turkish or Lithuanian default never changes how names map.
std::string ToLower(std::string_view text) {
  icu::UnicodeString s = FromUtf8(text);
  s.toLower(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

// The result may be longer than the input in characters: "ß" becomes "SS".
std::string ToUpper(std::string_view text) {
  icu::UnicodeString s = FromUtf8(text);
  s.toUpper(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

// UnicodeString stores UTF-16, so its length is already the count of code units.
size_t Utf16Length(std::string_view text) { return static_cast<size_t>(FromUtf8(text).length()); }

// The order must follow the members of UnicodeFunctions. ToLower and ToUpper have the same
// signature, so swapping them would still compile.
constexpr engine::unicode::UnicodeFunctions kFunctions{&NumberFormatFor, &ShortDate, &IsAlphanumeric, &ReplaceAll,
                                                       &ToLower,         &ToUpper,   &Utf16Length};
constexpr engine::unicode::UnicodeModule kModule{engine::unicode::kUnicodeModuleAbi, &kFunctions};

}  // namespace

// C linkage keeps the symbol unmangled, so it matches the entry name given in engine/Unicode.cpp.
// The returned table is static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const engine::unicode::UnicodeModule* burrow_unicode_module() {
  return &kModule;
}
