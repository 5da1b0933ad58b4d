/*
 * Extrapolates the last server time with real time: 1.5 s after Set(ms), Read gives ms + 1500.
 */
#include "core/ServerClock.h"

#include <utility>

#include "engine/Engine.h"

namespace burrow {

int64_t ServerClock::Read() const {
  double elapsed = engine::Time::realtimeSinceStartupAsDouble() - setAt_;
  if (elapsed < 0) elapsed = 0;
  return ms_ + static_cast<int64_t>(elapsed * 1000.0);
}

void ServerClock::Set(int64_t ms) {
  ms_ = ms;
  setAt_ = engine::Time::realtimeSinceStartupAsDouble();
}

void ServerClock::Run(engine::Ref<engine::Component> owner) const {
  running_ = this;
  owner_ = std::move(owner);
}

// Testing the owner first keeps `running_` from being read once the component holding the clock is
// gone.
int64_t ServerClock::Now() { return owner_ ? running_->Read() : DeviceNow(); }

int64_t ServerClock::DeviceNow() { return engine::Time::UtcNowMilliseconds(); }

}  // namespace burrow
