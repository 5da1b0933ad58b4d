#pragma once

#include <string>
#include <vector>

#include "backend/records/ItemData.h"

namespace burrow {

// The game's own utilities: time and number texts, scene tests and small look-ups. Number
// texts use the separators of the device's locale. The helpers that read the game's
// managers are GameUtils (zizeriz/GameUtils.h).
struct Utils {
  // "{h}h {m}m {s}s", "{m}m {s}s" or "{s}s"; a negative time counts as zero.
  static std::string FormatTime(float time);
  // "hh:mm:ss" when hs is not 0 or showHours is set, else "mm:ss".
  static std::string FormatTimeRaw(int hs, int mins, int secs, bool showHours);
  // "hh:mm:ss", "mm:ss" or "ss"; a negative time counts as zero.
  static std::string FormatTimeTwoPoints(float time, bool showHours, bool showMins);

  // "#,0.##": grouped, at most two decimals, no trailing zeros.
  static std::string GetFormattedNumber(double number);
  // "n0": grouped thousands with English separators, no decimals, whatever the device's locale.
  static std::string FormatN0(double number);
  // Short counter text: 9,999, 12K, 1,234K, 12M, 2,147M.
  static std::string GetKiloFormatNumber(int num);
  // The elements joined with ","; empty for a missing or empty array.
  static std::string ArrayToString(const std::vector<std::string>& array);
  static std::string ArrayToString(const std::vector<std::string>* array);

  // The active scene is the start scene (0) or the menu scene (1).
  static bool InSplash();
  static bool InMenu();

  static bool ItemIsAnAssaultWeapon(const ItemData& item);
};

}  // namespace burrow
