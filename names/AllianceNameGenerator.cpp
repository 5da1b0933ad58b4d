/*
 * Draws a row of GenericNames() with equal chance per entry and hands out a copy. The decorator
 * roll is made for every row, long or short; below 0.1 it decorates a row of up to 8 units.
 */
#include "names/AllianceNameGenerator.h"

#include "engine/Random.h"
#include "engine/Unicode.h"
#include "names/StringDecorators.h"

namespace burrow {

std::string AllianceNameGenerator::GetRandomAllianceName() {
  const auto& rows = GenericNames();
  const std::string& row = rows[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(rows.size())))];
  if (engine::SharedRandom().Value() < 0.1f && engine::unicode::Utf16Length(row) <= 8) {
    const std::string d = StringDecorators::GetDecorator();
    return d + row + d;
  }
  return row;
}

}  // namespace burrow
