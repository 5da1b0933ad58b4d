/*
 * Gives a desktop run its data folder, a lasting device id, its number format and a way to quit.
 * The constructor does the file work: it loads the id from the data folder, or makes and stores
 * one. The locale and folder rules take their environment values as parameters, with thin callers
 * that read the real environment.
 */
#include "platform/DesktopHost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>

#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Unicode.h"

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
  // The last non-blank character surely exists once a first one was found, so the length cannot
  // underflow: " ab\n" gives first 1, last 2 and length 2.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Anything printable of sane length is kept: the id names the player's account, so a
// hand-set one is respected rather than replaced.
bool UsableDeviceId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id) {
    // Refuses the space too, along with control characters and bytes beyond ASCII, so an id is one
    // unbroken word.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// Always returns an id, even when nothing can be read or written. A missing file is the normal
// first run and logs nothing; a file that is there but no good is moved aside before the new one
// is written over its name.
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
  // The newline is taken off again by Trim at the next start.
  if (!engine::WriteFileAtomically(file, id + "\n", error)) {
    engine::Log::Error("Device id could not be stored in '" + file.string() + "': " + error +
                       "; it lasts for this run only.");
  }
  return id;
}

}  // namespace

// The id is loaded from `dataDir_`, not from the moved-from parameter. Members are initialised in
// the order of their declaration, so `dataDir_` must stay declared before `deviceId_`.
DesktopHost::DesktopHost(std::string dataDir)
    : dataDir_(std::move(dataDir)), deviceId_(LoadOrCreateDeviceId(dataDir_)), numbers_(NumberFormatForLocale()) {}

std::string DesktopHost::version() const { return BURROW_VERSION; }

void DesktopHost::OpenURL(const std::string& url) { engine::Log::Info("Opening URL: " + url); }

void DesktopHost::Quit() {
  // Without a current engine there is nothing to stop, and the call does nothing.
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->RequestQuit();
}

bool LocaleIsPosix(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = nullptr;
  // The first value that is set and not empty decides: an empty LC_ALL with LANG "de_DE.UTF-8"
  // falls through to LANG. None at all counts as POSIX.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && *value) {
      chosen = value;
      break;
    }
  }
  if (!chosen) return true;
  std::string_view name(chosen);
  // Cuts off the encoding and the modifier, so "C.UTF-8" counts as "C".
  name = name.substr(0, name.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

engine::NumberFormatInfo PosixNumberFormat() {
  engine::NumberFormatInfo info;
  info.groupSizes.clear();
  return info;
}

// The environment matters only for an empty `localeId`; a named locale skips the shortcut.
engine::NumberFormatInfo NumberFormatForLocale(const std::string& localeId) {
  // The POSIX locale writes numbers as the defaults do: no need to open ICU for it.
  if (localeId.empty() && LocaleIsPosix(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))) {
    return PosixNumberFormat();
  }
  return engine::unicode::NumberFormatFor(localeId);
}

std::string NewDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  id.reserve(32);
  while (id.size() < 32) {
    uint32_t bits = device();
    // Takes the lowest four bits first, so 0x1234abcd gives "dcba4321". Eight digits a draw make
    // four draws for the 32 characters.
    for (int i = 0; i < 8 && id.size() < 32; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

// With XDG_DATA_HOME "/data" the answer is "/data/burrow"; with "data" and HOME "/home/u" it is
// "/home/u/.local/share/burrow". The last resort hangs on the working directory, so a start from
// elsewhere finds another folder and another device id.
std::string DataDirFor(const char* xdgDataHome, const char* home) {
  // Relative values are ignored, as the XDG base-directory rules ask.
  if (xdgDataHome && *xdgDataHome == '/') return (fs::path(xdgDataHome) / "burrow").string();
  if (home && *home) return (fs::path(home) / ".local" / "share" / "burrow").string();
  return "./burrow-data";
}

std::string DefaultDataDir() { return DataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace platform
