#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The engine's analytics service, as the game reports to it.
class IAnalytics {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  virtual ~IAnalytics() = default;
  // One custom event; the parameters keep their order.
  virtual void CustomEvent(const std::string& name, const Params& params) = 0;
  virtual void SetUserId(const std::string& id) = 0;
};

// Drops everything: the service until one is set.
class NullAnalytics final : public IAnalytics {
 public:
  void CustomEvent(const std::string&, const Params&) override {}
  void SetUserId(const std::string&) override {}
};

// Keeps every event it is sent. For tests.
class RecordingAnalytics final : public IAnalytics {
 public:
  struct Event {
    std::string name;
    Params params;
  };
  std::vector<Event> events;
  std::string userId;

  void CustomEvent(const std::string& name, const Params& params) override { events.push_back({name, params}); }
  void SetUserId(const std::string& id) override { userId = id; }
};

class Analytics {
 public:
  // The current service; a NullAnalytics until one is set.
  static IAnalytics& Current();
  // Replaces the service (null restores the default one); returns the previous one.
  static std::shared_ptr<IAnalytics> SetCurrent(std::shared_ptr<IAnalytics> analytics);
};

// Installs a service for the scope of a test and restores the previous one.
class ScopedAnalytics {
 public:
  explicit ScopedAnalytics(std::shared_ptr<IAnalytics> analytics)
      : previous_(Analytics::SetCurrent(std::move(analytics))) {}
  ~ScopedAnalytics() { Analytics::SetCurrent(std::move(previous_)); }
  ScopedAnalytics(const ScopedAnalytics&) = delete;
  ScopedAnalytics& operator=(const ScopedAnalytics&) = delete;

 private:
  std::shared_ptr<IAnalytics> previous_;
};

}  // namespace platform
