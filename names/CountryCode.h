#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace burrow {

// The two-letter codes flags and bot names go by; a member's value is its place in the list.
// The first 220 are alphabetical (AN and UN among them), A1 to A8 come after them.
enum class CountryCode : uint8_t {
  AE, AF, AG, AL, AM, AN, AQ, AR, AS, AT, AU, AW,
  AZ, BA, BB, BD, BE, BF, BG, BH, BI, BJ, BM, BN,
  BO, BR, BS, BT, BW, BY, BZ, CA, CD, CF, CG, CH,
  CI, CK, CL, CM, CN, CO, CR, CU, CV, CY, CZ, DE,
  DJ, DK, DM, DO, DZ, EC, EE, EG, EH, ER, ES, ET,
  FI, FJ, FM, FO, FR, GA, GB, GD, GE, GG, GH, GI,
  GL, GM, GN, GP, GQ, GR, GT, GU, GW, GY, HK, HN,
  HR, HT, HU, ID, IE, IL, IM, IN, IQ, IR, IS, IT,
  JE, JM, JO, JP, KE, KG, KH, KI, KM, KN, KP, KR,
  KW, KY, KZ, LA, LB, LC, LI, LK, LR, LS, LT, LU,
  LV, LY, MA, MC, MD, ME, MG, MH, MK, ML, MM, MN,
  MO, MQ, MR, MS, MT, MU, MV, MW, MX, MY, MZ, NA,
  NC, NE, NG, NI, NL, NO, NP, NR, NZ, OM, PA, PE,
  PF, PG, PH, PK, PL, PR, PS, PT, PW, PY, QA, RE,
  RO, RS, RU, RW, SA, SB, SC, SD, SE, SG, SI, SK,
  SL, SM, SN, SO, SR, ST, SV, SY, SZ, TC, TD, TG,
  TH, TJ, TL, TM, TN, TO, TR, TT, TV, TW, TZ, UA,
  UG, UN, US, UY, UZ, VA, VC, VE, VG, VN, VU, WS,
  YE, ZA, ZM, ZW, A1, A2, A3, A4, A5, A6, A7, A8,
};

inline constexpr int kCountryCodeCount = 228;

// Every member's name, by value.
const std::array<std::string_view, kCountryCodeCount>& CountryCodeNames();
// The member's name ("US"); "" for a value outside the enumeration.
std::string_view CountryCodeName(CountryCode code);

}  // namespace burrow
