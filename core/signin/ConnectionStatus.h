#pragma once

#include <functional>

#include "core/Const.h"
#include "engine/Json.h"

namespace burrow {

// The connection and version watchdog. So far only the forced-update check that the title
// data run on their "forceUpdate" key; the watchdog itself fills in the screen.
class ConnectionStatus {
 public:
  // The version file's content, and the title data's "forceUpdate".
  struct BackendVersion {
    int android = 0;  // a value above Const::forceUpdateVersion means this build must be updated
    int ios = 0;      // read, never compared
    BURROW_JSON_RECORD(BackendVersion, android, ios)
  };

  // Shows the final new-version screen and ends the polling. Set by the watchdog when it
  // wakes; empty until then, so a check before that only reports.
  static inline std::function<void()> showNewVersionScreen;

  // True when a newer forced version exists; then the new-version screen is shown.
  static bool CheckNewVersion(const BackendVersion& version) {
    if (version.android <= Const::forceUpdateVersion) return false;
    if (showNewVersionScreen) showNewVersionScreen();
    return true;
  }
};

}  // namespace burrow
