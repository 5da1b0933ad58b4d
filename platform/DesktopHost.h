#pragma once

#include <string>

#include "engine/Application.h"

namespace platform {

// The application host on a desktop machine: facts from the build and the data folder,
// the number format of the user's locale, links logged instead of opened.
class DesktopHost final : public engine::IApplicationHost {
 public:
  // Reads the device id from "device-id" in `dataDir`, making one (and the folder) on
  // first use.
  explicit DesktopHost(std::string dataDir);

  std::string version() const override;
  std::string identifier() const override { return "com.varnock.burrow"; }
  std::string deviceUniqueIdentifier() const override { return deviceId_; }
  std::string persistentDataPath() const override { return dataDir_; }
  engine::RuntimePlatform platform() const override { return engine::RuntimePlatform::Desktop; }
  const engine::NumberFormatInfo& numberFormat() const override { return numbers_; }

  // Only logged: a headless client has nothing to open it with, and the text never goes
  // near a shell.
  void OpenURL(const std::string& url) override;
  // Asks the current engine to stop after its frame.
  void Quit() override;
  void SetKeepAwake(bool keep_awake) override { keepAwake_ = keep_awake; }
  bool keepAwake() const override { return keepAwake_; }

 private:
  std::string dataDir_;
  std::string deviceId_;
  engine::NumberFormatInfo numbers_;
  bool keepAwake_ = false;
};

// How numbers are written in the ICU locale `localeId` ("de_DE", "en_IN"); empty: the
// default locale. Falls back to "." "," {3} on any ICU error.
engine::NumberFormatInfo NumberFormatForLocale(const std::string& localeId = {});
// Whether ICU takes the POSIX locale for the default, from the environment's LC_ALL,
// LC_MESSAGES and LANG (null or empty: unset), the first set one deciding.
bool LocaleIsPosix(const char* lcAll, const char* lcMessages, const char* lang);
// How the POSIX locale writes numbers: "." and "-", no grouping.
engine::NumberFormatInfo PosixNumberFormat();

// A new device id: 32 random hex digits.
std::string NewDeviceId();

// $XDG_DATA_HOME/burrow, else $HOME/.local/share/burrow, else "./burrow-data".
std::string DefaultDataDir();
// The same from the given variable values (null or empty: unset).
std::string DataDirFor(const char* xdgDataHome, const char* home);

}  // namespace platform
