#pragma once

#include <string>

#include "engine/Json.h"

namespace burrow {

// Reply of "changePlayerName" (a result, whatever its name says).
struct NameChangeRequest {
  bool success = false;
  std::string errorCode;  // a PopupChangeDisplayName::ErrorType name, or another reason
  std::string name;       // the new display name, country code included
  int hc = 0;             // hard currency after the change
  BURROW_JSON_RECORD(NameChangeRequest, success, errorCode, name, hc)
};

}  // namespace burrow
