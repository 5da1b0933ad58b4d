#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// SHA-256 of `data`.
std::array<uint8_t, 32> Sha256(std::string_view data);
// The same as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace platform
