#pragma once

#include <string>
#include <string_view>

#include "engine/Application.h"

namespace burrow::detail {

// Writes `value` in a custom numeric format of the kind the HUD uses ("#,0.##", "#,0K",
// "0.#", "00"): '0' a required digit, '#' an optional one, ',' in the integer part turns on
// grouping, the first '.' starts the decimals, any other character is copied (before the
// digits when it stands before them, else after them). Separators, group sizes and the
// negative sign come from `info`.
//
// Rounding as the game has always shown numbers: the value is first taken to 15 significant
// digits, then to the decimals of the format, halves away from zero each time (1.005 with
// two decimals gives 1.01). A value that rounds to zero has no sign.
std::string FormatCustomNumber(double value, std::string_view format, const engine::NumberFormatInfo& info);

// The same with the current locale of the device.
inline std::string FormatCustomNumber(double value, std::string_view format) {
  return FormatCustomNumber(value, format, engine::Application::numberFormat());
}

}  // namespace burrow::detail
