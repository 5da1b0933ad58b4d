#pragma once

#include <cstdint>
#include <functional>
#include <filesystem>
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
  // A confirmed purchase.
  virtual void Transaction(const std::string& productId, double amount, const std::string& currency) = 0;
};

// Drops everything: the service until one is set.
class NullAnalytics final : public IAnalytics {
 public:
  void CustomEvent(const std::string&, const Params&) override {}
  void SetUserId(const std::string&) override {}
  void Transaction(const std::string&, double, const std::string&) override {}
};

// Keeps every event it is sent. For tests.
class RecordingAnalytics final : public IAnalytics {
 public:
  struct Event {
    std::string name;
    Params params;
  };
  struct Purchase {
    std::string productId;
    double amount = 0;
    std::string currency;
  };
  std::vector<Event> events;
  std::vector<Purchase> purchases;
  std::string userId;

  void CustomEvent(const std::string& name, const Params& params) override { events.push_back({name, params}); }
  void SetUserId(const std::string& id) override { userId = id; }
  void Transaction(const std::string& productId, double amount, const std::string& currency) override {
    purchases.push_back({productId, amount, currency});
  }
};

// The desktop's service: appends each event as one JSON line ({"time", "user", "event",
// "params"} or {"time", "user", "transaction"}) to a file. A file that can't be written
// loses that line only, with a warning.
class JsonLinesAnalytics final : public IAnalytics {
 public:
  // `nowMs` stamps each line (UTC milliseconds).
  JsonLinesAnalytics(std::filesystem::path path, std::function<int64_t()> nowMs);

  void CustomEvent(const std::string& name, const Params& params) override;
  void SetUserId(const std::string& id) override { userId_ = id; }
  void Transaction(const std::string& productId, double amount, const std::string& currency) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  void Append(const std::string& line);

  std::filesystem::path path_;
  std::function<int64_t()> nowMs_;
  std::string userId_;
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
