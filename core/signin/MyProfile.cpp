#include "core/signin/MyProfile.h"

namespace burrow {

int64_t MyProfile::playfabTimestamp() const {
  float elapsed = engine::Time::realtimeSinceStartup() - _playfabTimestampSetTime;
  if (elapsed < 0) elapsed = 0;
  return _playfabTimestamp + static_cast<int64_t>(elapsed * 1000.0f);
}

void MyProfile::set_playfabTimestamp(int64_t value) {
  _playfabTimestamp = value;
  _playfabTimestampSetTime = engine::Time::realtimeSinceStartup();
}

int64_t MyProfile::GetTimeStamp() { return engine::Time::UtcNowMilliseconds(); }

int64_t MyProfile::ServerNow() {
  const MyProfile* profile = Instance();
  return profile ? profile->playfabTimestamp() : GetTimeStamp();
}

void MyProfile::Awake() {
  EssentialSingleton::Awake();
  set_playfabTimestamp(GetTimeStamp());
}

}  // namespace burrow
