// The backend's side of a request: what burrow-backend does with a POST body and its
// ticket header once the body has been read, over a backend with the repository's data.
// Input: the operation on the first line, the ticket on the second ("*": a valid one, "-":
// none), the body after.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  static Server* const server = new Server();
  std::string_view input = fuzz::Text(data, size);
  const std::string_view operation = fuzz::TakeLine(input);
  std::string_view ticket = fuzz::TakeLine(input);
  if (ticket == "*") ticket = server->ticket;
  if (ticket == "-") ticket = {};
  const platform::ApiAnswer answer = platform::AnswerApiRequest(server->backend, operation, ticket, input);
  // Whatever it answers, the client can read it back.
  (void)platform::http::ReadReply(answer.status, answer.body, "'fuzz'");
  return 0;
}
