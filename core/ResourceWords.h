#pragma once

#include <string>
#include <string_view>

namespace burrow {

// The words players read for the currencies and resources: the HUD counters' own, used on
// every screen and price so that one thing never goes by two names.
struct ResourceWords {
  static constexpr const char* kMoney = "Money";
  static constexpr const char* kGold = "Gold";
  static constexpr const char* kFood = "Food";
  static constexpr const char* kGunpowder = "Gunpowder";
  static constexpr const char* kDwellers = "Dwellers";

  // A backend currency code as players read it ("SC" Money, "HC" Gold); any other code as
  // it comes.
  static std::string ForCurrencyCode(std::string_view code) {
    if (code == "SC") return kMoney;
    if (code == "HC") return kGold;
    return std::string(code);
  }
};

}  // namespace burrow
