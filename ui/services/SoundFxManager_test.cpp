/*
 * Plays effects through a SoundFxManager in a small scene and checks what reached the audio
 * output, the source pool and the log. BuildScene runs first in the tests and creates the manager.
 * The tests then go through PlaySfx, Play3D or SfxRequests and read the result back from
 * audio_->played() and log_. The settings switch is a static of the manager's class, so it is
 * shared between tests and the fixture clears it on the way out. Time moves only when a test asks
 * for it, with Frame() or clock_->Advance().
 */
#include "ui/services/SoundFxManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SfxRequests.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "ui/services/AudioTestScene.h"

namespace burrow {
namespace {

class SoundFxManagerTest : public scenetest::AudioSceneTest {
 protected:
  // The switch captures this fixture but is stored in a static, so left in place it would point at
  // a destroyed fixture when the next test plays an effect.
  ~SoundFxManagerTest() override { SoundFxManager::settingsSfx = nullptr; }

  // The manager, with a settings switch (as the settings pop-up connects) when `withSettings`.
  void BuildScene(bool withSettings) {
    // Connected before the manager exists. The lambda reads sfxSwitch_ at call time, so a test can
    // flip the flag later without building the scene again.
    if (withSettings) SoundFxManager::settingsSfx = [this] { return std::optional<bool>(sfxSwitch_); };
    Build([&](engine::Engine& e) {
      manager_ = e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>().refAs<SoundFxManager>();
    });
  }

  engine::Ref<SoundFxManager> manager_;
  bool sfxSwitch_ = true;
};

TEST_F(SoundFxManagerTest, LoadsTheEffectsOfItsFolderAndTheLaterAssetWins) {
  BuildScene(false);
  EXPECT_EQ(SoundFxManager::Instance(), manager_.get());
  // Sounds are kept by effect, so two assets for one effect leave a single entry, and an asset
  // whose name is no known effect is logged instead of stored.
  EXPECT_EQ(manager_->sounds.size(), 4u);
  EXPECT_EQ(manager_->sounds.at(Sfx::GO_BATTLE).clip, "horn");
  EXPECT_TRUE(log_.Contains("unknown sound effect 'NOT_AN_EFFECT'", engine::LogLevel::Error));
}

TEST_F(SoundFxManagerTest, LowerLayersReachItByTheEffectsNameWhileItIsAwake) {
  BuildScene(true);
  SfxRequests::Play("GENERIC_BUTTON");
  // ASSERT rather than EXPECT, because the next line indexes the list and an empty one must end
  // the test here.
  ASSERT_EQ(audio_->played().size(), 1u);
  EXPECT_EQ(audio_->played()[0].clip, "click");
  SfxRequests::Play("NO_SUCH_EFFECT");
  EXPECT_EQ(audio_->played().size(), 1u);
  EXPECT_TRUE(log_.Contains("unknown sound effect 'NO_SUCH_EFFECT' asked for", engine::LogLevel::Error));

  // Destroyed at once rather than at the end of the frame, since the next line expects the hook in
  // SfxRequests to be empty already.
  manager_->engine().DestroyImmediate(manager_->gameObject());
  EXPECT_FALSE(SfxRequests::play);
  SfxRequests::Play("GENERIC_BUTTON");  // no manager: nothing plays, nothing breaks
  EXPECT_EQ(audio_->played().size(), 1u);
}

TEST_F(SoundFxManagerTest, PlaysOnItsOwnSourceWithTheAssetsVolumeThenBendsThePitch) {
  BuildScene(true);
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  ASSERT_EQ(audio_->played().size(), 1u);
  const auto& played = audio_->played()[0];
  EXPECT_EQ(played.source, "SoundFxManager");
  EXPECT_EQ(played.clip, "click");
  EXPECT_TRUE(played.oneShot);
  EXPECT_FLOAT_EQ(played.volume, 0.7f);
  EXPECT_FLOAT_EQ(played.spatialBlend, 0);
  EXPECT_FLOAT_EQ(played.pitch, 1.0f);  // the pitch is drawn after the effect starts
  // Read from the live source, because the played record holds the pitch at the start, 1.0. The
  // new pitch lies within 0.05 either side of that.
  const float pitch = manager_->audioSource->pitch();
  EXPECT_GE(pitch, 0.95f);
  EXPECT_LE(pitch, 1.05f);
  EXPECT_TRUE(log_.Contains("<color=red><b>SFX Manager: </b></color>Play Audio Clip: click", engine::LogLevel::Info));
}

TEST_F(SoundFxManagerTest, TheSettingsSwitchOffSilencesTwoDButNotThreeDWhateverIsStored) {
  BuildScene(true);
  sfxSwitch_ = false;
  // Stored as "on" while the switch says "off": silence from the two plays below shows that the
  // switch outranks the store.
  engine::PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 1);
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  manager_->PlaySfx(Sfx::GO_BATTLE);
  EXPECT_TRUE(audio_->played().empty());
  // The switch is still off here, so the horn that Clips() returns can only come from the 3D call.
  manager_->Play3D(Sfx::GO_BATTLE, {1, 2, 3});
  EXPECT_EQ(Clips(), std::vector<std::string>{"horn"});

  // The switch on wins over a stored "off"; a switch with no pop-up behind it (none) leaves
  // it to the store.
  sfxSwitch_ = true;
  engine::PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 0);
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"horn", "click"}));
  SoundFxManager::settingsSfx = [] { return std::optional<bool>(); };
  // Moves on a frame, so the next request does not count as a second clip in the frame of the
  // click above. The store still holds 0, so it stays silent and the count remains 2.
  Frame();
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  EXPECT_EQ(audio_->played().size(), 2u);
}

