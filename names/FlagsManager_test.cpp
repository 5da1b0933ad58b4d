/*
 * Drives the manager through a real engine: lookups with and without images, a second manager
 * waking beside a live one, and random codes with no manager at all. The reference to the live
 * manager is static and shared by the tests, so the fixture clears it before the next one. Random
 * draws start from a fixed seed, so a run gives the same counts each time.
 */
#include "names/FlagsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace burrow {
namespace {

engine::ui::SpriteRef Flag() { return std::make_shared<engine::Sprite>(); }

class FlagsManagerTest : public ::testing::Test {
 protected:
  // Runs before engine_ itself is destroyed, while the object can still be taken down through it.
  ~FlagsManagerTest() override {
    if (FlagsManager* live = FlagsManager::Instance()) engine_.DestroyImmediate(live->gameObject());
  }
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
};

TEST_F(FlagsManagerTest, UnknownAndUnsetCodesFallBackToUn) {
  FlagsManager& flags = engine_.CreateObject("Flags").AddComponent<FlagsManager>();
  // No image at all: "UN" still has its (empty) entry, so a lookup answers.
  EXPECT_EQ(flags.dic.count("UN"), 1u);
  EXPECT_EQ(flags.dic.size(), 1u);
  EXPECT_EQ(flags.GetFlag("FR"), nullptr);

  const auto un = Flag(), fr = Flag();
  flags.flags[static_cast<size_t>(CountryCode::UN)] = un;
  flags.flags[static_cast<size_t>(CountryCode::FR)] = fr;
  flags.CacheDic();
  EXPECT_EQ(flags.dic.size(), 2u);
  EXPECT_EQ(flags.GetFlag("FR"), fr);
  EXPECT_EQ(flags.GetFlag("DE"), un);  // a member without an image
  EXPECT_EQ(flags.GetFlag("XX"), un);  // no member at all
  EXPECT_EQ(flags.GetFlag(""), un);
}

TEST_F(FlagsManagerTest, ASecondManagerDestroysItsOwnObject) {
  FlagsManager& first = engine_.CreateObject("Flags").AddComponent<FlagsManager>();
  engine::Ref<engine::GameObject> second = engine_.CreateObject("Flags2").ref();
  second->AddComponent<FlagsManager>();
  // AddComponent has already run Awake, which destroyed the object, so the reference reads as
  // empty.
  EXPECT_FALSE(second);
  EXPECT_EQ(FlagsManager::Instance(), &first);
  EXPECT_TRUE(first.gameObject().persistent());
  engine_.DestroyImmediate(first.gameObject());
  EXPECT_EQ(FlagsManager::Instance(), nullptr);
}

TEST(FlagsManagerCodes, EveryCodeIsEquallyLikelyWithoutAnInstance) {
  ASSERT_EQ(FlagsManager::Instance(), nullptr);
  engine::SharedRandom().InitState(228);
  std::array<int, kCountryCodeCount> counts{};
  // Each count spreads by about the square root of 400, which is 20; six times that gives the
  // bounds 280 and 520.
  constexpr int kDraws = 228 * 400;
  for (int i = 0; i < kDraws; ++i) {
    const std::string code = FlagsManager::GetRandomCountryCode();
    const auto& names = CountryCodeNames();
    const auto it = std::find(names.begin(), names.end(), code);
    ASSERT_NE(it, names.end()) << code;
    ++counts[static_cast<size_t>(it - names.begin())];
  }
  // 400 expected each; six standard deviations either way.
  for (size_t i = 0; i < counts.size(); ++i) {
    EXPECT_GT(counts[i], 280) << CountryCodeNames()[i];
    EXPECT_LT(counts[i], 520) << CountryCodeNames()[i];
  }
}

}  // namespace
}  // namespace burrow
