#pragma once

#include <string>
#include <vector>

namespace burrow {

// Names for alliances, drawn from a table of our own.
class AllianceNameGenerator {
 public:
  // A row; a short one (at most 8 UTF-16 units) sometimes gets one decorator on both sides.
  static std::string GetRandomAllianceName();
  // The rows, built on first use.
  static const std::vector<std::string>& GenericNames();
};

}  // namespace burrow
