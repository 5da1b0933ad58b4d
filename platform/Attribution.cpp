/*
 * Holds the process-wide attribution client and implements two others: one that records calls in
 * memory and one that appends them to a file as JSON lines. Callers reach the client through
 * Current. Answers go through AnswerLater, and each carries a shared flag that the client's
 * destructor clears, so an answer still queued by then is dropped.
 */
#include "platform/Attribution.h"

#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/AnswerLater.h"

namespace platform {
namespace {

// Never left null between calls: it starts with a NullAttribution, and SetCurrent puts one back
// when it is given null.
std::shared_ptr<IAttribution>& Slot() {
  static std::shared_ptr<IAttribution> current = std::make_shared<NullAttribution>();
  return current;
}

// Owner-only, like the other files of the data folder: a line names the player.
void AppendLine(const std::filesystem::path& path, const std::string& line) {
  if (!engine::AppendPrivateLine(path, line)) engine::Log::Warning("Attribution: cannot write " + path.string());
}

}  // namespace

std::string_view ToString(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose: return "verbose";
    case AttributionLogLevel::Debug: return "debug";
    case AttributionLogLevel::Info: return "info";
    case AttributionLogLevel::Warn: return "warn";
    case AttributionLogLevel::Error: return "error";
    case AttributionLogLevel::Assert: return "assert";
    case AttributionLogLevel::Suppress: return "suppress";
  }
  // Reached only by a value cast from outside the enum; the switch covers each named level.
  return "unknown";
}

IAttribution& Attribution::Current() { return *Slot(); }

// The caller receives the old client's ownership. Dropping the result may destroy that client, and
// with it any reference taken earlier from Current.
std::shared_ptr<IAttribution> Attribution::SetCurrent(std::shared_ptr<IAttribution> client) {
  std::shared_ptr<IAttribution> previous = std::move(Slot());
  Slot() = client ? std::move(client) : std::make_shared<NullAttribution>();
  return previous;
}

// ---------------------------------------------------------------- recording

void RecordingAttribution::Start(const AttributionConfig& c) {
  calls.push_back("start " + c.appToken);
  // Keeps the session callback too but does not call it; a test can run it through `config`.
  config = c;
}

void RecordingAttribution::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
  calls.push_back("add " + key + "=" + value);
}

void RecordingAttribution::RemoveSessionCallbackParameter(const std::string& key) { calls.push_back("remove " + key); }

void RecordingAttribution::TrackEvent(const AttributionEvent& event) {
  // The text line holds the token and the partner parameters, as in "event abc k=v"; the revenue
  // is found only in `events`.
  std::string line = "event " + event.eventToken;
  for (const auto& [key, value] : event.partnerParameters) line += " " + key + "=" + value;
  calls.push_back(std::move(line));
  events.push_back(event);
}

void RecordingAttribution::GetAdvertisingId(std::function<void(const std::string& id)> done) {
  calls.push_back("adid?");
  // The request is recorded even when there is no id to answer with.
  if (advertisingId.empty()) return;
  // Captures copies and not `this`: the flag outlives the client, and a later change of
  // `advertisingId` doesn't alter an answer already on its way.
  AnswerLater([alive = alive_, id = advertisingId, done = std::move(done)] {
    if (*alive && done) done(id);
  });
}

// ---------------------------------------------------------------- desktop

JsonLinesAttribution::JsonLinesAttribution(std::filesystem::path path, std::string adid,
                                           std::function<int64_t()> nowMs)
    : path_(std::move(path)), adid_(std::move(adid)), nowMs_(std::move(nowMs)) {}

// The names in `values` become fields beside "time" and "call", so they must differ from those
// two. The callers here pass fixed names and put a parameter's own key in as a value.
void JsonLinesAttribution::Write(std::string_view call, const std::vector<std::pair<std::string, std::string>>& values) {
  engine::json::OrderedValue line = engine::json::OrderedValue::object();
  line["time"] = nowMs_ ? nowMs_() : 0;
  line["call"] = std::string(call);
  for (const auto& [key, value] : values) line[key] = value;
  AppendLine(path_, line.dump());
}

void JsonLinesAttribution::Start(const AttributionConfig& config) {
  engine::json::OrderedValue line = engine::json::OrderedValue::object();
  line["time"] = nowMs_ ? nowMs_() : 0;
  line["call"] = "start";
  line["token"] = config.appToken;
  line["environment"] = config.production ? "production" : "sandbox";
  line["logLevel"] = std::string(ToString(config.logLevel));
  line["allowSuppressLogLevel"] = config.allowSuppressLogLevel;
  line["sendInBackground"] = config.sendInBackground;
  AppendLine(path_, line.dump());
  // Set before the answer is posted: without an engine AnswerLater runs the callback inside this
  // call, and GetAdid must already return the id there.
  started_ = true;
  // The one session of this run.
  AnswerLater([alive = alive_, adid = adid_, done = config.onSessionSuccess] {
    if (*alive && done) done(adid);
  });
}

void JsonLinesAttribution::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
  Write("addSessionCallbackParameter", {{"key", key}, {"value", value}});
}

void JsonLinesAttribution::RemoveSessionCallbackParameter(const std::string& key) {
  Write("removeSessionCallbackParameter", {{"key", key}});
}

void JsonLinesAttribution::TrackEvent(const AttributionEvent& event) {
  engine::json::OrderedValue line = engine::json::OrderedValue::object();
  line["time"] = nowMs_ ? nowMs_() : 0;
  line["call"] = "trackEvent";
  line["token"] = event.eventToken;
  // Tests for presence, not for the amount, so a revenue of 0 is still written with its currency.
  if (event.revenue) {
    line["revenue"] = *event.revenue;
    line["currency"] = event.currency;
  }
  // Partner parameters get an object of their own, so one named "token" or "time" can't overwrite
  // the event's fields.
  engine::json::OrderedValue partner = engine::json::OrderedValue::object();
  for (const auto& [key, value] : event.partnerParameters) partner[key] = value;
  line["partnerParameters"] = std::move(partner);
  AppendLine(path_, line.dump());
}

// The callback is dropped, so a caller must not wait for it.
void JsonLinesAttribution::GetAdvertisingId(std::function<void(const std::string& id)>) {
  Write("getAdvertisingId", {});
}

void JsonLinesAttribution::OnPause() { Write("pause", {}); }

void JsonLinesAttribution::OnResume() { Write("resume", {}); }

}  // namespace platform
