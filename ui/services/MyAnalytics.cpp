#include "ui/services/MyAnalytics.h"

#include <exception>

#include "engine/Log.h"

namespace burrow {

namespace {
// Reporting never breaks the caller: analytics often runs on a failure path already.
template <class F>
void Guarded(const char* what, F&& send) {
  try {
    send();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("MyAnalytics: ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Log::Warning(std::string("MyAnalytics: ") + what + " failed");
  }
}
}  // namespace

void MyAnalytics::SetUserId(const std::string& id) {
  Guarded("SetUserId", [&] { platform::Analytics::Current().SetUserId(id); });
}

void MyAnalytics::TrackAppStart() {
  Guarded("AppStart", [] { platform::Analytics::Current().CustomEvent("AppStart", {}); });
}

void MyAnalytics::TrackError(const std::string& origin, const std::string& type, const std::string& extraMessage) {
  const platform::IAnalytics::Params params = {
      {"error_origin", origin},
      {"error_type", type},
      {"error_message", extraMessage},
  };
  TrackCustomEventEngine("error", params);
}

void MyAnalytics::TrackCustomEventEngine(const std::string& name, const platform::IAnalytics::Params& params) {
  Guarded(name.c_str(), [&] {
    platform::IAnalytics& analytics = platform::Analytics::Current();
    platform::IAnalytics::Params chunk;
    int counter = 0;
    for (const auto& param : params) {
      chunk.push_back(param);
      if (chunk.size() == kCapacityAnalyticsEngine) {
        analytics.CustomEvent(name + "." + std::to_string(counter++), chunk);
        chunk.clear();
      }
    }
    if (!chunk.empty()) analytics.CustomEvent(name + "." + std::to_string(counter), chunk);
  });
}

}  // namespace burrow
