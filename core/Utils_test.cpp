/*
 * Pins down the exact texts and answers of the utilities with tables of inputs and expected
 * results. Number tables are checked first under the default host, which uses English separators,
 * and then again under a host with German ones, installed for the rest of the test. The scene test
 * needs a running engine and steps it after a load; the item test crosses weapon types with item
 * types. A failing row prints its input, so it can be found in its table.
 */
#include "core/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "core/FennickUtils.h"
#include "engine/Application.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

// Changes only the two separators, swapping comma and point, so a difference between the locales
// can come from nothing else.
std::shared_ptr<engine::BasicApplicationHost> GermanHost() {
  auto host = std::make_shared<engine::BasicApplicationHost>();
  host->numbers.decimalSeparator = ",";
  host->numbers.groupSeparator = ".";
  return host;
}

// ---- texts

TEST(UtilsTextTest, FormatTime) {
  // The rows cover both sides of a unit change and the input that counts as zero. 59.9 is cut to
  // 59 instead of rounding up to a minute, and 7260.5 is 121 whole minutes, hence 2h 1m 0s.
  const struct {
    float time;
    const char* text;
  } cases[] = {
      {0, "0s"},          {59.9f, "59s"},         {60, "1m 0s"},
      {3725, "1h 2m 5s"}, {-0.5f, "0s"},          {90061, "25h 1m 1s"},
      {3600, "1h 0m 0s"}, {7260.5f, "2h 1m 0s"}, {std::numeric_limits<float>::quiet_NaN(), "0s"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatTime(c.time), c.text) << c.time;
}

TEST(UtilsTextTest, FormatTimeTwoPoints) {
  // The flags act differently: showMins forces minutes that are zero, as in "00:05", while
  // showHours only permits hours that are not zero. With both off, 3600 s leaves just "00", and
  // 360000 s shows that hours may take three digits.
  const struct {
    float time;
    bool showHours, showMins;
    const char* text;
  } cases[] = {
      {3725, true, true, "01:02:05"},  {125, true, true, "02:05"},    {5, true, true, "00:05"},
      {-7, true, true, "00:00"},       {3725, false, true, "02:05"},  {5, true, false, "05"},
      {3600, false, false, "00"},      {125, true, false, "02:05"},   {360000, true, true, "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::FormatTimeTwoPoints(c.time, c.showHours, c.showMins), c.text)
        << c.time << " " << c.showHours << " " << c.showMins;
  }
}

TEST(UtilsTextTest, FormatTimeRaw) {
  EXPECT_EQ(Utils::FormatTimeRaw(0, 5, 7, false), "05:07");
  EXPECT_EQ(Utils::FormatTimeRaw(0, 5, 7, true), "00:05:07");
  EXPECT_EQ(Utils::FormatTimeRaw(3, 0, 0, false), "03:00:00");
  // Neither a negative part nor one above 59 is normalised; two digits are a minimum width, and
  // the sign comes on top of it.
  EXPECT_EQ(Utils::FormatTimeRaw(0, -5, 123, false), "-05:123");
}

TEST(UtilsTextTest, FormattedNumberInBothLocales) {
  // The rows fix the rounding rules: first to 15 significant digits, then to two decimals with
  // halves away from zero. So 999.995 carries into a new group and loses its zero decimals, giving
  // "1,000", and the 18-digit number ends in three zeros.
  const struct {
    double number;
    const char* english;
    const char* german;
  } cases[] = {
      {1234, "1,234", "1.234"},
      {1234.5, "1,234.5", "1.234,5"},
      {1234.567, "1,234.57", "1.234,57"},
      {0.004, "0", "0"},
      {-0.004, "0", "0"},  // rounds to zero: no sign
      {-1234.5, "-1,234.5", "-1.234,5"},
      {1.005, "1.01", "1,01"},  // 1.00499999... taken to 15 digits first
      {0.005, "0.01", "0,01"},
      {-2.675, "-2.68", "-2,68"},
      {999.995, "1,000", "1.000"},
      {0, "0", "0"},
      {1234567.891, "1,234,567.89", "1.234.567,89"},
      {123456789012345678.0, "123,456,789,012,346,000", "123.456.789.012.346.000"},
      {100000000000000.5, "100,000,000,000,001", "100.000.000.000.001"},  // exact half at the 16th digit
      {100000000000000.49, "100,000,000,000,000", "100.000.000.000.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetFormattedNumber(c.number), c.english) << c.number;
    // Both classes offer this function and must agree on every row.
    EXPECT_EQ(FennickUtils::GetFormattedNumber(c.number), c.english) << c.number;
  }
  // The override lasts until the end of the scope, so the English rows have to be checked before
  // it.
  engine::ScopedApplicationHost german(GermanHost());
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetFormattedNumber(c.number), c.german) << c.number;
    EXPECT_EQ(FennickUtils::GetFormattedNumber(c.number), c.german) << c.number;
  }
}

TEST(UtilsTextTest, N0GroupsThousandsTheEnglishWayInEveryLocale) {
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {12500, "12,500"}, {0, "0"}, {999, "999"}, {1234567, "1,234,567"},
      {2.5, "3"},  // halves away from zero
      {-1234.5, "-1,235"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatN0(c.number), c.text) << c.number;
  engine::ScopedApplicationHost german(GermanHost());
  // The expected texts are the same ones as above: the German host must have no effect here.
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatN0(c.number), c.text) << "German device: " << c.number;
}

