#pragma once

// The install-attribution client (Adjust on the phones) as the game uses it: started once
// with a configuration, session parameters that go with every session, tracked events with
// partner parameters, the platform's advertising id and the client's own device id, and the
// app's pause and resume. Answers come later, on the main thread (never inside the call).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class AttributionLogLevel : int32_t { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
std::string_view ToString(AttributionLogLevel level);

struct AttributionConfig {
  std::string appToken;
  bool production = true;  // false: the service's sandbox
  AttributionLogLevel logLevel = AttributionLogLevel::Suppress;
  bool allowSuppressLogLevel = false;
  bool sendInBackground = false;
  // Called for each session the service accepted, with the client's own device id.
  std::function<void(const std::string& adid)> onSessionSuccess;
};

struct AttributionEvent {
  using Params = std::vector<std::pair<std::string, std::string>>;
  std::string eventToken;
  std::optional<double> revenue;  // with `currency`
  std::string currency;
  Params partnerParameters;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
  virtual void RemoveSessionCallbackParameter(const std::string& key) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  // The platform's advertising id; no answer on a device that has none.
  virtual void GetAdvertisingId(std::function<void(const std::string& id)> done) = 0;
  // The client's own device id; empty before the service has given one.
  virtual std::string GetAdid() const = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
};

// Keeps every call, in order, as one line of text each ("start <token>",
// "add playfabid=<id>", "remove playfabid", "event <token> k=v ...", "adid?", "pause",
// "resume"), and the last configuration. The advertising id is `advertisingId` (answered
// later; none while it is empty); `adid` is the client's own. For tests.
class RecordingAttribution final : public IAttribution {
 public:
  RecordingAttribution() = default;
  ~RecordingAttribution() override { *alive_ = false; }

  std::vector<std::string> calls;
  std::vector<AttributionEvent> events;
  std::optional<AttributionConfig> config;
  std::string advertisingId;
  std::string adid;

  void Start(const AttributionConfig& c) override;
  void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
  void RemoveSessionCallbackParameter(const std::string& key) override;
  void TrackEvent(const AttributionEvent& event) override;
  void GetAdvertisingId(std::function<void(const std::string& id)> done) override;
  std::string GetAdid() const override { return adid; }
  void OnPause() override { calls.push_back("pause"); }
  void OnResume() override { calls.push_back("resume"); }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The desktop's client: appends one JSON object a line per call to a file ({"time", "call",
// and the call's values}; the token and parameters as given). Its own device id is `adid`
// once started, each start a session; a desktop has no advertising id, so that request is
// written and never answered. A file that can't be written loses that line, with a warning.
class JsonLinesAttribution final : public IAttribution {
 public:
  JsonLinesAttribution(std::filesystem::path path, std::string adid, std::function<int64_t()> nowMs);
  ~JsonLinesAttribution() override { *alive_ = false; }

  void Start(const AttributionConfig& config) override;
  void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
  void RemoveSessionCallbackParameter(const std::string& key) override;
  void TrackEvent(const AttributionEvent& event) override;
  void GetAdvertisingId(std::function<void(const std::string& id)> done) override;
  std::string GetAdid() const override { return started_ ? adid_ : std::string(); }
  void OnPause() override;
  void OnResume() override;

  const std::filesystem::path& path() const { return path_; }

 private:
  void Write(std::string_view call, const std::vector<std::pair<std::string, std::string>>& values);

  std::filesystem::path path_;
  std::string adid_;
  std::function<int64_t()> nowMs_;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Does nothing: the client until one is set.
class NullAttribution final : public IAttribution {
 public:
  void Start(const AttributionConfig&) override {}
  void AddSessionCallbackParameter(const std::string&, const std::string&) override {}
  void RemoveSessionCallbackParameter(const std::string&) override {}
  void TrackEvent(const AttributionEvent&) override {}
  void GetAdvertisingId(std::function<void(const std::string&)>) override {}
  std::string GetAdid() const override { return {}; }
  void OnPause() override {}
  void OnResume() override {}
};

class Attribution {
 public:
  static IAttribution& Current();
  // Replaces the client (null: a NullAttribution) and returns the previous one.
  static std::shared_ptr<IAttribution> SetCurrent(std::shared_ptr<IAttribution> client);
};

}  // namespace platform
