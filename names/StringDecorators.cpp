/*
 * Holds a fixed table of decoration strings and draws single rows from it with the shared
 * generator.
 */
#include "names/StringDecorators.h"

#include "engine/Random.h"

namespace burrow {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string_view>& StringDecorators::Decorators() {
  static const std::vector<std::string_view> kDecorators{
      "-",  "_-", "__", "_",  "•",  "••", ".",  "♡",  "♡♡", "♤",   "♤♤", "✯",  "✯✯", "✪",  "®",  "￦",
      "•",  "#",  "♤",  "☢",  "☢☢", "☆",  "=☆=", "★", "★★", "†",   "††", "☣",  "☣☣", "☠",  "☠☠", "☭",
      "☭☭", "☪",  "☪☪", "☬",  "☬☬", "☫",  "☫☫", "☯", "☯☯", "☮",   "☮☮", "✞",  "✞✞", "X",  "Xx", "xXx",
      "×",  "××", "☥",  "☥☥", "€",  "€€", "凸", "凸凸", "~", "~~", "*",  "**", "✈",  "✈✈", "✇",  "✠",
      "✠✠", "❀",  "✇",  "☃",  "❂",  "♪",  "♫",  "☺",  "☻", "♘",   "♖",  "☄",  "™",  "〆", "✴",
  };
  return kDecorators;
}

std::string StringDecorators::GetDecorator() {
  const auto& rows = Decorators();
  // Range leaves out its upper bound, so the index stays below the size.
  return std::string(rows[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(rows.size())))]);
}

}  // namespace burrow
