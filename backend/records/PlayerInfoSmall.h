#pragma once

#include <cstdint>
#include <string>

#include "engine/Json.h"

namespace burrow {

// Reply of "getPlayerInfoSmall": a short view of a backend account.
struct PlayerInfoSmall {
  std::string name;
  std::string country;
  bool error = false;             // no usable account was returned
  bool accountDontExist = false;  // the account holds no player
  int64_t creationTime = 0;       // ms since 1970 UTC
  BURROW_JSON_RECORD(PlayerInfoSmall, name, country, error, accountDontExist, creationTime)
};

}  // namespace burrow
