#pragma once

#include <string>

#include "engine/Json.h"

namespace burrow {

// The reply of the operations that report nothing but whether they succeeded. Which of the
// two texts carries the reason depends on the operation.
struct SimpleResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(SimpleResponse, success, errorCode, error)
};

}  // namespace burrow
