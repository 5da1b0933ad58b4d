#pragma once

#include <string>

namespace burrow {

// What every cloud-function call carries besides its own parameters. The sign-in sets both
// (MyProfile::sessionTicket and TitleData::cloudscriptVersion name these); process-wide, so
// they survive soft restarts.
struct BackendSession {
  // The signed-in player's session ticket; empty before the first sign-in. Never log it.
  static inline std::string sessionTicket;
  // Revision of the server scripts that cloud-function calls name: -1 the live one.
  static inline int cloudscriptVersion = -1;
};

}  // namespace burrow
