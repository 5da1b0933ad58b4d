#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace burrow {

// The display-name pop-up. So far its error kinds, which the name change hands back.
class PopupChangeDisplayName {
 public:
  enum class ErrorType : int32_t {
    NO_ERROR = 0,
    NAME_TAKEN = 1,
    NEED_MORE_CHARACTERS = 2,
    TOO_MUCH_CHARACTERS = 3,
    VALIDATION = 4,
  };

  // The member's name in exact case, or its number ("NAME_TAKEN", "1"); none otherwise,
  // also for a number that is no member's.
  static std::optional<ErrorType> ParseErrorType(std::string_view text) {
    for (const auto& [name, value] : kMembers) {
      if (text == name) return value;
    }
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    for (const auto& [name, value] : kMembers) {
      if (static_cast<int>(value) == number) return value;
    }
    return std::nullopt;
  }

  static const char* ToString(ErrorType type) {
    for (const auto& [name, value] : kMembers) {
      if (value == type) return name;
    }
    return "UNKNOWN";
  }

 private:
  static constexpr std::pair<const char*, ErrorType> kMembers[] = {
      {"NO_ERROR", ErrorType::NO_ERROR},
      {"NAME_TAKEN", ErrorType::NAME_TAKEN},
      {"NEED_MORE_CHARACTERS", ErrorType::NEED_MORE_CHARACTERS},
      {"TOO_MUCH_CHARACTERS", ErrorType::TOO_MUCH_CHARACTERS},
      {"VALIDATION", ErrorType::VALIDATION},
  };
};

}  // namespace burrow
