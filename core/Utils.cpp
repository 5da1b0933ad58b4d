/*
 * Turns times, numbers and string lists into display text, and answers small questions about the
 * active scene and an item's kind. The time texts made from a float share one split into hours,
 * minutes and seconds, which also absorbs negative, NaN and huge input. Number texts go through
 * one custom-pattern formatter, and the functions differ in pattern, scaling and whether the
 * device's separators apply. No function here keeps state between calls.
 */
#include "core/Utils.h"

#include <algorithm>
#include <cmath>

#include "core/CustomNumberFormat.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

// Hours are a running total and do not wrap into days: 90061 s is 25 h 1 min 1 s.
struct Clock {
  int hours;
  int minutes;
  int seconds;
};

// Single-precision arithmetic on purpose: near whole minutes and hours it decides the text. The
// time is capped below 2^31 s so the whole counts fit an int.
Clock Split(float time) {
  constexpr float kMaxTime = 2147483520.0f;  // the largest float below 2^31
  const float t = time > 0 ? std::min(time, kMaxTime) : 0.0f;  // NaN counts as zero too
  const int hours = static_cast<int>(std::floor(t / 60.0f / 60.0f));
  const int allMinutes = static_cast<int>(std::floor(t / 60.0f));
  const int allSeconds = static_cast<int>(std::floor(t));
  // 3725 s gives 1 hour, 62 whole minutes and 3725 whole seconds, so 62 - 60 = 2 minutes and 3725
  // - 3720 = 5 seconds remain.
  return {hours, allMinutes - 60 * hours, allSeconds - 60 * allMinutes};
}

std::string TwoDigits(int value) { return detail::FormatCustomNumber(value, "00"); }

}  // namespace

std::string Utils::FormatTime(float time) {
  const Clock c = Split(time);
  // Once a larger unit shows, the smaller ones stay even at zero: 3600 s reads "1h 0m 0s".
  if (c.hours != 0) {
    return std::to_string(c.hours) + "h " + std::to_string(c.minutes) + "m " + std::to_string(c.seconds) + "s";
  }
  if (c.minutes != 0) return std::to_string(c.minutes) + "m " + std::to_string(c.seconds) + "s";
  return std::to_string(c.seconds) + "s";
}

// The parts are printed as given, with no carry: 123 seconds stay "123" and do not become 2
// minutes.
std::string Utils::FormatTimeRaw(int hs, int mins, int secs, bool showHours) {
  if (hs != 0 || showHours) return TwoDigits(hs) + ":" + TwoDigits(mins) + ":" + TwoDigits(secs);
  return TwoDigits(mins) + ":" + TwoDigits(secs);
}

std::string Utils::FormatTimeTwoPoints(float time, bool showHours, bool showMins) {
  const Clock c = Split(time);
  // Hidden hours are dropped, not added to the minutes: 3725 s without hours reads "02:05".
  if (c.hours != 0 && showHours) return TwoDigits(c.hours) + ":" + TwoDigits(c.minutes) + ":" + TwoDigits(c.seconds);
  if (c.minutes != 0 || showMins) return TwoDigits(c.minutes) + ":" + TwoDigits(c.seconds);
  return TwoDigits(c.seconds);
}

std::string Utils::GetFormattedNumber(double number) { return detail::FormatCustomNumber(number, "#,0.##"); }

// Passing a default NumberFormatInfo explicitly keeps the device's separators out.
std::string Utils::FormatN0(double number) { return detail::FormatCustomNumber(number, "#,0", engine::NumberFormatInfo{}); }

// The integer division cuts off before formatting, so 99999 gives "99K", not "100K". The tests
// must run from the largest limit down, and negative numbers reach the last line unshortened.
std::string Utils::GetKiloFormatNumber(int num) {
  if (num >= 100'000'000) return detail::FormatCustomNumber(num / 1'000'000, "#,0M");
  if (num >= 10'000'000) return detail::FormatCustomNumber(num / 1'000'000, "0.#") + "M";
  if (num >= 100'000) return detail::FormatCustomNumber(num / 1000, "#,0K");
  if (num >= 10'000) return detail::FormatCustomNumber(num / 1000, "0.#") + "K";
  return detail::FormatCustomNumber(num, "#,0");
}

std::string Utils::ArrayToString(const std::vector<std::string>& array) {
  std::string text;
  for (size_t i = 0; i < array.size(); ++i) {
    // Tests the index, not the text so far, so empty elements keep their commas: "", "b", "" gives
    // ",b,".
    if (i != 0) text += ',';
    text += array[i];
  }
  return text;
}

std::string Utils::ArrayToString(const std::vector<std::string>* array) {
  return array ? ArrayToString(*array) : std::string();
}

bool Utils::InSplash() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  // Without a current engine both scene tests answer false.
  return e && e->activeScene().buildIndex == 0;
}

bool Utils::InMenu() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e && e->activeScene().buildIndex == 1;
}

bool Utils::ItemIsAnAssaultWeapon(const ItemData& item) {
  // The weapon type counts only for weapons; equipment that carries RIFLE is still refused.
  if (item.Type != ItemData::ItemType::WEAPON) return false;
  switch (item.TypeWeapon) {
    case ItemData::WeaponType::RIFLE:
    case ItemData::WeaponType::REVOLVER:
    case ItemData::WeaponType::SNIPER:
    case ItemData::WeaponType::SHOTGUN:
    case ItemData::WeaponType::BERETTA:
    case ItemData::WeaponType::GUN:
      return true;
    default:
      return false;
  }
}

}  // namespace burrow
