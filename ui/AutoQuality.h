#pragma once

#include "core/Singleton.h"
#include "engine/Routine.h"

namespace burrow {

// Lowers the graphics quality once when the device runs too slowly, unless the player or
// an earlier run chose the quality already.
class AutoQuality : public AutoSingleton<AutoQuality> {
 public:
  static constexpr int kSamples = 50;
  static constexpr float kSampleSeconds = 0.2f;  // real time between samples
  static constexpr float kMinimumFps = 35;

  float avg = 0;  // the sum of the frame-rate samples
  int samples = 0;

  // Starts sampling (again) when the quality is above low and nobody chose it yet.
  void Run();
  int AverageFPS() const { return samples > 0 ? static_cast<int>(avg / static_cast<float>(samples)) : -1; }
  bool sampling() const;

 private:
  engine::Routine Sample();

  engine::RoutineHandle sampler_;
};

}  // namespace burrow
