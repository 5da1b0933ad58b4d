#pragma once

#include <string>

namespace burrow {

// The strings of symbols that stand in for a censored chat text.
class SwearGenerator {
 public:
  // 3 to 11 symbols, none next to itself, then up to three of "!" and "?".
  static std::string GetRandomSwear();
};

}  // namespace burrow
