/*
 * Pins down the sound registry parser and LocalAudio through what can be observed from outside:
 * parsed fields, error texts, isPlaying and the record of played sounds. Time moves only when a
 * test advances the ManualClock it shares with the audio, so clip ends are checked without
 * waiting. The parser tests need no fixture, while the playback tests share one with a small
 * registry of known clip lengths.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
namespace {

TEST(SoundRegistry, ReadsAssetsWithTheirDefaultsAndClipLengths) {
  SoundRegistry registry;
  std::string error;
  ASSERT_TRUE(ParseSoundRegistry(R"({"folders": {"Sfx": [
      {"type": "GENERIC_BUTTON", "clip": "click", "volume": 0.5},
      {"type": "PICK_UP_MONEY", "randomClip": ["a", "b"], "randomPitch": 0}]},
    "clipSeconds": {"click": 0.25}})",
                                 registry, error))
      << error;
  const auto& sfx = registry.folders.at("Sfx");
  ASSERT_EQ(sfx.size(), 2u);
  EXPECT_EQ(sfx[0].clip, "click");
  EXPECT_FLOAT_EQ(sfx[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(sfx[0].randomPitch, 0.1f);
  EXPECT_TRUE(sfx[1].clip.empty());
  // The second asset gives neither clip nor volume, so these lines check the defaults; its
  // explicit 0 pitch must survive and not be taken for a missing value, which would read 0.1.
  EXPECT_EQ(sfx[1].randomClip, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(sfx[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(sfx[1].randomPitch, 0.0f);
  EXPECT_DOUBLE_EQ(registry.clipSeconds.at("click"), 0.25);
}

TEST(SoundRegistry, RefusesBrokenTextAndKeepsWhatItHad) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "parse"},
      {"[]", "not an object"},
      {R"({"folders": []})", "folders"},
      {R"({"folders": {"Sfx": {}}})", "Sfx"},
      {R"({"folders": {"Sfx": [{"clip": "x"}]}})", "no type"},
      {R"({"folders": {"Sfx": [{"type": "A", "clip": 3}]}})", "clip"},
      {R"({"folders": {"Sfx": [{"type": "A", "randomClip": [1]}]}})", "randomClip"},
      {R"({"folders": {"Sfx": [{"type": "A", "volume": "loud"}]}})", "volume"},
      {R"({"clipSeconds": {"x": -1}})", "clip x"},
  };
  for (const auto& c : cases) {
    SoundRegistry registry;
    // Each case starts with a fresh registry holding one entry, so a parser that cleared or half
    // filled its output before failing would lose "kept" and be caught.
    registry.clipSeconds["kept"] = 2;
    std::string error;
    EXPECT_FALSE(ParseSoundRegistry(c.text, registry, error)) << c.text;
    // Only a fragment is matched, which leaves the wording free as long as the error names the
    // faulty part.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    EXPECT_EQ(registry.clipSeconds.count("kept"), 1u) << c.text;
  }
  SoundRegistry registry;
  std::string error;
  EXPECT_FALSE(LoadSoundRegistryFile("/nonexistent/sounds.json", registry, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

AudioSourceSettings Source(const char* name, bool loop = false) {
  AudioSourceSettings s;
  s.name = name;
  s.loop = loop;
  // A looping source also plays on awake; the test that re-enables its source relies on this to
  // see the clip start again.
  s.playOnAwake = loop;
  return s;
}

class LocalAudioTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  // Declared after clock_ because members are initialised in that order and the constructor takes
  // the clock.
  LocalAudio audio_{clock_, [] {
                      SoundRegistry r;
                      r.clipSeconds = {{"short", 0.5}, {"song", 10}};
                      r.folders["Sfx"] = {SoundAsset{"GENERIC_BUTTON", "short", {}, 1, 0.1f}};
                      return r;
                    }()};
};

TEST_F(LocalAudioTest, AClipPlaysForItsLengthAndPauseKeepsThePlace) {
  auto source = audio_.CreateSource(Source("music"));
  source->Play("song");
  clock_->Advance(4);
  source->Pause();
  clock_->Advance(100);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  // Paused time does not count: 4 s before the pause plus 5.9 s after make 9.9 of the song's 10 s,
  // and the next 0.2 s pass its end.
  clock_->Advance(5.9);
  EXPECT_TRUE(source->isPlaying());
  clock_->Advance(0.2);
  EXPECT_FALSE(source->isPlaying());

  auto effects = audio_.CreateSource(Source("fx"));
  effects->PlayOneShot("short", 0.3f);
  EXPECT_TRUE(effects->isPlaying());
  clock_->Advance(0.6);
  EXPECT_FALSE(effects->isPlaying());
  // Two records, one for Play and one for the one-shot: UnPause adds none.
  ASSERT_EQ(audio_.played().size(), 2u);
  EXPECT_EQ(audio_.played()[1].source, "fx");
  EXPECT_TRUE(audio_.played()[1].oneShot);
  EXPECT_FLOAT_EQ(audio_.played()[1].volume, 0.3f);
}

TEST_F(LocalAudioTest, ADisabledSourceIsSilentAndALoopNeverEnds) {
  auto source = audio_.CreateSource(Source("music", true));
  source->Play("song");
  clock_->Advance(1000);
  EXPECT_TRUE(source->isPlaying());
  source->set_enabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot("short", 1);
  // Still just the record from Play: neither creating the source, nor looping for 1000 s, nor a
  // one-shot on a disabled source adds one.
  EXPECT_EQ(audio_.played().size(), 1u);
  // Enabled again, it starts its clip afresh, as on waking.
  source->set_enabled(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio_.played().size(), 2u);
  EXPECT_EQ(audio_.LoadSoundAssets("Sfx").size(), 1u);
  EXPECT_TRUE(audio_.LoadSoundAssets("Music").empty());
}

}  // namespace
}  // namespace platform
