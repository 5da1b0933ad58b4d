/*
 * Keeps one shared settings object for the process, null until Set installs one.
 */
#include "platform/SecureSettings.h"

#include <stdexcept>
#include <utility>

namespace platform {
namespace {
std::shared_ptr<ISecureSettings>& CurrentSettings() {
  static std::shared_ptr<ISecureSettings> settings;
  return settings;
}
}  // namespace

// A read is counted even when it throws: with failuresLeft at 2, two calls throw, the third
// answers, and reads stands at 3.
std::optional<std::string> FixedSecureSettings::GetString(const std::string& name) {
  ++reads;
  if (failuresLeft > 0) {
    --failuresLeft;
    throw std::runtime_error("the secure setting '" + name + "' could not be read");
  }
  return name == "android_id" ? androidId : std::nullopt;
}

ISecureSettings* SecureSettings::Current() { return CurrentSettings().get(); }

std::shared_ptr<ISecureSettings> SecureSettings::Set(std::shared_ptr<ISecureSettings> settings) {
  return std::exchange(CurrentSettings(), std::move(settings));
}

}  // namespace platform
