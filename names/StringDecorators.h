#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace burrow {

// The symbol strings short bot and alliance names get on both sides.
class StringDecorators {
 public:
  // A uniformly drawn row; a row listed twice comes twice as often.
  static std::string GetDecorator();
  // Every row, in order.
  static const std::vector<std::string_view>& Decorators();
};

}  // namespace burrow
