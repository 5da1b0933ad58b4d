#pragma once

// The game's web host stood in for locally: the two files the connection watchdog polls.
//
//   /version2.html   {"android": int, "ios": int}  the forced-update versions
//   /status.html     the status text: "ok" connected, "um" under maintenance
//   /oauth2/v3/tokeninfo?id_token=T   the identity provider's look-up of the local game
//                    services' id tokens ("idtoken:<user>"): {"sub": user, ...}, else 400
//                    with an "error_description"
//   /offers/NAME     a file of the offers' folder (the offers' pictures), when one is given:
//                    NAME of letters, digits, "_", "." and "-" only, never ".."
//
// In the failing mode all answer 503. Other paths get 404. Safe to use from any thread.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WebClient.h"

namespace platform {

class WebHost final : public IWebContent {
 public:
  static constexpr const char* kVersionFile = "/version2.html";
  static constexpr const char* kStatusFile = "/status.html";
  static constexpr const char* kTokenInfo = "/oauth2/v3/tokeninfo";
  static constexpr const char* kOffersPrefix = "/offers/";

  // What --web-status takes: "ok" and "um" set the status text, "fail" the failing mode.
  // None for anything else.
  struct StatusSetting {
    std::string statusText;
    bool failing = false;
  };
  static std::optional<StatusSetting> ParseStatusSetting(std::string_view text);

  WebHost() = default;

  void SetStatusText(std::string text);
  std::string statusText() const;
  void SetAndroidVersion(int version);
  void SetIosVersion(int version);
  int androidVersion() const;
  void SetFailing(bool failing);
  bool failing() const;
  void Apply(const StatusSetting& setting);
  // The folder "/offers/" serves; empty (the default): none.
  void SetOffersFolder(std::string folder);
  std::string offersFolder() const;

  WebReply Answer(std::string_view path, std::string_view query = {}) override;

 private:
  mutable std::mutex mutex_;
  std::string status_ = "ok";
  int android_ = 0;  // no build is ever told to update
  int ios_ = 0;
  bool failing_ = false;
  std::string offers_;
};

}  // namespace platform
