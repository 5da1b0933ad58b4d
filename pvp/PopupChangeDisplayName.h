#pragma once

#include <optional>
#include <string_view>

#include "backend/records/NameChangeRequest.h"

namespace burrow {

// The display-name pop-up. So far its error kinds, which the name change hands back.
class PopupChangeDisplayName {
 public:
  using ErrorType = namechange::ErrorType;

  static std::optional<ErrorType> ParseErrorType(std::string_view text) { return namechange::ParseErrorType(text); }
  static const char* ToString(ErrorType type) { return namechange::ToString(type); }
};

}  // namespace burrow
