#pragma once

#include <cstdint>

#include "engine/Json.h"

namespace burrow {

// Reply of "pullInfo".
struct PulledInfo {
  int64_t playfabTime = 0;  // server time, ms since 1970 UTC
  BURROW_JSON_RECORD(PulledInfo, playfabTime)
};

}  // namespace burrow
