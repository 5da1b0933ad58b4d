/*
 * Answers a small set of web paths from values held in memory, plus files from one folder on disk.
 * Answer is where requests come in; the setters change what it says next, and both sides take the
 * same mutex, so each reply is built from one consistent state. Unknown paths and refused file
 * names are sorted out before the failing mode is looked at, so they stay 404 while known paths
 * turn to 503. The free helpers do not touch the host: Answer hands them the folder or the query.
 */
#include "server/WebHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Json.h"

namespace platform {

// Matching is exact and case-sensitive, so "OK" or an empty text gives nullopt. "fail" carries the
// text "ok", so applying it also resets an earlier "um".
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

// Both fields change under one lock, so a concurrent Answer cannot pair the new text with the old
// failing flag.
void WebHost::Apply(const StatusSetting& setting) {
  std::lock_guard lock(mutex_);
  status_ = setting.statusText;
  failing_ = setting.failing;
}

void WebHost::SetOffersFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  offers_ = std::move(folder);
}

std::string WebHost::offersFolder() const {
  std::lock_guard lock(mutex_);
  return offers_;
}

namespace {

// A plain file name: nothing that could step out of the folder or name another one.
bool PlainFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The name must have passed PlainFileName, because it is joined to the folder as it stands. A name
// such as "." passes that check but is a directory, so the regular-file test turns it into 404.
WebReply OfferFile(const std::string& folder, std::string_view name) {
  const WebReply missing{404, "not found", "text/plain"};
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::path(folder) / std::string(name);
  if (!std::filesystem::is_regular_file(path, ec)) return missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return missing;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return missing;
  // The suffix test is case-sensitive: "a.png" is sent as image/png, "a.PNG" as a plain byte
  // stream.
  return WebReply{200, std::move(bytes), name.ends_with(".png") ? "image/png" : "application/octet-stream"};
}

constexpr std::string_view kLocalIdTokenPrefix = "idtoken:";

// What the identity provider says of an id token of the local game services.
WebReply TokenInfo(std::string_view query) {
  const std::optional<std::string> token = QueryValue(query, "id_token");
  engine::json::OrderedValue reply = engine::json::OrderedValue::object();
  // The size test refuses the bare prefix: "idtoken:" is 8 characters and names no user, while
  // "idtoken:a" is 9 and yields "a".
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
  // Held until the reply is complete, file reading included, so requests are answered one at a
  // time.
  std::lock_guard lock(mutex_);
  if (path.starts_with(kOffersPrefix)) {
    const std::string_view name = path.substr(std::string_view(kOffersPrefix).size());
    if (offers_.empty() || !PlainFileName(name)) return WebReply{404, "not found", "text/plain"};
    if (failing_) return WebReply{503, "unavailable", "text/plain"};
    return OfferFile(offers_, name);
  }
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
