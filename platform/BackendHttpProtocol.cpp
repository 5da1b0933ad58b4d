/*
 * Holds the rules of the backend's HTTP exchange: which operation names are well formed, how
 * results and errors become bodies and statuses, and how a reply is read back. A success travels
 * as an object with "data", a failure as one with "error", and ReadReply chooses between them by
 * status. Several error codes share a status, so the exact code is carried in the body.
 */
#include "platform/BackendHttpProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::http {

bool IsOperationName(std::string_view name) {
  // The cast matters because the ctype functions are undefined for negative char values.
  // "GetTitleData" passes; "1x", "a/b" and the empty name do not.
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool WithinJsonDepth(std::string_view text, int maxDepth) {
  // The sign is tested before the cast, since -1 as size_t would become a huge limit.
  return maxDepth >= 0 && engine::json::detail::WithinDepth(text, static_cast<size_t>(maxDepth));
}

int StatusForError(int code) {
  switch (static_cast<BackendErrorCode>(code)) {
    case BackendErrorCode::NotAuthenticated:
    case BackendErrorCode::AuthTokenExpired:
    case BackendErrorCode::InvalidGoogleToken: return 401;
    case BackendErrorCode::AccountBanned: return 403;
    case BackendErrorCode::AccountNotFound:
    case BackendErrorCode::ItemNotFound:
    case BackendErrorCode::CloudScriptNotFound: return 404;
    case BackendErrorCode::APIRequestLimitExceeded: return 429;
    case BackendErrorCode::InternalServerError: return 500;
    case BackendErrorCode::ServiceUnavailable: return 503;
    // Catches the remaining listed codes, such as InvalidParams, and numbers outside the enum,
    // which the cast lets through.
    default: return 400;
  }
}

std::string ErrorBody(const BackendError& error) {
  std::string name = error.errorName;
  // An unlisted code without a name of its own is sent with an empty errorName. The error's
  // httpCode is not written; ReadReply fills it from the status.
  if (name.empty()) name = std::string(ErrorNameFromCode(error.code));
  engine::json::OrderedValue inner = engine::json::OrderedValue::object();
  inner["code"] = error.code;
  inner["errorName"] = name;
  inner["errorMessage"] = error.errorMessage;
  engine::json::OrderedValue body = engine::json::OrderedValue::object();
  body["error"] = std::move(inner);
  // Replace keeps a message with broken UTF-8 (from a file name, say) from failing the reply.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DataBody(const engine::json::Value& result) {
  // Written around the result's own text: the result, maybe a whole snapshot, is not copied.
  std::string body = "{\"data\":";
  body += result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  body += '}';
  return body;
}

std::optional<BackendError> ReadErrorBody(std::string_view body) {
  if (!WithinJsonDepth(body)) return std::nullopt;
  const auto value = engine::json::Value::parse(body, nullptr, /*allow_exceptions=*/false);
  // A failed parse yields a discarded value instead of throwing, and that is no object either, so
  // broken text ends here.
  if (!value.is_object()) return std::nullopt;
  const auto it = value.find("error");
  if (it == value.end() || !it->is_object()) return std::nullopt;
  const auto code = it->find("code");
  if (code == it->end() || !code->is_number_integer()) return std::nullopt;
  const auto code64 = code->get<int64_t>();
  // Bounded while still 64 bits wide, so narrowing to int cannot change the value. An unsigned
  // number beyond the int64 range turns negative in the read above and is refused too.
  if (code64 < 0 || code64 > 1'000'000) return std::nullopt;

  BackendError error;
  error.code = static_cast<int>(code64);
  if (const auto name = it->find("errorName"); name != it->end() && name->is_string()) {
    error.errorName = name->get<std::string>();
  }
  if (error.errorName.empty()) error.errorName = std::string(ErrorNameFromCode(error.code));
  if (const auto message = it->find("errorMessage"); message != it->end() && message->is_string()) {
    error.errorMessage = message->get<std::string>();
  }
  return error;
}

Reply ReadReply(int status, std::string_view body, const std::string& what) {
  Reply reply;
  // Only 200 counts as success; another 2xx status is read as an error reply.
  if (status == 200) {
    bool found = false;
    // Kept as parsed: the caller reads it straight into the record it expects. Too deep a
    // body fails here as it does below.
    if (auto parsed = engine::json::LazyValue::Parse(body, kMaxJsonDepth)) {
      if (auto data = parsed->find("data")) {
        reply.parsed = std::move(*data);
        found = true;
      }
    } else if (!WithinJsonDepth(body)) {
      // Reported below as a body without "data".
    } else {
      // What the quick road does not take, the Value road reads (or refuses) as it always has.
      engine::json::Value value;
      try {
        value = engine::json::ParseValue(body);
      } catch (const engine::json::JsonError&) {
      }
      const auto data = value.is_object() ? value.find("data") : value.end();
      if (value.is_object() && data != value.end()) {
        reply.result = std::move(*data);
        found = true;
      }
    }
    if (!found) {
      reply.error = MakeBackendError(BackendErrorCode::JsonParseError,
                                     "the reply to " + what + " is not a JSON object with \"data\"", status);
    }
    return reply;
  }
  if (auto error = ReadErrorBody(body)) {
    // The body carries no HTTP status, so it is added here from the actual reply.
    error->httpCode = status;
    reply.error = std::move(*error);
  } else {
    reply.error = MakeBackendError(BackendErrorCode::JsonParseError,
                                   "the backend answered " + what + " with HTTP " + std::to_string(status) +
                                       " and a body that is not an error record",
                                   status);
  }
  return reply;
}

// Judges the text alone, without a name look-up: a host name other than "localhost" is false even
// if it resolves to this machine, and so is a bracketed "[::1]", which inet_pton does not accept.
bool IsLoopbackHost(std::string_view host) {
  std::string text(host);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "localhost") return true;

  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;

  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    if (std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0) return true;
    static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(v6.s6_addr, kMappedPrefix, sizeof kMappedPrefix) == 0 && v6.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace platform::http
