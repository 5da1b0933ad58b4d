#include "platform/DesktopHost.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

#ifndef BURROW_VERSION
#error "BURROW_VERSION comes from the project version (platform/CMakeLists.txt)"
#endif

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDeviceIdFile = "device-id";

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Anything printable of sane length is kept: the id names the player's account, so a
// hand-set one is respected rather than replaced.
bool UsableDeviceId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string LoadOrCreateDeviceId(const std::string& dataDir) {
  const fs::path file = fs::path(dataDir) / kDeviceIdFile;
  bool missing = false;
  std::string error;
  if (auto text = engine::ReadWholeFile(file, missing, error)) {
    const std::string id = Trim(*text);
    if (UsableDeviceId(id)) return id;
    error = "it holds no usable id";
  }
  if (!missing) {
    std::string moveError;
    const fs::path aside = engine::MoveAside(file, ".corrupt", moveError);
    engine::Log::Error("Device id file '" + file.string() + "' is unreadable (" + error + "); a new id is made. " +
                       (aside.empty() ? "The old file could not be moved aside: " + moveError
                                      : "The old file was kept as '" + aside.string() + "'."));
  }

  const std::string id = NewDeviceId();
  std::error_code ec;
  engine::CreatePrivateFolders(dataDir, ec);
  if (!engine::WriteFileAtomically(file, id + "\n", error)) {
    engine::Log::Error("Device id could not be stored in '" + file.string() + "': " + error +
                       "; it lasts for this run only.");
  }
  return id;
}

}  // namespace

DesktopHost::DesktopHost(std::string dataDir)
    : dataDir_(std::move(dataDir)), deviceId_(LoadOrCreateDeviceId(dataDir_)), numbers_(NumberFormatForLocale()) {}

std::string DesktopHost::version() const { return BURROW_VERSION; }

void DesktopHost::OpenURL(const std::string& url) { engine::Log::Info("Opening URL: " + url); }

void DesktopHost::Quit() {
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->RequestQuit();
}

// ICU carries its own locale data, so the separators are right for any locale without
// glibc's locale packages installed, and the process-wide C locale is never touched.
engine::NumberFormatInfo NumberFormatForLocale(const std::string& localeId) {
  const engine::NumberFormatInfo fallback;
  const icu::Locale locale = localeId.empty() ? icu::Locale::getDefault() : icu::Locale(localeId.c_str());
  if (locale.isBogus()) return fallback;

  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return fallback;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
  if (U_FAILURE(status) || !decimal) return fallback;

  engine::NumberFormatInfo info;
  info.decimalSeparator.clear();
  info.groupSeparator.clear();
  info.negativeSign.clear();
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(info.decimalSeparator);
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(info.groupSeparator);
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol).toUTF8String(info.negativeSign);
  if (info.decimalSeparator.empty() || info.negativeSign.empty()) return fallback;

  info.groupSizes.clear();
  const int32_t primary = decimal->getGroupingSize();
  const int32_t secondary = decimal->getSecondaryGroupingSize();
  if (decimal->isGroupingUsed() && primary > 0) {
    info.groupSizes.push_back(primary);
    if (secondary > 0 && secondary != primary) info.groupSizes.push_back(secondary);
  }
  return info;
}

std::string NewDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  id.reserve(32);
  while (id.size() < 32) {
    uint32_t bits = device();
    for (int i = 0; i < 8 && id.size() < 32; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

std::string DataDirFor(const char* xdgDataHome, const char* home) {
  // Relative values are ignored, as the XDG base-directory rules ask.
  if (xdgDataHome && *xdgDataHome == '/') return (fs::path(xdgDataHome) / "burrow").string();
  if (home && *home) return (fs::path(home) / ".local" / "share" / "burrow").string();
  return "./burrow-data";
}

std::string DefaultDataDir() { return DataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace platform
