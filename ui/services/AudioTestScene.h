/*
 * Gives audio tests a small sound registry and a fixture that builds scenes and steps time by
 * hand. Build registers and loads a scene, Frame and Seconds move the engine on, and Clips lists
 * what the local audio has played.
 */
#pragma once

// A test scene with the local audio, its own preferences and a stepped clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Quality.h"
#include "platform/Audio.h"

namespace burrow::scenetest {

inline platform::SoundRegistry SmallRegistry() {
  platform::SoundRegistry r;
  r.folders["Sfx"] = {
      {"GENERIC_BUTTON", "click", {}, 0.7f, 0.05f},
      {"PICK_UP_MONEY", "", {"coins_1", "coins_2", "coins_3"}, 0.8f, 0.1f},
      {"OPEN_LOOT", "", {}, 1, 0.1f},  // no clip at all
      {"GO_BATTLE", "horn_old", {}, 1, 0},
      {"GO_BATTLE", "horn", {}, 0.9f, 0},  // the later asset wins
      {"NOT_AN_EFFECT", "x", {}, 1, 0},
  };
  r.clipSeconds = {{"click", 0.2}, {"horn", 2}, {"theme", 60}};
  return r;
}

class AudioSceneTest : public ::testing::Test {
 protected:
  // The quality level is process-wide, so it is reset on both sides of a test.
  AudioSceneTest() { engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel); }
  ~AudioSceneTest() override { engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel); }

  // Builds the objects inside a scene, so they wake with their scene values in place.
  void Build(std::function<void(engine::Engine&)> builder) {
    // Each call takes the next build index: the first makes "scene0" at 0, the second "scene1" at
    // 1.
    engine_.RegisterScene(scenes_, "scene" + std::to_string(scenes_), std::move(builder));
    engine_.LoadScene(scenes_++);
    Frame();
  }
  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }
  void Seconds(double seconds, double frame = 1.0 / 60) {
    // Rounds to the nearest count, since a quotient such as 59.999 would otherwise lose a frame.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i) Frame(frame);
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio_->played()) clips.push_back(p.clip);
    return clips;
  }

  // The order matters: members are destroyed from last to first, so the engine and its objects go
  // while the audio, preferences and log capture are still in place.
  engine::LogCapture log_;
  engine::ScopedPreferenceStore prefs_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio_ = std::make_shared<platform::LocalAudio>(clock_, SmallRegistry());
  platform::ScopedAudio scopedAudio_{audio_};
  engine::Engine engine_{clock_};
  int scenes_ = 0;
};

}  // namespace burrow::scenetest
