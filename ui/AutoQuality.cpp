/*
 * Samples the frame rate over at least ten seconds of real time and drops to low quality if the
 * average is too low, recording that so later runs stop early.
 */
#include "ui/AutoQuality.h"

#include "engine/Preferences.h"
#include "engine/Quality.h"
#include "player/PlayerData.h"
#include "ui/PopupSettings.h"

namespace burrow {

void AutoQuality::Run() {
  if (engine::QualitySettings::GetQualityLevel() <= PlayerData::LOW_QUALITY) return;
  if (engine::PlayerPrefs::GetInt(PopupSettings::kQualityChangedKey, 0) == 1) return;
  // A restart replaces the running sampler, as two would add to the same sum.
  StopCoroutine(sampler_);
  sampler_ = StartCoroutine(Sample());
}

bool AutoQuality::sampling() const { return sampler_ && engine().IsRoutineRunning(sampler_.id); }

engine::Routine AutoQuality::Sample() {
  avg = 0;
  samples = 0;
  while (samples < kSamples) {
    const float frame = engine().unscaledDeltaTime();
    // Slowed or stopped game time is not the device's speed; a zero-length frame has none.
    if (engine().timeScale() >= 1 && frame > 0) {
      avg += 1 / frame;
      ++samples;
    }
    co_await engine::WaitForSecondsRealtime{kSampleSeconds};
  }
  // Fifty frames of 0.04 s sum to 1250, an average of 25, which is below 35.
  if (avg / kSamples < kMinimumFps) {
    engine::QualitySettings::SetQualityLevel(PlayerData::LOW_QUALITY);
    engine::PlayerPrefs::SetInt(PopupSettings::kQualityChangedKey, 1);
    engine::PlayerPrefs::Save();
  }
}

}  // namespace burrow
