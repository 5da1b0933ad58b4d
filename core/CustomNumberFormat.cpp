#include "core/CustomNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace burrow::detail {
namespace {

struct Pattern {
  std::string prefix;
  std::string suffix;
  int minIntegerDigits = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouping = false;
};

Pattern Parse(std::string_view format) {
  Pattern p;
  bool seenDigit = false;
  bool inDecimals = false;
  bool seenZero = false;
  for (char c : format) {
    if (c == '0' || c == '#') {
      seenDigit = true;
      if (inDecimals) {
        ++p.maxDecimals;
        if (c == '0') p.minDecimals = p.maxDecimals;
      } else if (c == '0' || seenZero) {
        // Every placeholder from the first '0' on is a required digit.
        seenZero = true;
        ++p.minIntegerDigits;
      }
    } else if (c == '.' && !inDecimals) {
      inDecimals = true;
      seenDigit = true;
    } else if (c == ',' && !inDecimals) {
      p.grouping = true;
    } else {
      (seenDigit ? p.suffix : p.prefix) += c;
    }
  }
  return p;
}

// The value's decimal digits without leading or trailing zeros, and the number of them
// that stand before the decimal point (negative or zero for values below 0.1).
struct Decimal {
  std::string digits;
  int pointPosition = 0;
};

// Rounds to `count` leading digits, a half away from zero.
void RoundToDigits(Decimal& d, int count) {
  if (count < 0) {
    d = {};
    return;
  }
  if (static_cast<size_t>(count) < d.digits.size()) {
    const bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
      int i = count - 1;
      while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
        d.digits[static_cast<size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
      } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointPosition;
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPosition = 0;
}

// Digits and point position of a finite, positive double as printed with `precision`
// digits after the first.
Decimal Print(double magnitude, int precision) {
  Decimal d;
  char buffer[1024];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return d;
  const std::string_view text(buffer, static_cast<size_t>(n));
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    // Whatever decimal point the C locale prints is skipped.
    if (text[i] >= '0' && text[i] <= '9') d.digits += text[i];
  }
  d.pointPosition = std::atoi(buffer + e + 1) + 1;
  return d;
}

// A finite, non-negative double taken to 15 significant digits.
Decimal ToDecimal(double magnitude) {
  if (magnitude == 0) return {};
  // 17 correctly rounded digits decide the 15th unless they end in "50", which may stand
  // for a tail just below the half; then the exact expansion (767 digits hold any double)
  // decides.
  Decimal d = Print(magnitude, 16);
  if (d.digits.size() == 17 && d.digits[15] == '5' && d.digits[16] == '0') d = Print(magnitude, 780);
  RoundToDigits(d, 15);
  return d;
}

std::string Group(const std::string& integer, const engine::NumberFormatInfo& info) {
  if (info.groupSizes.empty()) return integer;
  // The group boundaries, counted from the right; the last size repeats, a 0 leaves the
  // remaining digits ungrouped. Written left to right without a list of groups.
  size_t separators = 0;
  {
    size_t sizeIndex = 0;
    int size = info.groupSizes[0];
    size_t end = integer.size();
    while (size > 0 && end > static_cast<size_t>(size)) {
      end -= static_cast<size_t>(size);
      ++separators;
      if (sizeIndex + 1 < info.groupSizes.size()) size = info.groupSizes[++sizeIndex];
    }
  }
  if (separators == 0) return integer;
  std::string out;
  out.reserve(integer.size() + separators * info.groupSeparator.size());
  // The digits before boundary k (from the left) are those left of the (separators - k)th
  // boundary from the right; walk the sizes again to find each.
  size_t written = 0;
  for (size_t k = separators; k > 0; --k) {
    size_t sizeIndex = 0;
    int size = info.groupSizes[0];
    size_t end = integer.size();
    for (size_t i = 0; i < k; ++i) {
      end -= static_cast<size_t>(size);
      if (sizeIndex + 1 < info.groupSizes.size()) size = info.groupSizes[++sizeIndex];
    }
    out.append(integer, written, end - written);
    out += info.groupSeparator;
    written = end;
  }
  out.append(integer, written, std::string::npos);
  return out;
}

}  // namespace

std::string FormatCustomNumber(double value, std::string_view format, const engine::NumberFormatInfo& info) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? info.negativeSign + "Infinity" : "Infinity";

  const Pattern p = Parse(format);
  Decimal d = ToDecimal(std::fabs(value));
  RoundToDigits(d, d.pointPosition + p.maxDecimals);

  std::string integer;
  std::string decimals;
  if (d.pointPosition > 0) {
    const size_t point = static_cast<size_t>(d.pointPosition);
    integer = d.digits.substr(0, std::min(point, d.digits.size()));
    integer.append(point - integer.size(), '0');
    if (d.digits.size() > point) decimals = d.digits.substr(point);
  } else if (!d.digits.empty()) {
    decimals = std::string(static_cast<size_t>(-d.pointPosition), '0') + d.digits;
  }
  if (decimals.size() < static_cast<size_t>(p.minDecimals)) {
    decimals.append(static_cast<size_t>(p.minDecimals) - decimals.size(), '0');
  }
  if (integer.size() < static_cast<size_t>(p.minIntegerDigits)) {
    integer.insert(0, static_cast<size_t>(p.minIntegerDigits) - integer.size(), '0');
  }
  if (p.grouping) integer = Group(integer, info);

  std::string out;
  if (value < 0 && !d.digits.empty()) out += info.negativeSign;
  out += p.prefix;
  out += integer;
  if (!decimals.empty()) {
    out += info.decimalSeparator;
    out += decimals;
  }
  out += p.suffix;
  return out;
}

}  // namespace burrow::detail
