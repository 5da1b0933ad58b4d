/*
 * Pins the fixed tables the name generators draw from: row counts, lengths, scripts, nation lists,
 * decorations, country codes and alliance names. Nothing here draws at random; the tests read
 * whole tables and compare them with literals or with shares of their rows. Lengths are counted in
 * UTF-16 units, while the script checks decode the UTF-8 bytes with the helpers below. Editing a
 * table means editing the numbers here with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Unicode.h"
#include "names/AllianceNameGenerator.h"
#include "names/BotNameGenerator.h"
#include "names/CountryCode.h"
#include "names/StringDecorators.h"

namespace burrow {
namespace {

using engine::unicode::Utf16Length;

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the text holds a code point in [from, to].
bool HasCodePointIn(std::string_view s, char32_t from, char32_t to) {
  // Decodes one code point per turn and expects well-formed UTF-8. The lead byte gives the length
  // n and the top bits: bytes E3 81 82 start with cp 3 and n 3, then become 0xC1 and 0x3042, a
  // kana.
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t n;
    if (c < 0x80) cp = c, n = 1;
    else if (c < 0xE0) cp = c & 0x1F, n = 2;
    else if (c < 0xF0) cp = c & 0x0F, n = 3;
    else cp = c & 0x07, n = 4;
    // Each continuation byte adds its low six bits. The bound on i + k keeps a sequence cut off at
    // the end from reading past the text.
    for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (cp >= from && cp <= to) return true;
    i += n;
  }
  return false;
}

// The test is a plain function pointer, so only lambdas that capture nothing can be passed. Rows
// must not be empty, or 0.0 / 0.0 gives NaN and the comparisons fail.
double Share(const std::vector<std::string>& rows, bool (*test)(std::string_view)) {
  return static_cast<double>(std::count_if(rows.begin(), rows.end(), test)) / static_cast<double>(rows.size());
}

struct TableRow {
  NameTable table;
  size_t rows;
  size_t minUnits, maxUnits;
};

TEST(NameTables, RowCountsAndLengthsInUtf16Units) {
  const TableRow rows[] = {
      {NameTable::Generic, 691, 3, 12},          {NameTable::JP, 418, 1, 10},
      {NameTable::SimplifiedChinese, 301, 4, 13}, {NameTable::TraditionalChinese, 110, 2, 10},
      {NameTable::Cyrilic, 191, 3, 11},          {NameTable::Arabic, 215, 3, 12},
      {NameTable::German, 353, 3, 12},           {NameTable::English, 384, 2, 12},
      {NameTable::French, 214, 3, 12},           {NameTable::Spanish, 332, 3, 12},
      {NameTable::KR, 90, 2, 12},
  };
  size_t total = 0;
  for (const TableRow& row : rows) {
    // Adds the table's enum value to a failure message, since the loop shares its checks among
    // eleven tables.
    SCOPED_TRACE(static_cast<int>(row.table));
    const auto& table = BotNameGenerator::Table(row.table);
    EXPECT_EQ(table.size(), row.rows);
    total += table.size();
    for (const std::string& name : table) {
      EXPECT_GE(Utf16Length(name), row.minUnits) << name;
      EXPECT_LE(Utf16Length(name), row.maxUnits) << name;
      // A row that looked like a numbered name would pass for one.
      EXPECT_FALSE(name.starts_with("Player")) << name;
    }
  }
  EXPECT_EQ(total, 3299u);
}

TEST(NameTables, ScriptsOfEachTable) {
  const auto kana = [](std::string_view s) { return HasCodePointIn(s, 0x3040, 0x30FF); };
  const auto cjk = [](std::string_view s) { return HasCodePointIn(s, 0x4E00, 0x9FFF); };
  const auto hangul = [](std::string_view s) { return HasCodePointIn(s, 0xAC00, 0xD7A3); };
  const auto cyrillic = [](std::string_view s) { return HasCodePointIn(s, 0x0400, 0x04FF); };
  const auto arabic = [](std::string_view s) { return HasCodePointIn(s, 0x0600, 0x06FF); };
  const auto latinOnly = [](std::string_view s) { return IsAscii(s); };
  const auto digit = [](std::string_view s) { return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };

  const auto& jp = BotNameGenerator::Table(NameTable::JP);
  EXPECT_NEAR(Share(jp, latinOnly), 1.0 / 6, 0.06);
  // Spells out both ranges again because a lambda using kana and cjk would need a capture.
  // Near-equality at 1e-9 means exact agreement here, as one row of 418 weighs about 0.0024: each
  // row is either plain ASCII or holds kana or Chinese characters.
  EXPECT_NEAR(Share(jp, [](std::string_view s) { return HasCodePointIn(s, 0x3040, 0x30FF) || HasCodePointIn(s, 0x4E00, 0x9FFF); }),
              1.0 - Share(jp, latinOnly), 1e-9);
  EXPECT_GT(Share(jp, kana), 0.4);
  const auto& simplified = BotNameGenerator::Table(NameTable::SimplifiedChinese);
  EXPECT_NEAR(Share(simplified, latinOnly), 2.0 / 3, 0.08);
  // Again an exact split: a row without Chinese characters must be plain ASCII, so a stray
  // accented letter in such a row fails here.
  EXPECT_NEAR(Share(simplified, cjk), 1.0 - Share(simplified, latinOnly), 1e-9);
  EXPECT_GT(Share(simplified, digit), 0.4);
  EXPECT_GT(Share(BotNameGenerator::Table(NameTable::TraditionalChinese), cjk), 0.4);
  const auto& cyrilic = BotNameGenerator::Table(NameTable::Cyrilic);
  EXPECT_GT(Share(cyrilic, cyrillic), 0.75);
  EXPECT_GT(Share(cyrilic, latinOnly), 0.05);
  EXPECT_NEAR(Share(BotNameGenerator::Table(NameTable::Arabic), arabic), 0.10, 0.05);
  const auto& kr = BotNameGenerator::Table(NameTable::KR);
  EXPECT_NEAR(Share(kr, hangul), 0.5, 0.15);
  EXPECT_NEAR(Share(kr, latinOnly), 1.0 - Share(kr, hangul), 1e-9);
  // For 90 rows the integer limit is 67, so at most 66 names may differ.
  EXPECT_LT(std::set<std::string>(kr.begin(), kr.end()).size(), kr.size() * 3 / 4);  // many repeats
  for (NameTable t : {NameTable::Generic, NameTable::German, NameTable::English, NameTable::French, NameTable::Spanish}) {
    const auto& rows = BotNameGenerator::Table(t);
    // Shares can't be negative, so a sum of exactly 0.0 means that none of the rows holds any of
    // the four scripts.
    EXPECT_EQ(Share(rows, cjk) + Share(rows, kana) + Share(rows, hangul) + Share(rows, arabic), 0.0) << static_cast<int>(t);
  }
  for (NameTable t : {NameTable::French, NameTable::Spanish, NameTable::Generic}) {
    EXPECT_GT(Share(BotNameGenerator::Table(t), digit), 0.05) << static_cast<int>(t);
  }
  // Some generic tags use accented or look-alike letters.
  EXPECT_GT(Share(BotNameGenerator::Table(NameTable::Generic), [](std::string_view s) { return !IsAscii(s); }), 0.05);
}

TEST(NameTables, NationTablesInTheirOrder) {
  // Repeats are weights, because a code is drawn by its position in the list: RU fills 5 of the 18
  // Cyrillic places, DE 5 of the 6 German ones. Removing a repeat changes how often its nation
  // appears.
  const std::pair<NationTable, std::string> rows[] = {
      {NationTable::Cyrilic, "RU RU RU RU RU KZ UA BY CZ PL SK BG MK SI RS HR ME BA"},
      {NationTable::Arabic, "BH EG IQ JO KW LB MR MA OM PS QA SA SO SD TN AE YE"},
      {NationTable::French, "FR FR FR FR CA CA CH"},
      {NationTable::English, "US US US US GB GB CA AU"},
      {NationTable::German, "DE DE DE DE DE CH"},
      {NationTable::SimplifiedChinese, "CN CN CN CN CN SG SG US"},
      {NationTable::TraditionalChinese, "TW HK HK MY MY"},
      {NationTable::Spanish, "CL ES AR MX CO UY PE PR VE BO CR EC DO SV GT HN PA PY US"},
  };
  for (const auto& [table, codes] : rows) {
    std::string joined;
    for (const std::string& code : BotNameGenerator::Nations(table)) joined += (joined.empty() ? "" : " ") + code;
    EXPECT_EQ(joined, codes);
  }
}

TEST(NameTables, DecoratorsInTheirOrder) {
  const std::vector<std::string_view> expected{
      "-",  "_-", "__", "_",  "•",  "••", ".",  "♡",   "♡♡", "♤",  "♤♤", "✯",  "✯✯", "✪",  "®",  "￦", "•",
      "#",  "♤",  "☢",  "☢☢", "☆",  "=☆=", "★", "★★", "†",  "††", "☣",  "☣☣", "☠",  "☠☠", "☭",  "☭☭", "☪",
      "☪☪", "☬",  "☬☬", "☫",  "☫☫", "☯",  "☯☯", "☮",  "☮☮", "✞",  "✞✞", "X",  "Xx", "xXx", "×",  "××", "☥",
      "☥☥", "€",  "€€", "凸", "凸凸", "~", "~~", "*",   "**", "✈",  "✈✈", "✇",  "✠",  "✠✠", "❀",  "✇",  "☃",
      "❂",  "♪",  "♫",  "☺",  "☻",  "♘",  "♖",  "☄",  "™",  "〆", "✴",
  };
  const auto& decorators = StringDecorators::Decorators();
  // Stops the test on a wrong size, since the index pairs below would otherwise read past a
  // shorter table.
  ASSERT_EQ(decorators.size(), 79u);
  EXPECT_EQ(decorators, expected);
  // The signs •, ♤ and ✇ each stand in the table twice, at these indices.
  for (auto [a, b] : {std::pair{4, 16}, {9, 18}, {62, 66}}) {
    EXPECT_EQ(decorators[a], decorators[b]);
  }
}

TEST(NameTables, CountryCodesInTheirOrder) {
  // A code's place here is also its slot in FlagsManager::flags, so moving one would hand images
  // to other codes.
  const std::string expected =
      "AE AF AG AL AM AN AQ AR AS AT AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BW BY BZ CA CD CF CG CH CI "
      "CK CL CM CN CO CR CU CV CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FM FO FR GA GB GD GE GG GH GI GL GM "
      "GN GP GQ GR GT GU GW GY HK HN HR HT HU ID IE IL IM IN IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ "
      "LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MG MH MK ML MM MN MO MQ MR MS MT MU MV MW MX MY MZ NA NC NE NG NI "
      "NL NO NP NR NZ OM PA PE PF PG PH PK PL PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SI SK SL SM SN SO SR "
      "ST SV SY SZ TC TD TG TH TJ TL TM TN TO TR TT TV TW TZ UA UG UN US UY UZ VA VC VE VG VN VU WS YE ZA ZM ZW A1 A2 "
      "A3 A4 A5 A6 A7 A8";
  std::string joined;
  for (std::string_view code : CountryCodeNames()) joined += (joined.empty() ? "" : " ") + std::string(code);
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(CountryCodeNames().size(), 228u);
  // The members' values agree with the names.
  const std::pair<CountryCode, int> values[] = {{CountryCode::AE, 0},   {CountryCode::AF, 1},   {CountryCode::JP, 99},
                                                {CountryCode::UN, 205}, {CountryCode::US, 206}, {CountryCode::ZW, 219},
                                                {CountryCode::A1, 220}, {CountryCode::A8, 227}};
  for (const auto& [code, value] : values) {
    EXPECT_EQ(static_cast<int>(code), value);
    EXPECT_EQ(CountryCodeName(code), CountryCodeNames()[static_cast<size_t>(value)]);
  }
  EXPECT_EQ(CountryCodeName(CountryCode::UN), "UN");
  // 228 is one past A8 and still fits the enum's uint8_t, so the cast yields a value with no name.
  EXPECT_EQ(CountryCodeName(static_cast<CountryCode>(228)), "");
}

TEST(NameTables, AllianceNames) {
  const auto& rows = AllianceNameGenerator::GenericNames();
  ASSERT_EQ(rows.size(), 672u);
  size_t shortRows = 0, withDigit = 0, withBlank = 0, withPunctuation = 0;
  for (const std::string& name : rows) {
    EXPECT_GE(Utf16Length(name), 3u) << name;
    EXPECT_LE(Utf16Length(name), 14u) << name;
    shortRows += Utf16Length(name) <= 8;
    withDigit += std::any_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    withBlank += name.find(' ') != std::string::npos;
    withPunctuation += name.find_first_of("._-&!:^<>") != std::string::npos;
  }
  // Allows 269 to 403 short rows out of 672. Eight units is the longest name that can be
  // decorated, so this share also bears on how often decoration is possible.
  EXPECT_NEAR(static_cast<double>(shortRows) / rows.size(), 0.5, 0.1);
  EXPECT_GT(withDigit, 20u);
  EXPECT_GT(withBlank, 20u);
  EXPECT_GT(withPunctuation, 20u);
  // A set keeps one copy of each name, so it comes out smaller once at least one row repeats.
  EXPECT_LT(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());  // some repeat
}

}  // namespace
}  // namespace burrow
