// The backend's side of a request: what burrow-backend does with a POST body and its
// ticket header before and while answering it, over a backend with the repository's data.
// Input: the operation on the first line, the ticket on the second ("*": a valid one, "-":
// none), the body after.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/localbackend/LocalBackend.h"

namespace {

struct Server {
  platform::LocalBackend backend{platform::LocalBackendOptions{":memory:", BURROW_DATA_DIR,
                                                               [] { return int64_t{1'767'225'600'000}; }}};
  std::string ticket;

  Server() {
    const platform::Reply reply = backend.Handle(
        "LoginWithAndroidDeviceID", {{"androidDeviceId", "fuzz-device"}, {"createAccount", true}}, "");
    if (reply.error) __builtin_trap();
    ticket = reply.result.at("sessionTicket").get<std::string>();
  }
};

// The reply body, as the server would send it.
std::string Answer(Server& server, std::string_view operation, std::string_view ticket, std::string_view body) {
  namespace http = platform::http;
  using platform::BackendErrorCode;
  if (!http::IsOperationName(operation)) return http::ErrorBody(platform::MakeBackendError(BackendErrorCode::InvalidParams, "no such operation"));
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return http::ErrorBody(platform::MakeBackendError(BackendErrorCode::InvalidParams, "empty body"));
  }
  const auto request = http::WithinJsonDepth(body)
                           ? engine::json::Value::parse(body, nullptr, /*allow_exceptions=*/false)
                           : engine::json::Value(engine::json::Value::value_t::discarded);
  if (request.is_discarded() || !request.is_object()) {
    return http::ErrorBody(platform::MakeBackendError(BackendErrorCode::InvalidParams, "not a JSON object"));
  }
  const platform::Reply reply = server.backend.Handle(operation, request, ticket);
  return reply.error ? http::ErrorBody(*reply.error) : http::DataBody(reply.result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  static Server* const server = new Server();
  std::string_view input = fuzz::Text(data, size);
  const std::string_view operation = fuzz::TakeLine(input);
  std::string_view ticket = fuzz::TakeLine(input);
  if (ticket == "*") ticket = server->ticket;
  if (ticket == "-") ticket = {};
  const std::string reply = Answer(*server, operation, ticket, input);
  // Whatever it answers, the client can read it back.
  (void)platform::http::ReadReply(reply.starts_with("{\"data\"") ? 200 : 400, reply, "'fuzz'");
  return 0;
}
