#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

namespace burrow {

// Sign-in state and the server clock. For now only the clock: the last server time with
// the real-time moment it was stored, advanced by real time on every read.
class MyProfile : public EssentialSingleton<MyProfile> {
 public:
  // The signed-in player's session ticket; empty before the first sign-in. Never log it.
  static inline std::string sessionTicket;

  // The server's current time in milliseconds since 1970 UTC.
  int64_t playfabTimestamp() const;
  void set_playfabTimestamp(int64_t value);

  // The device's clock in milliseconds since 1970 UTC.
  static int64_t GetTimeStamp();

  // The server clock of the running service; the device's clock while there is none.
  static int64_t ServerNow();

  // The account's creation moment in milliseconds since 1970 UTC, from the sign-in's account
  // information; decides which A/B tests apply.
  int64_t creationTime = 0;

 protected:
  void Awake() override;
  void DestroyBehaviour() override {}

 private:
  int64_t _playfabTimestamp = 0;
  float _playfabTimestampSetTime = 0;
};

}  // namespace burrow
