/*
 * Runs tables of UTF-8 texts through the public case and length functions. The Cyrillic, Greek and
 * accented case rows need the ICU module, since the fallback changes ASCII letters only.
 */
#include "engine/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::unicode {
namespace {

struct CaseRow {
  const char* text;
  const char* lower;
  const char* upper;
};

TEST(UnicodeCase, MapsEveryScriptWithCaseAndLeavesTheOthers) {
  const CaseRow rows[] = {
      {"Ivan", "ivan", "IVAN"},
      {"Сержант", "сержант", "СЕРЖАНТ"},     // Cyrillic
      {"ÉlodieÑuñez", "élodieñuñez", "ÉLODIEÑUÑEZ"},
      {"Ωmega", "ωmega", "ΩMEGA"},
      {"さくら", "さくら", "さくら"},           // kana has no case
      {"하늘Sky", "하늘sky", "하늘SKY"},
      {"龍王", "龍王", "龍王"},
      {"مريم", "مريم", "مريم"},
      {"x9_☠", "x9_☠", "X9_☠"},
      {"", "", ""},
  };
  for (const CaseRow& row : rows) {
    // Adds the row's text to a failure message, which would otherwise not tell which row failed.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ToLower(row.text), row.lower);
    EXPECT_EQ(ToUpper(row.text), row.upper);
  }
  // Bytes that are no UTF-8 come back as the replacement character, not as a crash.
  EXPECT_EQ(ToLower("\xff" "A"), "\xEF\xBF\xBD" "a");
}

TEST(UnicodeUtf16Length, CountsUnitsNotBytesOrCodePoints) {
  // "Жора" is 8 bytes but 4 units, and "a😀b" is 3 code points but 4 units.
  const std::pair<const char*, size_t> rows[] = {
      {"", 0}, {"abc", 3}, {"Жора", 4}, {"さくら", 3}, {"☠☠", 2}, {"a😀b", 4}, {"凸凸", 2}, {"é", 1}, {"\xff", 1},
  };
  for (const auto& [text, units] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utf16Length(text), units);
  }
}

}  // namespace
}  // namespace engine::unicode
