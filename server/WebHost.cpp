#include "server/WebHost.h"

#include "engine/Json.h"

namespace platform {

std::optional<WebHost::StatusSetting> WebHost::ParseStatusSetting(std::string_view text) {
  if (text == "ok" || text == "um") return StatusSetting{std::string(text), false};
  if (text == "fail") return StatusSetting{"ok", true};
  return std::nullopt;
}

void WebHost::SetStatusText(std::string text) {
  std::lock_guard lock(mutex_);
  status_ = std::move(text);
}

std::string WebHost::statusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void WebHost::SetAndroidVersion(int version) {
  std::lock_guard lock(mutex_);
  android_ = version;
}

void WebHost::SetIosVersion(int version) {
  std::lock_guard lock(mutex_);
  ios_ = version;
}

int WebHost::androidVersion() const {
  std::lock_guard lock(mutex_);
  return android_;
}

void WebHost::SetFailing(bool failing) {
  std::lock_guard lock(mutex_);
  failing_ = failing;
}

bool WebHost::failing() const {
  std::lock_guard lock(mutex_);
  return failing_;
}

void WebHost::Apply(const StatusSetting& setting) {
  std::lock_guard lock(mutex_);
  status_ = setting.statusText;
  failing_ = setting.failing;
}

namespace {

constexpr std::string_view kLocalIdTokenPrefix = "idtoken:";

// What the identity provider says of an id token of the local game services.
WebReply TokenInfo(std::string_view query) {
  const std::optional<std::string> token = QueryValue(query, "id_token");
  engine::json::OrderedValue reply = engine::json::OrderedValue::object();
  if (!token || !token->starts_with(kLocalIdTokenPrefix) || token->size() == kLocalIdTokenPrefix.size()) {
    reply["error_description"] = "Invalid Value";
    return WebReply{400, reply.dump(), "application/json"};
  }
  const std::string user = token->substr(kLocalIdTokenPrefix.size());
  reply["iss"] = "local-game-services";
  reply["aud"] = "burrow";
  reply["sub"] = user;
  reply["azp"] = "burrow";
  reply["alg"] = "none";
  return WebReply{200, reply.dump(), "application/json"};
}

}  // namespace

WebReply WebHost::Answer(std::string_view path, std::string_view query) {
  std::lock_guard lock(mutex_);
  const bool known = path == kVersionFile || path == kStatusFile || path == kTokenInfo;
  if (!known) return WebReply{404, "not found", "text/plain"};
  if (failing_) return WebReply{503, "unavailable", "text/plain"};
  if (path == kTokenInfo) return TokenInfo(query);
  if (path == kStatusFile) return WebReply{200, status_, "text/plain"};
  engine::json::OrderedValue version = engine::json::OrderedValue::object();
  version["android"] = android_;
  version["ios"] = ios_;
  return WebReply{200, version.dump(), "application/json"};
}

}  // namespace platform
