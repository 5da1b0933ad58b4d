#include "server/Sha256.h"

#include <nettle/sha2.h>

namespace platform {

// Nettle rather than OpenSSL: a ticket's hash is all the server needs, and nettle loads with
// no set-up of its own on every start.
std::array<uint8_t, 32> Sha256(std::string_view data) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  std::array<uint8_t, 32> out{};
  sha256_digest(&ctx, out.size(), out.data());
  return out;
}

std::string Sha256Hex(std::string_view data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (uint8_t b : Sha256(data)) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

}  // namespace platform
