// The sample sound registry data/sounds.json against the game's effects: every effect has
// an asset, every clip a length, and the main scene's music is there.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Audio.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

// Checks the assets one by one first, collecting their effects, then walks the enum to find
// effects that no asset covered. A name that is no effect ends the test, since its value is needed
// further on.
TEST(SampleSoundRegistry, CoversEveryEffectWithClipsOfKnownLength) {
  platform::SoundRegistry registry;
  std::string error;
  ASSERT_TRUE(platform::LoadSoundRegistryFile(std::string(BURROW_DATA_DIR) + "/sounds.json", registry, error)) << error;
  ASSERT_EQ(registry.folders.count(SoundFxManager::kSoundsFolder), 1u);
  std::set<Sfx> covered;
  for (const auto& asset : registry.folders.at(SoundFxManager::kSoundsFolder)) {
    SCOPED_TRACE(asset.type);
    const auto type = SfxFromName(asset.type);
    ASSERT_TRUE(type.has_value());
    // insert reports false in second when the effect is already there, which catches two assets
    // for one effect.
    EXPECT_TRUE(covered.insert(*type).second) << "twice";
    // Comparing the two empty() results demands that exactly one is filled: both empty or both
    // filled fails.
    EXPECT_TRUE(asset.clip.empty() != asset.randomClip.empty()) << "one clip or a list";
    EXPECT_GT(asset.volume, 0);
    EXPECT_LE(asset.volume, 1);
    EXPECT_GE(asset.randomPitch, 0);
    EXPECT_LT(asset.randomPitch, 0.5f);
    std::set<std::string> clips(asset.randomClip.begin(), asset.randomClip.end());
    // A single clip and a list end up in one set, so the length check below serves both forms.
    if (!asset.clip.empty()) clips.insert(asset.clip);
    for (const auto& clip : clips) EXPECT_EQ(registry.clipSeconds.count(clip), 1u) << clip;
  }
  // CLAIM_REWARDS is taken as the last effect. One added after it is not checked until the bound
  // here and in the test below moves.
  for (int i = 1; i <= static_cast<int>(Sfx::CLAIM_REWARDS); ++i) {
    EXPECT_EQ(covered.count(static_cast<Sfx>(i)), 1u) << SfxName(static_cast<Sfx>(i));
  }
  EXPECT_EQ(covered.count(Sfx::NONE), 0u);
  EXPECT_EQ(registry.clipSeconds.count("main_theme"), 1u);
}

TEST(SfxNames, ReadBackAsTheirMembers) {
  for (int i = 0; i <= static_cast<int>(Sfx::CLAIM_REWARDS); ++i) {
    const Sfx sfx = static_cast<Sfx>(i);
    EXPECT_EQ(SfxFromName(SfxName(sfx)), sfx);
  }
  EXPECT_EQ(SfxName(Sfx::ZIZERIZ_MODULE_SPEED_UP_UPGRADE), "ZIZERIZ_MODULE_SPEED_UP_UPGRADE");
  // A value outside the enum reads as its number instead of failing.
  EXPECT_EQ(SfxName(static_cast<Sfx>(99)), "99");
  // Names are matched with their case, so the lowercase form is unknown.
  EXPECT_FALSE(SfxFromName("generic_button").has_value());
}

}  // namespace
}  // namespace burrow
