#pragma once

namespace burrow {

// The hard-currency price of finishing a wait of `seconds` now: nothing up to `freeTime`
// (inclusive), else `costPerUnit` per started `unitTime` of the whole wait, the quotient in
// single precision. A unit time of 0 or less prices nothing (logged); a price past the
// 32-bit range is clamped to it.
int SpeedUpPrice(float seconds, int freeTime, int unitTime, int costPerUnit);

}  // namespace burrow
