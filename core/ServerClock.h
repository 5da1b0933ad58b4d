#pragma once

#include <cstdint>

#include "engine/Ref.h"

namespace engine {
class Component;
}

namespace burrow {

// The server's clock: the last time the server sent, run on with real time since. The
// sign-in service (MyProfile) owns the one that runs and keeps it set; the timers read it
// here, below the sign-in.
class ServerClock {
 public:
  // Milliseconds since 1970 UTC.
  int64_t Read() const;
  void Set(int64_t ms);
  // Makes this the clock Now() reads, for as long as `owner` lives.
  void Run(engine::Ref<engine::Component> owner) const;

  // The running clock; the device's clock while none runs.
  static int64_t Now();
  // The device's clock in milliseconds since 1970 UTC.
  static int64_t DeviceNow();

 private:
  int64_t ms_ = 0;
  // Real time since start-up, in seconds, when ms_ was set.
  double setAt_ = 0;

  static inline const ServerClock* running_ = nullptr;
  static inline engine::Ref<engine::Component> owner_;
};

}  // namespace burrow
