/*
 * Drives the particle and outline components through a real engine on a manual clock, without
 * running a frame. The play count survives a stop, and the outlined list changes on a refresh
 * alone.
 */
#include "engine/Effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace engine {
namespace {

TEST(EffectsTest, AParticleEffectCountsItsPlays) {
  Engine engine{std::make_shared<ManualClock>()};
  auto& muzzle = engine.CreateObject("muzzle").AddComponent<ParticleSystem>();
  EXPECT_FALSE(muzzle.isPlaying());
  muzzle.Play();
  muzzle.Play();
  EXPECT_TRUE(muzzle.isPlaying());
  muzzle.Stop();
  EXPECT_FALSE(muzzle.isPlaying());
  EXPECT_EQ(muzzle.PlayCount(), 2);
}

TEST(EffectsTest, AnOutlineTakesTheActivePartsOnRefreshAndSwitchesAsAWhole) {
  Engine engine{std::make_shared<ManualClock>()};
  GameObject& rig = engine.CreateObject("rig");
  auto& outline = rig.AddComponent<OutlineEffect>();
  GameObject& head = engine.CreateObject("head");
  GameObject& torso = engine.CreateObject("torso");
  head.SetParent(&rig);
  torso.SetParent(&rig);
  // Puts a space after each name, so that one string comparison checks both which objects are
  // listed and their depth-first order.
  auto names = [&] {
    std::string s;
    for (const auto& o : outline.Outlined()) s += o->name() + " ";
    return s;
  };
  EXPECT_FALSE(outline.OutlineShown());  // nothing until the first refresh
  outline.RefreshRenderers();
  EXPECT_EQ(names(), "rig head torso ");
  head.SetActive(false);
  EXPECT_EQ(names(), "rig head torso ");  // kept until refreshed
  outline.RefreshRenderers();
  EXPECT_EQ(names(), "rig torso ");
  EXPECT_TRUE(outline.OutlineShown());
  // The list still holds two objects here, but being shown needs the component enabled as well.
  outline.set_enabled(false);
  EXPECT_FALSE(outline.OutlineShown());
}

}  // namespace
}  // namespace engine
