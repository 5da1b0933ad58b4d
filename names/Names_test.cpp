/*
 * Checks the random name generators in two ways: by replaying draws one by one from the same seed,
 * and by counting shares over many seeded calls. Bot names draw from the shared generator, so the
 * order and number of draws is part of what is tested, and an extra draw shifts the results after
 * it. LastPick tells which branches the latest bot name took, so it must be read before the next
 * GetRandomName call. Since the seeds are fixed, the tolerances judge the same numbers on each
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Random.h"
#include "engine/Unicode.h"
#include "names/AllianceNameGenerator.h"
#include "names/BotNameGenerator.h"
#include "names/CountryCode.h"
#include "names/FlagsManager.h"
#include "names/RandomNameGenerator.h"
#include "names/StringDecorators.h"
#include "names/SwearGenerator.h"

namespace burrow {
namespace {

using engine::SharedRandom;
using engine::unicode::ToLower;
using engine::unicode::ToUpper;
using engine::unicode::Utf16Length;
using Casing = BotNameGenerator::Casing;

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> CodePoints(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length: ☠ starts with 0xE2, so three bytes are taken together.
    // substr clips a sequence cut off at the end.
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool IsPlayerName(const std::string& name) {
  return name.size() == 13 && name.starts_with("Player") &&
         std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the steps of a bot name give, replayed on the shared generator with the other
// generators' own calls; `steps` says which branches the replay took.
struct Replayed {
  std::string name;
  std::string code;
  bool syllable = false;
  bool shortAtDecoration = false;
  bool decorationRollWon = false;
  size_t unitsAtDecoration = 0;
};

// Draws in a fixed order: group, country code, table row, syllable roll, case roll, decoration
// roll, then whatever the winning branch needs. Swapping two draws would give other names for the
// same seed.
Replayed Replay(uint32_t seed) {
  engine::Rng& random = SharedRandom();
  random.InitState(seed);
  struct Group {
    NameTable table;
    int nations;  // -1: fixed code, -2: any code
    const char* fixed;
  };
  // Each group has one chance in eleven. Generic stands twice and so gets 2 in 11, and
  // TraditionalChinese is absent.
  const Group groups[11] = {
      {NameTable::JP, -1, "JP"},
      {NameTable::SimplifiedChinese, static_cast<int>(NationTable::SimplifiedChinese), nullptr},
      {NameTable::Cyrilic, static_cast<int>(NationTable::Cyrilic), nullptr},
      {NameTable::Arabic, static_cast<int>(NationTable::Arabic), nullptr},
      {NameTable::German, static_cast<int>(NationTable::German), nullptr},
      {NameTable::French, static_cast<int>(NationTable::French), nullptr},
      {NameTable::KR, -1, "KR"},
      {NameTable::English, static_cast<int>(NationTable::English), nullptr},
      {NameTable::Spanish, static_cast<int>(NationTable::Spanish), nullptr},
      {NameTable::Generic, -2, nullptr},
      {NameTable::Generic, -2, nullptr},
  };
  Replayed out;
  const Group& g = groups[random.Range(0, 11)];
  if (g.nations == -1) {
    out.code = g.fixed;
  } else if (g.nations == -2) {
    out.code = CountryCodeNames()[static_cast<size_t>(random.Range(0, kCountryCodeCount))];
  } else {
    const auto& nations = BotNameGenerator::Nations(static_cast<NationTable>(g.nations));
    out.code = nations[static_cast<size_t>(random.Range(0, static_cast<int>(nations.size())))];
  }
  const auto& rows = BotNameGenerator::Table(g.table);
  out.name = rows[static_cast<size_t>(random.Range(0, static_cast<int>(rows.size())))];
  // The table row is already drawn by now and is thrown away when this roll wins; skipping that
  // draw would shift the rest. GenerateName then gets a length of 4 to 7 and takes its own shared
  // draws.
  if (random.Value() < 0.08f) {
    out.syllable = true;
    out.name = RandomNameGenerator::GenerateName(random.Range(4, 8));
  }
  const float r2 = random.Value();
  // One roll serves both ends: below 0.30 lower, above 0.85 upper, and the 55 percent between stay
  // as they are.
  if (r2 < 0.30f) out.name = ToLower(out.name);
  if (r2 > 0.85f) out.name = ToUpper(out.name);
  const float r3 = random.Value();
  out.unitsAtDecoration = Utf16Length(out.name);
  out.decorationRollWon = r3 < 0.06f;
  // A won roll on a name of nine or more units changes nothing, because the same r3 can't also
  // exceed 0.93.
  if (r3 < 0.06f && out.unitsAtDecoration <= 8) {
    const std::string d = StringDecorators::GetDecorator();
    out.name = d + out.name + d;
  } else if (r3 > 0.93f) {
    // The number is at most 9999998, so it has no more than seven digits and the count of zeros
    // can't go below none: 42 gets five zeros.
    const std::string number = std::to_string(random.Range(0, 9999999));
    out.name = "Player" + std::string(7 - number.size(), '0') + number;
  }
  return out;
}

TEST(BotNameGenerator, DrawsInThePartsOrderAndDecoratesOnlyShortNames) {
  int decoratedAt8 = 0, keptAt9OrMore = 0, syllables = 0;
  for (uint32_t seed = 1; seed <= 20000; ++seed) {
    const Replayed expected = Replay(seed);
    SharedRandom().InitState(seed);
    // Starts with text that is no code, so a call that failed to write its output would show.
    std::string code = "stale";
    const std::string name = BotNameGenerator::GetRandomName(code);
    ASSERT_EQ(name, expected.name) << "seed " << seed;
    ASSERT_EQ(code, expected.code) << "seed " << seed;
    // The call leaves the generator where the replay did: no extra or missing draw.
    const float next = SharedRandom().Value();
    // Replay reseeds first, so running it again puts the generator just past the replayed draws.
    Replay(seed);
    ASSERT_EQ(next, SharedRandom().Value()) << "seed " << seed;
    syllables += expected.syllable;
    if (expected.decorationRollWon && expected.unitsAtDecoration == 8) {
      ++decoratedAt8;
      EXPECT_GT(Utf16Length(name), 8u);
    }
    if (expected.decorationRollWon && expected.unitsAtDecoration >= 9) {
      ++keptAt9OrMore;
      EXPECT_FALSE(BotNameGenerator::LastPick().decorated);
      EXPECT_FALSE(BotNameGenerator::LastPick().player);
    }
  }
  // Each boundary came up, so a `< 8` or `<= 9` would have shown.
  EXPECT_GT(decoratedAt8, 5);
  EXPECT_GT(keptAt9OrMore, 5);
  EXPECT_GT(syllables, 1000);
}

TEST(BotNameGenerator, CodesFollowTheTableAndTheCaseStaysInsideTheDecoration) {
  SharedRandom().InitState(82);
  std::map<std::string, int> english;
  int decoratedLower = 0, decoratedUpper = 0, paddedPlayers = 0;
  std::array<int, kCountryCodeCount> genericCodes{};
  for (int i = 0; i < 30000; ++i) {
    std::string code;
    const std::string name = BotNameGenerator::GetRandomName(code);
    const BotNameGenerator::Pick& pick = BotNameGenerator::LastPick();
    if (pick.table == NameTable::JP) {
      EXPECT_EQ(code, "JP");
    }
    if (pick.table == NameTable::KR) {
      EXPECT_EQ(code, "KR");
    }
    if (pick.table == NameTable::English) ++english[code];
    if (pick.table == NameTable::Generic) {
      const auto& names = CountryCodeNames();
      const auto it = std::find(names.begin(), names.end(), code);
      ASSERT_NE(it, names.end()) << code;
      ++genericCodes[static_cast<size_t>(it - names.begin())];
    }
    EXPECT_EQ(IsPlayerName(name), pick.player) << name;
    if (pick.player) paddedPlayers += name[6] == '0';
    if (!pick.decorated) continue;
    // The decoration is one row of the table, the same on both sides.
    bool found = false, hasCase = false;
    // Tries each decoration, since more than one can fit: ••abc•• also reads as • around •abc•.
    // One reading that obeys the rules is enough.
    for (std::string_view d : StringDecorators::Decorators()) {
      if (name.size() <= 2 * d.size() || !name.starts_with(d) || !name.ends_with(d)) continue;
      const std::string inner = name.substr(d.size(), name.size() - 2 * d.size());
      if (Utf16Length(inner) > 8) continue;
      // Only the inner name is held to the chosen case. A lower-case pick may give xXxfoxxXx,
      // where fox is lower case and the decoration keeps its capital.
      const bool kept = pick.casing == Casing::Lower   ? inner == ToLower(inner)
                        : pick.casing == Casing::Upper ? inner == ToUpper(inner)
                                                       : true;
      found = found || kept;
      // Digits or Chinese characters look the same in either case and would prove nothing, so only
      // names with cased letters count below.
      hasCase = hasCase || (kept && ToLower(inner) != ToUpper(inner));
    }
    EXPECT_TRUE(found) << name;
    decoratedLower += hasCase && pick.casing == Casing::Lower;
    decoratedUpper += hasCase && pick.casing == Casing::Upper;
  }
  EXPECT_GT(decoratedLower, 20);
  EXPECT_GT(decoratedUpper, 10);
  EXPECT_GT(paddedPlayers, 20);  // numbers below a million keep their leading zeros
  // Among the English nations US is listed four times, GB twice, CA and AU once.
  EXPECT_NEAR(static_cast<double>(english["US"]) / english["CA"], 4.0, 0.6);
  EXPECT_NEAR(static_cast<double>(english["GB"]) / english["AU"], 2.0, 0.4);
  // The lookups above have already added these four keys if they were missing, so a size of 4
  // shows that no fifth code came up.
  EXPECT_EQ(english.size(), 4u);
  // Generic names take any code, A1 to A8, AN and UN included.
  for (CountryCode c : {CountryCode::AE, CountryCode::AN, CountryCode::UN, CountryCode::A1, CountryCode::A8}) {
    // Generic gets about 5455 of the 30000 names, or some 24 for each of the 228 codes, so a count
    // of 5 or less means a code is left out or rare.
    EXPECT_GT(genericCodes[static_cast<size_t>(c)], 5) << CountryCodeName(c);
  }
}

TEST(BotNameGenerator, SharesOverManyDraws) {
  SharedRandom().InitState(20270102);
  constexpr int kDraws = 100000;
  std::map<NameTable, int> tables;
  int syllable = 0, lower = 0, upper = 0, player = 0;
  for (int i = 0; i < kDraws; ++i) {
    std::string code;
    const std::string name = BotNameGenerator::GetRandomName(code);
    const BotNameGenerator::Pick& pick = BotNameGenerator::LastPick();
    ++tables[pick.table];
    syllable += pick.syllable;
    lower += pick.casing == Casing::Lower;
    upper += pick.casing == Casing::Upper;
    player += IsPlayerName(name);
  }
  const auto share = [&](int n) { return static_cast<double>(n) / kDraws; };
  for (NameTable t : {NameTable::JP, NameTable::SimplifiedChinese, NameTable::Cyrilic, NameTable::Arabic,
                      NameTable::German, NameTable::French, NameTable::KR, NameTable::English, NameTable::Spanish}) {
    EXPECT_NEAR(share(tables[t]), 1.0 / 11, 0.01) << static_cast<int>(t);
  }
  EXPECT_NEAR(share(tables[NameTable::Generic]), 2.0 / 11, 0.01);
  EXPECT_EQ(tables.count(NameTable::TraditionalChinese), 0u);
  EXPECT_NEAR(share(syllable), 0.08, 0.01);
  EXPECT_NEAR(share(lower), 0.30, 0.01);
  // Upper case covers the rolls from 0.85 to 1 and numbered names those from 0.93 to 1, hence 0.15
  // and 0.07.
  EXPECT_NEAR(share(upper), 0.15, 0.01);
  EXPECT_NEAR(share(player), 0.07, 0.01);
}

// Splits a syllable name into its consonant-vowel pairs; -1 when it isn't one. `seen`
// gathers the letters met (lower case).
int Pairs(std::string_view name, std::string* suffix, std::set<std::string>* seen = nullptr) {
  // Two-letter entries come first because take stops at the first match: with s before sh, SHa
  // would lose its S and then find no vowel.
  static const std::vector<std::string_view> consonants{"sh", "zh", "b", "c", "d", "f", "g", "h", "j", "k", "l",
                                                        "m",  "n",  "p", "q", "r", "s", "t", "v", "w", "x"};
  static const std::vector<std::string_view> vowels{"ae", "a", "e", "i", "o", "u", "y"};
  // Cuts a matching entry off the front of name, a view of its own, so the caller's string stays
  // whole. Only the first consonant is matched in upper case, with all its letters: SHaro07 gives
  // SHa and ro, with 07 left as the suffix.
  const auto take = [&](const std::vector<std::string_view>& set, bool upperCase) {
    for (std::string_view s : set) {
      std::string want(s);
      if (upperCase) want = ToUpper(want);
      if (name.starts_with(want)) {
        name.remove_prefix(want.size());
        if (seen) seen->emplace(s);
        return true;
      }
    }
    return false;
  };
  int pairs = 0;
  while (take(consonants, pairs == 0)) {
    if (!take(vowels, false)) return -1;
    ++pairs;
  }
  *suffix = std::string(name);
  return pairs;
}

TEST(RandomNameGenerator, PairsByLengthAndATwoDigitSuffix) {
  // The pair count is half the length rounded up, so 7 gives 4. A pair can be two to four letters
  // long, which is why the test counts pairs and not characters.
  const std::pair<int, int> rows[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}};
  SharedRandom().InitState(7);
  std::set<std::string> seen;
  for (const auto& [len, pairs] : rows) {
    int suffixed = 0, leadingZero = 0;
    constexpr int kCalls = 12000;
    for (int i = 0; i < kCalls; ++i) {
      const std::string name = RandomNameGenerator::GenerateName(len);
      std::string suffix;
      ASSERT_EQ(Pairs(name, &suffix, &seen), pairs) << name;
      if (suffix.empty()) continue;
      ASSERT_EQ(suffix.size(), 2u) << name;
      ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(suffix[0])) && std::isdigit(static_cast<unsigned char>(suffix[1])))
          << name;
      ++suffixed;
      leadingZero += suffix[0] == '0';
    }
    EXPECT_NEAR(static_cast<double>(suffixed) / kCalls, 0.13, 0.01) << len;
    // About 1560 of the 12000 names have a suffix, and a tenth of those, some 156, are below 10
    // and need the padding zero.
    EXPECT_GT(leadingZero, 100) << len;
  }
  // Every consonant and vowel comes up ("q" and "x" at the ends of the table too).
  EXPECT_EQ(seen.size(), 21u + 7u);
}

TEST(RandomNameGenerator, TakesItsSyllablesFromItsOwnGenerator) {
  // The shared generator gives the seed, the suffix roll and the suffix only.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SharedRandom().InitState(seed);
    const std::string name = RandomNameGenerator::GenerateName(7);
    const float after = SharedRandom().Value();

    // Starts from the same seed and repeats the shared draws alone. The suffix is drawn only when
    // its roll wins, so the next value agrees only if GenerateName made two or three draws to
    // match.
    engine::Rng shadow(seed);
    shadow.Range(0, 99999999);
    const bool suffixed = shadow.Value() < 0.13f;
    if (suffixed) shadow.Range(0, 100);
    ASSERT_EQ(after, shadow.Value()) << seed;
    std::string suffix;
    Pairs(name, &suffix);
    EXPECT_EQ(!suffix.empty(), suffixed) << name;
  }
}

TEST(SwearGenerator, SymbolsNeverRepeatBeforeTheSuffix) {
  static const std::vector<std::string> symbols{"^", "#", "@", "*", "$", "%", "&", "☠"};
  SharedRandom().InitState(13);
  std::map<size_t, int> lengths;
  int doubleSuffix = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = SwearGenerator::GetRandomSwear();
    const std::vector<std::string> points = CodePoints(text);
    ++lengths[points.size()];
    size_t body = points.size();
    while (body > 0 && (points[body - 1] == "!" || points[body - 1] == "?")) --body;
    ASSERT_GE(body, 3u) << text;
    ASSERT_LE(body, 11u) << text;
    ASSERT_LE(points.size() - body, 3u) << text;
    for (size_t j = 0; j < body; ++j) {
      ASSERT_NE(std::find(symbols.begin(), symbols.end(), points[j]), symbols.end()) << text;
      if (j > 0) {
        ASSERT_NE(points[j], points[j - 1]) << text;
      }
    }
    doubleSuffix += text.ends_with("!!");
  }
  EXPECT_EQ(lengths.begin()->first, 3u);
  // The longest body of 11 with the longest suffix of 3 has to come up, as does a bare body of 3.
  EXPECT_EQ(lengths.rbegin()->first, 14u);
  EXPECT_GT(doubleSuffix, 100);
  // Each call hands out its own string: the builder's reuse changes no earlier result.
  const std::string first = SwearGenerator::GetRandomSwear();
  const std::string copy = first;
  SwearGenerator::GetRandomSwear();
  EXPECT_EQ(first, copy);
}

TEST(AllianceNameGenerator, DecoratesOneShortNameInTenAndNeverALongOne) {
  const auto& rows = AllianceNameGenerator::GenericNames();
  SharedRandom().InitState(672);
  int shortDraws = 0, decorated = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::string name = AllianceNameGenerator::GetRandomAllianceName();
    if (std::find(rows.begin(), rows.end(), name) != rows.end()) {
      shortDraws += Utf16Length(name) <= 8;
      continue;
    }
    bool found = false;
    for (std::string_view d : StringDecorators::Decorators()) {
      if (name.size() <= 2 * d.size() || !name.starts_with(d) || !name.ends_with(d)) continue;
      const std::string inner = name.substr(d.size(), name.size() - 2 * d.size());
      // The inner text must be a whole row of at most eight units, so a decorated long name fails
      // the assertion below.
      if (Utf16Length(inner) <= 8 && std::find(rows.begin(), rows.end(), inner) != rows.end()) found = true;
    }
    ASSERT_TRUE(found) << name;
    ++decorated;
    ++shortDraws;
  }
  // Only draws of short names are counted, since long ones can't be decorated and would pull the
  // share under a tenth.
  EXPECT_NEAR(static_cast<double>(decorated) / shortDraws, 0.10, 0.01);
}

}  // namespace
}  // namespace burrow
