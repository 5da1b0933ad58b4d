/*
 * Fires game events at a music component built with clip "theme" and volume 0.6, then checks its
 * audio source and the log.
 */
#include "ui/GameMainMusic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "ui/services/AudioTestScene.h"

namespace burrow {
namespace {

class GameMainMusicTest : public scenetest::AudioSceneTest {
 protected:
  GameMainMusicTest() {
    Build([&](engine::Engine& e) {
      auto& m = e.CreateObject("Music").AddComponent<GameMainMusic>();
      m.clip = "theme";
      m.volume = 0.6f;
      music_ = m.refAs<GameMainMusic>();
    });
  }
  // Goes through the component on each call, so it works only after Awake and before the object is
  // destroyed.
  platform::IAudioSource& source() { return *music_->_audioSource; }

  engine::Ref<GameMainMusic> music_;
  PointLocationData point_;
};

TEST_F(GameMainMusicTest, PlaysAtOnceAndBattlesPauseAndResumeIt) {
  ASSERT_EQ(Clips(), std::vector<std::string>{"theme"});
  EXPECT_FLOAT_EQ(music_->_originalVolume, 0.6f);
  clock_->Advance(100);
  EXPECT_TRUE(source().isPlaying());  // it loops
  GameEvents::GoToBattle.Invoke(point_);
  EXPECT_FALSE(source().isPlaying());
  GameEvents::BackFromBattle.Invoke(point_, true);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(audio_->played().size(), 1u);  // resumed, not restarted
}

TEST_F(GameMainMusicTest, TheMusicSettingOutlastsABattle) {
  GameEvents::GoToBattle.Invoke(point_);
  // Muting while paused leaves the source paused. The resume below then plays at volume 0, and
  // turning the setting on brings back 0.6 from _originalVolume.
  GameEvents::OnChangeMusicState.Invoke(false);
  EXPECT_TRUE(log_.Contains("Game main music: False, volume: 0"));
  GameEvents::BackFromBattle.Invoke(point_, false);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FLOAT_EQ(source().volume(), 0);
  GameEvents::OnChangeMusicState.Invoke(true);
  EXPECT_FLOAT_EQ(source().volume(), 0.6f);
  EXPECT_TRUE(log_.Contains("Game main music: True, volume: 0.6"));
}

TEST_F(GameMainMusicTest, TheIntroBattleSilencesTheSource) {
  GameEvents::OnShowOffStarts.Invoke();
  EXPECT_FALSE(source().enabled());
  EXPECT_FALSE(source().isPlaying());
  // Enabling alone must bring playback back, since the handler makes no new Play call.
  GameEvents::OnStartGameFromShowOff.Invoke();
  EXPECT_TRUE(source().isPlaying());
  // Runs OnDestroy, which removes the handlers; otherwise the next event would call into a
  // destroyed component. source() can't be used from here on.
  engine_.DestroyImmediate(music_->gameObject());
  GameEvents::OnShowOffStarts.Invoke();  // nobody listens any more
}

}  // namespace
}  // namespace burrow
