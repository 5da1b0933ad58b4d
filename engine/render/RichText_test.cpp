/*
 * Checks how ParseRichText cuts marked-up text into styled runs. Each case starts from colour
 * kBase and size 32 and lists the runs it expects in order; the joined text must also match what
 * StripRichText gives for the same input.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine::render {
namespace {

constexpr Color kBase{0.9f, 0.9f, 0.9f, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(RichTextTest, TagsStyleRunsAndWhateverIsNoTagStaysText) {
  struct Case {
    const char* name;
    const char* text;
    // Flags left out of an expected run are false: bold comes first, then italic.
    std::vector<TextRun> runs;
  };
  // A percentage scales the enclosing size, not the base: 150% inside size 20 gives 30, where 32
  // would give 48. Neighbouring pieces of one style form a single run, so "a</b>b" expects one
  // "ab".
  const Case cases[] = {
      {"plain", "Hello", {{"Hello", kBase, 32}}},
      {"bold then plain", "<b>Gold</b> 20", {{"Gold", kBase, 32, true}, {" 20", kBase, 32}}},
      {"nested", "<b>a<i>b<color=#ff0000>c</color></i>d</b>",
       {{"a", kBase, 32, true}, {"b", kBase, 32, true, true}, {"c", kRed, 32, true, true}, {"d", kBase, 32, true}}},
      {"short, long and named colours", "<color=#f00>a</color><color=#00ff0080>b</color><color=blue>c</color>",
       {{"a", kRed, 32}, {"b", {0, 1, 0, 128 / 255.0f}, 32}, {"c", {0, 0, 1, 1}, 32}}},
      {"quoted colour", "<color=\"red\">x</color>", {{"x", kRed, 32}}},
      {"size and percent", "<size=20>s<size=150%>m</size></size>", {{"s", kBase, 20}, {"m", kBase, 30}}},
      {"unclosed tag lasts to the end", "<b>bold", {{"bold", kBase, 32, true}}},
      {"stray closing tag", "a</b>b", {{"ab", kBase, 32}}},
      {"unknown tag stays", "<x>y</x>", {{"<x>y</x>", kBase, 32}}},
      {"no closing bracket stays", "a <b b", {{"a <b b", kBase, 32}}},
      {"maths stays", "1 < 2 > 0", {{"1 < 2 > 0", kBase, 32}}},
      {"bad colour and size keep the style", "<color=#zz>a</color><size=big>b</size>", {{"ab", kBase, 32}}},
      {"tags without a look", "<u>u</u><s>s</s>", {{"us", kBase, 32}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    const auto runs = ParseRichText(c.text, kBase, 32);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
      const TextRun& got = runs[i];
      const TextRun& want = c.runs[i];
      EXPECT_EQ(got.text, want.text) << c.name << " " << i;
      // The tolerance is finer than one 8-bit colour step (1/255, about 0.004), so a channel off
      // by one still fails.
      EXPECT_NEAR(got.color.r, want.color.r, 1e-3) << c.name << " " << i;
      EXPECT_NEAR(got.color.g, want.color.g, 1e-3) << c.name << " " << i;
      EXPECT_NEAR(got.color.b, want.color.b, 1e-3) << c.name << " " << i;
      EXPECT_NEAR(got.color.a, want.color.a, 1e-3) << c.name << " " << i;
      EXPECT_EQ(got.size, want.size) << c.name << " " << i;
      EXPECT_EQ(got.bold, want.bold) << c.name << " " << i;
      EXPECT_EQ(got.italic, want.italic) << c.name << " " << i;
      joined += got.text;
    }
    // What is drawn reads as what the tree's queries read.
    EXPECT_EQ(joined, ui::StripRichText(c.text)) << c.name;
  }
}

}  // namespace
}  // namespace engine::render
