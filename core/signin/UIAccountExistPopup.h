#pragma once

#include <cstdint>
#include <string>

#include "backend/records/PlayerInfoSmall.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class ConnectionStatus;

// The content of the watchdog's account-exists screen: the game-services user already owns
// another saved player; offers to load it (with a confirmation when the current account
// has no game-services link and would be lost) or to stay.
class UIAccountExistPopup : public engine::Component {
 public:
  enum class CurrentScreen : int32_t { main = 0, removeCurrent = 1 };

  static constexpr const char* kQuestion =
      "We found an existing account, do you want to load it?\nCreation Date: <color=#FFFF00>{0}</color>\nWARNING: You "
      "will delete the data on this device by loading.";
  static constexpr const char* kConfirmation =
      "Are you sure to REMOVE the current account?\nCreation Date: <color=#FFFF00>{0}</color>";

  // The account found for the game-services user; the watchdog stores it before it shows
  // the screen.
  static inline PlayerInfoSmall newAccountInfo;

  // Fills a screen object with the pop-up: the question and the YES and NO buttons. Also
  // has the watchdog store the found account here.
  static void Build(engine::GameObject& screen);

  // Puts the pop-up on the watchdog's account-exists screen (into its "Content") unless
  // one is there already.
  static void EnsureOn(ConnectionStatus& watchdog);

  // A moment in ms since 1970 UTC as a short date of the device's time zone and locale.
  static std::string EpochToDateString(int64_t date);
  // The same in a given zone ("Etc/GMT-12") and locale ("en_US"); empty: the device's.
  static std::string EpochToDateString(int64_t date, const std::string& timeZoneId, const std::string& localeId);

  void OnClickYesAnotherAccount();
  void OnClickNoAnotherAccount();

  engine::Ref<engine::ui::Text> message;
  CurrentScreen selectedOption = CurrentScreen::main;

 protected:
  void OnEnable() override { ShowQuestion(); }

 private:
  void ShowQuestion();
};

}  // namespace burrow
