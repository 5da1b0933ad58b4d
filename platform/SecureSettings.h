#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The platform's secure system settings as the running activity reads them ("android_id"
// on Android). A read may throw; none means the setting holds no value.
class ISecureSettings {
 public:
  virtual ~ISecureSettings() = default;
  virtual std::optional<std::string> GetString(const std::string& name) = 0;
};

// A fixed set of values whose reads can be made to fail. For tests and tooling.
class FixedSecureSettings final : public ISecureSettings {
 public:
  std::optional<std::string> androidId;
  int failuresLeft = 0;  // reads that throw before the next succeeds
  int reads = 0;

  std::optional<std::string> GetString(const std::string& name) override;
};

class SecureSettings {
 public:
  // The platform's settings; null where it has none (the desktop).
  static ISecureSettings* Current();
  // Replaces them (null: none) and returns the previous ones.
  static std::shared_ptr<ISecureSettings> Set(std::shared_ptr<ISecureSettings> settings);
};

}  // namespace platform
