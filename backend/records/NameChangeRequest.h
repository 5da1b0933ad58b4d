#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Json.h"

namespace burrow {

namespace namechange {

// Why a name change was refused.
enum class ErrorType : int32_t {
  NO_ERROR = 0,
  NAME_TAKEN = 1,
  NEED_MORE_CHARACTERS = 2,
  TOO_MUCH_CHARACTERS = 3,
  VALIDATION = 4,
};

inline constexpr std::pair<const char*, ErrorType> kErrorTypeNames[] = {
    {"NO_ERROR", ErrorType::NO_ERROR},
    {"NAME_TAKEN", ErrorType::NAME_TAKEN},
    {"NEED_MORE_CHARACTERS", ErrorType::NEED_MORE_CHARACTERS},
    {"TOO_MUCH_CHARACTERS", ErrorType::TOO_MUCH_CHARACTERS},
    {"VALIDATION", ErrorType::VALIDATION},
};

// The member's name in exact case, or its number ("NAME_TAKEN", "1"); none otherwise,
// also for a number that is no member's.
inline std::optional<ErrorType> ParseErrorType(std::string_view text) {
  for (const auto& [name, value] : kErrorTypeNames) {
    if (text == name) return value;
  }
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  for (const auto& [name, value] : kErrorTypeNames) {
    if (static_cast<int>(value) == number) return value;
  }
  return std::nullopt;
}

inline const char* ToString(ErrorType type) {
  for (const auto& [name, value] : kErrorTypeNames) {
    if (value == type) return name;
  }
  return "UNKNOWN";
}

}  // namespace namechange

// Reply of "changePlayerName" (a result, whatever its name says).
struct NameChangeRequest {
  bool success = false;
  std::string errorCode;  // a namechange::ErrorType name, or another reason
  std::string name;       // the new display name, country code included
  int hc = 0;             // hard currency after the change
  // The changes made so far, this one included; absent from a server that does not say.
  std::optional<int> nameChangeCount;
  BURROW_JSON_RECORD(NameChangeRequest, success, errorCode, name, hc, nameChangeCount)
};

}  // namespace burrow
