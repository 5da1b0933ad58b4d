#pragma once

namespace engine {

// The renderer's graphics quality level: an index into the build's quality presets.
class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  // Presets of this build: indices 0 to count - 1.
  static constexpr int kLevelCount = 4;
  static constexpr int kDefaultLevel = 3;
};

}  // namespace engine
