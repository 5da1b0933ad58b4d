// The sign-in reply: an HTTP body read as the client reads it, decoded into the sign-in
// record, and its title data taken over as after a sign-in. Input: the body, or a first
// line "HTTP <status>" and the body after it.

#include <charconv>
#include <optional>

#include "core/signin/TitleData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  static engine::Engine* const engine = new engine::Engine(std::make_shared<engine::ManualClock>());
  std::string_view input = fuzz::Text(data, size);
  fuzz::BodyBackend backend;
  if (input.starts_with("HTTP ")) {
    const std::string_view line = fuzz::TakeLine(input).substr(5);
    int status = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), status);
    if (error == std::errc() && end == line.data() + line.size()) backend.status = status;
  }
  backend.bodies["LoginWithAndroidDeviceID"] = std::string(input);

  platform::LoginWithAndroidDeviceIDRequest req;
  req.androidDeviceId = "fuzz-device";
  req.createAccount = true;
  std::optional<platform::LoginResult> login;
  std::optional<platform::BackendError> failure;
  backend.LoginWithAndroidDeviceID(
      req, [&](const platform::LoginResult& r) { login = r; }, [&](const platform::BackendError& e) { failure = e; });
  engine->Step(1.0 / 60);
  if (!login && !failure) __builtin_trap();  // every reply ends in exactly one callback
  if (login) {
    try {
      burrow::TitleData::SetTitleData(login->infoResultPayload.titleData);
    } catch (const engine::json::JsonError&) {
    }
    (void)backend.IsClientLoggedIn();
  }
  return 0;
}
