/*
 * Keeps the quality level in one process-wide integer; a level outside the presets is logged and
 * leaves the current one in place.
 */
#include "engine/Quality.h"

#include <string>

#include "engine/Log.h"

namespace engine {

namespace {
int& Level() {
  static int level = QualitySettings::kDefaultLevel;
  return level;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    Log::Error("Quality level " + std::to_string(level) + " does not exist");
    return;
  }
  Level() = level;
}

}  // namespace engine
