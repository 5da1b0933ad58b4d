/*
 * Runs a table of values and formats through the formatter with default locale data, then changes
 * group sizes, separator and sign one after another on the same info.
 */
#include "core/CustomNumberFormat.h"

#include <gtest/gtest.h>

namespace burrow::detail {
namespace {

TEST(CustomNumberFormatTest, PlaceholdersLiteralsAndGroupSizes) {
  engine::NumberFormatInfo info;
  const struct {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {5, "00", "05"},           {-5, "00", "-05"},          {123, "00", "123"},
      {12.25, "0.#", "12.3"},    {12.04, "0.#", "12"},       {0.5, "#", "1"},
      {0.4, "#", ""},            {1.5, "0.00", "1.50"},      {1234, "#,0K", "1,234K"},
      {7, "x#,0", "x7"},         {-7, "x#,0", "-x7"},        {1e21, "#,0", "1,000,000,000,000,000,000,000"},
      {1e-300, "#,0.##", "0"},   {0.125, "0.##", "0.13"},    {0.999, "0.##", "1"},
      // printed to 17 digits it ends in "50", but the exact value lies below the half
      {0.2125910313306435, "0.###############", "0.212591031330643"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCustomNumber(c.value, c.format, info), c.text) << c.value << " " << c.format;

  // Counted from the right, 3 takes 890, then 2 repeats for 67, 45 and 23, leaving 1.
  info.groupSizes = {3, 2};  // the last size repeats
  EXPECT_EQ(FormatCustomNumber(1234567890, "#,0", info), "1,23,45,67,890");
  info.groupSizes = {3, 0};  // 0: the rest stays in one group
  EXPECT_EQ(FormatCustomNumber(1234567890, "#,0", info), "1234567,890");
  // Without sizes the digits come back ungrouped, although the format asks for grouping.
  info.groupSizes = {};
  EXPECT_EQ(FormatCustomNumber(1234567890, "#,0", info), "1234567890");
  info.groupSizes = {3};
  // Both strings take several bytes in UTF-8, so they must be inserted whole, not as single
  // characters.
  info.groupSeparator = "\u00a0";
  info.negativeSign = "\u2212";
  EXPECT_EQ(FormatCustomNumber(-1234.5, "#,0.##", info), "\u22121\u00a0234.5");
}

}  // namespace
}  // namespace burrow::detail
