#pragma once

// The backend's JSON-over-HTTP protocol, spoken by `burrow-backend` and HttpBackendClient.
//
//   POST /api/<operation>          operation: the IBackendClient method name
//   X-Authorization: <ticket>      the session ticket; absent for sign-ins
//   Content-Type: application/json
//   body: the request record as a JSON object (at most kMaxRequestBytes)
//
//   200                            {"data": <result record>}
//   any other status               {"error": {"code": int, "errorName": text, "errorMessage": text}}
//
// Requests the server can't take (another method, an unknown path, a body that is not a
// JSON object, a body over the limit however it is sent, a compressed body) get 400, 404,
// 405, 413 or 415 with the same error shape and code InvalidParams; a connection past the
// server's cap gets 503 with code ServiceUnavailable. The ticket is a secret: neither side
// ever logs it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "platform/BackendClient.h"
#include "platform/JsonBackendClient.h"

namespace platform::http {

inline constexpr std::string_view kApiPrefix = "/api/";
inline constexpr const char* kTicketHeader = "X-Authorization";
inline constexpr const char* kJsonContentType = "application/json";
// The times in ms since 1970 that either side takes from the other: the years 2000 to 2200.
// Anything else is a fault or a forgery, and would overflow the sums made with it.
inline constexpr bool IsPlausibleTimeMs(int64_t ms) { return ms >= 946'684'800'000 && ms < 7'258'118'400'000; }
inline constexpr size_t kMaxRequestBytes = 8u << 20;
// Replies carry whole player snapshots and catalogs, so they may be larger.
inline constexpr size_t kMaxReplyBytes = 64u << 20;

// Deeper JSON is refused before it is parsed: copying or printing a value recurses as deep
// as it is nested.
inline constexpr int kMaxJsonDepth = 64;
bool WithinJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// An operation name as it may stand in a path: a letter, then letters and digits.
bool IsOperationName(std::string_view name);

// The HTTP status of a backend error (401 for sign-in problems, 403 banned, 404 not found,
// 429 throttled, 5xx server side, 400 for the rest).
int StatusForError(int code);

// {"error": {...}} for a backend error.
std::string ErrorBody(const BackendError& error);
// {"data": result}.
std::string DataBody(const engine::json::Value& result);

// Reads an {"error": {...}} body; none when the body does not have that shape.
std::optional<BackendError> ReadErrorBody(std::string_view body);

// The backend's answer in an HTTP reply: the "data" of a 200, else the error record; a body
// of neither shape is a JsonParseError. `what` names the request in messages.
Reply ReadReply(int status, std::string_view body, const std::string& what);

// 127.0.0.0/8, ::1 (also IPv4-mapped 127.x) and "localhost" in any case. Names are not
// resolved: anything else counts as remote.
bool IsLoopbackHost(std::string_view host);

}  // namespace platform::http