TEST_F(SoundFxManagerTest, WithoutTheSettingsPopupItFollowsTheStoredSetting) {
  BuildScene(false);
  // This test has stored no setting yet, and the effect plays. Once a 0 is stored, the same call
  // adds nothing and the count stays at 1.
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  EXPECT_EQ(audio_->played().size(), 1u);
  engine::PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 0);
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  EXPECT_EQ(audio_->played().size(), 1u);
}

TEST_F(SoundFxManagerTest, TwoInOneFrameBothPlayAndTheSecondWarns) {
  BuildScene(true);
  manager_->PlaySfx(Sfx::GENERIC_BUTTON);
  manager_->PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"click", "horn"}));
  EXPECT_TRUE(log_.Contains("<color=red><b>SFX Manager: </b></color>Playing two audio clips in the same frame: horn",
                            engine::LogLevel::Warning));
  // Drops the warning just checked, so the count of 0 below speaks for the new frame alone.
  log_.Clear();
  Frame();
  manager_->PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  // The manager remembers the frame of its last clip. A request whose frame equals the remembered
  // one brings the warning, which is why the value has to follow the current frame.
  EXPECT_EQ(manager_->lastFrameAudioPlayed, engine_.frameCount());
}

TEST_F(SoundFxManagerTest, MissingAssetsAndClipsAreSilent) {
  BuildScene(true);
  // Two kinds of gap: EQUIP_WEAPON has no asset and is reported as an error, while OPEN_LOOT below
  // has an asset without a clip and passes with no error. Neither plays, in 2D or in 3D.
  manager_->PlaySfx(Sfx::EQUIP_WEAPON);
  manager_->Play3D(Sfx::EQUIP_WEAPON, {});
  EXPECT_TRUE(log_.Contains("please add sfx EQUIP_WEAPON", engine::LogLevel::Error));
  log_.Clear();
  manager_->PlaySfx(Sfx::OPEN_LOOT);
  manager_->Play3D(Sfx::OPEN_LOOT, {});
  EXPECT_TRUE(audio_->played().empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SoundFxManagerTest, ARandomListPicksAmongItsClips) {
  BuildScene(true);
  // With an even draw, the chance that 60 picks miss one of the three clips is about 3 * (2/3)^60,
  // under one in a billion. The plays share one frame, which only warns and drops none.
  for (int i = 0; i < 60; ++i) manager_->PlaySfx(Sfx::PICK_UP_MONEY);
  const auto clips = Clips();
  EXPECT_EQ(std::set<std::string>(clips.begin(), clips.end()),
            (std::set<std::string>{"coins_1", "coins_2", "coins_3"}));
}

TEST_F(SoundFxManagerTest, ThreeDSourcesArePooledAndReusedOnceStopped) {
  BuildScene(true);
  // Set before the first 3D play, because the source made there is checked for this distance.
  manager_->maxDistance = 25;
  manager_->Play3D(Sfx::GO_BATTLE, {1, 0, 0});
  // The first horn is still sounding, so its source can't be reused and the pool grows to two.
  manager_->Play3D(Sfx::GO_BATTLE, {2, 0, 0});
  ASSERT_EQ(manager_->audioSources.size(), 2u);
  // A reference into the pool, used only before the later plays that add another source.
  const auto& first = manager_->audioSources[0];
  EXPECT_EQ(first.transform->name(), "3DAudioSource");
  EXPECT_EQ(first.transform->parent(), &manager_->gameObject());
  EXPECT_FLOAT_EQ(first.transform->transform().position().x, 1);
  const auto& settings = first.source->settings();
  EXPECT_FLOAT_EQ(settings.spatialBlend, 1);
  EXPECT_FLOAT_EQ(settings.maxDistance, 25);
  EXPECT_TRUE(settings.customRollOff);
  EXPECT_FALSE(settings.playOnAwake);
  EXPECT_EQ(settings.outputGroup, manager_->outputAudioMixerGroup);
  EXPECT_FLOAT_EQ(audio_->played()[1].position.x, 2);
  EXPECT_FLOAT_EQ(audio_->played()[1].volume, 0.9f);

  clock_->Advance(2.5);  // both horns are over
  // Both sources have stopped: the first takes the new horn and the second is switched off, so the
  // pool stays at two.
  manager_->Play3D(Sfx::GO_BATTLE, {3, 0, 0});
  EXPECT_EQ(manager_->audioSources.size(), 2u);
  EXPECT_TRUE(manager_->audioSources[0].enabled);
  EXPECT_FALSE(manager_->audioSources[1].enabled);
  EXPECT_FALSE(manager_->audioSources[1].source->enabled());
  // The first source is busy with the horn above, so this play takes the second one. The next play
  // finds both busy and adds a third.
  manager_->Play3D(Sfx::GO_BATTLE, {});
  manager_->Play3D(Sfx::GO_BATTLE, {});
  EXPECT_EQ(manager_->audioSources.size(), 3u);
}

TEST_F(SoundFxManagerTest, ASecondManagerDestroysItsObject) {
  BuildScene(true);
  // The newcomer finds a live instance and takes its whole object with it, not just the component.
  // The lookup of "Extra" already fails on return, and the first manager remains the instance.
  engine_.CreateObject("Extra").AddComponent<SoundFxManager>();
  EXPECT_EQ(SoundFxManager::Instance(), manager_.get());
  EXPECT_EQ(engine_.Find("Extra"), nullptr);
  engine_.DestroyImmediate(manager_->gameObject());
  EXPECT_EQ(SoundFxManager::Instance(), nullptr);
}

}  // namespace
}  // namespace burrow
