#include "server/Sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

[[noreturn]] void Fail(const char* step) {
  // OpenSSL's queue says why; keep only the latest reason and clear the rest for the next call.
  const unsigned long code = ERR_peek_last_error();
  char reason[256] = "no reason given";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  ERR_clear_error();
  throw std::runtime_error(std::string("SHA-256: ") + step + " failed: " + reason);
}

}  // namespace

std::array<uint8_t, 32> Sha256(std::string_view data) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx) Fail("EVP_MD_CTX_new");
  if (EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) Fail("EVP_DigestInit_ex");
  if (EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1) Fail("EVP_DigestUpdate");
  std::array<uint8_t, 32> out{};
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), out.data(), &size) != 1) Fail("EVP_DigestFinal_ex");
  if (size != out.size()) throw std::runtime_error("SHA-256: digest of " + std::to_string(size) + " bytes, not 32");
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
