#pragma once

#include <string>

#include "platform/Analytics.h"

namespace burrow {

// The one facade through which the game reports to analytics.
class MyAnalytics {
 public:
  MyAnalytics() = delete;

  // The most parameters of one engine event; longer sets go out in numbered chunks.
  static constexpr size_t kCapacityAnalyticsEngine = 10;

  static void SetUserId(const std::string& id);

  // The event "AppStart" without parameters, to the engine's service only.
  static void TrackAppStart();

  // The event "error" with "error_origin", "error_type" and "error_message".
  static void TrackError(const std::string& origin, const std::string& type, const std::string& extraMessage);

  // Sends `params` to the engine's service as "<name>.0", "<name>.1", ... of at most
  // kCapacityAnalyticsEngine parameters each; an empty set sends nothing.
  static void TrackCustomEventEngine(const std::string& name, const platform::IAnalytics::Params& params);
};

}  // namespace burrow
