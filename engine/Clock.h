#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The engine's two time sources. Injectable so that tests set time instead of waiting.
class IClock {
 public:
  virtual ~IClock() = default;
  // Seconds of a monotonic clock; only differences matter.
  virtual double MonotonicSeconds() const = 0;
  // The device's UTC clock in milliseconds since 1970.
  virtual int64_t UtcMilliseconds() const = 0;
};

class SystemClock final : public IClock {
 public:
  double MonotonicSeconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  int64_t UtcMilliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

// A clock that moves only when told to. The UTC reading moves along with it.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(int64_t utc_ms = 1'767'225'600'000)  // 2026-01-01 00:00:00 UTC
      : utc_start_ms_(utc_ms) {}

  double MonotonicSeconds() const override { return seconds_; }
  int64_t UtcMilliseconds() const override {
    return utc_start_ms_ + static_cast<int64_t>(seconds_ * 1000.0);
  }

  void Advance(double seconds) { seconds_ += seconds; }
  // Moves the device's wall clock without touching the monotonic one.
  void SetUtcMilliseconds(int64_t utc_ms) { utc_start_ms_ = utc_ms - static_cast<int64_t>(seconds_ * 1000.0); }

 private:
  double seconds_ = 0.0;
  int64_t utc_start_ms_;
};

}  // namespace engine