TEST(UtilsTextTest, FormattedNumberOfNonFiniteValuesDoesNotFail) {
  // Values without digits come out as words, with no grouping or decimals applied.
  EXPECT_EQ(Utils::GetFormattedNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(Utils::GetFormattedNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(UtilsTextTest, KiloFormatNumberInBothLocales) {
  // The rows sit on both sides of the limits at 10,000, 100,000, 10 million and 100 million.
  // Between 100,000 and 9,999,999 the text stays in thousands and is grouped, so 1234567 reads
  // "1,234K". INT_MIN shows that negative numbers are written in full.
  const struct {
    int num;
    const char* english;
    const char* german;
  } cases[] = {
      {0, "0", "0"},
      {9999, "9,999", "9.999"},
      {10000, "10K", "10K"},
      {12345, "12K", "12K"},
      {99999, "99K", "99K"},
      {100000, "100K", "100K"},
      {1234567, "1,234K", "1.234K"},
      {9999999, "9,999K", "9.999K"},
      {10000000, "10M", "10M"},
      {12345678, "12M", "12M"},
      {99999999, "99M", "99M"},
      {100000000, "100M", "100M"},
      {123456789, "123M", "123M"},
      {INT_MAX, "2,147M", "2.147M"},
      {-5, "-5", "-5"},
      {-12345, "-12,345", "-12.345"},
      {INT_MIN, "-2,147,483,648", "-2.147.483.648"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::GetKiloFormatNumber(c.num), c.english) << c.num;
  engine::ScopedApplicationHost german(GermanHost());
  for (const auto& c : cases) EXPECT_EQ(Utils::GetKiloFormatNumber(c.num), c.german) << c.num;
}

TEST(UtilsTextTest, ArrayToString) {
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"a", "b", "c"}), "a,b,c");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"a"}), "a");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{}), "");
  EXPECT_EQ(Utils::ArrayToString(std::vector<std::string>{"", "b", ""}), ",b,");
  // A null pointer picks the pointer overload, which treats a missing list like an empty one.
  EXPECT_EQ(Utils::ArrayToString(nullptr), "");
}

// ---- scenes and items

TEST(UtilsTest, SceneTestsFollowTheActiveScene) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // The scenes are empty because only their index matters; index 2 stands for a scene that is
  // neither splash nor menu.
  for (int index : {0, 1, 2}) engine.RegisterScene(index, "scene" + std::to_string(index), [](engine::Engine&) {});
  const struct {
    int scene;
    bool splash, menu;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  for (const auto& c : cases) {
    engine.LoadScene(c.scene);
    engine.Step(0.016);
    EXPECT_EQ(Utils::InSplash(), c.splash) << c.scene;
    EXPECT_EQ(Utils::InMenu(), c.menu) << c.scene;
  }
}

TEST(UtilsItemTest, AssaultWeapons) {
  using W = ItemData::WeaponType;
  // USP_SIL and CROSSBOW are expected to be false, so the answer follows a fixed list and not
  // whether the weapon shoots.
  const struct {
    W weapon;
    bool assault;
  } cases[] = {
      {W::NONE, false},   {W::KNIFE, false},   {W::RIFLE, true},  {W::REVOLVER, true}, {W::CROSSBOW, false},
      {W::WRENCH, false}, {W::STICK, false},   {W::SNIPER, true}, {W::SHOTGUN, true},  {W::USP_SIL, false},
      {W::BERETTA, true}, {W::BLADE, false},   {W::GUN, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::WEAPON, c.weapon}), c.assault)
        << static_cast<int>(c.weapon);
    // The same weapon types under another item type must all be refused, including those accepted
    // just above.
    EXPECT_FALSE(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::EQUIPMENT, c.weapon}));
    EXPECT_FALSE(Utils::ItemIsAnAssaultWeapon({ItemData::ItemType::NONE, c.weapon}));
  }
}

}  // namespace
}  // namespace burrow
