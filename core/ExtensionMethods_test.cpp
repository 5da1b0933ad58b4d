/*
 * Checks the list helpers and the task made from an engine operation. The random helpers are
 * compared with a separate generator started from the same seed, which pins both the values chosen
 * and how many numbers were drawn. The shared generator keeps its state between tests, so each
 * test that depends on it seeds it first.
 */
#include "core/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

#include <algorithm>
#include <string>

namespace burrow {
namespace {

constexpr uint32_t kSeed = 20240611;

// The next number the shared generator gives, compared with a reference generator that has
// drawn `drawn` numbers of [0, 1) since the same seed.
void ExpectSharedGeneratorDrew(int drawn) {
  // The caller must have seeded the shared generator with kSeed, or the two sequences have nothing
  // in common.
  engine::Rng reference(kSeed);
  // The upper bound is excluded, so the result can only be 0; the call just moves the generator on
  // by one draw.
  for (int i = 0; i < drawn; ++i) reference.Range(0, 1);
  // The wide range makes it unlikely that generators out of step agree by chance. The comparison
  // itself takes one more number from the shared generator.
  EXPECT_EQ(engine::SharedRandom().Range(0, 1 << 30), reference.Range(0, 1 << 30));
}

TEST(ExtensionMethodsTest, IsNullOrEmpty) {
  const std::vector<int> empty;
  const std::vector<int> one{1};
  EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(empty));
  EXPECT_FALSE(ExtensionMethods::IsNullOrEmpty(one));
  // A bare nullptr gives the template no element type to deduce, hence the cast.
  EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(&empty));
  EXPECT_FALSE(ExtensionMethods::IsNullOrEmpty(&one));
  EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(std::optional<std::vector<int>>()));
  EXPECT_TRUE(ExtensionMethods::IsNullOrEmpty(std::optional<std::vector<int>>(std::vector<int>{})));
  EXPECT_FALSE(ExtensionMethods::IsNullOrEmpty(std::optional<std::vector<int>>(one)));
}

TEST(ExtensionMethodsTest, RandomElementComesFromTheSharedGenerator) {
  const std::vector<std::string> list{"a", "b", "c", "d", "e"};
  // With five elements a wrong pick would still match about one time in five, so several seeds are
  // tried.
  for (uint32_t seed : {1u, 2u, 3u, 77u}) {
    engine::SharedRandom().InitState(seed);
    engine::Rng reference(seed);
    EXPECT_EQ(ExtensionMethods::GetRandomElement(list), list[static_cast<size_t>(reference.Range(0, 5))]);
  }
}

TEST(ExtensionMethodsTest, RandomElementOfNothingIsTheDefaultAndDrawsNothing) {
  engine::SharedRandom().InitState(kSeed);
  EXPECT_EQ(ExtensionMethods::GetRandomElement(std::vector<std::string>{}), "");
  EXPECT_EQ(ExtensionMethods::GetRandomElement(static_cast<const std::vector<int>*>(nullptr)), 0);
  EXPECT_EQ(ExtensionMethods::GetRandomElement(std::vector<const char*>{}), nullptr);
  ExpectSharedGeneratorDrew(0);
}

TEST(ExtensionMethodsTest, ShuffleSwapsEachPlaceWithOneAtOrAfterIt) {
  std::vector<int> list{10, 11, 12, 13, 14, 15, 16, 17};
  std::vector<int> expected = list;
  engine::Rng reference(kSeed);
  // Repeats the shuffle's forward pass by hand. Place 0 swaps with one of 0 to 7; place 7 can only
  // draw 7 and swaps with itself, yet still uses a number, making eight draws.
  for (int i = 0; i < 8; ++i) std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(reference.Range(i, 8))]);

  engine::SharedRandom().InitState(kSeed);
  std::vector<int>& result = ExtensionMethods::Shuffle(list);
  EXPECT_EQ(&result, &list);
  EXPECT_EQ(list, expected);
  // Equal only if both generators made the same number of draws, the last place's included.
  EXPECT_EQ(engine::SharedRandom().Range(0, 1 << 30), reference.Range(0, 1 << 30));
}

// The single place draws from the range 0 to 1, upper bound excluded, and swaps with itself.
TEST(ExtensionMethodsTest, ShuffleOfOneElementDrawsOneNumber) {
  std::vector<std::string> list{"only"};
  engine::SharedRandom().InitState(kSeed);
  ExtensionMethods::Shuffle(list);
  EXPECT_EQ(list, std::vector<std::string>{"only"});
  ExpectSharedGeneratorDrew(1);
}

TEST(ExtensionMethodsTest, ShuffleOfAnEmptyListDrawsNothing) {
  std::vector<int> list;
  engine::SharedRandom().InitState(kSeed);
  EXPECT_TRUE(ExtensionMethods::Shuffle(list).empty());
  ExpectSharedGeneratorDrew(0);
}

}  // namespace
}  // namespace burrow

namespace burrow {
namespace {

TEST(GetAwaiterTest, ResumesWithTheOperationOnceItCompletes) {
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  e.RegisterScene(3, "extra", [](engine::Engine&) {});
  auto op = e.LoadScene(3, engine::LoadSceneMode::Additive);
  auto task = ExtensionMethods::GetAwaiter(op);
  // The load completes during an engine step, so the task is still pending here.
  EXPECT_FALSE(task.IsCompleted());
  e.Step(0.01);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), op);
  EXPECT_TRUE(ExtensionMethods::GetAwaiter(op).IsCompleted());  // already done: at once
}

}  // namespace
}  // namespace burrow
