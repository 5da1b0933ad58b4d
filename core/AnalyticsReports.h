#pragma once

#include <functional>
#include <string>

namespace burrow {

// The analytics facade (MyAnalytics) lives with the app services, above the sign-in and the
// error path; what those report reaches it through here. MyAnalytics connects the sinks
// (MyAnalytics::ConnectReports) when the app starts; before that, or without it, a report
// is dropped.
struct AnalyticsReports {
  static inline std::function<void(const std::string& userId)> setUserId;
  static inline std::function<void()> appStart;
  static inline std::function<void(const std::string& origin, const std::string& type, const std::string& message)>
      error;
  // The install attribution (AdjustManager) after every sign-in, with the backend player id.
  static inline std::function<void(const std::string& playerId)> signedIn;

  static void SetUserId(const std::string& userId) {
    if (setUserId) setUserId(userId);
  }
  static void TrackAppStart() {
    if (appStart) appStart();
  }
  static void SignedIn(const std::string& playerId) {
    if (signedIn) signedIn(playerId);
  }
  static void TrackError(const std::string& origin, const std::string& type, const std::string& message) {
    if (error) error(origin, type, message);
  }
};

}  // namespace burrow
