/*
 * Holds the process-wide analytics service and implements the one that writes JSON lines. Callers
 * reach the service through Current; CustomEvent and Transaction each build one object, stamped
 * with the time and the last user id set, and pass its text to Append.
 */
#include "platform/Analytics.h"

#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {

namespace {
// Built on first use, so code that runs during static initialization can already call it.
std::shared_ptr<IAnalytics>& Slot() {
  static std::shared_ptr<IAnalytics> current = std::make_shared<NullAnalytics>();
  return current;
}
}  // namespace

IAnalytics& Analytics::Current() { return *Slot(); }

std::shared_ptr<IAnalytics> Analytics::SetCurrent(std::shared_ptr<IAnalytics> analytics) {
  // The move leaves the slot null; the next statement refills it, which lets Current dereference
  // without a check.
  std::shared_ptr<IAnalytics> previous = std::move(Slot());
  Slot() = analytics ? std::move(analytics) : std::make_shared<NullAnalytics>();
  return previous;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, std::function<int64_t()> nowMs)
    : path_(std::move(path)), nowMs_(std::move(nowMs)) {}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const Params& params) {
  engine::json::OrderedValue line = engine::json::OrderedValue::object();
  // Without a clock function the time is 0.
  line["time"] = nowMs_ ? nowMs_() : 0;
  line["user"] = userId_;
  line["event"] = name;
  engine::json::OrderedValue values = engine::json::OrderedValue::object();
  // A key given twice ends up with its last value.
  for (const auto& [key, value] : params) values[key] = value;
  line["params"] = std::move(values);
  Append(line.dump());
}

void JsonLinesAnalytics::Transaction(const std::string& productId, double amount, const std::string& currency) {
  engine::json::OrderedValue line = engine::json::OrderedValue::object();
  line["time"] = nowMs_ ? nowMs_() : 0;
  line["user"] = userId_;
  line["transaction"] = {{"product_id", productId}, {"amount", amount}, {"currency", currency}};
  Append(line.dump());
}

// The owner's alone, like every other file of the data folder: it names the player.
void JsonLinesAnalytics::Append(const std::string& line) {
  if (!engine::AppendPrivateLine(path_, line)) engine::Log::Warning("Analytics: cannot write " + path_.string());
}

}  // namespace platform
